// Choosing a store and activating the window: which database the shared connection ends
// on, the settings keys that differ from the store names, the bicycle stores, the rights
// and standard prices read at each activation, and what a database that does not answer
// leaves behind, and attachments kept open that break.
#include "stores/janelateste.h"
#include "worksheet/camposplanilha.h"
#include "stores/proxytcp.h"
#include "common/inifile.h"
#include "stores/lojas.h"
#include "worksheet/selecaoloja.h"

#include <QtTest>

class TstSelecaoLoja : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { todas_.reset(); }
    void lojaConectaNoBancoDaSuaChave_data();
    void lojaConectaNoBancoDaSuaChave();
    void mesmaLojaNaoReconecta();
    void semDbconfigAJanelaFicaNaSessaoEATrocaFalha();
    void lojaQueNaoAbreFicaDesconectadaEAAtivacaoNaoInsiste();
    void bancoDeOutraLojaERecusado_data();
    void bancoDeOutraLojaERecusado();
    void ativacaoLeDireitosEPrecosEVoltaAoBanco_data();
    void ativacaoLeDireitosEPrecosEVoltaAoBanco();
    void ativacaoReleArquivoEDireitos();
    void suporteComFalhaVoltaAoBancoSemDireitos();
    void suporteInacessivelNaoEncadeiaDialogos();
    void lojaQueFalhouSeRecupera_data();
    void lojaQueFalhouSeRecupera();
    void anexoQuebradoNoServidorReanexa_data();
    void anexoQuebradoNoServidorReanexa();

private:
    // One window for all rows of the store table, every store with a database of its own.
    std::unique_ptr<JanelaTeste> todas_;
};

namespace {

// The window on the databases of the test, every one through the server and FERVANTO's
// through the relay, which can break its attachments or refuse new ones.
void noServidor(JanelaTeste &j, ProxyTcp &proxy)
{
    SelecaoLoja::instalar(*j.f);
    const QString host = qEnvironmentVariable("FIREBIRD_TEST_HOST");
    {
        QFile ini(QDir(j.pasta()).filePath(QStringLiteral("dbconfig.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream s(&ini);
        s << "[DB]\r\nSUPORTE=" << host << ':' << j.suporte << "\r\nDUNMIR=" << host << ':'
          << j.banco(QStringLiteral("DUNMIR")) << "\r\nFERVANTO=127.0.0.1/" << proxy.porta() << ':'
          << j.banco(QStringLiteral("FERVANTO")) << "\r\n";
    }
    Conexao &c = j.f->AIBZEK;
    c.desconectar();
    c.limparParametros();
    c.adicionarParametro(QStringLiteral("user_name=") + qEnvironmentVariable("FIREBIRD_TEST_USER"));
    c.adicionarParametro(QStringLiteral("password=") + qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
    c.setLocal(host + QLatin1Char(':') + j.sessao);
    c.conectar();
}

} // namespace

void TstSelecaoLoja::lojaConectaNoBancoDaSuaChave_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("bike");
    for (const Loja &l : Lojas::Tabela)
        QTest::newRow(l.nome) << Lojas::nome(l) << Lojas::chave(l) << l.bike;
}

void TstSelecaoLoja::lojaConectaNoBancoDaSuaChave()
{
    QFETCH(QString, loja);
    QFETCH(QString, chave);
    QFETCH(bool, bike);
    if (!todas_) {
        todas_ = std::make_unique<JanelaTeste>(Lojas::nomes());
        SelecaoLoja::instalar(*todas_->f);
        todas_->f->ativar();
        // Start in a store that is not the one of the first row.
        todas_->escolherLoja(QStringLiteral("TARMELO"));
    }
    JanelaTeste *j = todas_.get();
    // The file was written by key: read it back to see the key the store uses.
    const IniFile ini(QDir(j->pasta()).filePath(QStringLiteral("dbconfig.ini")));
    j->escolherLoja(loja);
    QVERIFY2(j->erros.isEmpty(), qPrintable(j->erros.join('\n')));
    QCOMPARE(j->bancoConectado(), JanelaTeste::canonico(ini.lerTexto(QStringLiteral("DB"), chave)));
    QCOMPARE(j->bancoConectado(), JanelaTeste::canonico(j->banco(loja)));
    QCOMPARE(j->f->FlagLojaBike, bike);
    QCOMPARE(j->f->LojaSelecionada, loja);
    QCOMPARE(j->f->foco(), &j->f->edit(QStringLiteral("eCodigo")));
}

void TstSelecaoLoja::mesmaLojaNaoReconecta()
{
    JanelaTeste j;
    SelecaoLoja::instalar(*j.f);
    j.f->ativar();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    const qint64 antes = j.conexaoAtual();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QCOMPARE(j.conexaoAtual(), antes);
    // Another store and back: FERVANTO's attachment was kept open and is taken up again.
    j.escolherLoja(QStringLiteral("DUNMIR"));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("DUNMIR"))));
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
    QCOMPARE(j.conexaoAtual(), antes);
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
}

void TstSelecaoLoja::semDbconfigAJanelaFicaNaSessaoEATrocaFalha()
{
    JanelaTeste j({QStringLiteral("FERVANTO")}, false);
    SelecaoLoja::instalar(*j.f);
    j.f->LojaSelecionada = QStringLiteral("DUNMIR");
    j.f->ativar();
    // The support database has no location: the activation reports it and stays put.
    QCOMPARE(j.erros.size(), 1);
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.sessao));

    j.escolherLoja(QStringLiteral("FERVANTO"));
    QCOMPARE(j.erros.size(), 2);
    QVERIFY(!j.f->AIBZEK.conectado());
    // The failed choice is not taken as the selected store: choosing it again retries.
    QCOMPARE(j.f->LojaSelecionada, QStringLiteral("DUNMIR"));

    j.escreverDbconfig();
    j.f->ativar();
    QCOMPARE(j.erros.size(), 2);
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QCOMPARE(j.erros.size(), 2);
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
}

void TstSelecaoLoja::lojaQueNaoAbreFicaDesconectadaEAAtivacaoNaoInsiste()
{
    JanelaTeste j({QStringLiteral("FERVANTO")});
    j.escreverDbconfig(QStringLiteral("MIRTO=") + j.pasta() + QStringLiteral("/nao-existe.fdb\r\n"));
    SelecaoLoja::instalar(*j.f);
    j.f->ativar();
    j.escolherLoja(QStringLiteral("MIRTO"));
    QCOMPARE(j.erros.size(), 1);
    QVERIFY(!j.f->AIBZEK.conectado());
    QCOMPARE(j.f->AIBZEK.local(), j.pasta() + QStringLiteral("/nao-existe.fdb"));

    // Reading the support database must not turn the closed store into another error.
    j.f->direitos.PermissaoCalculo = false;
    j.direito(1, QStringLiteral("PERMISSAO_CALCULO"), QStringLiteral("ANA"));
    j.f->ativar();
    QCOMPARE(j.erros.size(), 1);
    QVERIFY(j.f->direitos.PermissaoCalculo);
    QVERIFY(!j.f->AIBZEK.conectado());
    QCOMPARE(j.f->AIBZEK.local(), j.pasta() + QStringLiteral("/nao-existe.fdb"));

    j.escolherLoja(QStringLiteral("FERVANTO"));
    QCOMPARE(j.erros.size(), 1);
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
}

// dbconfig.ini points FERVANTO at a database that names DUNMIR: the choice is refused and
// the connection stays off it, also through the activations that follow. A database that
// names no store, or is older than its identity, is taken as it is.
void TstSelecaoLoja::bancoDeOutraLojaERecusado_data()
{
    QTest::addColumn<QString>("identidade"); // "-": no row; "antigo": before migration 003
    QTest::addColumn<bool>("recusado");
    QTest::newRow("banco de outra loja") << "DUNMIR" << true;
    QTest::newRow("banco da própria loja") << "FERVANTO" << false;
    QTest::newRow("banco sem identidade") << "-" << false;
    QTest::newRow("banco anterior à identidade") << "antigo" << false;
}

void TstSelecaoLoja::bancoDeOutraLojaERecusado()
{
    QFETCH(QString, identidade);
    QFETCH(bool, recusado);
    JanelaTeste j;
    {
        BancoTeste db = j.abrirLoja(QStringLiteral("FERVANTO"));
        // The table is dropped before any statement of this attachment names it: a prepared
        // statement keeps it in use.
        if (identidade == QLatin1String("antigo")) {
            BancosTeste::executar(db, QStringLiteral("drop table identidade_loja"));
            BancosTeste::executar(db, QStringLiteral("delete from versao_esquema where versao >= 3"));
        } else {
            BancosTeste::executar(db, QStringLiteral("delete from identidade_loja"));
            if (identidade != QLatin1String("-"))
                BancosTeste::executar(db, QStringLiteral("insert into identidade_loja (loja) values (:l)"), {{"l", identidade}});
        }
        BancosTeste::fechar(db);
    }
    SelecaoLoja::instalar(*j.f);
    j.f->ativar();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    if (!recusado) {
        QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
        QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
        return;
    }
    QCOMPARE(j.erros.size(), 1);
    QVERIFY2(j.erros[0].contains(QStringLiteral("FERVANTO")) && j.erros[0].contains(QStringLiteral("DUNMIR"))
                 && j.erros[0].contains(QStringLiteral("dbconfig.ini")),
             qPrintable(j.erros[0]));
    QVERIFY(!j.f->AIBZEK.conectado());
    for (int i = 0; i < 2; ++i) {
        j.f->ativar();
        QVERIFY(!j.f->AIBZEK.conectado());
    }
    QCOMPARE(j.erros.size(), 2); // the second activation tried again, and was refused again
    j.escolherLoja(QStringLiteral("DUNMIR"));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("DUNMIR"))));
}

void TstSelecaoLoja::ativacaoLeDireitosEPrecosEVoltaAoBanco_data()
{
    QTest::addColumn<QString>("valorCalculo");
    QTest::addColumn<bool>("escolherLoja");
    QTest::addColumn<bool>("botoesVisiveis");
    QTest::newRow("direito, banco da sessão") << QStringLiteral("JOSE;ANA") << false << true;
    QTest::newRow("direito, loja escolhida") << QStringLiteral("ANA") << true << true;
    QTest::newRow("sem direito, loja escolhida") << QStringLiteral("JOSE;ANAMARIA") << true << false;
}

void TstSelecaoLoja::ativacaoLeDireitosEPrecosEVoltaAoBanco()
{
    QFETCH(QString, valorCalculo);
    QFETCH(bool, escolherLoja);
    QFETCH(bool, botoesVisiveis);
    JanelaTeste j;
    j.direito(1, QStringLiteral("PERMISSAO_CALCULO"), valorCalculo);
    j.direito(2, QStringLiteral("PERMISSAO_CALCULO_50000"), QStringLiteral("ANA"));
    BancoTeste suporte = j.abrir(j.suporte);
    for (double v : {10.9, 9.9, 11.9, 10.9})
        BancosTeste::inserir(suporte, QStringLiteral("VALORES_PADRAO"), {{QStringLiteral("VALOR"), v}});
    SelecaoLoja::instalar(*j.f);
    if (escolherLoja) {
        j.f->ativar();
        j.escolherLoja(QStringLiteral("FERVANTO"));
    }
    for (const char *b : {Campo::btGravar, Campo::btRepetir, Campo::Button5})
        j.f->botao(QLatin1String(b)).setVisible(!botoesVisiveis);
    j.f->caixa(Campo::ePrecoMinimo).setChecked(false);
    j.f->sessao.marcarPrecosDoLote();
    const QString antes = j.bancoConectado();

    j.f->ativar();

    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QCOMPARE(j.bancoConectado(), antes);
    QCOMPARE(antes, JanelaTeste::canonico(escolherLoja ? j.banco(QStringLiteral("FERVANTO")) : j.sessao));
    QCOMPARE(j.f->direitos.PermissaoCalculo, botoesVisiveis);
    QVERIFY(j.f->direitos.PermissaoCalculo50000);
    QVERIFY(!j.f->direitos.PermissaoNegativo);
    QVERIFY(j.f->direitos.PermissaoPromocoes); // no row: never restricted
    for (const char *b : {Campo::btGravar, Campo::btRepetir, Campo::Button5})
        QCOMPARE(j.f->botao(QLatin1String(b)).visible(), botoesVisiveis);
    QVERIFY(j.f->caixa(Campo::ePrecoMinimo).checked());
    QVERIFY(!j.f->sessao.precosDoLote());
    QCOMPARE(j.f->ListaPrecosPadrao, (std::vector<double>{9.9, 10.9, 11.9}));
}

void TstSelecaoLoja::ativacaoReleArquivoEDireitos()
{
    JanelaTeste j({QStringLiteral("FERVANTO")});
    SelecaoLoja::instalar(*j.f);
    j.f->ativar();
    QVERIFY(!j.f->direitos.PermissaoNegativo);
    QVERIFY(j.f->ListaPrecosPadrao.empty());

    // As after a dialog of the module closed: another support database, another right.
    const QString outro = BancosTeste::novoSuporte();
    {
        BancoTeste db = j.abrir(outro);
        BancosTeste::inserir(db, QStringLiteral("Propriedade"),
                             {{QStringLiteral("ID"), 7}, {QStringLiteral("NOME"), QStringLiteral("PERMISSAO_CALCULO_NEGATIVO")},
                              {QStringLiteral("VALOR"), QStringLiteral("ANA")}});
        BancosTeste::inserir(db, QStringLiteral("VALORES_PADRAO"), {{QStringLiteral("VALOR"), 1.9}});
    }
    j.suporte = outro;
    j.escreverDbconfig();
    j.f->ativar();
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QVERIFY(j.f->direitos.PermissaoNegativo);
    QCOMPARE(j.f->ListaPrecosPadrao, std::vector<double>{1.9});
}

void TstSelecaoLoja::suporteComFalhaVoltaAoBancoSemDireitos()
{
    JanelaTeste j({QStringLiteral("FERVANTO")});
    SelecaoLoja::instalar(*j.f);
    j.direito(1, QStringLiteral("PERMISSAO_CALCULO"), QStringLiteral("ANA"));
    j.f->ativar();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QVERIFY(j.f->direitos.PermissaoCalculo);
    j.f->ListaPrecosPadrao = {5.9};

    // A "support database" that opens but has none of the support tables.
    j.suporte = BancosTeste::novaLoja();
    j.escreverDbconfig();
    j.f->ativar();
    QCOMPARE(j.erros.size(), 1);
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
    // Rights that could not be read are not held: the save buttons are hidden.
    QVERIFY(!j.f->direitos.PermissaoCalculo);
    QVERIFY(!j.f->direitos.PermissaoPromocoes);
    for (const char *b : {Campo::btGravar, Campo::btRepetir, Campo::Button5})
        QVERIFY(!j.f->botao(QLatin1String(b)).visible());
    QCOMPARE(j.f->ListaPrecosPadrao, std::vector<double>{5.9});
    // The activation that follows the error dialog does not read again; the next one does.
    j.f->ativar();
    QCOMPARE(j.erros.size(), 1);
    j.f->ativar();
    QCOMPARE(j.erros.size(), 2);
}

void TstSelecaoLoja::suporteInacessivelNaoEncadeiaDialogos()
{
    JanelaTeste j({QStringLiteral("FERVANTO")});
    SelecaoLoja::instalar(*j.f);
    j.direito(1, QStringLiteral("PERMISSAO_CALCULO"), QStringLiteral("ANA"));
    j.f->ativar();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QVERIFY(j.f->direitos.PermissaoCalculo);

    // The support database moves to a server that does not answer.
    const QString suporte = j.suporte;
    j.suporte = QStringLiteral("127.0.0.1/1:") + suporte;
    j.escreverDbconfig();
    j.f->ativar();
    QCOMPARE(j.erros.size(), 1);
    QVERIFY(!j.f->direitos.PermissaoCalculo);
    QVERIFY(!j.f->botao(Campo::btGravar).visible());
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
    // The activation that follows the error dialog does not try again; the next one does.
    j.f->ativar();
    QCOMPARE(j.erros.size(), 1);
    QVERIFY(!j.f->botao(Campo::btGravar).visible());
    j.f->ativar();
    QCOMPARE(j.erros.size(), 2);

    j.suporte = suporte;
    j.escreverDbconfig();
    j.f->ativar();
    j.f->ativar();
    QCOMPARE(j.erros.size(), 2);
    QVERIFY(j.f->direitos.PermissaoCalculo);
    QVERIFY(j.f->botao(Campo::btGravar).visible());
}

void TstSelecaoLoja::lojaQueFalhouSeRecupera_data()
{
    QTest::addColumn<bool>("escolherDeNovo");
    QTest::newRow("a loja escolhida de novo") << true;
    QTest::newRow("a próxima ativação") << false;
}

void TstSelecaoLoja::lojaQueFalhouSeRecupera()
{
    if (!BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    QFETCH(bool, escolherDeNovo);
    JanelaTeste j;
    ProxyTcp proxy;
    noServidor(j, proxy);
    j.f->ativar();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    Conexao &c = j.f->AIBZEK;

    // The store's server is briefly unreachable just when the connection is made again.
    proxy.recusar(true);
    proxy.cortar();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, c.reconectar());
    QVERIFY(!c.conectado());
    proxy.recusar(false);
    // The activation that follows that error's dialog leaves the store alone.
    j.f->ativar();
    QVERIFY(!c.conectado());

    if (escolherDeNovo)
        j.escolherLoja(QStringLiteral("FERVANTO"));
    else
        j.f->ativar();
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
    QCOMPARE(j.f->LojaSelecionada, QStringLiteral("FERVANTO"));
    c.desconectar();
}

namespace {
enum class Depois { TrocaDeLoja, LeituraTemporaria, LeituraNaLoja };
}
Q_DECLARE_METATYPE(Depois)

void TstSelecaoLoja::anexoQuebradoNoServidorReanexa_data()
{
    QTest::addColumn<Depois>("depois");
    QTest::newRow("a próxima troca de loja") << Depois::TrocaDeLoja;
    QTest::newRow("a próxima leitura em outro banco") << Depois::LeituraTemporaria;
    QTest::newRow("uma leitura na loja falha e a ativação reanexa") << Depois::LeituraNaLoja;
}

void TstSelecaoLoja::anexoQuebradoNoServidorReanexa()
{
    if (!BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    QFETCH(Depois, depois);
    JanelaTeste j;
    ProxyTcp proxy;
    noServidor(j, proxy);
    const QString loja = j.banco(QStringLiteral("FERVANTO"));
    Conexao &c = j.f->AIBZEK;
    j.f->ativar();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    const qint64 antes = j.conexaoAtual();
    // The activation reads the support database and comes back on the kept attachment.
    j.f->ativar();
    QCOMPARE(j.conexaoAtual(), antes);

    proxy.cortar();
    switch (depois) {
    case Depois::TrocaDeLoja:
        j.escolherLoja(QStringLiteral("DUNMIR"));
        j.escolherLoja(QStringLiteral("FERVANTO"));
        break;
    case Depois::LeituraTemporaria: j.f->ativar(); break;
    case Depois::LeituraNaLoja:
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, j.f->Qry_Geral.primeira(QStringLiteral("select 1 from rdb$database")));
        // The broken attachment does not pass for open.
        QVERIFY(!c.conectado());
        QCOMPARE(c.local(), QStringLiteral("127.0.0.1/%1:").arg(proxy.porta()) + loja);
        j.f->ativar();
        break;
    }
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(loja));
    QVERIFY(j.conexaoAtual() != antes);
    QCOMPARE(j.f->LojaSelecionada, QStringLiteral("FERVANTO"));
    c.desconectar();
}

QTEST_GUILESS_MAIN(TstSelecaoLoja)
#include "tst_selecaoloja.moc"
