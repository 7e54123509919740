#pragma once
// The host's application object and its own error handling: an error that escapes the
// module's handlers while the event loop runs (the module leaves a failed reconnection
// after a deadlock to the host) ends here as a plain message instead of unwinding
// through the event loop; the loop goes on.
#include <QApplication>
#include <QString>

class AplicacaoHost : public QApplication {
public:
    AplicacaoHost(int &argc, char **argv) : QApplication(argc, argv) {}

    // Only the standard error output, no message box (scripted and windowless runs).
    bool semJanela = false;
    // The last message shown by the host's own handling.
    const QString &ultimoErro() const { return ultimoErro_; }

    bool notify(QObject *receptor, QEvent *evento) override;

private:
    void ultimoRecurso(const QString &mensagem);
    QString ultimoErro_;
};
