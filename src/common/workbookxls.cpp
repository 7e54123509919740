// The .xls side of WorkbookReader, through FreeXL.
//
// FreeXL reads the whole file at open and sets aside a cell table of each sheet's recorded
// dimensions: a few kilobytes that claim 65536 rows by 256 columns cost it a quarter of a
// gigabyte. So the file's size is bounded, and the dimensions are read first from the file
// itself and bounded too. And FreeXL reads past its buffers on some damaged files: it runs
// in a child process of its own, which sends the cells back through a pipe, so a damaged
// file ends in an error message whatever the library does with it.
#include "common/erros.h"
#include "common/workbookfonte.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <freexl.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define CALCULOS_COM_SANITIZER 1
#endif
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The "Workbook" (or older "Book") stream of an OLE compound file, or nothing when the
// file's structure cannot be followed.
class ArquivoComposto {
public:
    explicit ArquivoComposto(const QByteArray &bytes) : b_(bytes) {}

    std::optional<QByteArray> fluxoWorkbook()
    {
        if (b_.size() < 512)
            return {};
        const int desloc = u16(30);
        if (desloc != 9 && desloc != 12)
            return {};
        setor_ = 1 << desloc;
        const qint64 setores = (b_.size() - 512 + setor_ - 1) / setor_;
        // The allocation table: its sectors are listed in the header, then in a chain of
        // list sectors, each ending with the next one's number.
        std::vector<quint32> setoresTabela;
        for (int i = 0; i < 109; ++i)
            setoresTabela.push_back(u32(76 + 4 * i));
        quint32 lista = u32(68);
        std::vector<bool> listaVista(static_cast<size_t>(setores));
        while (lista < setores && !listaVista[lista]) {
            listaVista[lista] = true;
            const qint64 base = 512 + qint64(lista) * setor_;
            for (int i = 0; i < setor_ / 4 - 1; ++i)
                setoresTabela.push_back(u32(base + 4 * i));
            lista = u32(base + setor_ - 4);
        }
        // No more of the table than it takes to describe every sector of the file.
        const quint32 quantosSetoresTabela = u32(44);
        for (quint32 i = 0; i < quantosSetoresTabela && i < setoresTabela.size() && qint64(tabela_.size()) < setores;
             ++i) {
            const quint32 s = setoresTabela[i];
            if (s >= setores)
                return {};
            for (int j = 0; j < setor_ / 4; ++j)
                tabela_.push_back(u32(512 + qint64(s) * setor_ + 4 * j));
        }
        const QByteArray diretorio = cadeia(u32(48), setor_, tabela_, [&](quint32 s) { return setorRegular(s); });
        const QByteArray raiz = diretorio.left(128);
        if (raiz.size() < 128 || raiz[66] != 5)
            return {};
        // Names longer than their 64-byte field, or entries of no known kind, make FreeXL
        // read past its buffers: such a directory is damaged.
        for (qsizetype e = 0; e + 128 <= diretorio.size(); e += 128) {
            const quint16 tamanhoNome = qFromLittleEndian<quint16>(diretorio.constData() + e + 64);
            const char tipo = diretorio[e + 66];
            if (tamanhoNome > 64 || tamanhoNome % 2 != 0 || (tipo != 0 && tipo != 1 && tipo != 2 && tipo != 5))
                return {};
        }
        // The mini stream (the root entry's sectors) holds the small streams. A size beyond
        // the sectors that hold a stream makes FreeXL set aside that size: damaged too.
        const QByteArray mini = cadeia(qFromLittleEndian<quint32>(raiz.constData() + 116), setor_, tabela_,
                                       [&](quint32 s) { return setorRegular(s); });
        if (qFromLittleEndian<quint32>(raiz.constData() + 124) != 0
            || qFromLittleEndian<quint32>(raiz.constData() + 120) > quint64(mini.size()))
            return {};
        for (qsizetype e = 0; e + 128 <= diretorio.size(); e += 128) {
            const QByteArray entrada = diretorio.mid(e, 128);
            const int tamanhoNome = std::min<int>(qFromLittleEndian<quint16>(entrada.constData() + 64), 64);
            const QString nome = QString::fromUtf16(reinterpret_cast<const char16_t *>(entrada.constData()),
                                                    std::max(0, tamanhoNome / 2 - 1));
            if (entrada[66] != 2 || (nome.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0
                                     && nome.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0))
                continue;
            const quint32 inicio = qFromLittleEndian<quint32>(entrada.constData() + 116);
            const quint32 tamanho = qFromLittleEndian<quint32>(entrada.constData() + 120);
            if (qFromLittleEndian<quint32>(entrada.constData() + 124) != 0 || tamanho < 8)
                return {};
            QByteArray fluxo;
            if (tamanho >= u32(56)) {
                fluxo = cadeia(inicio, setor_, tabela_, [&](quint32 s) { return setorRegular(s); });
            } else {
                const QByteArray bytesTabelaMini =
                    cadeia(u32(60), setor_, tabela_, [&](quint32 s) { return setorRegular(s); });
                std::vector<quint32> tabelaMini;
                for (qsizetype i = 0; i + 4 <= bytesTabelaMini.size(); i += 4)
                    tabelaMini.push_back(qFromLittleEndian<quint32>(bytesTabelaMini.constData() + i));
                fluxo = cadeia(inicio, 64, tabelaMini, [&](quint32 s) { return mini.mid(qint64(s) * 64, 64); });
            }
            if (fluxo.size() < qsizetype(tamanho))
                return {};
            fluxo.truncate(tamanho);
            return fluxo;
        }
        return {};
    }

private:
    quint32 u32(qint64 p) const
    {
        return p >= 0 && p + 4 <= b_.size() ? qFromLittleEndian<quint32>(b_.constData() + p) : 0xFFFFFFFF;
    }
    quint16 u16(qint64 p) const { return p + 2 <= b_.size() ? qFromLittleEndian<quint16>(b_.constData() + p) : 0; }
    QByteArray setorRegular(quint32 s) const { return b_.mid(512 + qint64(s) * setor_, setor_); }

    // Follows a chain of sectors; a sector outside the table or the file, or one met before
    // (a loop), ends it. So a chain is never longer than the file.
    template <typename Ler>
    static QByteArray cadeia(quint32 inicio, int tamanhoSetor, const std::vector<quint32> &tabela, Ler ler)
    {
        QByteArray dados;
        std::vector<bool> visto(tabela.size());
        while (inicio < tabela.size() && !visto[inicio]) {
            visto[inicio] = true;
            const QByteArray s = ler(inicio);
            if (s.size() < tamanhoSetor)
                break;
            dados += s;
            inicio = tabela[inicio];
        }
        return dados;
    }

    const QByteArray &b_;
    int setor_ = 512;
    std::vector<quint32> tabela_;
};

// Cells of every sheet by the DIMENSIONS records of a BIFF stream (last row by last column).
qint64 celulasDeclaradas(const QByteArray &fluxo)
{
    qint64 total = 0;
    for (qsizetype p = 0; p + 4 <= fluxo.size();) {
        const quint16 tipo = qFromLittleEndian<quint16>(fluxo.constData() + p);
        const quint16 tamanho = qFromLittleEndian<quint16>(fluxo.constData() + p + 2);
        const char *d = fluxo.constData() + p + 4;
        if (p + 4 + tamanho > fluxo.size())
            break;
        if (tipo == 0x0200 && tamanho >= 14) // BIFF8: 32-bit rows
            total += qint64(qFromLittleEndian<quint32>(d + 4)) * qFromLittleEndian<quint16>(d + 10);
        else if ((tipo == 0x0200 || tipo == 0x0000) && tamanho >= 8) // earlier versions: 16-bit rows
            total += qint64(qFromLittleEndian<quint16>(d + 2)) * qFromLittleEndian<quint16>(d + 6);
        p += 4 + tamanho;
    }
    return total;
}

QString mensagemFreexl(int codigo)
{
    switch (codigo) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("arquivo não encontrado");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("memória insuficiente");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("não há pasta de trabalho no arquivo");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return QStringLiteral("planilha inexistente");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("texto numa codificação que não pode ser lida");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("estrutura adulterada");
    default:
        return QStringLiteral("estrutura inválida (código %1)").arg(codigo);
    }
}

[[noreturn]] void falhar(int codigo)
{
    throw EPlanilhaError(QStringLiteral("A planilha está danificada: %1.").arg(mensagemFreexl(codigo)));
}

// What the child sends: a tag byte, then for the workbook its sheet count; per sheet its
// rows and columns and its non-empty cells (row, column, a number or a UTF-8 text) in row
// order, ended by kFimPlanilha; kFim at the end. A failure sends kErro and FreeXL's code.
// A text of the shared-string table goes once (kTextoNovo, numbered in order) and cells
// refer to it (kTextoRef): many cells of one long text cost the file little, and must not
// cost the reader more.
enum Marca : quint8 {
    kFimPlanilha = 0, kNumero = 1, kTexto = 2, kTextoNovo = 3, kTextoRef = 4,
    kInicio = 0x10, kFim = 0xFF, kErro = 0xFE, kSenha = 0xFD
};

class EscritorPipe {
public:
    explicit EscritorPipe(int fd) : fd_(fd) {}
    void u8(quint8 v) { bytes(&v, 1); }
    void u16(quint16 v) { v = qToLittleEndian(v), bytes(&v, 2); }
    void u32(quint32 v) { v = qToLittleEndian(v), bytes(&v, 4); }
    void f64(double v) { bytes(&v, 8); }
    void bytes(const void *d, size_t n)
    {
        const char *c = static_cast<const char *>(d);
        buffer_.insert(buffer_.end(), c, c + n);
        if (buffer_.size() >= 1 << 16)
            esvaziar();
    }
    void esvaziar()
    {
        for (size_t feito = 0; feito < buffer_.size();) {
            const ssize_t n = ::write(fd_, buffer_.data() + feito, buffer_.size() - feito);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                _exit(4); // the reader went away
            feito += size_t(n);
        }
        buffer_.clear();
    }

private:
    int fd_;
    std::vector<char> buffer_;
};

// Keeps what the library does inside the child: a fault ends the child only (under the
// sanitizers of a fuzz build the fuzzer's own fault handling was inherited too, and would
// record the child's end as a failure of the reader: the default actions are put back),
// and its memory is bounded.
void conterFilho()
{
#ifdef CALCULOS_COM_SANITIZER
    __sanitizer_set_death_callback(nullptr);
#else
    // What the library may take beyond what the process already had: one gigabyte. (The
    // sanitizers reserve far more address space than that for themselves.)
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long paginas = 0;
        if (std::fscanf(statm, "%lu", &paginas) == 1) {
            const rlim_t limite = rlim_t(paginas) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
            const rlimit espaco{limite, limite};
            setrlimit(RLIMIT_AS, &espaco);
        }
        std::fclose(statm);
    }
#endif
    for (int sinal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(sinal, SIG_DFL);
}

// The child: FreeXL over the file, every non-empty cell of every sheet into the pipe.
[[noreturn]] void lerNoFilho(const char *caminho, int fd)
{
    EscritorPipe saida(fd);
    auto falha = [&](quint8 marca, int codigo) {
        saida.u8(marca);
        saida.u32(quint32(codigo));
        saida.esvaziar();
        _exit(3);
    };
    const void *h = nullptr;
    if (const int r = freexl_open(caminho, &h); r != FREEXL_OK)
        falha(kErro, r);
    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        falha(kSenha, 0);
    unsigned int planilhas = 0;
    if (const int r = freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &planilhas); r != FREEXL_OK)
        falha(kErro, r);
    planilhas = std::min(planilhas, 65535u);
    saida.u8(kInicio);
    saida.u32(planilhas);
    std::unordered_map<const char *, quint32> compartilhados; // FreeXL keeps them while open
    for (unsigned short p = 0; p < planilhas; ++p) {
        if (const int r = freexl_select_active_worksheet(h, p); r != FREEXL_OK)
            falha(kErro, r);
        unsigned int linhas = 0;
        unsigned short colunas = 0;
        if (const int r = freexl_worksheet_dimensions(h, &linhas, &colunas); r != FREEXL_OK)
            falha(kErro, r);
        linhas = std::min<unsigned int>(linhas, kMaxLinhaPlanilha);
        saida.u32(linhas);
        saida.u16(colunas);
        for (unsigned int l = 0; l < linhas; ++l)
            for (unsigned short c = 0; c < colunas; ++c) {
                FreeXL_CellValue v;
                if (const int r = freexl_get_cell_value(h, l, c, &v); r != FREEXL_OK)
                    falha(kErro, r);
                const bool texto = v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT
                                   || v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME
                                   || v.type == FREEXL_CELL_TIME;
                if (v.type != FREEXL_CELL_INT && v.type != FREEXL_CELL_DOUBLE && !texto)
                    continue;
                const size_t n = texto && v.value.text_value ? strnlen(v.value.text_value, 1 << 20) : 0;
                if (v.type == FREEXL_CELL_SST_TEXT && v.value.text_value) {
                    auto [it, novo] = compartilhados.try_emplace(v.value.text_value, quint32(compartilhados.size()));
                    if (novo) {
                        saida.u8(kTextoNovo);
                        saida.u32(quint32(n));
                        saida.bytes(v.value.text_value, n);
                    }
                    saida.u8(kTextoRef);
                    saida.u32(l);
                    saida.u16(c);
                    saida.u32(it->second);
                    continue;
                }
                saida.u8(texto ? kTexto : kNumero);
                saida.u32(l);
                saida.u16(c);
                if (texto) {
                    saida.u32(quint32(n));
                    saida.bytes(v.value.text_value, n);
                } else {
                    saida.f64(v.type == FREEXL_CELL_INT ? double(v.value.int_value) : v.value.double_value);
                }
            }
        saida.u8(kFimPlanilha);
    }
    saida.u8(kFim);
    saida.esvaziar();
    _exit(0);
}

// Runs the child over the file and gathers what it sends, within a size and a time bound.
QByteArray lerPorFilho(const QString &caminho, qint64 limiteBytes)
{
    const QByteArray local = QFile::encodeName(caminho);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw EPlanilhaError(QStringLiteral("Não foi possível ler a planilha: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        throw EPlanilhaError(QStringLiteral("Não foi possível ler a planilha: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    }
    if (pid == 0) {
        close(fds[0]);
        // A crash of the library leaves no core file, and whatever it may print about a
        // damaged file is not for the user's console.
        const rlimit semNucleo{0, 0};
        setrlimit(RLIMIT_CORE, &semNucleo);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        conterFilho();
        if (const int nulo = open("/dev/null", O_WRONLY); nulo >= 0)
            dup2(nulo, STDERR_FILENO);
        lerNoFilho(local.constData(), fds[1]);
    }
    close(fds[1]);

    QByteArray dados;
    QString problema;
    QElapsedTimer relogio;
    relogio.start();
    constexpr qint64 kPrazoMs = 60000;
    char bloco[1 << 16];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int pronto = poll(&p, 1, int(std::max<qint64>(0, kPrazoMs - relogio.elapsed())));
        if (pronto < 0 && errno == EINTR)
            continue;
        if (pronto <= 0) {
            problema = QStringLiteral("A planilha não pôde ser lida em %1 segundos.").arg(kPrazoMs / 1000);
            break;
        }
        const ssize_t n = read(fds[0], bloco, sizeof bloco);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        dados.append(bloco, n);
        if (dados.size() > limiteBytes) {
            problema = QStringLiteral("A planilha é grande demais: seus valores passam de %1 MB.").arg(limiteBytes / (1024 * 1024));
            break;
        }
    }
    close(fds[0]);
    if (!problema.isEmpty())
        kill(pid, SIGKILL);
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR)
        ;
    if (!problema.isEmpty())
        throw EPlanilhaError(problema);
    const bool completo = WIFEXITED(estado) && WEXITSTATUS(estado) == 0 && !dados.isEmpty() && quint8(dados[0]) == kInicio
                          && quint8(dados.back()) == kFim;
    if (!completo) {
        // A failure FreeXL reported ends the data with its mark and code; anything else
        // (the child stopped by a signal, cut-off data) is a damaged file too.
        const quint8 marca = dados.size() >= 5 ? quint8(dados[dados.size() - 5]) : 0;
        if (WIFEXITED(estado) && marca == kSenha)
            throw EPlanilhaError(QStringLiteral("A planilha está protegida por senha."));
        if (WIFEXITED(estado) && marca == kErro)
            falhar(int(qFromLittleEndian<quint32>(dados.constData() + dados.size() - 4)));
        throw EPlanilhaError(QStringLiteral("A planilha está danificada: sua leitura falhou."));
    }
    return dados;
}

class FonteXls : public WorkbookReader::Fonte {
public:
    FonteXls(const QString &caminho, const LimitesPlanilha &limites)
    {
        if (QFileInfo(caminho).size() > limites.bytesArquivoXls)
            throw EPlanilhaError(QStringLiteral("A planilha é grande demais: %1 passa de %2 MB.")
                                     .arg(QFileInfo(caminho).fileName())
                                     .arg(limites.bytesArquivoXls / (1024 * 1024)));
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EPlanilhaError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, arquivo.errorString()));
        const QByteArray bytes = arquivo.readAll();
        arquivo.close();
        // FreeXL only gets a file whose structure could be followed here.
        const auto fluxo = ArquivoComposto(bytes).fluxoWorkbook();
        if (!fluxo)
            throw EPlanilhaError(QStringLiteral("A planilha está danificada: não há pasta de trabalho legível no arquivo."));
        if (celulasDeclaradas(*fluxo) > limites.celulasXls)
            throw EPlanilhaError(QStringLiteral("A planilha é grande demais: suas planilhas declaram mais de %1 células.")
                                     .arg(limites.celulasXls));
        dados_ = lerPorFilho(caminho, limites.bytesValoresXls);
        indexar();
    }

    WorkbookReader::Formato formato() const override { return WorkbookReader::Formato::Xls; }
    int quantidadePlanilhas() const override { return int(planilhas_.size()); }
    void selecionarPlanilha(int numero) override { atual_ = &planilhas_[size_t(numero - 1)]; }
    int linhasNaPlanilha() override { return atual_->linhas; }

    CelulaPlanilha celula(int linha, int coluna) override
    {
        const quint64 chave = (quint64(linha - 1) << 16) | quint64(coluna - 1);
        const auto &ind = atual_->celulas;
        const auto it = std::lower_bound(ind.begin(), ind.end(), chave,
                                         [](const std::pair<quint64, qsizetype> &a, quint64 k) { return a.first < k; });
        if (it == ind.end() || it->first != chave)
            return {};
        const char *d = dados_.constData() + it->second;
        if (quint8(d[0]) == kNumero) {
            double v;
            std::memcpy(&v, d + 7, sizeof v);
            // The file's eight bytes may spell an infinity or not-a-number, which no sheet holds.
            if (!std::isfinite(v))
                throw EPlanilhaError(QStringLiteral("A planilha está danificada: número inválido na linha %1, coluna %2.")
                                         .arg(linha)
                                         .arg(coluna));
            return CelulaPlanilha::deNumero(v);
        }
        if (quint8(d[0]) == kTextoRef) {
            const auto [inicio, tamanho] = textos_[qFromLittleEndian<quint32>(d + 7)];
            return CelulaPlanilha::deTexto(QString::fromUtf8(dados_.constData() + inicio, tamanho));
        }
        return CelulaPlanilha::deTexto(QString::fromUtf8(d + 11, qFromLittleEndian<quint32>(d + 7)));
    }

private:
    struct Planilha {
        int linhas = 0;
        std::vector<std::pair<quint64, qsizetype>> celulas; // (row << 16 | column, where the cell is in dados_)
    };

    // Checks what the child sent while noting where each cell is.
    void indexar()
    {
        qsizetype p = 0;
        auto precisa = [&](qsizetype n) {
            if (p + n > dados_.size())
                throw EPlanilhaError(QStringLiteral("A planilha está danificada: sua leitura falhou."));
        };
        precisa(5);
        const quint32 quantas = qFromLittleEndian<quint32>(dados_.constData() + 1);
        p = 5;
        for (quint32 i = 0; i < quantas; ++i) {
            precisa(6);
            Planilha folha;
            folha.linhas = int(qFromLittleEndian<quint32>(dados_.constData() + p));
            p += 6;
            for (;;) {
                precisa(1);
                const quint8 marca = quint8(dados_[p]);
                if (marca == kFimPlanilha) {
                    ++p;
                    break;
                }
                if (marca == kTextoNovo) {
                    precisa(5);
                    const qsizetype n = qFromLittleEndian<quint32>(dados_.constData() + p + 1);
                    precisa(5 + n);
                    textos_.emplace_back(p + 5, n);
                    p += 5 + n;
                    continue;
                }
                precisa(7);
                const quint64 chave = (quint64(qFromLittleEndian<quint32>(dados_.constData() + p + 1)) << 16)
                                      | qFromLittleEndian<quint16>(dados_.constData() + p + 5);
                if (marca == kNumero) {
                    precisa(15);
                    folha.celulas.emplace_back(chave, p);
                    p += 15;
                } else if (marca == kTextoRef) {
                    precisa(11);
                    if (qFromLittleEndian<quint32>(dados_.constData() + p + 7) >= textos_.size())
                        throw EPlanilhaError(QStringLiteral("A planilha está danificada: sua leitura falhou."));
                    folha.celulas.emplace_back(chave, p);
                    p += 11;
                } else if (marca == kTexto) {
                    precisa(11);
                    const qsizetype n = qFromLittleEndian<quint32>(dados_.constData() + p + 7);
                    precisa(11 + n);
                    folha.celulas.emplace_back(chave, p);
                    p += 11 + n;
                } else {
                    throw EPlanilhaError(QStringLiteral("A planilha está danificada: sua leitura falhou."));
                }
            }
            planilhas_.push_back(std::move(folha));
        }
    }

    QByteArray dados_;
    std::vector<std::pair<qsizetype, qsizetype>> textos_; // the shared texts: where in dados_, how long
    std::vector<Planilha> planilhas_;
    const Planilha *atual_ = nullptr;
};

} // namespace

std::unique_ptr<WorkbookReader::Fonte> abrirXls(const QString &caminho, const LimitesPlanilha &limites)
{
    return std::make_unique<FonteXls>(caminho, limites);
}
