#pragma once
// The host's application object and its own error handling. Qt's event delivery is not
// built to be unwound by an exception: objects it holds on the way (guards of the
// receiver) would be skipped and leak. So the host's code that Qt calls (event filters,
// timers, queued calls) runs through `protegido`, which ends a failure as the host's
// plain message before it could reach Qt, the way the module's view does for the
// module's handlers; the event loop goes on. `notify` keeps the same catch as a last net
// for anything that still gets through.
#include <QApplication>
#include <QString>
#include <functional>

class AplicacaoHost : public QApplication {
public:
    AplicacaoHost(int &argc, char **argv) : QApplication(argc, argv) {}

    // Only the standard error output, no message box (scripted and windowless runs).
    bool semJanela = false;
    // The last message shown by the host's own handling.
    const QString &ultimoErro() const { return ultimoErro_; }

    // Runs host code called from Qt; what it throws ends here as the host's message.
    // Returns whether it ran to its end.
    bool protegido(const std::function<void()> &codigo);

    bool notify(QObject *receptor, QEvent *evento) override;

private:
    void ultimoRecurso(const QString &mensagem);
    QString ultimoErro_;
};
