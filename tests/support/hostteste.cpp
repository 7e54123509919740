/*
 * Runs the host program as a child process and returns its exit code and output as text.
 * prepararSessaoDemo comes first in a session test: it builds the demo chain, copies the host
 * beside it and sets an environment variable. executarRoteiroDemo then writes a script into that
 * folder and runs it through executarHost, and secoesDaSaida splits printed text by its titles.
 */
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
        // The newline ends the password, and closing the channel gives the host an end of input
        // instead of leaving it waiting for more.
        p.write(senha.toUtf8() + '\n');
        p.closeWriteChannel();
    }
    ExecucaoHost r;
    // Also false when the program could not start, so that case gets the same message and keeps
    // codigo at -1. The second wait lets the killed process end before QProcess is destroyed.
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
    // QFile::copy does not overwrite, so pasta must not already hold either file.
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

QString prepararSessaoDemo(const QString &pasta, const QString &construtor, const QString &host,
                           const QString &plugin, QString &hostCopiado)
{
    const QString erro = construirCadeiaDemo(pasta, construtor);
    if (!erro.isEmpty())
        return erro;
    hostCopiado = copiarHost(pasta, host, plugin);
    if (hostCopiado.isEmpty())
        return QStringLiteral("o host não pôde ser copiado para ") + pasta;
    // Set in this process, it reaches the host because executarHost starts from
    // systemEnvironment(); it stays set for later runs.
    qputenv("CALCULOS_PASTA_LISTA", QFile::encodeName(QDir(pasta).filePath(QStringLiteral("ListaCalculo"))));
    return {};
}

ExecucaoHost executarRoteiroDemo(const QString &host, const QString &pasta, const QString &roteiro, int esperaMs)
{
    const QDir d(pasta);
    const QString arquivo = d.filePath(QStringLiteral("roteiro.txt"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ExecucaoHost r;
        r.erros = QStringLiteral("o roteiro não pôde ser gravado em ") + arquivo;
        return r;
    }
    f.write(roteiro.toUtf8());
    // Closing flushes the script to disk before the host opens it.
    f.close();
    return executarHost(host,
                        {QStringLiteral("--banco"), d.filePath(QStringLiteral("dunmir.fdb")), QStringLiteral("--usuario"),
                         QStringLiteral("DEMO"), QStringLiteral("--roteiro"), arquivo, QStringLiteral("--sem-janela")},
                        QStringLiteral("senha-demo"), false, esperaMs);
}

QMap<QString, QStringList> secoesDaSaida(const QString &saida)
{
    QMap<QString, QStringList> secoes;
    QString atual;
    // "## Total" opens part "Total"; a repeated title adds to the same part, and one with no line
    // after it gets no entry.
    for (const QString &l : saida.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("## ")))
            atual = l.mid(3);
        else
            secoes[atual] << l;
    }
    return secoes;
}
