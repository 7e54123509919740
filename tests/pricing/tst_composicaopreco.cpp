// The composition of a price: on every store's formula the lines the engine reports add
// up to the figures the worksheet shows, the ladder lines show each price's factor, snap
// and floor, and building the composition leaves the worksheet as it was.
#include "bancadacalculo.h"
#include "pricing/composicaopreco.h"
#include "worksheet/camposplanilha.h"

#include <cmath>

namespace {

// Every number field as the window shows it: text, lock and colours.
QStringList estado(const TFormPrincipal &f)
{
    QStringList r;
    for (const Controle *c : f.controles())
        if (const auto *e = dynamic_cast<const EditNumero *>(c))
            r << QStringLiteral("%1=%2|%3|%4|%5").arg(e->nome(), e->texto()).arg(e->readOnly()).arg(e->cor()).arg(e->corFonte());
    return r;
}

bool perto(double a, double b) { return std::fabs(a - b) < 0.005; }

struct Produto {
    const char *nome;
    int codigo;
    const char *legenda;
    const char *atributos;
};
const Produto Produtos[] = {
    {"peça", 2000000, "PARAFUSO ACME", "O"},
    {"pneu importado", 2000001, "PNEU VIPAL ARO 18", "M importado pneu ipi=10"},
    {"bicicleta usada", 1500000, "BICICLETA ARO 29", "B usada bicicleta"},
    {"promoção 50000", 5000010, "LUBRIFICANTE 1L", "M lubrificante"},
    {"tabela 60000", 6000010, "CAPACETE", "O"},
};

} // namespace

class TstComposicaoPreco : public QObject {
    Q_OBJECT

private slots:
    void somaDaPlanilha_data();
    void somaDaPlanilha();
    void degrausDaEscada();
};

void TstComposicaoPreco::somaDaPlanilha_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("produto");
    for (const Loja &l : Lojas::Tabela)
        for (int i = 0; i < int(std::size(Produtos)); ++i)
            QTest::newRow(qPrintable(Lojas::nome(l) + QLatin1Char('/') + QString::fromUtf8(Produtos[i].nome)))
                << Lojas::nome(l) << i;
}

void TstComposicaoPreco::somaDaPlanilha()
{
    QFETCH(QString, loja);
    QFETCH(int, produto);
    const Produto &pr = Produtos[produto];

    BancadaCalculo b;
    b.produto(loja, pr.codigo, QString::fromUtf8(pr.legenda), QString::fromUtf8(pr.atributos));
    b.f.ListaPrecosPadrao = {99.90, 149.90, 199.90, 249.90, 299.90, 349.90, 399.90};
    b.preencher(campos({{Campo::eNF, 100}, {Campo::ePedido, 96.5}, {Campo::eIPI_Entrada, 10}, {Campo::eFrete, 3},
                        {Campo::eICMS_Entrada, 12}, {Campo::ePIS_Entrada, 1.65}, {Campo::eCofins_Entrada, 7.6},
                        {Campo::eSubstituicao, 0}, {Campo::VlCalculado1, 241.37}}));
    // As leaving the cash price runs them.
    Calculadora(b.f).CalcularPrazos();
    b.calcular();
    const QStringList antes = estado(b.f);

    const ComposicaoPreco c = ComposicaoPreco::daPlanilha(b.f);
    QCOMPARE(estado(b.f), antes);
    QCOMPARE(b.erros, QStringList{});

    // Every line shows what the worksheet shows.
    for (const LinhaComposicao &l : c.linhas())
        QVERIFY2(perto(l.valor, l.naPlanilha), qPrintable(ComposicaoPreco::etapa(l) + QStringLiteral(": %1 / %2").arg(l.valor).arg(l.naPlanilha)));

    // Each side's parcels add up to its total on the worksheet.
    const struct {
        SecaoCalculo secao;
        NomeCampo total;
    } lados[] = {{SecaoCalculo::Compra, Campo::eValorFabrica}, {SecaoCalculo::Venda, Campo::eCusto}};
    for (const auto &lado : lados) {
        const LinhaComposicao *total = c.linha(lado.secao, lado.total);
        QVERIFY(total && total->total);
        QVERIFY2(perto(total->acumulado, b.v(lado.total)),
                 qPrintable(QStringLiteral("%1: %2, worksheet %3").arg(lado.total.texto()).arg(total->acumulado).arg(b.v(lado.total))));
        double soma = 0;
        int parcelas = 0;
        for (const LinhaComposicao &l : c.linhas())
            if (l.secao == lado.secao && l.parcela) {
                soma += l.valor;
                ++parcelas;
            }
        QVERIFY(parcelas >= 5);
        QVERIFY(perto(soma, b.v(lado.total)));
    }
    // The sale side starts from the factory value.
    QVERIFY(c.linha(SecaoCalculo::Venda, Campo::eValorFabrica)->parcela);
    const LinhaComposicao *margem = c.linha(SecaoCalculo::Margem, Campo::eLucro);
    QVERIFY(margem && perto(margem->valor, b.v(Campo::eLucro)));
    QVERIFY(perto(c.linha(SecaoCalculo::Margem, Campo::VlCalculado1)->valor, b.v(Campo::VlCalculado1)));

    // The ladder: all six prices, each as the worksheet holds it.
    for (const CamposPlanilha::LinhaPreco &p : CamposPlanilha::Escada) {
        const LinhaComposicao *l = c.linha(SecaoCalculo::Escada, p.calculado);
        QVERIFY2(l && l->escada, p.calculado);
        QVERIFY(perto(l->valor, b.v(p.calculado)));
    }
}

// How a price came about: its origin and divisor, the standard price it snapped to, the
// floor that raised it; a price typed over the ladder shows beside the engine's.
void TstComposicaoPreco::degrausDaEscada()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    b.f.ListaPrecosPadrao = {9.90, 10.30, 10.90, 11.90};
    b.w(Campo::VlCalculado1, 10);
    Calculadora(b.f).CalcularPrazos();
    b.calcular();
    b.w(Campo::VlBalcao6, 15);

    const ComposicaoPreco c = ComposicaoPreco::daPlanilha(b.f);
    const LinhaComposicao &p2 = *c.linha(SecaoCalculo::Escada, Campo::VlCalculado2);
    QCOMPARE(p2.degrau.origem, Campo::VlCalculado1);
    QVERIFY(p2.degrau.divisor);
    QCOMPARE(p2.degrau.fator, 0.97);
    QCOMPARE(p2.base, 9.90);
    QCOMPARE(ComposicaoPreco::observacao(p2), QString::fromUtf8("Preço A Vista ÷ 0,9700 = 10,21; preço padrão 10,30"));
    // 10,30 / 0,975 = 10,56 snaps to 10,30, the floor itself, and moves one step up.
    const LinhaComposicao &p3 = *c.linha(SecaoCalculo::Escada, Campo::VlCalculado3);
    QCOMPARE(p3.valor, 10.90);
    QCOMPARE(p3.degrau.piso, 10.30);
    const LinhaComposicao &b6 = *c.linha(SecaoCalculo::Escada, Campo::VlBalcao6);
    QVERIFY(ComposicaoPreco::observacao(b6).endsWith(QStringLiteral("na planilha 15,00")));
    QCOMPARE(b.v(Campo::VlBalcao6), 15.0);
}

QTEST_GUILESS_MAIN(TstComposicaoPreco)
#include "tst_composicaopreco.moc"
