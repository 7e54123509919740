// The save of a calculation on a store database: which rows it writes with which values,
// the gates that stop it before any write, the cleanup of promotion rows, the BERVINAG
// out-of-state follow-up, and a failure in the middle, which leaves nothing written.
#include "bancadagravacao.h"
#include "worksheet/camposplanilha.h"
#include "bancosteste.h"

#include "forms/dialogosroteiro.h"
#include "persist/gravadorproduto.h"
#include "worksheet/formprincipal.h"

#include <QDateTime>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <array>
#include <cmath>

namespace {

// In these families the first digit of a code tells its price table and the other digits tie it to
// the product: 5000001 is the 50000 table of 1000001, 7000001 its 70000 table.
constexpr int Ref = 1000001;

// The worksheet as the user leaves it before saving: prices, cost, margin, quantities.
void prepararPlanilha(TFormPrincipal &f, BancadaGravacao &b)
{
    // Six different prices, so that a column filled from the wrong field is noticed. Call this
    // after the load, which fills worksheet fields of its own and would replace what is set here.
    const std::array<double, 6> precos{100, 105, 110, 115, 120, 126};
    const char *const campos[] = {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4, Campo::VlBalcao5, Campo::VlBalcao6};
    for (int i = 0; i < 6; ++i)
        f.num(QLatin1String(campos[i])).setValor(precos[i]);
    // A linked row derives its cost from this factory value, 50 + expense% × P. The product's own
    // cost is not derived but read from eCusto below: its expense is 17%, so price 100 would give
    // 67, yet the save must store 60.
    b.zerarImpostosVenda(50);
    f.num(Campo::eCusto).setValor(60);
    f.num(Campo::eLucro).setValor(40);
    f.num(Campo::eQuantMaxima).setValor(3);
    // The quantities differ between the tables, so that a mix-up shows. The 50000 table has three
    // fields for four columns, and the save repeats the last one (10, 20, 30, 30); the single
    // field of the 60000 and 80000 tables fills all four columns.
    const std::pair<const char *, int> quantidades[] = {{Campo::eQde501, 10}, {Campo::eQde502, 20}, {Campo::eQde503, 30},
                                                         {Campo::eQde60, 5},   {Campo::eQde701, 1},  {Campo::eQde702, 2},
                                                         {Campo::eQde703, 3},  {Campo::eQde704, 4},  {Campo::eQde80, 7}};
    for (const auto &[campo, q] : quantidades)
        f.num(QLatin1String(campo)).setValor(q);
    // Out-of-state prices 1 to 4. The save must copy them to PRADOLINO1 .. PRADOLINO4, and the
    // BERVINAG follow-up reads them back as the new worksheet prices.
    for (int i = 1; i <= 4; ++i)
        f.num(QStringLiteral("vlrFora%1").arg(i)).setValor(i);
}

// An absolute tolerance, tight enough to tell a rounded value from an exact one: a margin stored
// as 31.5738 would not pass for 31.57. A NaN on either side compares false and so fails the test.
bool perto(double a, double b) { return std::fabs(a - b) < 1e-7; }

// A macro and not a function, because QVERIFY2 returns from the function it stands in: a failure
// has to leave the test slot itself. Both arguments appear twice in the expansion, so pass
// expressions without side effects.
#define COMPARAR_PERTO(atual, esperado)                                                                              \
    QVERIFY2(perto((atual), (esperado)),                                                                             \
             qPrintable(QStringLiteral("%1 = %2, esperado %3").arg(QLatin1String(#atual)).arg((atual), 0, 'g', 12).arg((esperado), 0, 'g', 12)))

// Puts in a promotion row from before the save. The callers use codes that no product of theirs
// has, such as 9000099, so the row can go away through the cleanup alone and not by being
// rewritten. "NULO" is a plain text in PROMOCAO, not an SQL NULL.
void inserirTabela(BancoTeste &db, int codigo, const char *promocao)
{
    BancosTeste::inserir(db, QStringLiteral("Tabela"),
                         {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("PROMOCAO"), QLatin1String(promocao)},
                          {QStringLiteral("LOJA"), QStringLiteral("QUILMAR")}});
}

// Gives the promotion rows as "code:table" texts, for example "7000001:70000", ordered by code so
// that a whole list can be compared at once. An empty list means that the table has no rows.
QStringList promocoesRestantes(BancoTeste &db)
{
    QStringList r;
    for (const QVariantMap &l : BancosTeste::linhas(db, QStringLiteral("select codigo, promocao from Tabela order by codigo")))
        r << l[QStringLiteral("CODIGO")].toString() + QLatin1Char(':') + l[QStringLiteral("PROMOCAO")].toString();
    return r;
}

// What the worksheet shows, field by field, to compare before and after a save.
QString camposDaPlanilha(TFormPrincipal &f)
{
    // The texts are compared as shown, not as numbers, so a change in formatting counts as a
    // difference too. The labels are included because a save also writes the linked codes into
    // them.
    QStringList r;
    for (const char *c : {Campo::eCodigo, Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4, Campo::VlBalcao5,
                          Campo::VlBalcao6, Campo::eCusto, Campo::eLucro, Campo::eCAT, Campo::eQuantMaxima, Campo::eQde501, Campo::eQde701, Campo::vlrFora1})
        r << f.obter<EditTexto>(QLatin1String(c)).texto();
    for (const char *c : {Campo::Label84, Campo::Label106, Campo::lblCodigo})
        r << f.rotulo(QLatin1String(c)).caption();
    return r.join(QLatin1Char('|'));
}

// The beep marks the normal end of an interactive save. The records pile up over the whole test,
// so a second check for "no beep" needs d().limpar() before the save in question.
bool bipou(const DialogosRoteiro &d)
{
    for (const RegistroDialogo &r : d.registros())
        if (r.tipo == QLatin1String("bip"))
            return true;
    return false;
}

} // namespace

// Each slot builds its own BancadaGravacao, and with it a fresh database, so the slots share no
// state and can run alone or in any order. The usual path is: fill the database, load a code, set
// the worksheet with prepararPlanilha, change what the case is about, save, and read the rows back
// over the test's own connection.
class TstGravacaoCalculo : public QObject {
    Q_OBJECT

private slots:
    void produtoRegularComCincoVinculados();
    void linhasDePromocao_data();
    void linhasDePromocao();
    void portoes_data();
    void portoes();
    void direito50000NaoImpedeLinhaVinculada();
    void vinculadoIncompletoECodigoSemTabela();
    void limpezaDasPromocoes_data();
    void limpezaDasPromocoes();
    void loteSemPrecoMinimoNemBip();
    void propagarCat_data();
    void propagarCat();
    void historicoDeGravacaoInterativa_data();
    void historicoDeGravacaoInterativa();
    void linhaDoProdutoLeOsCamposDaPlanilha();
    void seguimentoForaDoEstadoEmBervinag();
    void falhaNoMeioDaGravacao_data();
    void falhaNoMeioDaGravacao();
    void linhaTravadaNaoGravaNada();
};

// The reference case: one save of the regular product must write its own row and those of five
// linked tables, with a history row for each, then put in and clean up promotion rows. The other
// tests vary one condition of this save.
void TstGravacaoCalculo::produtoRegularComCincoVinculados()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 6000001, 7000001, 8000001, 9000001});
    // Three older promotion rows of which the save must keep one: the 50000 row stays, while the
    // 90000 and the "NULO" row are cleaned up.
    inserirTabela(b.db(), 5000099, "50000");
    inserirTabela(b.db(), 9000099, "90000");
    inserirTabela(b.db(), 9000098, "NULO");
    b.carregar(Ref);
    // A precondition and not a result of the save: with "NAO" here the 70000 promotion row checked
    // further down would not be written, as linhasDePromocao shows.
    QCOMPARE(f.lista(Campo::eAutomatico).texto(), QStringLiteral("SIM"));
    prepararPlanilha(f, b);
    f.acoes.GravarCalculo();

    // Worksheet prices 100 .. 126, cost 60; group 2 product, FERVANTO is no bike store:
    // base 93, a 0.97, b 0.975, c 0.95, k 1.08; the cost of a price P is 50 + expense% × P.
    struct Linha {
        int codigo;
        double despesa, comissao;
        std::array<int, 4> quant;
        std::array<double, 6> p;
        double custo, lucro;
    };
    // These fourth prices have names because prices 5 and 6 build on them. 50000: 93 / 0.95 =
    // 97.8947, then 3% and 8% more. 70000: 93 raised by 1% three times, 93.93, 94.8693, 95.817993.
    // 80000: 93 × 0.97 = 90.21 raised the same way to 92.94345321; its price 5 repeats price 4 and
    // its price 6 is 10% above it.
    const double p4_50 = 93 / 0.95, p4_70 = 95.817993, p4_80 = 92.94345321;
    // The 50000 cost is 50 + 13% × 90.21 = 61.7273 and its margin (90.21 - 61.7273) / 90.21 =
    // 31.57%, rounded to two decimals. The 80000 row differs: its cost comes from price 2, 50 +
    // 16% × 91.1121 = 64.577936, while the margin is still taken over price 1, 28.41%. The 60000
    // table has one price for all six columns, 93 × 0.99 = 92.07.
    const Linha esperadas[] = {
        {Ref, 17, 5, {3, 3, 3, 3}, {100, 105, 110, 115, 120, 126}, 60, 40},
        {5000001, 13, 1, {10, 20, 30, 30}, {90.21, 93, 93 / 0.975, p4_50, p4_50 * 1.03, p4_50 * 1.08}, 61.7273, 31.57},
        {6000001, 14, 3, {5, 5, 5, 5}, {92.07, 92.07, 92.07, 92.07, 92.07, 92.07}, 62.8898, 31.69},
        {7000001, 15, 3, {1, 2, 3, 4}, {93, 93.93, 94.8693, p4_70, p4_70 * 1.03, p4_70 * 1.08}, 63.95, 31.24},
        {8000001, 16, 5, {7, 7, 7, 7}, {90.21, 91.1121, 92.023221, p4_80, p4_80, p4_80 * 1.1}, 64.577936, 28.41},
        {9000001, 17, 5, {1, 1, 1, 1}, {100, 105, 110, 115, 120, 126}, 67, 33},
    };
    // Counted before the loop, which looks up expected codes and so would not notice a history row
    // too many.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 6);
    for (const Linha &e : esperadas) {
        const QVariantMap p = b.linha(QStringLiteral("select * from Produtos where codigo = :c"), {{"c", e.codigo}});
        const QVariantMap h = b.linha(QStringLiteral("select * from Calculo where codigo = :c"), {{"c", e.codigo}});
        QVERIFY2(!h.isEmpty(), qPrintable(QString::number(e.codigo)));
        for (int i = 0; i < 6; ++i) {
            // The same six prices must stand in the product row and, under other column names, in
            // the history row; the two are written separately and could drift apart.
            COMPARAR_PERTO(p[QStringLiteral("DUNMIR%1").arg(i + 1)].toDouble(), e.p[i]);
            static const char *const historico[] = {"VLR_AVISTA", "VLR_30DD", "VLR_3060DD", "VLR_306090DD", "VLR_BALCAO1", "VLR_BALCAO2"};
            COMPARAR_PERTO(h[QLatin1String(historico[i])].toDouble(), e.p[i]);
        }
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(p[QStringLiteral("QUANT%1").arg(i + 1)].toInt(), e.quant[i]);
            COMPARAR_PERTO(p[QStringLiteral("PRADOLINO%1").arg(i + 1)].toDouble(), i + 1.0);
        }
        COMPARAR_PERTO(p[QStringLiteral("CUSTO_SAIDA")].toDouble(), e.custo);
        COMPARAR_PERTO(h[QStringLiteral("CUSTO_SAIDA")].toDouble(), e.custo);
        QCOMPARE(p[QStringLiteral("DESPESA")].toDouble(), e.despesa);
        QCOMPARE(h[QStringLiteral("DESPESA")].toDouble(), e.despesa);
        QCOMPARE(p[QStringLiteral("COMISSAO")].toDouble(), e.comissao);
        QCOMPARE(p[QStringLiteral("DESCONTO")].toDouble(), 0.0);
        QCOMPARE(p[QStringLiteral("CAT")].toDouble(), 100.0);
        COMPARAR_PERTO(p[QStringLiteral("PRECO_FABRICA")].toDouble(), 50.0);
        COMPARAR_PERTO(h[QStringLiteral("LUCRO")].toDouble(), e.lucro);
        // Linked rows refer to the regular product, and the regular product's own history row
        // refers to itself.
        QCOMPARE(h[QStringLiteral("CODIGO_REFERENCIA")].toInt(), Ref);
    }

    // The 70000 row goes in because eAutomatico shows "SIM"; the 90000 and void rows go out.
    const QVariantMap t = b.linha(QStringLiteral("select * from Tabela where codigo = 7000001"));
    // The promotion row has the linked code 7000001 and the 70000 prices and quantities, but its
    // name is that of the regular product, "PRODUTO 1000001".
    QCOMPARE(t[QStringLiteral("PROMOCAO")].toString(), QStringLiteral("70000"));
    QCOMPARE(t[QStringLiteral("CODREF")].toInt(), Ref);
    QCOMPARE(t[QStringLiteral("LOJA")].toString(), QStringLiteral("QUILMAR"));
    QCOMPARE(t[QStringLiteral("NOME")].toString(), QStringLiteral("PRODUTO 1000001"));
    QCOMPARE(t[QStringLiteral("CLASSE")].toString(), QStringLiteral("ACESSORIOS"));
    QCOMPARE(t[QStringLiteral("FILO")].toString(), QStringLiteral("O"));
    COMPARAR_PERTO(t[QStringLiteral("VALOR4")].toDouble(), p4_70);
    QCOMPARE(t[QStringLiteral("QUANT4")].toInt(), 4);
    QCOMPARE(promocoesRestantes(b.db()), (QStringList{QStringLiteral("5000099:50000"), QStringLiteral("7000001:70000")}));

    // The end of a save.
    QVERIFY(bipou(b.d()));
    QVERIFY(!b.d().cursorEsperaAtivo());
    // The code saved stays on the status panel until the next key.
    QCOMPARE(f.painel(Campo::Panel1).caption(), QStringLiteral("Final de Gravação: código 1000001"));
    QVERIFY(f.painel(Campo::Panel1).visible());
    QCOMPARE(f.foco(), &f.edit(Campo::eCodigo));
    QVERIFY(b.d().textos().isEmpty());
    // Any text typed next would do; the digit stands for a user who starts on another code.
    f.teclar(Qt::Key_1, QLatin1Char('1'));
    QVERIFY(!f.painel(Campo::Panel1).visible());
}

void TstGravacaoCalculo::linhasDePromocao_data()
{
    // Two independent ways to get promotion rows: eAutomatico at "SIM" gives the 70000 row, and
    // the price mark of a batch gives the 50000, 70000 and 80000 rows even at "NAO". The 60000 and
    // 90000 members of the family get none in either case.
    QTest::addColumn<bool>("flagPromocoesLote");
    QTest::addColumn<QString>("automatico");
    QTest::addColumn<QStringList>("linhas");
    QTest::newRow("interativo, SIM") << false << "SIM" << QStringList{"7000001:70000"};
    QTest::newRow("interativo, NAO") << false << "NAO" << QStringList{};
    QTest::newRow("lote de preços, NAO") << true << "NAO" << QStringList{"5000001:50000", "7000001:70000", "8000001:80000"};
}

void TstGravacaoCalculo::linhasDePromocao()
{
    QFETCH(bool, flagPromocoesLote);
    QFETCH(QString, automatico);
    QFETCH(QStringList, linhas);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 6000001, 7000001, 8000001, 9000001});
    b.carregar(Ref);
    prepararPlanilha(f, b);
    // Set after the load, because the load leaves its own choice in this field ("SIM" in the
    // reference case).
    f.lista(Campo::eAutomatico).setItemIndex(f.lista(Campo::eAutomatico).itens().indexOf(automatico));
    if (flagPromocoesLote)
        f.sessao.marcarPrecosDoLote();
    f.acoes.GravarCalculo();
    QCOMPARE(promocoesRestantes(b.db()), linhas);
    if (flagPromocoesLote) {
        const QVariantMap t = b.linha(QStringLiteral("select * from Tabela where codigo = 5000001"));
        // The promotion rows must carry the prices and quantities of their linked table and not
        // those of the worksheet: 90.21 and not 100, and the third quantity, 30, repeated in the
        // fourth column.
        COMPARAR_PERTO(t[QStringLiteral("VALOR1")].toDouble(), 90.21);
        QCOMPARE(t[QStringLiteral("QUANT3")].toInt(), 30);
        QCOMPARE(t[QStringLiteral("QUANT4")].toInt(), 30);
        COMPARAR_PERTO(b.linha(QStringLiteral("select valor2 from Tabela where codigo = 8000001"))[QStringLiteral("VALOR2")].toDouble(), 91.1121);
    }
}

namespace {
// The conditions that must stop a save before its first write. Those without a branch in the
// switch of portoes are set up by the code loaded or by the minimum price in the database.
enum class Portao { Sem50000, BotaoDesabilitado, Codigo7000000, Codigo9000000, MinimoPropria, Minimo50000, Minimo70000, LucroZero };
}
// Lets QTest carry the enum in a data column and QFETCH read it back. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Portao)

void TstGravacaoCalculo::portoes_data()
{
    // An empty message means that the save must stop without a dialog, and an empty focus name
    // means that the focus is not checked in that row.
    QTest::addColumn<Portao>("portao");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("tabela 50000 sem direito") << Portao::Sem50000 << 5000001
                                              << "Usuário não tem permissão para calcular essa tabela" << "eCodigo";
    QTest::newRow("botão desabilitado") << Portao::BotaoDesabilitado << Ref << QString() << QString();
    const QString retirado = QStringLiteral("Código de tabela inexistentes....\rTabelas promocionais 70000 e 90000 não existem mais");
    QTest::newRow("código 7000000") << Portao::Codigo7000000 << 7000000 << retirado << "eCodigo";
    QTest::newRow("código 9000000") << Portao::Codigo9000000 << 9000000 << retirado << "eCodigo";
    QTest::newRow("preço mínimo da própria tabela")
        << Portao::MinimoPropria << Ref << "O preço 1 da tabela NORMAL não pode ser menor que o preço mínimo: 5,00 < 10,00"
        << QString();
    // The product's own price of 100 passes the minimum of 95, so the save gets as far as the
    // derived 50000 price, 93 × 0.97 = 90.21, and stops there.
    QTest::newRow("preço mínimo dos preços 50000")
        << Portao::Minimo50000 << Ref << "O preço 1 da tabela 50.000 não pode ser menor que o preço mínimo: 90,21 < 95,00"
        << QString();
    // Uses the second family, whose one linked code is a 70000 one. With Ref the 50000 price of
    // 90.21 would already be under the minimum of 94, and the 70000 price of 93 would not be the
    // one reported.
    QTest::newRow("preço mínimo dos preços 70000")
        << Portao::Minimo70000 << 1000002 << "O preço 1 da tabela 70.000 não pode ser menor que o preço mínimo: 93,00 < 94,00"
        << QString();
    // The message speaks of a negative margin, but a margin of exactly zero is stopped as well;
    // the row pins that boundary.
    QTest::newRow("lucro zero sem direito")
        << Portao::LucroZero << Ref << "Usuário não tem permissão para gravar cálculo com lucro negativo." << "VlCalculado2";
}

// One save per gate, each expected to end with the given message and focus and with the database
// as it was. The product is loaded with all rights and an enabled button, and the condition is set
// afterwards, so that the save meets it and not the load.
void TstGravacaoCalculo::portoes()
{
    QFETCH(Portao, portao);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 6000001});
    b.inserirFamilia(1000002, {7000002});
    b.inserirFamilia(1000003, {7000000, 9000000});
    // The minimum is chosen so that just the price under test falls below it: 10 against an own
    // price of 5, 95 against 90.21, 94 against 93. With 0 the gate stays open for the other cases.
    const double minimo = portao == Portao::MinimoPropria ? 10 : portao == Portao::Minimo50000 ? 95
                          : portao == Portao::Minimo70000 ? 94 : 0;
    for (int ref : {Ref, 1000002})
        BancosTeste::inserir(b.db(), QStringLiteral("produtos_preco_minimo"),
                             {{QStringLiteral("PRODUTO"), ref}, {QStringLiteral("VALOR"), minimo}, {QStringLiteral("VALOR2"), 0.0}});
    inserirTabela(b.db(), 9000099, "NULO");
    b.carregar(codigo);
    prepararPlanilha(f, b);
    // All four regular prices at 100 keep the derived prices at the values named in the messages,
    // 90.21 for the 50000 table and 93 for the 70000 one.
    for (const char *c : {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4})
        f.num(QLatin1String(c)).setValor(100);
    switch (portao) {
    case Portao::Sem50000: f.direitos.PermissaoCalculo50000 = false; break;
    case Portao::BotaoDesabilitado: f.botao(Campo::btGravar).setEnabled(false); break;
    case Portao::MinimoPropria: f.num(Campo::VlCalculado1).setValor(5); break;
    case Portao::LucroZero:
        f.direitos.PermissaoNegativo = false;
        f.num(Campo::eLucro).setValor(0);
        break;
    default: break;
    }
    f.acoes.GravarCalculo();

    // Compares the whole list, so a second message after the first one, from a save that went on,
    // fails too.
    QCOMPARE(b.d().textos(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
    if (portao == Portao::Codigo7000000 || portao == Portao::Codigo9000000)
        QCOMPARE(b.d().registros().front().titulo, QStringLiteral("Erro...... "));
    if (portao == Portao::Sem50000)
        QCOMPARE(b.d().registros().front().tipo, QStringLiteral("informação"));
    if (!foco.isEmpty())
        QCOMPARE(f.foco(), f.controle(foco));
    QVERIFY(!b.d().cursorEsperaAtivo());
    // Nothing written, not even the cleanup.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 0);
    // inserirFamilia gives its products a first price of 1, while the worksheet holds 100 or 5
    // there. A row with another value than 1 would therefore be one that the save wrote.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from Produtos where dunmir1 <> 1")), 0);
    // The "NULO" row would be removed by a completed save, so its presence shows that the cleanup
    // did not run.
    QCOMPARE(promocoesRestantes(b.db()), QStringList{QStringLiteral("9000099:NULO")});
}

// The right to the 50000 table guards a save made from a 50000 code, as in portoes. Saving the
// regular product still writes the linked 50000 row and its history without that right, and shows
// no message.
void TstGravacaoCalculo::direito50000NaoImpedeLinhaVinculada()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001});
    b.carregar(Ref);
    prepararPlanilha(f, b);
    f.direitos.PermissaoCalculo50000 = false;
    f.acoes.GravarCalculo();
    QVERIFY(b.d().textos().isEmpty());
    COMPARAR_PERTO(b.linha(QStringLiteral("select dunmir1 from Produtos where codigo = 5000001"))[QStringLiteral("DUNMIR1")].toDouble(), 90.21);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from Calculo where codigo = 5000001")), 1);
}

// Two kinds of code that the save must skip without an error: a linked code of the wrong length,
// and a worksheet code that belongs to no price table.
void TstGravacaoCalculo::vinculadoIncompletoECodigoSemTabela()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 6000001});
    inserirTabela(b.db(), 9000099, "90000");

    // A linked code of six characters is absent: no block, and its label shows "0".
    b.carregar(Ref);
    prepararPlanilha(f, b);
    // Changed after the load and in memory alone: the database still has 6000001, so a row for it
    // would show that the save used something other than this field.
    f.produto.cod60 = QStringLiteral("600000");
    // A save stopped by the minimum prices shows the labels as the save left them.
    f.produto.Preco_Minimo = 1000;
    f.acoes.GravarCalculo();
    // The first save stops at the minimum, as price 100 is under 1000, but by then it has already
    // put the linked codes into the labels. A valid code is shown as it is, an absent one as "0".
    QCOMPARE(f.rotulo(Campo::Label84).caption(), QStringLiteral("5000001"));
    QCOMPARE(f.rotulo(Campo::Label90).caption(), QStringLiteral("0"));
    QCOMPARE(f.rotulo(Campo::Label106).caption(), QStringLiteral("0"));
    f.produto.Preco_Minimo = 0;
    f.acoes.GravarCalculo();
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from Calculo where codigo in (6000001, 600000)")), 0);
    // The rows of the regular product and of 5000001; the skipped 6000001 adds none.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 2);

    // A code of no table writes no product or history row; the cleanup runs all the same.
    BancosTeste::executar(b.db(), QStringLiteral("delete from Calculo"));
    // The save above has already removed 9000099, so the cleanup needs a new row to prove itself
    // on.
    inserirTabela(b.db(), 9000098, "90000");
    b.carregar(Ref);
    prepararPlanilha(f, b);
    // The text is changed after the load, so f.produto still describes Ref while the code field
    // says 0. No history row may come out of that mix.
    f.edit(Campo::eCodigo).setTexto(QStringLiteral("0"));
    f.acoes.GravarCalculo();
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 0);
    QCOMPARE(promocoesRestantes(b.db()), QStringList{});
}

void TstGravacaoCalculo::limpezaDasPromocoes_data()
{
    // The store decides about the 90000 rows: PXM-1 keeps them and FERVANTO drops them. In both
    // the "NULO" row goes and the 50000 row stays.
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QStringList>("restantes");
    QTest::newRow("FERVANTO") << "FERVANTO" << QStringList{"5000099:50000"};
    QTest::newRow("PXM-1 guarda as 90000") << "PXM-1" << QStringList{"5000099:50000", "9000099:90000"};
}

void TstGravacaoCalculo::limpezaDasPromocoes()
{
    QFETCH(QString, loja);
    QFETCH(QStringList, restantes);
    BancadaGravacao b(loja);
    b.inserirFamilia(Ref, {});
    inserirTabela(b.db(), 5000099, "50000");
    inserirTabela(b.db(), 9000099, "90000");
    inserirTabela(b.db(), 9000098, "NULO");
    b.carregar(Ref);
    prepararPlanilha(b.f(), b);
    b.f().acoes.GravarCalculo();
    QCOMPARE(promocoesRestantes(b.db()), restantes);
}

// In a batch the minimum price does not stop the save. A minimum of 500 against a price of 100
// would end an interactive save with a message; here the row is written, silently, and the history
// records the batch and its file.
void TstGravacaoCalculo::loteSemPrecoMinimoNemBip()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {});
    BancosTeste::inserir(b.db(), QStringLiteral("produtos_preco_minimo"),
                         {{QStringLiteral("PRODUTO"), Ref}, {QStringLiteral("VALOR"), 500.0}, {QStringLiteral("VALOR2"), 0.0}});
    b.carregar(Ref);
    prepararPlanilha(f, b);
    f.sessao.iniciarLote();
    const SessaoCalculo::ItemLote itemLote(f.sessao);
    f.sessao.usarPlanilhaLote(QStringLiteral("precos.xlsx"));
    // Saved by a direct call and not by a click: a click clears the batch marks first, as
    // historicoDeGravacaoInterativa checks.
    f.acoes.GravarCalculo();
    QVERIFY(b.d().textos().isEmpty());
    QVERIFY(!bipou(b.d()));
    const QVariantMap h = b.linha(QStringLiteral("select calculo_lote, arquivo from Calculo where codigo = :c"), {{"c", Ref}});
    QCOMPARE(h[QStringLiteral("CALCULO_LOTE")].toString(), QStringLiteral("S"));
    QCOMPARE(h[QStringLiteral("ARQUIVO")].toString(), QStringLiteral("precos.xlsx"));
}

void TstGravacaoCalculo::propagarCat_data()
{
    // Two results for one worksheet value: "reescritos" is for the rows that the save writes
    // itself, "outros" for a family member that gets the CAT through propagation alone. With 87.6
    // the first hold 87 and the second 87.6.
    QTest::addColumn<double>("cat");
    QTest::addColumn<double>("reescritos");
    QTest::addColumn<double>("outros");
    // 0 propagates as 100, then the rows the save rewrites take the worksheet's integer part.
    QTest::newRow("CAT 0") << 0.0 << 0.0 << 100.0;
    QTest::newRow("CAT com decimais") << 87.6 << 87.0 << 87.6;
    QTest::newRow("CAT igual ao carregado") << 50.0 << 50.0 << 50.0;
}

void TstGravacaoCalculo::propagarCat()
{
    QFETCH(double, cat);
    QFETCH(double, reescritos);
    QFETCH(double, outros);
    BancadaGravacao b(QStringLiteral("MIRTO")); // the only store that keeps a CAT other than 100
    TFormPrincipal &f = b.f();
    // 1000002 is the member that tells the two paths apart: it belongs to the family but is a
    // regular code of its own, so this save does not rewrite its row.
    b.inserirFamilia(Ref, {5000001, 1000002}, {{QStringLiteral("CAT"), 50.0}});
    b.carregar(Ref);
    QCOMPARE(f.num(Campo::eCAT).valor(), 50.0);
    prepararPlanilha(f, b);
    f.num(Campo::eCAT).setValor(cat);
    f.acoes.GravarCalculo();
    for (int c : {Ref, 5000001})
        QCOMPARE(b.linha(QStringLiteral("select cat from Produtos where codigo = :c"), {{"c", c}})[QStringLiteral("CAT")].toDouble(), reescritos);
    QCOMPARE(b.linha(QStringLiteral("select cat from Produtos where codigo = 1000002"))[QStringLiteral("CAT")].toDouble(), outros);
    QCOMPARE(b.linha(QStringLiteral("select cat from Calculo where codigo = :c"), {{"c", Ref}})[QStringLiteral("CAT")].toInt(),
             static_cast<int>(reescritos));
    // Only a regular reference code propagates.
    GravadorProduto(f).PropagarCat(5000001, 30);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from Produtos where cat = 30")), 0);
}

void TstGravacaoCalculo::historicoDeGravacaoInterativa_data()
{
    QTest::addColumn<bool>("dolar");
    QTest::newRow("sem cotações") << false;
    QTest::newRow("produto importado") << true;
}

// The full history row of a save made by clicking the button: fields to columns, the user and the
// times, the flags, the dollar rates, and the batch marks that a click has to clear.
void TstGravacaoCalculo::historicoDeGravacaoInterativa()
{
    QFETCH(bool, dolar);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    f.UsuarioSessao = QStringLiteral("ANA");
    b.inserirFamilia(Ref, {});
    b.carregar(Ref);
    // A click first takes the focus: let that exit (and its calculation) happen now.
    Botao &gravar = f.botao(Campo::btGravar);
    f.setFocus(gravar);
    prepararPlanilha(f, b);
    // Leaves the marks of an earlier batch behind on purpose. Without them the empty CALCULO_LOTE
    // and ARQUIVO checked at the end would prove nothing about the click.
    const SessaoCalculo::ItemLote itemLote(f.sessao);
    f.sessao.usarPlanilhaLote(QStringLiteral("antiga.xlsx"));

    // Every field the row reads gets a value of its own.
    const std::pair<const char *, const char *> campos[] = {
        {Campo::eNF, "NOTA_FISCAL"}, {Campo::eIPI_Entrada, "IPI"}, {Campo::eFrete, "FRETE"}, {Campo::ePedido, "PEDIDO"},
        {Campo::vFrete, "VLR_FRETE"}, {Campo::eICMS_Entrada, "ICM_ENTRADA"}, {Campo::eICMS_Saida, "ICM_SAIDA"},
        {Campo::vDespesas, "VLR_DESPESA"}, {Campo::vIPI_Entrada, "VLR_IPI"}, {Campo::vICMS_Entrada, "VLR_ICME"},
        {Campo::eSubstituicao, "SUBSTITUICAO"}, {Campo::eValorFabrica, "VALOR_FABRICA"}, {Campo::eFilial, "VLR_FILIAL"},
        {Campo::vICMS_Saida, "VLR_ICMS"}, {Campo::vSubstituicao, "VLR_FINANCEIRO"}, {Campo::eIPI_Saida, "IPI_SAIDA"},
        {Campo::vIPI_Saida, "VLR_IPI_SAIDA"}, {Campo::eIRPJ, "IRPJ"}, {Campo::vIRPJ, "VLR_IRPJ"}, {Campo::eCSLL, "CSLL"},
        {Campo::vCSLL, "VLR_CSLL"}, {Campo::ePREVIDENCIA, "PREVIDENCIA"}, {Campo::vPrevidencia, "VLR_PREVIDENCIA"},
        {Campo::ePIS_Entrada, "PIS"}, {Campo::vPIS_Entrada, "VLR_PIS"}, {Campo::ePIS_Saida, "PIS_SAIDA"},
        {Campo::vPIS_Saida, "VLR_PIS_SAIDA"}, {Campo::eCofins_Entrada, "COFINS"}, {Campo::vCofins_Entrada, "VLR_COFINS"},
        {Campo::eCofins_Saida, "COFINS_SAIDA"}, {Campo::vCofins_Saida, "VLR_COFINS_SAIDA"}, {Campo::eFGTS, "FGTS"},
        {Campo::vFGTS, "VLR_FGTS"}};
    // The expected value is read back from the field and not taken from the number set, so that a
    // field which rounds to its own decimals does not fail the test. The step of 1.0625 keeps the
    // values apart: 1, 2.0625, 3.125 and so on.
    QHash<QString, double> esperado;
    double valor = 1.0;
    for (const auto &[campo, coluna] : campos) {
        f.num(QLatin1String(campo)).setValor(valor);
        esperado.insert(QLatin1String(coluna), f.num(QLatin1String(campo)).valor());
        valor += 1.0625;
    }
    // The history takes the integer part and does not round: 99.9 must be stored as 99.
    f.num(Campo::eCAT).setValor(99.9);
    // Price 50 and cost 40 give the margin checked below, (50 - 40) / 50 = 20%. It differs from
    // the 40 that prepararPlanilha left in eLucro.
    f.num(Campo::VlCalculado1).setValor(50);
    f.num(Campo::eCusto).setValor(40);
    const QDate entrada(2024, 3, 15);
    f.data(Campo::eDataEntrada).setData(entrada);
    f.caixa(Campo::eSTPago).setChecked(true);
    f.caixa(Campo::eIcmsPago).setChecked(false);
    const char *const dolares[] = {"Negociado", "Calculado", "Pago", "Recalculado"};
    // The visible panel is what marks an imported product here. The rates are filled in both
    // cases, so the row without quotations proves that a hidden panel's values are left out and
    // not that they were empty.
    f.painel(Campo::eDolar).setVisible(dolar);
    for (int i = 0; i < 4; ++i) {
        f.num(QStringLiteral("eDolar") + QLatin1String(dolares[i])).setValor(5.1 + i);
        f.data(QStringLiteral("eDtDolar") + QLatin1String(dolares[i])).setData(QDate(2024, 1, 10 + i));
    }

    // One second of slack, so that a time stored with less precision than the clock does not seem
    // to lie before the click.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    f.clicar(gravar);
    const QVariantMap h = b.linha(QStringLiteral("select * from Calculo where codigo = :c"), {{"c", Ref}});
    QVERIFY(!h.isEmpty());
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        QVERIFY2(perto(h[it.key()].toDouble(), it.value()), qPrintable(it.key()));
    QCOMPARE(h[QStringLiteral("CODIGO_REFERENCIA")].toInt(), Ref);
    QCOMPARE(h[QStringLiteral("LOJA")].toString(), QStringLiteral("QUILMAR"));
    QCOMPARE(h[QStringLiteral("USUARIO")].toString(), QStringLiteral("ANA"));
    QCOMPARE(h[QStringLiteral("DATA")].toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    QVERIFY(QDateTime(QDate::currentDate(), h[QStringLiteral("HORA")].toTime()) >= antes);
    QCOMPARE(h[QStringLiteral("DT_ENTRADA")].toDateTime(), QDateTime(entrada, QTime(0, 0)));
    QCOMPARE(h[QStringLiteral("CAT")].toInt(), 99);
    QCOMPARE(h[QStringLiteral("DESPESA")].toDouble(), 17.0);
    QCOMPARE(h[QStringLiteral("LUCRO")].toDouble(), 20.0);
    QCOMPARE(h[QStringLiteral("LANCADO")].toString(), QStringLiteral("SIM"));
    QCOMPARE(h[QStringLiteral("NOVO_CALCULO")].toString(), QStringLiteral("S"));
    // The click cleared the batch marks: empty texts, not NULL.
    QVERIFY(!h[QStringLiteral("CALCULO_LOTE")].isNull());
    QCOMPARE(h[QStringLiteral("CALCULO_LOTE")].toString(), QString());
    QCOMPARE(h[QStringLiteral("ARQUIVO")].toString(), QString());
    QVERIFY(!h[QStringLiteral("ARQUIVO")].isNull());
    QCOMPARE(h[QStringLiteral("ST_PAGO")].toString(), QStringLiteral("S"));
    QCOMPARE(h[QStringLiteral("ICMS_PAGO")].toString(), QStringLiteral("N"));
    const char *const colunas[] = {"NEGOCIADO", "CALCULADO", "PAGO", "RECALCULADO"};
    for (int i = 0; i < 4; ++i) {
        const QString c = QLatin1String(colunas[i]).toString();
        // Rates 5.1 to 8.1 and the dates from 10 to 13 January for an imported product. Otherwise
        // the columns are filled all the same, with 0 and 1 January 1900.
        QVERIFY(perto(h[QStringLiteral("DOLA_") + c].toDouble(), dolar ? 5.1 + i : 0.0));
        QCOMPARE(h[QStringLiteral("DOLA_DT_") + c].toDateTime(),
                 QDateTime(dolar ? QDate(2024, 1, 10 + i) : QDate(1900, 1, 1), QTime(0, 0)));
    }
}

// The worksheet values of the product row, each field with a value of its own: the
// previous prices, the out-of-state prices, the branch and factory costs and the dollar
// rates, in the product's own row and in a linked one alike.
void TstGravacaoCalculo::linhaDoProdutoLeOsCamposDaPlanilha()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001});
    b.carregar(Ref);
    prepararPlanilha(f, b);
    const std::pair<const char *, const char *> campos[] = {
        {Campo::vlAtual1, "DUNMIRANT1"}, {Campo::vlAtual2, "DUNMIRANT2"}, {Campo::vlAtual3, "DUNMIRANT3"},
        {Campo::vlAtual4, "DUNMIRANT4"}, {Campo::vlrFora1, "PRADOLINO1"}, {Campo::vlrFora2, "PRADOLINO2"},
        {Campo::vlrFora3, "PRADOLINO3"}, {Campo::vlrFora4, "PRADOLINO4"}, {Campo::eFilial, "CUSTO_FILIAL"},
        {Campo::eValorFabrica, "PRECO_FABRICA"}, {Campo::eDolarEntrada, "DOLAR_ENTRADA"},
        {Campo::eDolarEntradaCalculado, "DOLAR_ENTRADA_CALCULADO"}};
    // Replaces what prepararPlanilha set in the fields that occur in both. The values run from
    // 11.5 to 25.25 in steps of 1.25, which binary floating point holds exactly.
    double valor = 11.5;
    for (const auto &[campo, coluna] : campos) {
        f.num(QLatin1String(campo)).setValor(valor);
        valor += 1.25;
    }
    f.acoes.GravarCalculo();

    for (int codigo : {Ref, 5000001}) {
        const QVariantMap p = b.linha(QStringLiteral("select * from Produtos where codigo = :c"), {{"c", codigo}});
        // Replays the same steps in the same order, so a field added to the list needs no second
        // table of expected values. Both rows are held against the same numbers, since these
        // columns do not depend on the price table.
        double esperado = 11.5;
        for (const auto &[campo, coluna] : campos) {
            QVERIFY2(perto(p[QLatin1String(coluna)].toDouble(), esperado),
                     qPrintable(QStringLiteral("%1 of %2: %3").arg(QLatin1String(coluna)).arg(codigo).arg(p[QLatin1String(coluna)].toDouble())));
            esperado += 1.25;
        }
    }
}

// In this store the save of a regular product does not end at the empty code field: the worksheet
// moves on to the linked 50000 product for a second calculation. The test follows that step, its
// normal end, and the point from which it may happen again.
void TstGravacaoCalculo::seguimentoForaDoEstadoEmBervinag()
{
    BancadaGravacao b(QStringLiteral("BERVINAG"));
    TFormPrincipal &f = b.f();
    const QVariantMap cst{{QStringLiteral("CST_ICMS"), QStringLiteral("60")}, {QStringLiteral("CST_PIS"), QStringLiteral("04")}};
    b.inserirFamilia(Ref, {5000001}, cst);
    b.carregar(Ref);
    prepararPlanilha(f, b);
    // A typed output ICMS other than zero, so that the zero found after the save is a change made
    // by the follow-up.
    f.sessao.guardarIcmsSaida(12);
    f.acoes.GravarCalculo();

    // The worksheet now shows the linked 50000 product, priced at its out-of-state prices
    // (which the save has just written from the worksheet: 1 to 4).
    QCOMPARE(f.edit(Campo::eCodigo).texto(), QStringLiteral("5000001"));
    QCOMPARE(f.produto.Codigo, 5000001);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(f.num(QStringLiteral("VlCalculado%1").arg(i)).valor(), double(i));
    QCOMPARE(f.num(Campo::eICMS_Saida).valor(), 0.0);
    QCOMPARE(f.sessao.icmsSaidaDigitado(), 0.0);
    QCOMPARE(f.foco(), &f.num(Campo::VlCalculado1));
    QVERIFY(f.num(Campo::VlCalculado1).tudoSelecionado());
    // No beep and no final message yet: for the user the save is still under way until the second
    // product is saved.
    QVERIFY(!bipou(b.d()));
    QVERIFY(!f.painel(Campo::Panel1).caption().startsWith(QStringLiteral("Final de Gravação")));
    // The rows of Ref and 5000001, both from the first save. Showing the linked product writes
    // nothing by itself.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 2);

    // Saving the product now shown does not repeat the follow-up ...
    prepararPlanilha(f, b);
    f.acoes.GravarCalculo();
    QVERIFY(bipou(b.d()));
    QCOMPARE(f.painel(Campo::Panel1).caption(), QStringLiteral("Final de Gravação: código 5000001"));
    QCOMPARE(f.foco(), &f.edit(Campo::eCodigo));

    // ... until the focus has entered eDataEntrada.
    b.carregar(Ref);
    f.setFocus(f.data(Campo::eDataEntrada));
    prepararPlanilha(f, b);
    // Drops the beep of the save before; otherwise bipou would still find it and the last check
    // would fail.
    b.d().limpar();
    f.acoes.GravarCalculo();
    QCOMPARE(f.produto.Codigo, 5000001);
    QVERIFY(!bipou(b.d()));
}

namespace {
// Three places where a save can break after it has begun to write: in the database, in the
// conversion of a code, and in the arithmetic.
enum class Falha { RecusaDoBanco, CodigoNaoNumerico, PrecoZero };
}
Q_DECLARE_METATYPE(Falha)

void TstGravacaoCalculo::falhaNoMeioDaGravacao_data()
{
    QTest::addColumn<Falha>("falha");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("histórico 70000 recusado") << Falha::RecusaDoBanco << "linha recusada";
    // The code has the seven characters of a complete one, so the save does not skip it as absent,
    // as it does with the six of "600000", and it fails when the text becomes a number.
    QTest::newRow("linha 50000 com código que não é número") << Falha::CodigoNaoNumerico
                                                             << "'50000X1' is not a valid integer value";
    // The minimum-price check of the 50000 prices needs no cost: the division by price 1
    // fails in the 50000 block, after the regular product's rows.
    QTest::newRow("preço 1 zero com CAT abaixo de 100") << Falha::PrecoZero << "Floating point division by zero";
}

// Each case runs twice over the same worksheet: first with the fault, where the save must leave
// the database and the fields as they were, then without it, where the same key must save
// everything.
void TstGravacaoCalculo::falhaNoMeioDaGravacao()
{
    QFETCH(Falha, falha);
    QFETCH(QString, mensagem);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 6000001, 7000001});
    inserirTabela(b.db(), 9000099, "NULO");
    if (falha == Falha::RecusaDoBanco) {
        // A trigger that refuses one history row, that of 7000001. The other codes of the family
        // pass, so the refusal comes in the middle of the save and not at its first statement.
        BancosTeste::executar(b.db(), QStringLiteral("create exception e_recusa 'linha recusada'"));
        BancosTeste::executar(b.db(), QStringLiteral("create trigger t_recusa for Calculo before insert or update as "
                                                     "begin if (new.codigo = 7000001) then exception e_recusa; end"));
    }
    b.carregar(Ref);
    prepararPlanilha(f, b);
    switch (falha) {
    case Falha::RecusaDoBanco: break;
    case Falha::CodigoNaoNumerico:
        // The price mark of a batch asks for a 50000 promotion row as well, and this code goes
        // into that row.
        f.sessao.marcarPrecosDoLote();
        f.produto.cod50 = QStringLiteral("50000X1");
        break;
    case Falha::PrecoZero:
        // With the box cleared, price 0 against a minimum of 10 brings no minimum-price message,
        // and the save can go on to the division. The one message expected in this case is that of
        // the division.
        f.caixa(Campo::ePrecoMinimo).setChecked(false);
        f.produto.Preco_Minimo = 10;
        f.num(Campo::VlCalculado1).setValor(0);
        f.num(Campo::eCAT).setValor(50);
        f.num(Campo::eNF).setValor(10);
        f.num(Campo::ePedido).setValor(12);
        break;
    }
    // Marked before the save, so that finding the mark afterwards shows that the failed save did
    // not clear it.
    f.sessao.marcarAlteracao();
    const QString antes = camposDaPlanilha(f);
    // Sent as a key, the way a user saves, so that the error takes the path to the module's
    // handler. The handler turns it into the one dialog checked next.
    f.teclar(Qt::Key_F5);

    // The error reached the module's error handler ...
    const QStringList textos = b.d().textos();
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos.front().contains(mensagem), qPrintable(textos.front()));
    QVERIFY(textos.front().contains(QStringLiteral("Para mais informações fale com o Administrador do Sistema")));
    // ... with the cursor and the status panel back to normal,
    QVERIFY(!b.d().cursorEsperaAtivo());
    QVERIFY(!f.painel(Campo::Panel1).visible());
    // nothing of the save was written, not even what came before the failure,
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 0);
    // 1 is the price from inserirFamilia. The regular product's row comes before the point of
    // failure, so a save without a common transaction would have left another value here.
    QCOMPARE(b.linha(QStringLiteral("select dunmir1 from Produtos where codigo = :c"), {{"c", Ref}})[QStringLiteral("DUNMIR1")].toDouble(), 1.0);
    QCOMPARE(promocoesRestantes(b.db()), QStringList{QStringLiteral("9000099:NULO")});
    // and the worksheet offers the same save again.
    QCOMPARE(camposDaPlanilha(f), antes);
    QVERIFY(f.sessao.calculoAlterado());
    QVERIFY(f.botao(Campo::btGravar).enabled());

    // The next F5 goes through: the failure left no transaction open.
    switch (falha) {
    // Takes away the cause and nothing else: the rest of the worksheet is used as the failed save
    // left it.
    case Falha::RecusaDoBanco: BancosTeste::executar(b.db(), QStringLiteral("drop trigger t_recusa")); break;
    case Falha::CodigoNaoNumerico: f.produto.cod50 = QStringLiteral("5000001"); break;
    case Falha::PrecoZero: f.num(Campo::VlCalculado1).setValor(100); break;
    }
    b.d().limpar();
    f.teclar(Qt::Key_F5);
    QVERIFY2(b.d().textos().isEmpty(), qPrintable(b.d().textos().join('\n')));
    // One history row for the regular product and one for each of its three linked codes.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 4);
    // Looks at the "NULO" rows alone, because the promotion rows that a successful save puts in
    // differ between the cases.
    QCOMPARE(promocoesRestantes(b.db()).filter(QStringLiteral("NULO")), QStringList{});
}

namespace {

// Another user's attachment that holds the lock of one Calculo row for a moment: it
// changes the row in its own transaction, waits and then commits, so a save that wrote
// the row meanwhile meets an update conflict.
class OutroUsuario : public QThread {
public:
    OutroUsuario(QString banco, int codigo) : banco_(std::move(banco)), codigo_(codigo) {}
    // Released when the row is locked. It also orders the two threads: erro is written before the
    // release and may be read after the acquire.
    QSemaphore travou;
    QString erro;

protected:
    void run() override
    {
        {
            // Opened inside run, because a Qt database connection may be used only in the thread
            // that created it. For the same reason it is closed here too.
            BancoTeste db = BancosTeste::abrir(banco_);
            if (!db.transaction()) {
                erro = QStringLiteral("transaction");
            } else {
                try {
                    BancosTeste::executar(db, QStringLiteral("update Calculo set usuario = 'OUTRO' where codigo = :c"),
                                          {{QStringLiteral("c"), codigo_}});
                } catch (const FalhaBancoTeste &e) {
                    // Kept as a text for the test thread, which makes the checks; an exception
                    // must not leave run.
                    erro = QString::fromUtf8(e.what());
                }
            }
            // Released after a failed transaction or update as well, as the test would otherwise
            // wait on the semaphore for ever instead of reporting erro.
            travou.release();
            // Holds the lock long enough for the other thread to press F5 and reach the row. The
            // commit that follows is what turns its wait into an update conflict; a rollback would
            // let the save go through.
            QThread::msleep(400);
            db.commit();
            BancosTeste::fechar(db);
        }
    }

private:
    QString banco_;
    int codigo_;
};

} // namespace

void TstGravacaoCalculo::linhaTravadaNaoGravaNada()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 7000001});
    // The history row has to exist beforehand: the other user needs something to lock, and the
    // save must then change this row instead of adding one.
    BancosTeste::inserir(b.db(), QStringLiteral("Calculo"), {{QStringLiteral("CODIGO"), Ref}, {QStringLiteral("USUARIO"), QStringLiteral("ANTES")}});
    b.carregar(Ref);
    prepararPlanilha(f, b);
    f.sessao.marcarAlteracao();

    OutroUsuario outro(b.banco(), Ref);
    outro.start();
    // Waits for the lock before the key is pressed. Without this the save could reach the row
    // first and finish without a conflict.
    outro.travou.acquire();
    QVERIFY2(outro.erro.isEmpty(), qPrintable(outro.erro));
    f.teclar(Qt::Key_F5);
    // The other transaction must be committed before the rows are read, so that 'OUTRO' is visible
    // below.
    outro.wait();

    const QStringList textos = b.d().textos();
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos.front().contains(QStringLiteral("update conflicts with concurrent update")), qPrintable(textos.front()));
    // The product row written before the history row was rolled back with it.
    QCOMPARE(b.linha(QStringLiteral("select dunmir1 from Produtos where codigo = :c"), {{"c", Ref}})[QStringLiteral("DUNMIR1")].toDouble(), 1.0);
    // Still the single row from the start, now with the other user's name: the failed save neither
    // added rows nor overwrote that change.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 1);
    QCOMPARE(b.linha(QStringLiteral("select usuario from Calculo where codigo = :c"), {{"c", Ref}})[QStringLiteral("USUARIO")].toString(),
             QStringLiteral("OUTRO"));

    // The lock is gone: the same F5 saves.
    b.d().limpar();
    f.teclar(Qt::Key_F5);
    QVERIFY2(b.d().textos().isEmpty(), qPrintable(b.d().textos().join('\n')));
    COMPARAR_PERTO(b.linha(QStringLiteral("select dunmir1 from Produtos where codigo = :c"), {{"c", Ref}})[QStringLiteral("DUNMIR1")].toDouble(), 100.0);
    // Three and not four: the row of Ref is reused, and 5000001 and 7000001 add one each.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 3);
}

// Supplies main with the application object that the worksheet and the event handling rely on. The
// moc file has to be included below because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(TstGravacaoCalculo)
#include "tst_gravacaocalculo.moc"
