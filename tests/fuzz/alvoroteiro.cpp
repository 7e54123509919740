// The scripted-session interpreter on any script, over the worksheet as the plug-in
// composes it but with no database: every line runs or prints "erro na linha N: ...",
// and the script ends (a script can print any text with eco, so only the end is checked). Each input is cut to a few short lines so that a run stays quick;
// file answers are kept inside a temporary folder so that no script writes elsewhere.
#include "alvos.h"
#include "forms/dialogosroteiro.h"
#include "plugin/modulo.h"
#include "plugin/roteiro.h"
#include "worksheet/formprincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kMaximoLinhas = 40;
constexpr int kMaximoColunas = 200;

// The script the target runs: the first lines, each cut, with every "responder arquivo"
// pointed at a file of the temporary folder (its last name only).
QString roteiroContido(const QByteArray &dados, const QString &pastaArquivos, int &linhas)
{
    static const QRegularExpression arquivo(QStringLiteral("^(\\s*responder\\s+arquivo\\s+)(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList saida;
    for (QString linha : QString::fromUtf8(dados).split(QLatin1Char('\n'))) {
        if (saida.size() == kMaximoLinhas)
            break;
        linha.truncate(kMaximoColunas);
        const QRegularExpressionMatch m = arquivo.match(linha);
        if (m.hasMatch()) {
            QString nome = QFileInfo(m.captured(2).trimmed()).fileName();
            nome.remove(QLatin1Char('\\'));
            if (nome.isEmpty() || nome == QLatin1String(".."))
                nome = QStringLiteral("arquivo");
            linha = m.captured(1) + pastaArquivos + QLatin1Char('/') + nome;
        }
        saida << linha;
    }
    linhas = int(saida.size());
    return saida.join(QLatin1Char('\n'));
}

} // namespace

int alvoRoteiro(const uint8_t *dados, size_t tamanho)
{
    static int argc = 1;
    static char nome[] = "fuzz_roteiro";
    static char *argv[] = {nome, nullptr};
    static QTemporaryDir raiz;
    static const bool preparado = [] {
        // The list file, the user's folder and the module's own files stay in the folder.
        qputenv("CALCULOS_PASTA_LISTA", QFile::encodeName(raiz.filePath(QStringLiteral("lista"))));
        qputenv("HOME", QFile::encodeName(raiz.path()));
        new QCoreApplication(argc, argv);
        return true;
    }();
    (void)preparado;
    // Every input starts from empty folders: what one script wrote never feeds the next.
    for (const QString &pasta : {QStringLiteral("lista"), QStringLiteral("arquivos"), QStringLiteral("host")}) {
        QDir(raiz.filePath(pasta)).removeRecursively();
        QDir(raiz.path()).mkpath(pasta);
    }

    int linhas = 0; // kept for a reader of the target under a debugger
    const QString roteiro = roteiroContido(QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)),
                                           raiz.filePath(QStringLiteral("arquivos")), linhas);
    // The module as the plug-in composes it for a scripted session without widgets.
    OpcoesModulo opcoes;
    opcoes.pastaExecutavel = raiz.filePath(QStringLiteral("host"));
    opcoes.roteiro = true;
    opcoes.comJanela = false;
    auto modulo = std::make_unique<Modulo>(opcoes);
    modulo->criarJanela();
    Roteiro r(modulo->form(), *modulo->dialogosRoteiro());
    r.executar(roteiro);
    modulo.reset();
    // No event loop runs here: what the session handed to it (deferred deletions, posted
    // events) is delivered now, as the host's loop would, so that it does not pile up.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
