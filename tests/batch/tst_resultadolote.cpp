// The result table of a batch run without a database: the warnings of an item, the order
// (largest change first), "só com aviso", the count line and the undo's outcomes.
#include "batch/resultadolote.h"
#include "forms/grade.h"

#include <QtTest>

namespace {

// Sets existe, which a default ImagemProduto is not given here; the ordering test uses such a bare
// image for a row without prices to compare.
ImagemProduto imagem(std::array<double, 6> precos, double custo)
{
    ImagemProduto p;
    p.existe = true;
    p.precos = precos;
    p.custo = custo;
    return p;
}

// The code follows from the item number, so item 1 is 1000001. A reason is given only to rows that
// were not written, and minimo2 keeps its default until a test sets it.
ResultadoLote::Linha linha(int item, const ImagemProduto &antes, const ImagemProduto &depois, bool gravado = true)
{
    ResultadoLote::Linha l;
    l.item = item;
    l.codigo = 1000000 + item;
    l.produto = QStringLiteral("PRODUTO %1").arg(item);
    l.gravado = gravado;
    l.motivo = gravado ? QString() : QStringLiteral("nada a gravar");
    l.antes = antes;
    l.depois = depois;
    return l;
}

using Seis = std::array<double, 6>;
// With every price at 100 before, the change in percent can be read straight from the new price:
// 131 is 31 % up, 69 is 31 % down.
const Seis Cem{100, 100, 100, 100, 100, 100};

} // namespace

Q_DECLARE_METATYPE(Seis)

class TstResultadoLote : public QObject {
    Q_OBJECT

private slots:
    void avisos_data();
    void avisos();
    void ordemFiltroEContagem();
    void colunasDosPrecos();
    void desfazer();
};

void TstResultadoLote::avisos_data()
{
    QTest::addColumn<Seis>("depois");
    QTest::addColumn<double>("custoDepois");
    QTest::addColumn<double>("minimo2");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("variacao");

    // A change of exactly 30 % raises no warning, so the default limit itself is still allowed;
    // the next row passes it with 31 %.
    QTest::newRow("dentro do limite") << Seis{130, 100, 100, 100, 100, 100} << 50.0 << 0.0 << QString()
                                      << QStringLiteral("30,0");
    QTest::newRow("acima do limite, para cima") << Seis{100, 100, 131, 100, 100, 100} << 50.0 << 0.0
                                                << QString::fromUtf8("variação de 31,0 % no preço 3") << QStringLiteral("31,0");
    // Price 1 falls by 31 % and price 6 rises by 40 %. Both pass the limit, but only the largest
    // by size is named and shown in the change column.
    QTest::newRow("a maior variação conta") << Seis{69, 100, 100, 100, 100, 140} << 50.0 << 0.0
                                            << QString::fromUtf8("variação de 40,0 % no preço 6") << QStringLiteral("40,0");
    // Two warnings on one row are joined by " / ", with the cost first. Prices 1 and 2, at 90 and
    // 95, are under the cost of 96; the 10 % fall is within the limit and adds nothing.
    QTest::newRow("abaixo do custo e margem") << Seis{90, 95, 100, 100, 100, 100} << 96.0 << 0.0
                                              << QString::fromUtf8("preços 1, 2 abaixo do custo de saída / margem abaixo de 0")
                                              << QStringLiteral("-10,0");
    // The minimum is compared without rounding: 99.99 is under 99.995, while the change of 0.01 %
    // shows as 0,0.
    QTest::newRow("abaixo do mínimo") << Seis{100, 100, 100, 100, 100, 99.99} << 50.0 << 99.995
                                      << QString::fromUtf8("preço 6 abaixo do preço mínimo") << QStringLiteral("0,0");
    // Cost 120 and minimum 200 are both above every price, yet an item that changed nothing gets
    // no warning.
    QTest::newRow("sem mudança, nada a conferir") << Cem << 120.0 << 200.0 << QString() << QStringLiteral("0,0");
}

void TstResultadoLote::avisos()
{
    QFETCH(Seis, depois);
    QFETCH(double, custoDepois);
    QFETCH(double, minimo2);
    QFETCH(QString, aviso);
    // When the prices do not change, the cost must not change either, or the row would no longer
    // stand for an untouched item. In the other cases the cost before is 50.
    QFETCH(QString, variacao);
    // "Sem mudança": a cost that stays above the prices is the database's, not the item's.
    const double custoAntes = depois == Cem ? custoDepois : 50.0;
    ResultadoLote::Linha l = linha(0, imagem(Cem, custoAntes), imagem(depois, custoDepois));
    l.minimo2 = minimo2;
    ResultadoLote r;
    r.substituir({l});
    const ResultadoLote::Linha &v = r.visivel(0);
    QCOMPARE(r.texto(v, ResultadoLote::Aviso), aviso);
    QCOMPARE(r.texto(v, ResultadoLote::Variacao), variacao);
    // The row's colour comes with its warning.
    QCOMPARE(r.data(r.index(0, 0), PapelCorFundo).isValid(), !aviso.isEmpty());
}

void TstResultadoLote::ordemFiltroEContagem()
{
    ResultadoLote r;
    ImagemProduto nenhum;
    // The changes are +10 %, -97 %, none that can be computed, +50 % and 0 %, which gives the
    // order 1, 3, 0, 4, 2. Only -97 % and +50 % pass the default limit, hence two warnings.
    r.substituir({
        linha(0, imagem(Cem, 50), imagem({110, 100, 100, 100, 100, 100}, 50)),
        linha(1, imagem(Cem, 50), imagem({3, 100, 100, 100, 100, 100}, 50)),
        linha(2, nenhum, nenhum, false),
        linha(3, imagem(Cem, 50), imagem({100, 100, 100, 100, 100, 150}, 50)),
        linha(4, imagem(Cem, 50), imagem(Cem, 50), false),
    });
    // Reads the item numbers through the visible rows, so one list shows the effect of both the
    // sorting and the filter.
    const auto itens = [&] {
        QList<int> v;
        for (int i = 0; i < r.quantidade(); ++i)
            v << r.visivel(i).item;
        return v;
    };
    // Largest change first, either way; rows without a change in percent last, in list order.
    QCOMPARE(itens(), (QList<int>{1, 3, 0, 4, 2}));
    QCOMPARE(r.resumo(), QString::fromUtf8("5 itens: 3 gravados, 2 não gravados, 2 com aviso"));
    // Visible row 4 is item 2, which has no image: its price must be blank, not 0,00.
    QCOMPARE(r.texto(r.visivel(4), ResultadoLote::Antes1), QString());
    QCOMPARE(r.texto(r.visivel(3), ResultadoLote::Motivo), QStringLiteral("nada a gravar"));
    QCOMPARE(r.texto(r.visivel(0), ResultadoLote::Resultado), QStringLiteral("SIM"));

    r.setSoComAviso(true);
    QCOMPARE(itens(), (QList<int>{1, 3}));
    QCOMPARE(r.rowCount(), 2);
    // The count line counts every row, whatever the filter.
    QCOMPARE(r.resumo(), QString::fromUtf8("5 itens: 3 gravados, 2 não gravados, 2 com aviso"));
    // A higher limit takes the warning of a 50 % change away.
    r.setLimite(60);
    // The new limit takes effect on the rows already loaded, and the filter follows it at once.
    // Item 3 with 50 % drops out, while item 1 with 97 % remains.
    QCOMPARE(itens(), (QList<int>{1}));
    r.setSoComAviso(false);
    QCOMPARE(r.quantidade(), 5);

    // A second call replaces the earlier rows instead of adding to them. The count line then uses
    // the singular for 1 but keeps the plural for 0.
    r.substituir({linha(0, imagem(Cem, 50), imagem(Cem, 50))});
    QCOMPARE(r.resumo(), QString::fromUtf8("1 item: 1 gravado, 0 não gravados, 0 com aviso"));
}

void TstResultadoLote::colunasDosPrecos()
{
    // Each price's pair of columns side by side, named and titled by its number, showing
    // that price before and after; the cost columns after the last pair.
    ResultadoLote r;
    // Every price and cost has a different value, so a column that read the wrong slot or swapped
    // before and after would show.
    r.substituir({linha(0, imagem({1, 2, 3, 4, 5, 6}, 50), imagem({11, 12, 13, 14, 15, 16}, 60))});
    QStringList nomes, titulos, textos;
    // Walks the columns by number, so it relies on the enum values from Variacao to CustoDepois
    // being consecutive and in display order.
    for (int c = ResultadoLote::Variacao; c <= ResultadoLote::CustoDepois; ++c) {
        // The same header section answers with the column's internal name under UserRole and with
        // its visible title under DisplayRole.
        nomes << r.headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        titulos << r.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        textos << r.data(r.index(0, c), Qt::DisplayRole).toString();
    }
    QCOMPARE(nomes, QStringList({"Variacao", "Antes1", "Depois1", "Antes2", "Depois2", "Antes3", "Depois3", "Antes4",
                                 "Depois4", "Antes5", "Depois5", "Antes6", "Depois6", "CustoAntes", "CustoDepois"}));
    QCOMPARE(titulos, QStringList({QString::fromUtf8("Variação %"), QString::fromUtf8("Preço 1"), "Novo 1",
                                   QString::fromUtf8("Preço 2"), "Novo 2", QString::fromUtf8("Preço 3"), "Novo 3",
                                   QString::fromUtf8("Preço 4"), "Novo 4", QString::fromUtf8("Preço 5"), "Novo 5",
                                   QString::fromUtf8("Preço 6"), "Novo 6", "Custo", "Novo Custo"}));
    // Price 1 goes from 1 to 11, a rise of 1000 % and the largest of the six; price 2, from 2 to
    // 12, rises by 500 %.
    QCOMPARE(textos, QStringList({"1000,0", "1,00", "11,00", "2,00", "12,00", "3,00", "13,00", "4,00", "14,00", "5,00",
                                  "15,00", "6,00", "16,00", "50,00", "60,00"}));
}

void TstResultadoLote::desfazer()
{
    ResultadoLote r;
    r.substituir({linha(0, imagem(Cem, 50), imagem({90, 100, 100, 100, 100, 100}, 50)),
                  linha(1, imagem(Cem, 50), imagem({80, 100, 100, 100, 100, 100}, 50)),
                  linha(2, imagem(Cem, 50), imagem(Cem, 50), false)});
    DesfazerLote::Desfecho d0{0, 1000000, QStringLiteral("DESFEITO"), {}};
    // The last field lists what stood in the way of the undo. The table shows it after the outcome
    // and a colon; with an empty list the outcome stands alone.
    DesfazerLote::Desfecho d1{1, 1000001, QStringLiteral("ALTERADO"), {QStringLiteral("Produtos 1000001: DUNMIR2")}};
    DesfazerLote::Desfecho d2{2, 1000002, QString::fromUtf8("NÃO GRAVADO"), {}};
    // An item of the journal the table has no row for (an undo from a batch window).
    DesfazerLote::Desfecho d3{7, 1000007, QStringLiteral("DESFEITO"), {}};
    r.registrarDesfazer({d0, d1, d2, d3});
    // doItem looks a row up by its item number, so these checks do not depend on where sorting has
    // put it.
    QCOMPARE(r.texto(*r.doItem(0), ResultadoLote::Desfazer), QStringLiteral("DESFEITO"));
    QCOMPARE(r.texto(*r.doItem(1), ResultadoLote::Desfazer), QStringLiteral("ALTERADO: Produtos 1000001: DUNMIR2"));
    QCOMPARE(r.texto(*r.doItem(2), ResultadoLote::Desfazer), QString::fromUtf8("NÃO GRAVADO"));
    // Recording an outcome for an unknown item adds a row for it, filled with the code from the
    // outcome.
    QCOMPARE(r.texto(*r.doItem(7), ResultadoLote::Codigo), QStringLiteral("1000007"));
    // The added item 7 counts as written, making 3 with items 0 and 1, and it is the second
    // DESFEITO beside item 0. Changes of 10 % and 20 % stay under the limit, so there are no
    // warnings.
    QCOMPARE(r.resumo(),
             QString::fromUtf8("4 itens: 3 gravados, 1 não gravado, 0 com aviso; desfazer: 2 DESFEITO, 1 ALTERADO, 1 NÃO GRAVADO"));
}

QTEST_GUILESS_MAIN(TstResultadoLote)
#include "tst_resultadolote.moc"
