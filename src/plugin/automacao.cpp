/*
 * Publishes one object under the application and runs scripts through it. publicar finds or
 * creates that object and points it at the given module; executar builds a Roteiro for the
 * module's worksheet, lends it a way to capture windows and returns its text.
 */
#include "plugin/automacao.h"
#include "plugin/modulo.h"
#include "plugin/roteiro.h"
#include "worksheet/formprincipal.h"

#include <QApplication>
#include <QCoreApplication>
#include "ui/vistaform.h"

const char *const Automacao::Nome = "CalculosAutomacao";

Automacao::Automacao(QObject *pai) : QObject(pai) { setObjectName(QLatin1String(Nome)); }

Automacao &Automacao::publicar(Modulo &m)
{
    QCoreApplication *app = QCoreApplication::instance();
    auto *a = app->findChild<Automacao *>(QLatin1String(Nome), Qt::FindDirectChildrenOnly);
    if (!a)
        a = new Automacao(app);
    a->modulo_ = &m;
    return *a;
}

QString Automacao::executar(const QString &roteiro)
{
    // modulo_ is a QPointer, so it turns null once the module is destroyed.
    if (!modulo_ || !modulo_->temJanela() || !modulo_->dialogosRoteiro())
        return QStringLiteral("erro: nenhuma janela do módulo aberta para o roteiro\n");
    Roteiro r(modulo_->form(), *modulo_->dialogosRoteiro());
    Modulo *m = modulo_.data();
    r.capturar = [m](Form &f, const QString &png) {
        QWidget *w = &f == &m->form() ? m->vista() : nullptr;
        if (!w)
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *v = qobject_cast<VistaForm *>(t); v && &v->form() == &f)
                    w = v;
        if (!w || !w->isVisible())
            return false;
        // Pending paint work runs before the grab; user input stays queued.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return w->grab().save(png, "PNG");
    };
    return r.executar(roteiro);
}
