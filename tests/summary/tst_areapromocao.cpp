// The promotion area of a family: which member shows in which table, its prices and tiers,
// the membership boxes by table Tabela, and that filling and clearing only show, without
// ever running the save actions of the boxes.
#include "stores/janelateste.h"
#include "worksheet/camposplanilha.h"
#include "summary/areapromocao.h"

#include <QtTest>

// Runs the fill and clear actions of AreaPromocao against a real store database and reads the
// result off the window's labels, fields and boxes. Each test first writes products and rows of
// Tabela through loja_, then calls preencher(), which hands the reference to the window and starts
// the fill. The rows must therefore be in place before that call. The window reads over its own
// connection AIBZEK, which init() points at the same store. Window and attachment are made anew
// for each test and data row, so no rows carry over.
class TstAreaPromocao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { j_.reset(); }
    void membrosDaFamilia();
    void familiaSemMembroDa60000();
    void caixaPelaTabela_data();
    void caixaPelaTabela();
    void preencherELimparNaoAcionamAsCaixas();

private:
    // The fill takes no argument: the reference goes in through the caption of lblCodigo, here
    // with a trailing blank, so the caption has to be set before the call. A failed check returns
    // from this helper only; the calling test runs on, although it is already marked as failed.
    void preencher(int referencia)
    {
        j_->f->rotulo(Campo::lblCodigo).setCaption(QString::number(referencia) + QLatin1Char(' '));
        j_->f->acoes.PreencherAreaPromocao();
        QVERIFY2(j_->erros.isEmpty(), qPrintable(j_->erros.join('\n')));
    }
    QString texto(const char *campo) const { return j_->f->edit(QLatin1String(campo)).texto(); }
    QString rotulo(const char *nome) const { return j_->f->rotulo(QLatin1String(nome)).caption(); }

    std::unique_ptr<JanelaTeste> j_;
    // The test's own attachment to the store, apart from the window's AIBZEK: it puts rows in and
    // counts them without going through the code under test.
    BancoTeste loja_;
};

// The actions are installed on f.acoes before any test calls them. The connection is closed, given
// the store's location and opened again, which reaches the store directly, without the store
// selection or an activation.
void TstAreaPromocao::init()
{
    j_ = std::make_unique<JanelaTeste>(QStringList{QStringLiteral("FERVANTO")});
    TFormPrincipal &f = *j_->f;
    AreaPromocao::instalar(f);
    f.AIBZEK.desconectar();
    f.AIBZEK.setLocal(j_->banco(QStringLiteral("FERVANTO")));
    f.AIBZEK.conectar();
    loja_ = j_->abrirLoja(QStringLiteral("FERVANTO"));
}

void TstAreaPromocao::membrosDaFamilia()
{
    // Adds one member to family 1000001. The list q must hold four quantities, since q[0] to q[3]
    // are read without a check.
    const auto membro = [&](int codigo, double p1, double p2, QList<int> q) {
        BancosTeste::inserirProduto(loja_, codigo, 1000001,
                                    {{"Dunmir1", p1}, {"Dunmir2", p2}, {"Quant1", q[0]}, {"Quant2", q[1]},
                                     {"Quant3", q[2]}, {"Quant4", q[3]}});
    };
    BancosTeste::inserirProduto(loja_, 1000001, 1000001, {{"Estoque_Atual", 12345.0}});
    // No price or quantity occurs twice among the five members, so a value shown in the wrong
    // field or taken from the wrong member fails a comparison.
    membro(5000011, 9.9, 9.5, {2, 3, 4, 5});
    membro(6000011, 8.9, 8.5, {6, 7, 8, 9});
    membro(7000011, 7.9, 7.5, {10, 11, 12, 13});
    membro(8000011, 6.9, 6.5, {14, 15, 16, 17});
    membro(9000011, 5.9, 5.5, {18, 19, 20, 21});
    BancosTeste::inserirProduto(loja_, 5000022, 1000002); // another family
    // Integer division turns the code into its table: 5000011 / 100000 is 50, times 1000 gives
    // 50000. The members 6000011 and 8000011 get no row, so they must show their data with the box
    // unchecked.
    for (int c : {5000011, 7000011, 9000011})
        BancosTeste::inserir(loja_, QStringLiteral("Tabela"),
                             {{"Codigo", c}, {"Promocao", QString::number(c / 100000 * 1000)}, {"CodRef", 1000001}});

    preencher(1000001);
    TFormPrincipal &f = *j_->f;
    // The 5000022 of the other family must not take the place of 5000011 in Label84.
    QCOMPARE((QStringList{rotulo(Campo::Label84), rotulo(Campo::Label90), rotulo(Campo::Label106), rotulo(Campo::Label118), rotulo(Campo::Label121)}),
             (QStringList{"5000011", "6000011", "7000011", "8000011", "9000011"}));
    QCOMPARE(rotulo(Campo::Label15), QStringLiteral("12.345"));
    QCOMPARE(texto(Campo::eVlr50), QStringLiteral("9,90"));
    QCOMPARE((QStringList{texto(Campo::eQde501), texto(Campo::eQde502), texto(Campo::eQde503)}), (QStringList{"2", "3", "4"}));
    QCOMPARE(texto(Campo::eVlr60), QStringLiteral("8,90"));
    // The 60000 table shows both prices: eVlr60 comes from Dunmir1 (8.9) and eVlr602 from Dunmir2
    // (8.5).
    QCOMPARE(texto(Campo::eVlr602), QStringLiteral("8,50"));
    QCOMPARE(texto(Campo::eQde60), QStringLiteral("6"));
    QCOMPARE(texto(Campo::eVlr70), QStringLiteral("7,90"));
    QCOMPARE((QStringList{texto(Campo::eQde701), texto(Campo::eQde702), texto(Campo::eQde703), texto(Campo::eQde704)}),
             (QStringList{"10", "11", "12", "13"}));
    QCOMPARE(texto(Campo::eVlr80), QStringLiteral("6,90"));
    QCOMPARE(texto(Campo::eQde80), QStringLiteral("14"));
    QCOMPARE(texto(Campo::eVlr90), QStringLiteral("5,90"));

    // Listed members are checked with their fields open; the others closed.
    const QList<bool> listados{true, false, true, false, true};
    const QStringList caixas{Campo::cb50000, Campo::cb60000, Campo::cb70000, Campo::cb80000, Campo::cb90000};
    // Runs parallel to listados and caixas: entry i of all three belongs to the same table, so a
    // change of order has to be made in each.
    const QList<QStringList> campos{{Campo::eVlr50, Campo::eQde501, Campo::eQde502, Campo::eQde503},
                                    {Campo::eVlr60, Campo::eVlr602, Campo::eQde60},
                                    {Campo::eVlr70, Campo::eQde701, Campo::eQde702, Campo::eQde703, Campo::eQde704},
                                    {Campo::eVlr80, Campo::eQde80},
                                    {Campo::eVlr90}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.caixa(caixas[i]).checked(), listados[i]);
        for (const QString &c : campos[i])
            QVERIFY2(f.num(c).enabled() == listados[i], qPrintable(c));
    }
    QVERIFY(f.rotulo(Campo::Label84).enabled());
    QVERIFY(f.rotulo(Campo::Label106).enabled());
    QVERIFY(!f.painel(Campo::Panel1).visible());
}

void TstAreaPromocao::familiaSemMembroDa60000()
{
    TFormPrincipal &f = *j_->f;
    BancosTeste::inserirProduto(loja_, 1000001, 1000001);
    BancosTeste::inserirProduto(loja_, 5000011, 1000001, {{"Dunmir1", 9.9}});
    // Falls in the 6000000 range like a real member, but belongs to family 1000002. If the family
    // were ignored, Label90 would show 6000099 and eVlr60 would show 1,00.
    BancosTeste::inserirProduto(loja_, 6000099, 1000002, {{"Dunmir1", 1.0}}); // someone else's member
    // What the previous product left, then the clearing of a new code.
    f.num(Campo::eVlr60).setValor(3.3);
    f.rotulo(Campo::Label90).setCaption(QStringLiteral("6000001"));
    f.acoes.LimparRodape();
    preencher(1000001);
    QCOMPARE(rotulo(Campo::Label84), QStringLiteral("5000011"));
    QCOMPARE(rotulo(Campo::Label90), QString());
    QCOMPARE(texto(Campo::eVlr60), QStringLiteral("0,00"));
    QCOMPARE(texto(Campo::eVlr602), QStringLiteral("0,00"));
    QCOMPARE(texto(Campo::eQde60), QStringLiteral("0"));
    QVERIFY(!f.caixa(Campo::cb60000).checked());
}

// The box depends on the row's Promocao, not on a match with the member's own table: 5000011
// listed under 80000 still checks cb50000. NULO and INDICAR are ordinary texts in the column that
// leave the box unchecked although a row exists.
void TstAreaPromocao::caixaPelaTabela_data()
{
    QTest::addColumn<QString>("promocao");
    QTest::addColumn<bool>("marcada");
    QTest::newRow("na própria tabela") << "50000" << true;
    QTest::newRow("na tabela de outra") << "80000" << true;
    QTest::newRow("registro nulo") << "NULO" << false;
    QTest::newRow("indicado pelo lote") << "INDICAR" << false;
    QTest::newRow("fora de Tabela") << "" << false;
}

void TstAreaPromocao::caixaPelaTabela()
{
    QFETCH(QString, promocao);
    QFETCH(bool, marcada);
    BancosTeste::inserirProduto(loja_, 1000001, 1000001);
    BancosTeste::inserirProduto(loja_, 5000011, 1000001);
    // The empty text stands for a member with no row in Tabela at all, not for a row with an empty
    // Promocao.
    if (!promocao.isEmpty())
        BancosTeste::inserir(loja_, QStringLiteral("Tabela"),
                             {{"Codigo", 5000011}, {"Promocao", promocao}, {"CodRef", 1000001}});
    preencher(1000001);
    QCOMPARE(j_->f->caixa(Campo::cb50000).checked(), marcada);
    QCOMPARE(j_->f->num(Campo::eVlr50).enabled(), marcada);
}

void TstAreaPromocao::preencherELimparNaoAcionamAsCaixas()
{
    TFormPrincipal &f = *j_->f;
    BancosTeste::inserirProduto(loja_, 1000001, 1000001);
    // All five members are listed, so the fill has to check every box and the clearing has to
    // uncheck every one; no box escapes the test by already being in its final state.
    for (int c : {5000011, 6000011, 7000011, 8000011, 9000011}) {
        BancosTeste::inserirProduto(loja_, c, 1000001);
        BancosTeste::inserir(loja_, QStringLiteral("Tabela"),
                             {{"Codigo", c}, {"Promocao", QString::number(c / 100000 * 1000)}, {"CodRef", 1000001}});
    }
    // A stand-in for the boxes' save actions: they act only while the arming flag is set.
    QStringList acoes;
    // The box name cx is captured by copy because the handler runs after its loop step has ended;
    // acoes is shared by reference so that all handlers write to one list.
    for (NomeCampo cx : TFormPrincipal::caixasPromocao())
        f.caixa(cx).onClick = [&, cx] {
            if (f.sessao.promocaoArmada())
                acoes << cx;
        };
    // Armed on purpose: a handler that runs during the fill with the flag still set leaves its
    // name in acoes. The fill itself must end with the flag off.
    f.sessao.armarPromocao();
    preencher(1000001);
    for (NomeCampo cx : TFormPrincipal::caixasPromocao())
        QVERIFY(f.caixa(cx).checked());
    QVERIFY(!f.sessao.promocaoArmada());

    // Armed again because the fill has just switched the flag off; otherwise the handlers would
    // stay silent during the clearing and the empty list would prove nothing.
    f.sessao.armarPromocao();
    f.acoes.LimparRodape();
    for (NomeCampo cx : TFormPrincipal::caixasPromocao())
        QVERIFY(!f.caixa(cx).checked());
    QCOMPARE(rotulo(Campo::Label84), QString());
    QCOMPARE(texto(Campo::eVlr50), QStringLiteral("0,00"));
    QVERIFY(f.sessao.promocaoArmada()); // display only: the flag is as it was
    // Checked once at the end, the list covers both the fill and the clearing. The count that
    // follows compares with the five rows inserted above, so it would show a row added or removed,
    // but not a changed value.
    QCOMPARE(acoes, QStringList{});
    QCOMPARE(BancosTeste::contar(loja_, QStringLiteral("Tabela")), 5);
}

QTEST_GUILESS_MAIN(TstAreaPromocao)
#include "tst_areapromocao.moc"
