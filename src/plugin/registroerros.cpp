#include "plugin/registroerros.h"
#include "common/erros.h"
#include "forms/dialogs.h"
#include "worksheet/formprincipal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five codes the code page leaves undefined.
constexpr char16_t Faixa80a9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char byteWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (Faixa80a9F[i] != 0 && Faixa80a9F[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Opens the log for appending without following a symbolic link: the existing file, or a
// new one created here and now. -1 when neither can be had.
int abrirLog(const QByteArray &caminho, bool &novo)
{
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(caminho.constData(), flags);
    novo = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(caminho.constData(), flags | O_CREAT | O_EXCL, 0644);
        novo = fd >= 0;
    }
    return fd;
}

bool escreverTudo(int fd, const QByteArray &dados)
{
    const char *p = dados.constData();
    qsizetype falta = dados.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(falta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        falta -= n;
    }
    return true;
}

} // namespace

const QString &RegistroErros::AvisoLogNaoGravado()
{
    static const QString texto = QStringLiteral("(Não foi possível gravar o registro em ZEKError.log.)");
    return texto;
}

const QString &RegistroErros::NomeArquivo()
{
    static const QString nome = QStringLiteral("ZEKError.log");
    return nome;
}

const QString &RegistroErros::Rodape()
{
    static const QString texto = QStringLiteral("Para mais informações fale com o Administrador do Sistema");
    return texto;
}

QByteArray RegistroErros::paraWindows1252(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size());
    // One "?" per character, also for those outside the basic plane (a surrogate pair).
    for (char32_t c : texto.toUcs4())
        r.append(byteWindows1252(c));
    return r;
}

bool RegistroErros::EscreverLog(const QString &pastaExecutavel, const QString &mensagem, const QString &classe,
                                const QString &objetoFoco, const QString &modulo, const QDateTime &quando)
{
    const QString caminho = QDir(pastaExecutavel).filePath(NomeArquivo());
    bool novo = false;
    const int fd = abrirLog(QFile::encodeName(caminho), novo);
    if (fd < 0)
        return false;
    const QString crlf = QStringLiteral("\r\n");

    QString texto;
    if (!novo)
        texto += crlf + QString(62, QLatin1Char('-')) + crlf + crlf;
    else
        texto += QString(62, QLatin1Char('=')) + crlf + crlf;
    texto += QStringLiteral("DATA/HORA............: ") + quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + crlf;
    texto += QStringLiteral("Tipo de Erro.........: ") + classe + crlf;
    // Database messages come in several lines; every line of the file ends in CR LF.
    QString descricao = mensagem;
    descricao.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), crlf);
    texto += QStringLiteral("Descrição............: ") + descricao + crlf;
    texto += QStringLiteral("Objeto com foco......: ") + objetoFoco + crlf;
    texto += QStringLiteral("Módulo...............: ") + modulo + crlf;
    texto += crlf;

    const bool escrito = escreverTudo(fd, paraWindows1252(texto));
    return ::close(fd) == 0 && escrito;
}

void RegistroErros::RegistrarErro(TFormPrincipal &f, const std::exception &erro)
{
    const QString foco = f.foco() ? f.foco()->nome() : QString();
    // A database failure of a known cause says it in the clerk's words, over the client's text.
    const auto *banco = dynamic_cast<const EDatabaseError *>(&erro);
    const QString mensagem = banco ? f.AIBZEK.explicar(*banco, f.AIBZEK.local()).mensagem() : mensagemErro(erro);
    // A lock conflict can leave the connection unusable; the same location is connected
    // again. Should that fail, the new error goes on up, unlogged.
    if (mensagem.contains(QLatin1String("deadlock"), Qt::CaseSensitive))
        f.AIBZEK.reconectar();
    const bool registrado = EscreverLog(f.ambiente().pastaExecutavel, mensagem, nomeClasseErro(erro), foco, f.caption());
    // The user learns that the administrator will find no entry for this error.
    f.dialogs().mensagem(TipoMensagem::Informacao, mensagem + QStringLiteral("\r\r") + Rodape()
                                                       + (registrado ? QString() : QLatin1Char('\r') + AvisoLogNaoGravado()));
}

void RegistroErros::RegistrarAviso(TFormPrincipal &f, const QString &aviso)
{
    EscreverLog(f.ambiente().pastaExecutavel, aviso, QStringLiteral("Aviso"), f.foco() ? f.foco()->nome() : QString(),
                f.caption());
}
