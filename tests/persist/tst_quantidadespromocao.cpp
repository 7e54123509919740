// Quantity tiers of the promotion products: written when the focus leaves a panel's last
// field, through the head store's stored procedure or a plain update elsewhere; Enter
// moves through the panels.
#include "bancadagravacao.h"
#include "worksheet/camposplanilha.h"
#include "bancosteste.h"

#include "forms/dialogosroteiro.h"
#include "worksheet/formprincipal.h"

#include <QTest>

namespace {

// Reference code of the family each test inserts; the codes 5000001 to 8000001 are passed with it
// as the linked products.
constexpr int Ref = 1000001;

// Brings the panels to a usable state without loading a product. The caption of each panel's label
// is what names the product to be written, so it has to hold a number before a last field is left.
// The controls are enabled too, since Enter skips the panels that are disabled.
void abrirPaineis(TFormPrincipal &f)
{
    const std::pair<const char *, int> rotulos[] = {
        {Campo::Label84, 5000001}, {Campo::Label90, 6000001}, {Campo::Label106, 7000001}, {Campo::Label118, 8000001}};
    for (const auto &[r, c] : rotulos)
        f.rotulo(QLatin1String(r)).setCaption(QString::number(c));
    for (NomeCampo c : TFormPrincipal::camposAreaPromocao())
        f.obter<Controle>(c).setEnabled(true);
}

// Reads back the four tiers of one product. The keys are in upper case because Firebird returns
// unquoted column names that way. A key absent from the map converts to 0, so a misspelt column
// would show as a 0 among the tiers and not as an error.
QList<int> quantidades(BancadaGravacao &b, int codigo)
{
    const QVariantMap l = b.linha(QStringLiteral("select quant1, quant2, quant3, quant4, obs from Produtos where codigo = :c"),
                                  {{QStringLiteral("c"), codigo}});
    return {l[QStringLiteral("QUANT1")].toInt(), l[QStringLiteral("QUANT2")].toInt(), l[QStringLiteral("QUANT3")].toInt(),
            l[QStringLiteral("QUANT4")].toInt()};
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table of rows for the
// slot of the same name and is not a test itself.
class TstQuantidadesPromocao : public QObject {
    Q_OBJECT

private slots:
    void sairDoUltimoCampo_data();
    void sairDoUltimoCampo();
    void sairDeOutroCampoNaoGrava();
    void procedimentoSoNaMatriz_data();
    void procedimentoSoNaMatriz();
    void rotuloSemNumeroFalha();
    void enterNavega_data();
    void enterNavega();
};

// A panel with fewer than four fields repeats its last value up to the fourth tier: 10, 20, 30 is
// stored as 10, 20, 30, 30, and the single 12 of the 60000 panel as 12 four times. The 70000 panel
// has all four fields, so 2, 4, 6, 8 goes in unchanged.
void TstQuantidadesPromocao::sairDoUltimoCampo_data()
{
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QList<int>>("valores");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QList<int>>("gravado");
    QTest::newRow("50000") << QStringList{Campo::eQde501, Campo::eQde502, Campo::eQde503} << QList<int>{10, 20, 30} << 5000001
                           << QList<int>{10, 20, 30, 30};
    QTest::newRow("60000") << QStringList{Campo::eQde60} << QList<int>{12} << 6000001 << QList<int>{12, 12, 12, 12};
    QTest::newRow("70000") << QStringList{Campo::eQde701, Campo::eQde702, Campo::eQde703, Campo::eQde704} << QList<int>{2, 4, 6, 8} << 7000001
                           << QList<int>{2, 4, 6, 8};
    QTest::newRow("80000") << QStringList{Campo::eQde80} << QList<int>{9} << 8000001 << QList<int>{9, 9, 9, 9};
}

// Fills a panel as a user would, by focus and keyboard, and checks that leaving it stores the
// tiers. The other three codes are inserted and opened as well, so the write has to pick the
// product of its own panel.
void TstQuantidadesPromocao::sairDoUltimoCampo()
{
    QFETCH(QStringList, campos);
    QFETCH(QList<int>, valores);
    QFETCH(int, codigo);
    QFETCH(QList<int>, gravado);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 6000001, 7000001, 8000001});
    abrirPaineis(f);
    for (int i = 0; i < campos.size(); ++i) {
        f.setFocus(f.num(campos[i]));
        // Selected first so that the typed digits replace what the field holds and are not added
        // to it.
        f.num(campos[i]).selecionarTudo();
        f.digitar(QString::number(valores[i]));
    }
    // eNF lies outside the panels; moving there is what takes the focus from the last field and
    // sets off the write.
    f.setFocus(f.num(Campo::eNF));
    QVERIFY(b.d().textos().isEmpty());
    QCOMPARE(quantidades(b, codigo), gravado);
    QCOMPARE(f.rotulo(Campo::Label8).caption(), QString());
}

// The counterpart of sairDoUltimoCampo: each field here is followed by another one in its panel.
// The focus goes straight out to eNF, yet the 44 must not reach the database and both rows keep
// the tiers of 1 they were inserted with. eQde503 and eQde704 are absent from the list because
// leaving those does write.
void TstQuantidadesPromocao::sairDeOutroCampoNaoGrava()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 7000001});
    abrirPaineis(f);
    for (const char *c : {Campo::eQde501, Campo::eQde502, Campo::eQde701, Campo::eQde702, Campo::eQde703}) {
        f.setFocus(f.num(QLatin1String(c)));
        f.num(QLatin1String(c)).setValor(44);
        f.setFocus(f.num(Campo::eNF));
    }
    QCOMPARE(quantidades(b, 5000001), (QList<int>{1, 1, 1, 1}));
    QCOMPARE(quantidades(b, 7000001), (QList<int>{1, 1, 1, 1}));
}

// The second row has the same location spelt in the other letter case and still counts as the head
// store.
void TstQuantidadesPromocao::procedimentoSoNaMatriz_data()
{
    QTest::addColumn<bool>("matriz");
    QTest::addColumn<bool>("letrasDiferentes");
    QTest::newRow("banco da matriz") << true << false;
    QTest::newRow("banco da matriz, local em outra caixa") << true << true;
    QTest::newRow("outra loja") << false << false;
}

// Both routes store the same tiers, so the quantities alone cannot tell them apart; the mark the
// altered procedure leaves in obs does.
void TstQuantidadesPromocao::procedimentoSoNaMatriz()
{
    QFETCH(bool, matriz);
    QFETCH(bool, letrasDiferentes);
    BancadaGravacao b(QStringLiteral("FERVANTO"), BancadaGravacao::Matriz::EstaLoja);
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {6000001});
    // The procedure marks the rows it touches, so the test sees which way the tiers went.
    // A schema statement goes as it stands: its :variables are the procedure's own.
    BancosTeste::executar(b.db(), QStringLiteral(
                 "alter procedure produtos_atualiza_quant (c integer, q1 integer, q2 integer, q3 integer, q4 integer) "
                 "as begin update Produtos set quant1 = :q1, quant2 = :q2, quant3 = :q3, quant4 = :q4, "
                 "obs = 'PROCEDIMENTO' where codigo = :c; end"));
    // A reference, so the assignments below change the form's own list of locations. The open
    // connection stays where it is: only the first entry moves, which makes the same database look
    // like the head store or like another one.
    QString &local = f.locais.BancoLoja[0];
    if (!matriz)
        local = BancosTeste::novaLoja(true);
    else if (letrasDiferentes)
        local = local.toUpper() == local ? local.toLower() : local.toUpper();
    abrirPaineis(f);
    f.setFocus(f.num(Campo::eQde60));
    f.num(Campo::eQde60).setValor(15);
    f.setFocus(f.num(Campo::eNF));
    QCOMPARE(quantidades(b, 6000001), (QList<int>{15, 15, 15, 15}));
    // A null obs converts to an empty string, which is how the plain update shows itself.
    QCOMPARE(b.linha(QStringLiteral("select obs from Produtos where codigo = 6000001"))[QStringLiteral("OBS")].toString(),
             matriz ? QStringLiteral("PROCEDIMENTO") : QString());
}

// The code is converted from the label before anything is stored: an empty caption ends in one
// dialog with the conversion message, and the row keeps its tiers of 1.
void TstQuantidadesPromocao::rotuloSemNumeroFalha()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {8000001});
    abrirPaineis(f);
    // Has to come after abrirPaineis, which puts 8000001 in this caption.
    f.rotulo(Campo::Label118).setCaption(QString());
    f.setFocus(f.num(Campo::eQde80));
    f.num(Campo::eQde80).setValor(3);
    f.setFocus(f.num(Campo::eNF));
    QCOMPARE(b.d().textos().size(), 1);
    QVERIFY2(b.d().textos().front().contains(QStringLiteral("'' is not a valid integer value")), qPrintable(b.d().textos().front()));
    QCOMPARE(quantidades(b, 8000001), (QList<int>{1, 1, 1, 1}));
}

// Enter goes to the next field of the panel, and from the last one to the first field of the next
// enabled panel, or to eData when none is left. A panel is judged by its first field: with eQde60
// and eQde701 disabled, eQde503 leads to eQde80 although eQde702 to eQde704 are still enabled.
void TstQuantidadesPromocao::enterNavega_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QStringList>("desabilitados");
    QTest::addColumn<QString>("para");
    QTest::newRow("501 → 502") << "eQde501" << QStringList{} << "eQde502";
    QTest::newRow("503 → 60") << "eQde503" << QStringList{} << "eQde60";
    QTest::newRow("503 sem 60 nem 70 → 80") << "eQde503" << QStringList{Campo::eQde60, Campo::eQde701} << "eQde80";
    QTest::newRow("503 sem painéis → data") << "eQde503" << QStringList{Campo::eQde60, Campo::eQde701, Campo::eQde80} << "eData";
    QTest::newRow("60 → 701") << "eQde60" << QStringList{} << "eQde701";
    QTest::newRow("60 sem 70 → 80") << "eQde60" << QStringList{Campo::eQde701} << "eQde80";
    QTest::newRow("703 → 704") << "eQde703" << QStringList{} << "eQde704";
    QTest::newRow("704 → 80") << "eQde704" << QStringList{} << "eQde80";
    QTest::newRow("704 sem 80 → data") << "eQde704" << QStringList{Campo::eQde80} << "eData";
    QTest::newRow("80 → data") << "eQde80" << QStringList{} << "eData";
}

void TstQuantidadesPromocao::enterNavega()
{
    QFETCH(QString, de);
    QFETCH(QStringList, desabilitados);
    QFETCH(QString, para);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {5000001, 6000001, 7000001, 8000001});
    abrirPaineis(f);
    // Only where the focus goes: entering eData would load a product.
    f.data(Campo::eData).onEnter = {};
    // Done after abrirPaineis, which would enable these fields again.
    for (const QString &c : desabilitados)
        f.num(c).setEnabled(false);
    f.setFocus(f.num(de));
    f.teclar(Qt::Key_Return);
    QCOMPARE(f.foco(), f.controle(para));
    // Other keys are the field's own.
    f.setFocus(f.num(Campo::eQde502));
    // With everything selected, the expected text is just the digit, whatever the field held
    // before.
    f.num(Campo::eQde502).selecionarTudo();
    f.digitar(QStringLiteral("7"));
    QCOMPARE(f.num(Campo::eQde502).texto(), QStringLiteral("7"));
}

QTEST_MAIN(TstQuantidadesPromocao)
#include "tst_quantidadespromocao.moc"
