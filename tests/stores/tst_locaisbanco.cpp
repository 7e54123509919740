// dbconfig.ini: the location of each store comes from its key (LUÇENTRA reads LUCENTRA,
// BERVINAG reads BERVINA), a missing key gives its built-in default, a missing file
// changes nothing, a file over 1 MiB is refused, the file is read once.
#include "common/erros.h"
#include "stores/locaisbanco.h"
#include "stores/lojas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>

// Exercises how LocaisBanco turns a dbconfig.ini into database locations. Most tests write the
// file into a temporary directory of their own, pass that directory to LerConfiguracaoBanco and
// then compare daLoja and BancoSuporte with what the file should give. The locations are only
// compared as text and no database is opened. The object keeps its values between calls, so some
// tests fill it by hand first and check what a missing or refused file leaves in place.
class TstLocaisBanco : public QObject {
    Q_OBJECT

private slots:
    void localDaLoja_data();
    void localDaLoja();
    void semArquivoNadaMuda();
    void arquivoGrandeDemaisNaoELido();
    void arquivoLidoUmaVez();
};

void TstLocaisBanco::localDaLoja_data()
{
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("local");
    const QString padraoMirto = QString::fromUtf8(Lojas::porNome(QStringLiteral("MIRTO"))->localPadrao);
    // Both spellings stand in the file with different locations, so a lookup by the displayed name
    // would return errado.fdb and fail the row.
    QTest::newRow("LUÇENTRA pela chave LUCENTRA")
        << "[DB]\nLUCENTRA=srv:/l.fdb\nLUÇENTRA=srv:/errado.fdb\n" << "LUÇENTRA" << "srv:/l.fdb";
    QTest::newRow("BERVINAG pela chave BERVINA")
        << "[DB]\nBERVINAG=srv:/errado.fdb\nBERVINA=srv:/b.fdb\n" << "BERVINAG" << "srv:/b.fdb";
    // The blanks around the equals sign must be dropped too, or the location would come back as "
    // srv:/f.fdb".
    QTest::newRow("seção e chave sem distinção de caixa") << "[db]\nfervanto = srv:/f.fdb\n" << "FERVANTO"
                                                          << "srv:/f.fdb";
    QTest::newRow("chave ausente dá o padrão") << "[DB]\nDUNMIR=srv:/d.fdb\n" << "MIRTO" << padraoMirto;
    QTest::newRow("outra seção não conta") << "[OUTRA]\nMIRTO=srv:/x.fdb\n" << "MIRTO" << padraoMirto;
    // Store names are compared with case, unlike keys in the file: "Dunmir" is no store, so it
    // gets an empty text and not a default.
    QTest::newRow("loja desconhecida") << "[DB]\nDUNMIR=srv:/d.fdb\n" << "Dunmir" << "";
}

void TstLocaisBanco::localDaLoja()
{
    QFETCH(QString, conteudo);
    QFETCH(QString, loja);
    QFETCH(QString, local);
    QTemporaryDir pasta;
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("dbconfig.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo.toUtf8());
    f.close();
    LocaisBanco l;
    l.LerConfiguracaoBanco(pasta.path());
    QCOMPARE(l.daLoja(loja), local);
    // No row writes a SUPORTE key, so each file that is read must give the support database its
    // built-in default.
    QCOMPARE(l.BancoSuporte, QString::fromUtf8(Lojas::LocalPadraoSuporte));
}

void TstLocaisBanco::semArquivoNadaMuda()
{
    QTemporaryDir pasta;
    LocaisBanco l;
    l.LerConfiguracaoBanco(pasta.path());
    // Defaults are filled in only when a file was read; without one the fields stay empty.
    QVERIFY(l.BancoSuporte.isEmpty());
    QVERIFY(l.daLoja(QStringLiteral("DUNMIR")).isEmpty());
    l.BancoSuporte = QStringLiteral("srv:/s.fdb");
    // Index 3 must be FERVANTO's place in the store table, because daLoja reads the same entry
    // back by name; reordering the table breaks this test.
    l.BancoLoja[3] = QStringLiteral("srv:/f.fdb");
    l.LerConfiguracaoBanco(pasta.path());
    QCOMPARE(l.BancoSuporte, QStringLiteral("srv:/s.fdb"));
    QCOMPARE(l.daLoja(QStringLiteral("FERVANTO")), QStringLiteral("srv:/f.fdb"));
}

void TstLocaisBanco::arquivoGrandeDemaisNaoELido()
{
    QTemporaryDir pasta;
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("dbconfig.ini"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The closing semicolon turns the padding into an ini comment, so size is the sole reason to
    // refuse the file. These 31 bytes plus TamanhoMaximo put it 31 over the limit.
    f.write("[DB]\nFERVANTO=srv:/grande.fdb\n;");
    f.write(QByteArray(LocaisBanco::TamanhoMaximo, 'x'));
    f.close();
    LocaisBanco l;
    l.BancoLoja[3] = QStringLiteral("srv:/f.fdb");
    try {
        l.LerConfiguracaoBanco(pasta.path());
        QFAIL("a file over 1 MiB was read");
    } catch (const EDatabaseError &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("mais de 1 MiB")), qPrintable(e.mensagem()));
        QVERIFY(e.mensagem().contains(QDir::toNativeSeparators(caminho)));
    }
    // The refusal must come before any value is stored: grande.fdb here would mean the file was
    // parsed first.
    QCOMPARE(l.daLoja(QStringLiteral("FERVANTO")), QStringLiteral("srv:/f.fdb"));
    // Once said, the same file is passed over quietly; a file back within size is read.
    l.LerConfiguracaoBanco(pasta.path());
    QCOMPARE(l.daLoja(QStringLiteral("FERVANTO")), QStringLiteral("srv:/f.fdb"));
    // Cuts the last 31 padding bytes, which leaves the FERVANTO line whole and the file at exactly
    // TamanhoMaximo: the limit itself is still accepted.
    QVERIFY(f.resize(LocaisBanco::TamanhoMaximo));
    l.LerConfiguracaoBanco(pasta.path());
    QCOMPARE(l.daLoja(QStringLiteral("FERVANTO")), QStringLiteral("srv:/grande.fdb"));
}

void TstLocaisBanco::arquivoLidoUmaVez()
{
    QTemporaryDir pasta;
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("dbconfig.ini"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[DB]\nSUPORTE=srv:/s.fdb\nFERVANTO=srv:/f.fdb\n");
    f.close();
    // The kernel tells how many times the file was opened.
    const int fd = inotify_init1(IN_NONBLOCK);
    QVERIFY(fd >= 0);
    // The watch starts after the file was written and closed, so the test's own open is not among
    // the events.
    QVERIFY(inotify_add_watch(fd, QFile::encodeName(caminho).constData(), IN_OPEN) >= 0);
    LocaisBanco l;
    l.LerConfiguracaoBanco(pasta.path());
    int aberturas = 0;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment.
    alignas(inotify_event) char buf[4096];
    // Records vary in length: each is a header plus len bytes of name, hence the computed step.
    // IN_NONBLOCK makes read return -1 once the queue is empty, which ends the loop instead of
    // blocking.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (char *p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len)
            aberturas += (reinterpret_cast<inotify_event *>(p)->mask & IN_OPEN) != 0;
    ::close(fd);
    QCOMPARE(aberturas, 1);
    QCOMPARE(l.daLoja(QStringLiteral("FERVANTO")), QStringLiteral("srv:/f.fdb"));
    QCOMPARE(l.BancoSuporte, QStringLiteral("srv:/s.fdb"));
}

QTEST_GUILESS_MAIN(TstLocaisBanco)
#include "tst_locaisbanco.moc"
