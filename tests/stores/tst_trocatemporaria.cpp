// The temporary switch of the shared connection: whatever happens in between, the
// connection ends on the location it found, connected as it was found.
#include "bancosteste.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"
#include "stores/trocatemporaria.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs init before each test function and each data row, so a case starts on a connection
// open on a new store database. The checks compare two views of it: the location the object stores
// and the file the server says it is attached to.
class TstTrocaTemporaria : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { conexao_.reset(); }
    void voltaAoBancoQueEncontrou_data();
    void voltaAoBancoQueEncontrou();
    void destinoQueNaoAbreVoltaAntesDoErro();
    void conexaoFechadaContinuaFechada();
    void ficarPermaneceNoDestino();
    void conexaoSemLocalLevantaErroDoBanco();

private:
    // The database file the connection is attached to.
    QString conectadoEm()
    {
        // Asks the server, because local() only repeats what was set and would not reveal a
        // connection left on the other database. The canonical path makes two spellings of one
        // file equal; it needs an existing file, as canonicalFilePath() is empty otherwise.
        ParConsulta q(*conexao_, QStringLiteral("q"));
        return QFileInfo(q.primeira(QStringLiteral("select mon$database_name from mon$database"))
                             .value(0)
                             .toString()
                             .trimmed())
            .canonicalFilePath();
    }
    static QString canonico(const QString &c) { return QFileInfo(c).canonicalFilePath(); }

    std::unique_ptr<Conexao> conexao_;
    QString loja_, suporte_;
};

void TstTrocaTemporaria::init()
{
    loja_ = BancosTeste::novaLoja();
    suporte_ = BancosTeste::novoSuporte();
    conexao_ = std::make_unique<Conexao>(QStringLiteral("troca"));
    conexao_->adicionarParametro(QStringLiteral("user_name=SYSDBA"));
    conexao_->adicionarParametro(QStringLiteral("password=masterkey"));
    conexao_->setLocal(loja_);
    conexao_->conectar();
}

void TstTrocaTemporaria::voltaAoBancoQueEncontrou_data()
{
    QTest::addColumn<int>("trabalho");
    QTest::newRow("trabalho termina e volta") << 0;
    QTest::newRow("trabalho lança, destrutor volta") << 1;
    QTest::newRow("comando recusado pelo banco") << 2;
}

void TstTrocaTemporaria::voltaAoBancoQueEncontrou()
{
    QFETCH(int, trabalho);
    try {
        TrocaTemporaria troca(*conexao_, suporte_);
        QCOMPARE(conectadoEm(), canonico(suporte_));
        // Thrown while troca has not gone back, so the return is left to its destructor as the
        // stack unwinds.
        if (trabalho == 1)
            throw EConvertError(QStringLiteral("falha no meio"));
        // The support database must refuse this query. If it were accepted, control would reach
        // the comparison with 0 below and the row would fail.
        if (trabalho == 2)
            ParConsulta(*conexao_, QStringLiteral("q")).selecionar(QStringLiteral("select * from Produtos"));
        troca.voltar();
        QCOMPARE(trabalho, 0);
    } catch (const ErroModulo &) {
        QVERIFY(trabalho != 0);
    }
    QCOMPARE(conexao_->local(), loja_);
    QVERIFY(conexao_->conectado());
    QCOMPARE(conectadoEm(), canonico(loja_));
}

void TstTrocaTemporaria::destinoQueNaoAbreVoltaAntesDoErro()
{
    QTemporaryDir pasta;
    // The new folder holds no x.fdb. C++ runs no destructor for an object whose constructor
    // throws, so the constructor itself has to go back to loja_ before the error leaves it.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, (void)TrocaTemporaria(*conexao_, pasta.filePath(QStringLiteral("x.fdb"))));
    QCOMPARE(conexao_->local(), loja_);
    QCOMPARE(conectadoEm(), canonico(loja_));
}

void TstTrocaTemporaria::conexaoFechadaContinuaFechada()
{
    // The store's database did not answer: the window sits closed on that location.
    QTemporaryDir pasta;
    const QString quebrado = pasta.filePath(QStringLiteral("nao-abre.fdb"));
    conexao_->desconectar();
    // Going back here means setting the location without connecting: an attempt to open this file
    // would fail.
    conexao_->setLocal(quebrado);
    {
        TrocaTemporaria troca(*conexao_, suporte_);
        QCOMPARE(conectadoEm(), canonico(suporte_));
        troca.voltar();
    }
    QCOMPARE(conexao_->local(), quebrado);
    QVERIFY(!conexao_->conectado());
}

void TstTrocaTemporaria::ficarPermaneceNoDestino()
{
    {
        TrocaTemporaria troca(*conexao_, suporte_);
        // After ficar(), neither the explicit voltar() nor the destructor at the end of the block
        // may bring loja_ back.
        troca.ficar();
        troca.voltar();
    }
    QCOMPARE(conexao_->local(), suporte_);
    QCOMPARE(conectadoEm(), canonico(suporte_));
}

void TstTrocaTemporaria::conexaoSemLocalLevantaErroDoBanco()
{
    conexao_->desconectar();
    conexao_->setLocal(QString());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, conexao_->conectar());
    QVERIFY(!conexao_->conectado());
}

QTEST_GUILESS_MAIN(TstTrocaTemporaria)
#include "tst_trocatemporaria.moc"
