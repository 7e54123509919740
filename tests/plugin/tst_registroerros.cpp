// The error handler and its log: the log file's bytes (Windows-1252, CRLF, header and
// separators), what RegistrarErro writes and shows, the reconnection after a deadlock,
// and a log that cannot be written.
#include "bancosteste.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/dialogosroteiro.h"
#include "modulotest.h"
#include "plugin/registroerros.h"
#include "worksheet/formprincipal.h"

#include "stores/parconsulta.h"
#include <QtTest>
#include <unistd.h>

namespace {

const QByteArray CRLF = "\r\n";

// A file that is missing or cannot be opened reads as empty, the same as an empty one. Tests that
// need the difference ask QFile::exists.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString caminhoLog(const QString &pasta) { return QDir(pasta).filePath(QStringLiteral("ZEKError.log")); }

// The attachment the connection is on: a new connection gets a new number.
qint64 numeroConexao(Conexao &c)
{
    ParConsulta q(c, QStringLiteral("teste"));
    const Registro r = q.primeira(QStringLiteral("select current_connection from rdb$database"));
    // The -1 stands for no answer; deadlockReconecta insists on a positive number before
    // comparing.
    return r.isEmpty() ? -1 : r.value(0).toLongLong();
}

// Drops the parameters the connection already carries, so that no earlier login data goes along
// when the test database is opened.
void conectarEmbutido(TFormPrincipal &f, const QString &banco)
{
    f.AIBZEK.limparParametros();
    BancosTeste::conectar(f.AIBZEK, banco);
}

// Throws inside despachar, the form's route for events, so the exception reaches the error handler
// as one from a real event would. What the handler itself throws comes back out of this call.
void falharCom(TFormPrincipal &f, const QString &mensagem)
{
    f.despachar([&] { throw EDatabaseError(mensagem); });
}

// Line breaks in the dialog are lone carriage returns, unlike the CRLF of the log. The footer
// belongs to the dialog only.
const QString Rodape = QStringLiteral("\r\rPara mais informações fale com o Administrador do Sistema");

} // namespace

class TstRegistroErros : public QObject {
    Q_OBJECT

private slots:
    void primeiraESegundaEntrada();
    void registrarErro_data();
    void registrarErro();
    void deadlockReconecta_data();
    void deadlockReconecta();
    void falhaNaReconexaoNaoRegistra();
    void logInacessivelAindaMostraDialogo_data();
    void logInacessivelAindaMostraDialogo();
};

// Compares whole files byte by byte with fixed times, so that encoding, line ends, label padding
// and separators are all pinned down.
void TstRegistroErros::primeiraESegundaEntrada()
{
    const QString pasta = novaPastaTeste();
    RegistroErros::EscreverLog(pasta, QStringLiteral("Violação de chave € → 😀"), QStringLiteral("EDatabaseError"),
                               Campo::eCodigo, QStringLiteral("Cálculos de Produtos"),
                               QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // In Windows-1252 the euro sign is the byte 80 hex, while the arrow and the emoji do not exist
    // there and become one question mark each, although the emoji takes two UTF-16 units. "M\xF3"
    // is split from "dulo" because a hex escape takes every hex digit that follows and would
    // swallow the d.
    const QByteArray entrada1 = "DATA/HORA............: 05/03/2024 14:07:09" + CRLF
                                + "Tipo de Erro.........: EDatabaseError" + CRLF
                                + "Descri\xE7\xE3o............: Viola\xE7\xE3o de chave \x80 ? ?" + CRLF
                                + "Objeto com foco......: eCodigo" + CRLF
                                + "M\xF3" "dulo...............: C\xE1lculos de Produtos" + CRLF + CRLF;
    // A new file opens with a line of 62 equals signs and an empty line; later entries do not
    // repeat it.
    const QByteArray novo = QByteArray(62, '=') + CRLF + CRLF + entrada1;
    QCOMPARE(lerArquivo(caminhoLog(pasta)), novo);

    // Covers the other cases: a message with a bare line feed, which is written as CRLF, and no
    // focused control, which leaves the field empty but keeps its label.
    RegistroErros::EscreverLog(pasta, QStringLiteral("lock conflict\ndeadlock"),
                               QStringLiteral("EDatabaseError"), QString(), QStringLiteral("Cálculos"),
                               QDateTime(QDate(2024, 12, 31), QTime(9, 0, 0)));
    const QByteArray entrada2 = "DATA/HORA............: 31/12/2024 09:00:00" + CRLF
                                + "Tipo de Erro.........: EDatabaseError" + CRLF
                                + "Descri\xE7\xE3o............: lock conflict" + CRLF + "deadlock" + CRLF
                                + "Objeto com foco......: " + CRLF
                                + "M\xF3" "dulo...............: C\xE1lculos" + CRLF + CRLF;
    // The second call only appends: the bytes of the first entry stay, followed by an empty line,
    // 62 dashes and another empty line.
    QCOMPARE(lerArquivo(caminhoLog(pasta)), novo + CRLF + QByteArray(62, '-') + CRLF + CRLF + entrada2);
}

void TstRegistroErros::registrarErro_data()
{
    QTest::addColumn<QString>("foco");
    QTest::newRow("com foco") << QStringLiteral("eNF");
    QTest::newRow("sem foco") << QString();
}

// Sends one error through the handler and compares both outputs. The dialog gets the message with
// the footer, the log the message alone, plus the class of the exception, the focus and the form's
// caption.
void TstRegistroErros::registrarErro()
{
    QFETCH(QString, foco);
    const QString pasta = novaPastaTeste();
    auto m = montarModulo(pasta);
    TFormPrincipal &f = m->form();
    f.setCaption(QStringLiteral("Cálculos de Produtos"));
    if (!foco.isEmpty())
        QVERIFY(f.setFocus(f.controle(foco)));
    QCOMPARE(f.foco() ? f.foco()->nome() : QString(), foco);
    // Forgets the dialogs of the setup so that the count below covers this error only.
    m->dialogosRoteiro()->limpar();

    const QString mensagem = QStringLiteral("'1,2,3' não é um número");
    f.despachar([&] { throw EConvertError(mensagem); });

    const auto &registros = m->dialogosRoteiro()->registros();
    QCOMPARE(registros.size(), size_t(1));
    QCOMPARE(registros[0].tipo, QStringLiteral("informação"));
    QCOMPARE(registros[0].texto, mensagem + Rodape);

    // Latin-1 can decode this Windows-1252 file because the two differ only in bytes 80 to 9F hex,
    // and this text has none of them.
    const QStringList linhas = QString::fromLatin1(lerArquivo(caminhoLog(pasta))).split(QString::fromLatin1(CRLF));
    QCOMPARE(linhas.size(), 9); // header, empty, five lines, closing empty line, end of file
    // The handler uses the current time, so only the shape of the date can be checked.
    QVERIFY2(QRegularExpression(QStringLiteral("^DATA/HORA\\.{12}: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                 .match(linhas[2]).hasMatch(),
             qPrintable(linhas[2]));
    QCOMPARE(linhas.mid(3, 5), QStringList({QStringLiteral("Tipo de Erro.........: EConvertError"),
                                            QStringLiteral("Descrição............: ") + mensagem,
                                            QStringLiteral("Objeto com foco......: ") + foco,
                                            QStringLiteral("Módulo...............: Cálculos de Produtos"),
                                            QString()}));
}

// The word is looked for anywhere in the message and in lower case: "deadlocked" contains it,
// "Deadlock" does not.
void TstRegistroErros::deadlockReconecta_data()
{
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("reconecta");
    QTest::newRow("deadlock") << QStringLiteral("lock conflict on no wait transaction\ndeadlock") << true;
    QTest::newRow("no meio do texto") << QStringLiteral("update conflicts: deadlocked") << true;
    QTest::newRow("Deadlock maiúsculo") << QStringLiteral("Deadlock") << false;
    QTest::newRow("sem deadlock") << QStringLiteral("lock conflict") << false;
}

// The handler makes the connection again at the same location after a deadlock, and leaves it
// alone after any other message. Dialog and log entry come in both cases.
void TstRegistroErros::deadlockReconecta()
{
    QFETCH(QString, mensagem);
    QFETCH(bool, reconecta);
    const QString pasta = novaPastaTeste();
    auto m = montarModulo(pasta);
    TFormPrincipal &f = m->form();
    const QString banco = BancosTeste::novaLoja();
    conectarEmbutido(f, banco);
    const qint64 antes = numeroConexao(f.AIBZEK);
    QVERIFY(antes > 0);

    falharCom(f, mensagem);

    QVERIFY(f.AIBZEK.conectado());
    QCOMPARE(f.AIBZEK.local(), banco);
    // The connection is open either way; only a changed attachment number reveals that it was
    // closed and made again.
    QCOMPARE(numeroConexao(f.AIBZEK) != antes, reconecta);
    QCOMPARE(m->dialogosRoteiro()->textos(), QStringList{mensagem + Rodape});
    QVERIFY(QFile::exists(caminhoLog(pasta)));
}

// Reconnecting comes before the log and the dialog. When it fails, its exception leaves despachar,
// so the original error is neither logged nor shown.
void TstRegistroErros::falhaNaReconexaoNaoRegistra()
{
    const QString pasta = novaPastaTeste();
    auto m = montarModulo(pasta);
    TFormPrincipal &f = m->form();
    conectarEmbutido(f, BancosTeste::novaLoja());
    // The location is gone by the time the connection is made again.
    f.AIBZEK.setLocal(QDir(pasta).filePath(QStringLiteral("sumiu.fdb")));
    m->dialogosRoteiro()->limpar();

    QVERIFY_THROWS_EXCEPTION(EDatabaseError, falharCom(f, QStringLiteral("deadlock")));
    QVERIFY(m->dialogosRoteiro()->registros().empty());
    QVERIFY(!QFile::exists(caminhoLog(pasta)));
}

void TstRegistroErros::logInacessivelAindaMostraDialogo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("arquivo somente leitura") << QStringLiteral("somente leitura");
    QTest::newRow("pasta no lugar do arquivo") << QStringLiteral("pasta");
    QTest::newRow("pasta do executável sem escrita") << QStringLiteral("sem escrita");
    QTest::newRow("link simbólico para outro arquivo") << QStringLiteral("link");
    QTest::newRow("link simbólico pendente") << QStringLiteral("link pendente");
}

// Whatever stops the log, the user still gets the error, with a notice added, and whatever lies at
// the log's path is left as it was.
void TstRegistroErros::logInacessivelAindaMostraDialogo()
{
    QFETCH(QString, caso);
    // Not even root creates files in /proc.
    const QString pasta = caso == QLatin1String("sem escrita") ? QStringLiteral("/proc") : novaPastaTeste();
    const QString log = caminhoLog(pasta);
    if (caso == QLatin1String("somente leitura")) {
        // File permissions do not hold root back, so the write would succeed and the case would
        // prove nothing.
        if (geteuid() == 0)
            QSKIP("root writes read-only files");
        // Writes a first entry, so there is content whose survival can be checked once the file is
        // read-only.
        RegistroErros::EscreverLog(pasta, QStringLiteral("antes"), QStringLiteral("EDatabaseError"), QString(),
                                   QString());
        QVERIFY(QFile::setPermissions(log, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (caso == QLatin1String("pasta")) {
        QVERIFY(QDir(pasta).mkdir(QStringLiteral("ZEKError.log")));
    }
    // A link in the log's place would have the entry written wherever it points.
    const QString alvo = QDir(novaPastaTeste()).filePath(QStringLiteral("outro.txt"));
    if (caso.startsWith(QLatin1String("link"))) {
        if (caso == QLatin1String("link")) {
            QFile a(alvo);
            QVERIFY(a.open(QIODevice::WriteOnly));
            a.write("conteúdo alheio\n");
        }
        QVERIFY(QFile::link(alvo, log));
    }
    // Reading follows links, so in the link case this is the content of the target, and the
    // comparison at the end covers that file. A folder or a pending link reads as empty both
    // times.
    const QByteArray conteudo = lerArquivo(log);
    auto m = montarModulo(pasta);
    m->dialogosRoteiro()->limpar();

    falharCom(m->form(), QStringLiteral("Arquivo bloqueado"));

    QCOMPARE(m->dialogosRoteiro()->textos(),
             QStringList{QStringLiteral("Arquivo bloqueado") + Rodape + QLatin1Char('\r')
                         + QString::fromUtf8("(Não foi possível gravar o registro em ZEKError.log.)")});
    QCOMPARE(lerArquivo(log), conteudo);
    if (caso == QLatin1String("link pendente"))
        QVERIFY(!QFile::exists(alvo));
}

// Creates only a QCoreApplication, with no need for a display; a test that builds widgets could
// not be added here without changing the macro.
QTEST_GUILESS_MAIN(TstRegistroErros)
#include "tst_registroerros.moc"
