// Runs every fuzz target once over each file of its seed corpus: the regression check of
// the ordinary build, which needs no clang. Usage: fuzz_corpus <corpus folder>.
#include "alvos.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Seed being run, kept here because propriedadeQuebrada receives no file name. It points into a
// buffer owned by the loop in main, so it must be set again before each run.
const char *arquivoAtual = "";
// In kB, the unit Linux gives ru_maxrss: 524288 kB, or 512 MiB.
constexpr long kPicoMaximoKb = 512 * 1024;
}

void propriedadeQuebrada(const char *alvo, const char *descricao)
{
    std::fprintf(stderr, "%s: %s (%s)\n", alvo, descricao, arquivoAtual);
    std::abort();
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <pasta do corpus>\n", argv[0]);
        return 2;
    }
    for (const AlvoFuzz &alvo : kAlvosFuzz) {
        const QDir pasta(QDir(QString::fromLocal8Bit(argv[1])).filePath(QString::fromLatin1(alvo.nome)));
        const QStringList arquivos = pasta.entryList(QDir::Files, QDir::Name);
        // A missing folder also lists as empty, so a wrong path fails instead of passing with
        // nothing run.
        if (arquivos.isEmpty()) {
            std::fprintf(stderr, "%s: corpus vazio em %s\n", alvo.nome, qPrintable(pasta.path()));
            return 1;
        }
        for (const QString &nome : arquivos) {
            QFile f(pasta.filePath(nome));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: não foi possível ler %s\n", alvo.nome, qPrintable(nome));
                return 1;
            }
            const QByteArray dados = f.readAll();
            // Named so that its bytes outlive this statement; arquivoAtual holds a bare pointer to
            // them.
            const QByteArray caminho = QFile::encodeName(f.fileName());
            arquivoAtual = caminho.constData();
            alvo.executar(reinterpret_cast<const uint8_t *>(dados.constData()), size_t(dados.size()));
        }
        struct rusage uso {};
        getrusage(RUSAGE_SELF, &uso);
        // The peak belongs to the whole process and does not fall, so a later target inherits the
        // memory of earlier ones. Checking after each target names the first to pass the limit.
        if (uso.ru_maxrss > kPicoMaximoKb) {
            std::fprintf(stderr, "%s: memória de pico %ld kB passa de %ld kB\n", alvo.nome, uso.ru_maxrss, kPicoMaximoKb);
            return 1;
        }
        std::printf("%s: %lld entradas\n", alvo.nome, static_cast<long long>(arquivos.size()));
    }
    return 0;
}
