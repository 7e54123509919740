#include "hostteste.h"

#include <QProcess>
#include <QProcessEnvironment>

ExecucaoHost executarHost(const QString &host, QStringList argumentos, const QString &senha, bool pelaEntrada,
                          int esperaMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (pelaEntrada) {
        argumentos << QStringLiteral("--senha-stdin");
    } else {
        env.insert(QStringLiteral("CALCULOS_SENHA_TESTE"), senha);
        argumentos << QStringLiteral("--senha-env") << QStringLiteral("CALCULOS_SENHA_TESTE");
    }
    p.setProcessEnvironment(env);
    p.start(host, argumentos);
    if (pelaEntrada) {
        p.write(senha.toUtf8() + '\n');
        p.closeWriteChannel();
    }
    ExecucaoHost r;
    if (!p.waitForFinished(esperaMs)) {
        p.kill();
        p.waitForFinished();
        r.erros = QStringLiteral("o host não terminou");
        return r;
    }
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}
