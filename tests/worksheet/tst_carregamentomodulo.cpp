// The product load with every subsystem of the module attached, as the plug-in composes
// it: the calculation, the save's handlers and the promotion area run on the fields the
// load writes, and none of them may turn a plain load into an error or move the
// connection off the selected store.
#include "stores/janelateste.h"
#include "worksheet/camposplanilha.h"
#include "plugin/modulo.h"

#include <QtTest>

class TstCarregamentoModulo : public QObject {
    Q_OBJECT

private slots:
    void cargaCompletaCalculaSemErros_data();
    void cargaCompletaCalculaSemErros();
};

void TstCarregamentoModulo::cargaCompletaCalculaSemErros_data()
{
    QTest::addColumn<QString>("loja");
    QTest::newRow("FERVANTO") << "FERVANTO";
    QTest::newRow("DUNMIR") << "DUNMIR";
    QTest::newRow("MIRTO") << "MIRTO";
}

void TstCarregamentoModulo::cargaCompletaCalculaSemErros()
{
    QFETCH(QString, loja);
    QStringList lojas{QStringLiteral("DUNMIR"), loja};
    lojas.removeDuplicates();
    JanelaTeste j(lojas);
    TFormPrincipal &f = *j.f;
    Modulo::instalarSubsistemas(f);
    j.direito(1, QStringLiteral("PERMISSAO_CALCULO"), QStringLiteral("ANA"));
    for (const QString &l : std::as_const(lojas)) {
        BancoTeste db = j.abrirLoja(l);
        BancosTeste::inserirProduto(db, 1000001, 1000001,
                                    {{"Nome", "PNEU 90/90-18"}, {"Filo", "M"}, {"Dunmir1", 199.9},
                                     {"Dunmir2", 205.9}, {"Dunmir3", 209.9}, {"Dunmir4", 215.9}, {"Dunmir5", 219.9},
                                     {"Dunmir6", 229.9}, {"Custo_Saida", 120.0}, {"Cat", 100.0}});
        for (int c : {5000001, 7000001})
            BancosTeste::inserirProduto(db, c, 1000001, {{"Dunmir1", 189.9}});
        BancosTeste::inserir(db, QStringLiteral("Tabela"),
                             {{"Codigo", 5000001}, {"Promocao", "50000"}, {"CodRef", 1000001}});
        BancosTeste::inserir(db, QStringLiteral("Calculo"),
                             {{"Codigo", 1000001}, {"Lucro", 18.5}, {"Nota_Fiscal", 1000.0}, {"Pedido", 1000.0},
                              {"IPI", 10.0}, {"ICM_Entrada", 12.0}, {"Vlr_Filial", 130.0}, {"CAT", 100}});
    }
    f.caixa(Campo::eRodape).setChecked(false);
    f.ativar();
    j.escolherLoja(loja);
    f.caixa(Campo::chCalculado).setChecked(true);

    // The first code entry of a new window resets the six prices one after the other, and
    // each write recomputes both counter margins: none of them may meet a zero price.
    f.setFocus(f.edit(Campo::eCodigo));
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    j.erros.clear();

    j.carregar(QStringLiteral("1000001"));

    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(loja)));
    QCOMPARE(f.foco(), &f.data(Campo::eData));
    QCOMPARE(f.edit(Campo::VlCalculado1).texto(), QStringLiteral("199,90"));
    QVERIFY(f.num(Campo::eValorFabrica).valor() > 0);
    QVERIFY(f.num(Campo::eCusto).valor() > 0);
    QVERIFY(f.num(Campo::eLucro).valor() != 0);
    QVERIFY(f.num(Campo::eDifBalcao1).valor() != 0);
    QCOMPARE(f.rotulo(Campo::Label84).caption(), QStringLiteral("5000001"));
    QVERIFY(f.caixa(Campo::cb50000).checked());
    QVERIFY(!f.caixa(Campo::cb70000).checked());
    QVERIFY(f.botao(Campo::btGravar).enabled());
    QVERIFY(!f.sessao.calculoAlterado());
    QVERIFY(f.sessao.promocaoArmada());
    // Loading wrote nothing: the promotion rows are as they were.
    BancoTeste db = j.abrirLoja(loja);
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("Tabela")), 1);
}

QTEST_MAIN(TstCarregamentoModulo)
#include "tst_carregamentomodulo.moc"
