#include "hostteste.h"

#include "bancosteste.h"

#include <QDir>
#include <QFile>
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

QString copiarHost(const QString &pasta, const QString &host, const QString &plugin)
{
    const QDir d(pasta);
    const QString copia = d.filePath(QStringLiteral("calculos-host"));
    if (!QFile::copy(host, copia) || !QFile::copy(plugin, d.filePath(QStringLiteral("libcalculos.so"))))
        return {};
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return copia;
}

QString construirCadeiaDemo(const QString &pasta, const QString &construtor)
{
    QProcess p;
    p.start(construtor, {pasta, BancosTeste::diretorioModelos()});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("o construtor da demonstração não terminou");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}
