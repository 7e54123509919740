#pragma once
// The door of scripted sessions: a QObject named "CalculosAutomacao", child of the
// application, that the host finds with findChild and calls through Qt's meta-object
// system, so the library exports nothing beyond its five functions. It runs a script
// (see roteiro.h) on the window of the latest CallProc.
#include <QObject>
#include <QPointer>
#include <QString>

class Modulo;

class Automacao : public QObject {
    Q_OBJECT

public:
    static const char *const Nome;

    // Points the application's automation object (created on first use) at the module.
    static Automacao &publicar(Modulo &m);

    // Runs the script on the module's worksheet and returns what it printed.
    Q_INVOKABLE QString executar(const QString &roteiro);

private:
    explicit Automacao(QObject *pai);
    QPointer<Modulo> modulo_;
};
