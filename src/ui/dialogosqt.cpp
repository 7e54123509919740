#include "ui/dialogosqt.h"
#include "forms/form.h"
#include "ui/vistaform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The dialog around a modal form. Closing its window is the form's closing; Esc is a key
// like any other (the form's handlers see it), not a way out.
class DialogoForm : public QDialog {
public:
    DialogoForm(Form &form, QWidget *pai) : QDialog(pai), form_(form) {}

    void reject() override
    {
        if (form_.visible())
            form_.fechar();
        else
            QDialog::reject();
    }

protected:
    void keyPressEvent(QKeyEvent *ev) override
    {
        // Enter is the form's key too: its default button answers Ctrl+Enter (VistaForm).
        if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
            return;
        QDialog::keyPressEvent(ev);
    }

private:
    Form &form_;
};

// Runs a dialog modally as the window manager would: the dialog takes the keyboard while
// it is open and gives it back to the window it belongs to when it closes. Without a
// window manager (a bare X server) neither would happen and keys would go nowhere.
int executarAtivo(QDialog &dialogo)
{
    dialogo.show();
    dialogo.activateWindow();
    const int resultado = dialogo.exec();
    if (QWidget *dono = dialogo.parentWidget())
        dono->window()->activateWindow();
    return resultado;
}

} // namespace

// A window that is not on the screen (the worksheet before it opens) owns no dialog.
QWidget *DialogosQt::janela() const
{
    return janela_ && janela_->isVisible() ? janela_.data() : QApplication::activeWindow();
}

void DialogosQt::mensagem(TipoMensagem tipo, const QString &texto, const QString &titulo)
{
    static const QMessageBox::Icon icones[] = {QMessageBox::Information, QMessageBox::Critical, QMessageBox::NoIcon};
    QMessageBox caixa(icones[static_cast<int>(tipo)], DialogosQt::titulo(titulo), texto, QMessageBox::Ok, janela());
    caixa.setTextFormat(Qt::PlainText); // messages carry database texts
    executarAtivo(caixa);
}

bool DialogosQt::pergunta(const QString &texto, const QString &titulo, bool padraoNao)
{
    QMessageBox caixa(QMessageBox::Question, DialogosQt::titulo(titulo), texto, QMessageBox::Yes | QMessageBox::No,
                      janela());
    caixa.setTextFormat(Qt::PlainText);
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QString::fromUtf8("&Não"));
    caixa.setDefaultButton(padraoNao ? QMessageBox::No : QMessageBox::Yes);
    caixa.setEscapeButton(QMessageBox::No);
    return executarAtivo(caixa) == QMessageBox::Yes;
}

void DialogosQt::bip(TipoBip) { QApplication::beep(); }

// The hourglass is on or off, however many times it was asked for.
void DialogosQt::cursorEspera(bool ativo)
{
    if (ativo == cursorEspera_)
        return;
    cursorEspera_ = ativo;
    if (ativo)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString DialogosQt::filtroQt(const QString &filtro)
{
    if (!filtro.contains(QLatin1Char('|')))
        return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString mascaras = partes.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        filtros << partes.at(i) + QStringLiteral(" (") + mascaras + QLatin1Char(')');
    }
    return filtros.join(QStringLiteral(";;"));
}

QString DialogosQt::abrirArquivo(const QString &titulo, const QString &filtro)
{
    return QFileDialog::getOpenFileName(janela(), DialogosQt::titulo(titulo), QString(), filtroQt(filtro));
}

QString DialogosQt::abrirArquivoEm(const QString &titulo, const QString &filtro, const QString &pastaInicial,
                                   const QString &extensaoPadrao)
{
    QFileDialog dialogo(janela(), DialogosQt::titulo(titulo), pastaInicial, filtroQt(filtro));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(extensaoPadrao);
    return dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty() ? dialogo.selectedFiles().constFirst()
                                                                                      : QString();
}

QString DialogosQt::salvarArquivo(const QString &titulo, const QString &filtro, const QString &sugestao)
{
    // An existing file is replaced without asking: choosing it is the user's answer.
    return QFileDialog::getSaveFileName(janela(), DialogosQt::titulo(titulo), sugestao, filtroQt(filtro), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

int DialogosQt::executarModal(Form &form)
{
    form.setResultadoModal(ResultadoModal::Nenhum);
    DialogoForm dialogo(form, janela());
    dialogo.setModal(true);
    if (!form.iconesBorda)
        dialogo.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    else if (form.redimensionavel)
        dialogo.setWindowFlags(dialogo.windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(&dialogo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(form.redimensionavel ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
    auto *vista = new VistaForm(form, &dialogo);
    layout->addWidget(vista);
    dialogo.setWindowTitle(titulo(form.caption()));

    // A modal result, or the form hiding itself, ends the run.
    bool fim = false;
    int resultado = ResultadoModal::Cancelar;
    QObject::connect(vista, &VistaForm::formAlterado, &dialogo, [&] {
        dialogo.setWindowTitle(titulo(form.caption()));
        if (fim)
            return;
        if (form.resultadoModal() != ResultadoModal::Nenhum)
            resultado = form.resultadoModal();
        else if (!form.visible())
            resultado = ResultadoModal::Cancelar;
        else
            return;
        fim = true;
        dialogo.done(resultado);
    });

    // Shown, then activated, then the user's turn: the order of a modal window.
    form.mostrar();
    if (!fim) {
        dialogo.show();
        dialogo.activateWindow();
        form.ativar();
    }
    if (!fim)
        dialogo.exec();
    if (QWidget *dono = dialogo.parentWidget())
        dono->window()->activateWindow();
    if (form.visible())
        form.ocultar();
    delete vista; // gives the form back its observer before the dialog goes
    if (aposModal)
        aposModal();
    return resultado;
}

void DialogosQt::abrirNoAplicativo(const QString &caminho)
{
    // A desktop without an application for the file leaves it saved all the same.
    QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

QString DialogosQt::titulo(const QString &caption)
{
    return caption.isEmpty() ? QString::fromUtf8("Cálculos de Produtos") : caption;
}

bool DialogosQt::instalarTraducoes()
{
    static QTranslator *traducao = nullptr;
    if (traducao)
        return true;
    auto qt = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    traducao = qt.release();
    QCoreApplication::installTranslator(traducao);
    return true;
}
