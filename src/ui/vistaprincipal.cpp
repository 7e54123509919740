#include "ui/vistaprincipal.h"
#include "ui/dialogosqt.h"
#include "ui/vistaform.h"
#include "worksheet/formprincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

VistaPrincipal::VistaPrincipal(TFormPrincipal &f, QWidget *parent)
    : QWidget(parent, Qt::Window), form_(f)
{
    setObjectName(QStringLiteral("VistaPrincipal"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *rolagem = new QScrollArea(this);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(false);
    rolagem->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(rolagem);
    vista_ = new VistaForm(f, rolagem);
    rolagem->setWidget(vista_);
    rolagem->setBackgroundRole(QPalette::Window);
    connect(vista_, &VistaForm::formAlterado, this, &VistaPrincipal::formAlterado);
    formAlterado();
}

VistaPrincipal::~VistaPrincipal() = default;

void VistaPrincipal::formAlterado()
{
    setWindowTitle(DialogosQt::titulo(form_.caption()));
    const QSize tamanhoForm(form_.width(), form_.height());
    if (tamanhoForm != tamanhoForm_) {
        // Sized to the worksheet, but never beyond the screen: the rest scrolls.
        tamanhoForm_ = tamanhoForm;
        QSize tamanho = tamanhoForm;
        if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
            tamanho = tamanho.boundedTo(tela->availableGeometry().size());
        resize(tamanho);
    }
    if (form_.visible() != isVisible()) {
        if (!form_.visible())
            ativarAoVoltar_ = true;
        // The worksheet opens maximised. It keeps its frame and title bar, so that it can
        // be moved, restored and closed on every desktop. It also takes the screen's free
        // area itself, for a display without a window manager to maximise it.
        if (form_.visible()) {
            if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
                setGeometry(tela->availableGeometry());
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        setVisible(form_.visible());
        // A window that is shown becomes the active one, as a window manager would make
        // it; without one (a bare X server) activation would never come.
        if (form_.visible())
            activateWindow();
    }
}

bool VistaPrincipal::event(QEvent *ev)
{
    switch (ev->type()) {
    case QEvent::WindowActivate:
        if (ativarAoVoltar_ && form_.visible()) {
            ativarAoVoltar_ = false;
            form_.ativar();
        }
        break;
    case QEvent::WindowDeactivate: {
        // By now the application already knows the window that takes over: one of this
        // program's (a dialog of the module) means an activation on the way back; another
        // program's window (none of ours active) does not, nor does a dialog shown by the
        // activation handler itself.
        QWidget *nova = QApplication::activeWindow();
        ativarAoVoltar_ = nova && nova != this && !form_.ativando();
        break;
    }
    default: break;
    }
    return QWidget::event(ev);
}

void VistaPrincipal::closeEvent(QCloseEvent *ev)
{
    // The usual window close is the form's: its close handler runs, then it hides.
    if (form_.visible())
        form_.fechar();
    ev->accept();
}
