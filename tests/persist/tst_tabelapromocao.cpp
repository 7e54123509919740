// The promotion panels: the membership boxes with their arming flag, the 80000 check
// against the 50000 price, the 60000 box that takes the 80000 row along, and eAutomatico.
#include "bancadagravacao.h"
#include "worksheet/camposplanilha.h"
#include "bancosteste.h"

#include "forms/dialogosroteiro.h"
#include "persist/tabelapromocao.h"
#include "worksheet/formprincipal.h"

#include <QTest>

namespace {

constexpr int Ref = 1000001;
// These three arrays run in parallel: index 0 joins cb50000, Label84 and 5000001. A new panel
// needs an entry in each, and the loops that count to 5 have to follow.
const char *const Caixas[] = {Campo::cb50000, Campo::cb60000, Campo::cb70000, Campo::cb80000, Campo::cb90000};
const char *const Rotulos[] = {Campo::Label84, Campo::Label90, Campo::Label106, Campo::Label118, Campo::Label121};
const int Vinculados[] = {5000001, 6000001, 7000001, 8000001, 9000001};

// The panels as a load of the family leaves them: codes in the labels, everything enabled.
void abrirPaineis(TFormPrincipal &f)
{
    // The caption ends in a space, so whatever reads the reference from it has to turn "1000001 "
    // into 1000001.
    f.rotulo(Campo::lblCodigo).setCaption(QString::number(Ref) + QLatin1Char(' '));
    for (int i = 0; i < 5; ++i) {
        f.rotulo(QLatin1String(Rotulos[i])).setCaption(QString::number(Vinculados[i]));
        f.rotulo(QLatin1String(Rotulos[i])).setEnabled(true);
        f.caixa(QLatin1String(Caixas[i])).setEnabled(true);
    }
    for (NomeCampo c : TFormPrincipal::camposAreaPromocao())
        f.obter<Controle>(c).setEnabled(true);
}

// Gives each row of Tabela as "codigo:promocao", for instance "7000001:70000". The order by codigo
// makes the comparison independent of the order of insertion, and an empty table gives an empty
// list.
QStringList linhas(BancoTeste &db)
{
    QStringList r;
    for (const QVariantMap &l : BancosTeste::linhas(db, QStringLiteral("select codigo, promocao from Tabela order by codigo")))
        r << l[QStringLiteral("CODIGO")].toString() + QLatin1Char(':') + l[QStringLiteral("PROMOCAO")].toString();
    return r;
}

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so every case begins with a
// new bench.
class TstTabelaPromocao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void marcarInsereEDesmarcarRetira();
    void semArmarNadaSeGrava();
    void insercaoRecusada();
    void mouseArma();
    void rotuloSemCodigoApaga();
    void valor80000AbaixoDo50000_data();
    void valor80000AbaixoDo50000();
    void desmarcar60000LevaO80000();
    void automaticoNao();
    void automaticoSim();

private:
    // Made in init and released in cleanup; no row, check mark or arming passes from one test to
    // the next.
    std::unique_ptr<BancadaGravacao> b;
};

// Inserts the reference and its five linked products, then opens the panels. The arming flag is
// left alone: each test that depends on it sets it first.
void TstTabelaPromocao::init()
{
    b = std::make_unique<BancadaGravacao>();
    b->inserirFamilia(Ref, {5000001, 6000001, 7000001, 8000001, 9000001});
    // The division is between integers, so 5000001 / 100000 gives 50 and 8000001 gives 80. The
    // first price thus differs from product to product, and a row copied from the wrong one would
    // show. The other prices and the quantities are the same for all, but differ from column to
    // column.
    BancosTeste::executar(b->db(), QStringLiteral("update Produtos set dunmir1 = codigo / 100000, dunmir2 = 2, "
                                                  "dunmir3 = 3, dunmir4 = 4, quant1 = 5, quant2 = 6, quant3 = 7, quant4 = 8"));
    abrirPaineis(b->f());
}

void TstTabelaPromocao::cleanup() { b.reset(); }

// Follows one box through both directions. Marking inserts a row made from the product's prices
// and quantities and enables the panel; unmarking deletes the row and disables the fields again.
void TstTabelaPromocao::marcarInsereEDesmarcarRetira()
{
    TFormPrincipal &f = b->f();
    // Without arming, a change made by setChecked writes nothing, as semArmarNadaSeGrava shows.
    f.sessao.armarPromocao();
    CaixaMarcacao &cb = f.caixa(Campo::cb50000);
    // The field and the label are disabled beforehand so that the marking itself has to enable
    // them.
    f.obter<Controle>(Campo::eQde501).setEnabled(false);
    f.rotulo(Campo::Label84).setEnabled(false);
    cb.setChecked(true);
    const QVariantMap t = b->linha(QStringLiteral("select * from Tabela where codigo = 5000001"));
    QCOMPARE(t[QStringLiteral("PROMOCAO")].toString(), QStringLiteral("50000"));
    QCOMPARE(t[QStringLiteral("CODREF")].toInt(), Ref);
    QCOMPARE(t[QStringLiteral("LOJA")].toString(), QStringLiteral("QUILMAR"));
    // 50 is the dunmir1 that init works out for 5000001, and 4 is its dunmir4; quant1 and quant4
    // arrive in the same way as 5 and 8.
    QCOMPARE(t[QStringLiteral("VALOR1")].toDouble(), 50.0);
    QCOMPARE(t[QStringLiteral("VALOR4")].toDouble(), 4.0);
    QCOMPARE(t[QStringLiteral("QUANT1")].toInt(), 5);
    QCOMPARE(t[QStringLiteral("QUANT4")].toInt(), 8);
    QVERIFY(f.obter<Controle>(Campo::eQde501).enabled());
    QVERIFY(f.rotulo(Campo::Label84).enabled());
    // The panel keeps its last text after it is hidden, so the message can still be read once the
    // insert is over.
    QCOMPARE(f.painel(Campo::Panel1).caption(), QStringLiteral("Gravando dados na loja FERVANTO da tabela 50.000"));
    QVERIFY(!f.painel(Campo::Panel1).visible());

    cb.setChecked(false);
    QCOMPARE(linhas(b->db()), QStringList{});
    for (const char *c : {Campo::eVlr50, Campo::eQde501, Campo::eQde502, Campo::eQde503})
        QVERIFY(!f.obter<Controle>(QLatin1String(c)).enabled());
}

// While disarmed, boxes can be marked from code, as when a screen is filled, without touching
// Tabela or disabling the fields.
void TstTabelaPromocao::semArmarNadaSeGrava()
{
    TFormPrincipal &f = b->f();
    f.sessao.desarmarPromocao();
    for (const char *c : Caixas)
        f.caixa(QLatin1String(c)).setChecked(true);
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("Tabela")), 0);
    QVERIFY(f.obter<Controle>(Campo::eQde60).enabled());
}

void TstTabelaPromocao::insercaoRecusada()
{
    // One row per code: a second insert is refused, and the refusal reaches the error handler.
    TFormPrincipal &f = b->f();
    // Takes the code before the click, so the insert set off by the box collides with this row.
    BancosTeste::inserir(b->db(), QStringLiteral("Tabela"), {{QStringLiteral("CODIGO"), 5000001}, {QStringLiteral("PROMOCAO"), QStringLiteral("50000")}});
    f.sessao.armarPromocao();
    f.clicar(f.caixa(Campo::cb50000));
    QCOMPARE(b->d().textos().size(), 1);
    QVERIFY(b->d().textos().front().contains(QStringLiteral("Para mais informações fale com o Administrador do Sistema")));
    // The message panel has to be hidden on the failing path as well, or it would stay up after
    // the error.
    QVERIFY(!f.painel(Campo::Panel1).visible());
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("Tabela")), 1);
}

// Unlike setChecked, a click goes through the mouse handling, which arms the flag before the
// change of the box is dealt with. The very click that arms therefore writes its row as well.
void TstTabelaPromocao::mouseArma()
{
    TFormPrincipal &f = b->f();
    f.sessao.desarmarPromocao();
    f.clicar(f.caixa(Campo::cb70000));
    QVERIFY(f.sessao.promocaoArmada());
    QCOMPARE(linhas(b->db()), QStringList{QStringLiteral("7000001:70000")});
}

// Code 0 means that the panel has no product. Marking its box then takes the delete path: the row
// planted under code 0 disappears, none is inserted, and the price field ends up disabled.
void TstTabelaPromocao::rotuloSemCodigoApaga()
{
    TFormPrincipal &f = b->f();
    BancosTeste::inserir(b->db(), QStringLiteral("Tabela"), {{QStringLiteral("CODIGO"), 0}, {QStringLiteral("PROMOCAO"), QStringLiteral("90000")}});
    f.rotulo(Campo::Label121).setCaption(QStringLiteral("0"));
    f.sessao.armarPromocao();
    f.caixa(Campo::cb90000).setChecked(true);
    QCOMPARE(linhas(b->db()), QStringList{});
    QVERIFY(!f.obter<Controle>(Campo::eVlr90).enabled());
    // A label that is not a number is no error on the way out.
    f.rotulo(Campo::Label121).setCaption(QString());
    f.caixa(Campo::cb90000).setChecked(false);
    QVERIFY(b->d().textos().isEmpty());
}

// Only a strictly lower price is refused: 9.99 against 10.00 fails and 10.00 against 10.00 passes.
// With the 50000 price at 0, the 9.99 is not below it and passes.
void TstTabelaPromocao::valor80000AbaixoDo50000_data()
{
    QTest::addColumn<double>("vlr50");
    QTest::addColumn<double>("vlr80");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("10,00 contra 9,99") << 10.0 << 9.99 << false;
    QTest::newRow("iguais") << 10.0 << 10.0 << true;
    QTest::newRow("50000 sem preço") << 0.0 << 9.99 << true;
}

// The refused case must show one message, take the mark off again and leave the fields disabled;
// the accepted one must insert the row.
void TstTabelaPromocao::valor80000AbaixoDo50000()
{
    QFETCH(double, vlr50);
    QFETCH(double, vlr80);
    QFETCH(bool, aceito);
    TFormPrincipal &f = b->f();
    // A row of the 80000 code already there shows which path ran.
    BancosTeste::inserir(b->db(), QStringLiteral("Tabela"), {{QStringLiteral("CODIGO"), 8000001}, {QStringLiteral("PROMOCAO"), QStringLiteral("NULO")}});
    // The planted row is meant for the refused case, where its disappearance proves that the
    // delete ran. In the accepted case it would block the insert, since Tabela takes one row per
    // code.
    if (aceito)
        BancosTeste::executar(b->db(), QStringLiteral("delete from Tabela"));
    // Both prices are set before the box is marked, because the comparison takes place at that
    // moment.
    f.num(Campo::eVlr50).setValor(vlr50);
    f.num(Campo::eVlr80).setValor(vlr80);
    f.sessao.armarPromocao();
    CaixaMarcacao &cb = f.caixa(Campo::cb80000);
    cb.setChecked(true);
    // A refused box does not stay marked: the handler unmarks it while setChecked is still
    // running.
    QCOMPARE(cb.checked(), aceito);
    QCOMPARE(b->d().textos(), aceito ? QStringList{} : QStringList{QStringLiteral("O valor da 80.000 não pode ser inferior ao valor da 50.000")});
    QCOMPARE(linhas(b->db()), aceito ? QStringList{QStringLiteral("8000001:80000")} : QStringList{});
    QCOMPARE(f.obter<Controle>(Campo::eQde80).enabled(), aceito);
}

// Unmarking the 60000 box removes two rows, its own and that of 8000001, and also unmarks the
// 80000 box and disables the fields of both panels. The 50000 row has to survive.
void TstTabelaPromocao::desmarcar60000LevaO80000()
{
    TFormPrincipal &f = b->f();
    f.sessao.armarPromocao();
    // A high price, so that the 80000 box is not refused against the 50000 one.
    f.num(Campo::eVlr80).setValor(100);
    for (const char *c : {Campo::cb50000, Campo::cb60000, Campo::cb80000})
        f.caixa(QLatin1String(c)).setChecked(true);
    QCOMPARE(linhas(b->db()), (QStringList{"5000001:50000", "6000001:60000", "8000001:80000"}));
    f.caixa(Campo::cb60000).setChecked(false);
    QCOMPARE(linhas(b->db()), QStringList{QStringLiteral("5000001:50000")});
    QVERIFY(!f.caixa(Campo::cb80000).checked());
    for (const char *c : {Campo::eVlr60, Campo::eVlr602, Campo::eQde60, Campo::eVlr80, Campo::eQde80})
        QVERIFY2(!f.obter<Controle>(QLatin1String(c)).enabled(), c);
}

// Choosing NAO clears the whole family at once: its rows leave Tabela, calc_auto becomes NAO on
// its products, and the boxes, labels and fields are unmarked or disabled.
void TstTabelaPromocao::automaticoNao()
{
    TFormPrincipal &f = b->f();
    f.sessao.armarPromocao();
    f.num(Campo::eVlr80).setValor(100);
    for (const char *c : Caixas)
        f.caixa(QLatin1String(c)).setChecked(true);
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("Tabela")), 5);
    // Another family's row stays.
    BancosTeste::inserir(b->db(), QStringLiteral("Tabela"), {{QStringLiteral("CODIGO"), 5000002}, {QStringLiteral("PROMOCAO"), QStringLiteral("50000")}});
    // A second reference with no linked products; its calc_auto has to stay SIM, which shows that
    // the update is limited to the family on screen.
    b->inserirFamilia(1000002, {});

    ListaSuspensa &automatico = f.lista(Campo::eAutomatico);
    // The item is looked up by its text, so the test does not depend on the order of the list.
    automatico.escolher(automatico.itens().indexOf(QStringLiteral("NAO")));
    QCOMPARE(linhas(b->db()), QStringList{QStringLiteral("5000002:50000")});
    // contar takes a select as well as a table name. The 6 are the reference and its five linked
    // products.
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("select * from Produtos where calc_auto = 'NAO'")), 6);
    QCOMPARE(b->linha(QStringLiteral("select calc_auto from Produtos where codigo = 1000002"))[QStringLiteral("CALC_AUTO")].toString(),
             QStringLiteral("SIM"));
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!f.caixa(QLatin1String(Caixas[i])).checked());
        QVERIFY(!f.caixa(QLatin1String(Caixas[i])).enabled());
        QVERIFY(!f.rotulo(QLatin1String(Rotulos[i])).enabled());
    }
    for (NomeCampo c : TFormPrincipal::camposAreaPromocao())
        QVERIFY2(!f.obter<Controle>(c).enabled(), qPrintable(c));
    // The controls of the promotion area are now disabled, so the focus is moved on to
    // eDataEntrada.
    QCOMPARE(f.foco(), f.controle(Campo::eDataEntrada));
    QVERIFY(!f.painel(Campo::Panel1).visible());
}

// The way back from NAO: the products return to SIM and the area is enabled again, but no box is
// marked for the user and no row is created.
void TstTabelaPromocao::automaticoSim()
{
    TFormPrincipal &f = b->f();
    BancosTeste::executar(b->db(), QStringLiteral("update Produtos set calc_auto = 'NAO'"));
    // Gives the screen the look that NAO leaves, so that the checks below prove the enabling. It
    // is armed next so that the disarming can be seen too.
    f.DesabilitarAreaPromocao();
    f.sessao.armarPromocao();
    ListaSuspensa &automatico = f.lista(Campo::eAutomatico);
    automatico.escolher(automatico.itens().indexOf(QStringLiteral("SIM")));
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("select * from Produtos where calc_auto = 'SIM'")), 6);
    // Left disarmed, so a later change of a box from code does not write until the flag is armed
    // again.
    QVERIFY(!f.sessao.promocaoArmada());
    for (int i = 0; i < 5; ++i) {
        QVERIFY(f.caixa(QLatin1String(Caixas[i])).enabled());
        QVERIFY(f.rotulo(QLatin1String(Rotulos[i])).enabled());
    }
    for (NomeCampo c : TFormPrincipal::camposAreaPromocao())
        QVERIFY2(f.obter<Controle>(c).enabled(), qPrintable(c));
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("Tabela")), 0);
}

QTEST_MAIN(TstTabelaPromocao)
#include "tst_tabelapromocao.moc"
