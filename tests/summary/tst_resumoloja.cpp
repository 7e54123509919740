// The store summary footer on embedded store databases filled by the test, with sales,
// transfers and arrivals dated back from the database's current date: which cell each
// order line counts in, the running totals and their rounding, the arrivals, the general
// view's sections, the grand total over the stores, the percentage refresh, and that the
// connection is back on the selected store before a failure is reported.
#include "plugin/modulo.h"
#include "worksheet/camposplanilha.h"
#include "stores/janelateste.h"
#include "summary/areapromocao.h"
#include "summary/graderodape.h"
#include "summary/resumoloja.h"

#include <QtTest>

namespace {

constexpr int Familia = 1000001;

// Every cell of the grid, so a case can say which ones must not stay "0".
QStringList celulasGrade()
{
    // The names come from the grid's own table, so a cell added there is checked by these tests
    // without a change here. Null entries are columns that have no cell in that row, and they are
    // skipped.
    QStringList r;
    for (int l = 0; l < GradeRodape::Linhas; ++l)
        for (const char *c : GradeRodape::linha(l).celulas)
            if (c)
                r << QLatin1String(c);
    return r;
}

// The percentage cells, one per period.
QStringList percentuais()
{
    QStringList r;
    for (const GradeRodape::Linha &p : GradeRodape::Periodos)
        r << QLatin1String(p.celulas[GradeRodape::ColunaPercentual]);
    return r;
}
// linhaDePedido uses this list to pick the default text: an untouched percentage reads "0,0", an
// untouched count or amount "0".
const QStringList Percentuais = percentuais();

using Celulas = QMap<QString, QString>;

} // namespace

// Most cases follow one path: abrir builds a window with its stores, the static helpers fill their
// databases, a click in the footer starts the reading, and the captions are compared. The helpers
// write family rows only, so a case that needs another product inserts it itself. The last case
// builds its own window because it installs the whole module.
class TstResumoLoja : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, even a failed one, so each
    // abrir starts with fresh databases.
    void cleanup() { j_.reset(); }
    void linhaDePedido_data();
    void linhaDePedido();
    void somaArredondadaACadaLinha();
    void chegadas_data();
    void chegadas();
    void percentuaisAoClicarNoGrupo_data();
    void percentuaisAoClicarNoGrupo();
    void falhaVoltaALojaAntesDoAviso_data();
    void falhaVoltaALojaAntesDoAviso();
    void rodapeGeral();
    void totalGeral();
    void totalGeralComLojaQueFalha();
    void outraLojaDepoisDaCargaNaoMexeNaTabela();

private:
    // A window on the stores named, the connection on the first one, footer and promotion
    // area installed, a product of the family shown as loaded.
    void abrir(const QStringList &lojas)
    {
        j_ = std::make_unique<JanelaTeste>(lojas);
        TFormPrincipal &f = *j_->f;
        ResumoLoja::instalar(f);
        AreaPromocao::instalar(f);
        f.locais.LerConfiguracaoBanco(j_->pasta());
        // The index is the store's position in the registry, not in the list passed in, which may
        // be shorter or in another order.
        f.lista(Campo::eLojas).setItemIndex(int(Lojas::nomes().indexOf(lojas.front())));
        // The window's own connection is replaced by one to the test database of the first store,
        // which must be the store just selected.
        f.AIBZEK.desconectar();
        BancosTeste::conectar(f.AIBZEK, j_->banco(lojas.front()));
        f.edit(Campo::eCodigo).setTexto(QString::number(Familia));
        f.rotulo(Campo::lblCodigo).setCaption(QString::number(Familia) + QLatin1Char(' '));
    }
    TFormPrincipal &f() const { return *j_->f; }
    QString celula(const QString &nome) const { return f().rotulo(nome).caption(); }
    // The user clicks a store's radio button in the footer.
    void clicarLoja(const char *radio) { f().clicar(f().caixa(QLatin1String(radio))); }

    static void venda(BancoTeste &db, int diasAtras, const char *tipo, int codigo, double quant, double valor,
                      double custo, int pagamento)
    {
        // The counter is shared by all databases and data rows and never restarts, so no two calls
        // use the same order number. linhaDePedido adds one order by hand with the number 900, far
        // above what the counter reaches.
        static int pedido = 0;
        ++pedido;
        // The date is worked out by the database from its own current date. The cast settles that
        // the parameter is a number of days, since a date can also be subtracted from a date.
        BancosTeste::executar(db,
                              QStringLiteral("insert into pedidos_mestre (pedido, data, tipo_pedido)"
                                             " values (:p, current_date - cast(:d as integer), :t)"),
                              {{"p", pedido}, {"d", diasAtras}, {"t", QLatin1String(tipo)}});
        // The reference code is fixed to the family while the sold code varies, so the line
        // belongs to the family whichever column its code falls in.
        BancosTeste::inserir(db, QStringLiteral("pedidos_produtos"),
                             {{"cod_pedido", pedido}, {"codigo", codigo}, {"codigo_referencia", Familia},
                              {"quantidade", quant}, {"valor_unitario", valor}, {"custo", custo},
                              {"tipo_pagamento", pagamento}});
    }
    // Supplier and supplier code are variants so that a case can store NULL as well as an empty
    // string. The id must differ for each arrival in the same database.
    static void entrada(BancoTeste &db, int id, int diasAtras, double quant, const QString &obs,
                        const QVariant &fornecedor, const QVariant &codFornecedor)
    {
        BancosTeste::executar(db,
                              QStringLiteral("insert into entradas (id, codpro, data, quant, obs, fornecedor,"
                                             " cod_fornecedor) values (:id, :c, current_date - cast(:d as integer), :q, :o, :f, :cf)"),
                              {{"id", id}, {"c", Familia}, {"d", diasAtras}, {"q", quant}, {"o", obs},
                               {"f", fornecedor}, {"cf", codFornecedor}});
    }
    static void ultimaChegada(BancoTeste &db, int diasAtras, double quant, int estoqueAnterior)
    {
        // Here the id is the product code, unlike in entradas, where it numbers the arrival.
        BancosTeste::executar(db,
                              QStringLiteral("insert into entradaresumo (id, data, quantidade, estoque_anterior)"
                                             " values (:id, current_date - cast(:d as integer), :q, :e)"),
                              {{"id", Familia}, {"d", diasAtras}, {"q", quant}, {"e", estoqueAnterior}});
    }
    static QString diasAtras(int dias) { return QDate::currentDate().addDays(-dias).toString("dd/MM/yyyy"); }

    // This reads the errors the window gathers by itself. Cases that expect a failure set their
    // own handler and check their own list instead.
    void semErros() { QVERIFY2(j_->erros.isEmpty(), qPrintable(j_->erros.join('\n'))); }

    std::unique_ptr<JanelaTeste> j_;
};

// ---------------------------------------------------------------------------------------
// One order line of the family: the cells it fills; every other count, sales and profit
// cell stays "0", and a percentage is "0,0" unless sales and profit of its period are both
// non-zero.

void TstResumoLoja::linhaDePedido_data()
{
    // Only cells that should differ from their default are listed in the last column.
    // linhaDePedido checks all the others against "0" or "0,0".
    QTest::addColumn<int>("dias");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("pagamento");
    QTest::addColumn<Celulas>("esperado");

    // Each row sells 2 units at 10 with a cost of 6: sales 2 x 10 = 20,00, profit 2 x (10 - 6) =
    // 8,00, and 8 / 20 = 40,0 per cent. At 20 days the line lies within 30, 90 and 366 days, so
    // each figure appears three times.
    const Celulas trinta{{Campo::Label45, "20,00"}, {Campo::Label46, "20,00"}, {Campo::Label47, "20,00"},
                         {Campo::Label49, "8,00"},  {Campo::Label50, "8,00"},  {Campo::Label51, "8,00"},
                         {Campo::Label55, "40,0"},  {Campo::Label54, "40,0"},  {Campo::Label52, "40,0"}};
    // Code 1000001 counts in its own column (Label32, Label73, Label28) and in the total (Label53,
    // Label83, Label43), once per period.
    Celulas normal = trinta;
    for (const char *c : {Campo::Label32, Campo::Label73, Campo::Label28, Campo::Label53, Campo::Label83, Campo::Label43})
        normal.insert(QLatin1String(c), "2");
    QTest::newRow("20 dias, normal, a prazo") << 20 << "VENDA" << 1000001 << 2 << normal;

    // Payment type 1 adds the three cash cells. The totals stay at 2, not 4, because the line is
    // already counted under its code.
    Celulas aVista = normal;
    for (const char *c : {Campo::Label37, Campo::Label80, Campo::Label42})
        aVista.insert(QLatin1String(c), "2");
    QTest::newRow("20 dias, normal, à vista: o total não a soma de novo") << 20 << "VENDA" << 1000001 << 1 << aVista;

    // One day past the 30-day limit, every cell of that period must stay at its default. The code
    // 5000123 also shows that a column takes a range of codes and not just one.
    Celulas trintaEUm{{Campo::Label46, "20,00"}, {Campo::Label47, "20,00"}, {Campo::Label50, "8,00"}, {Campo::Label51, "8,00"},
                      {Campo::Label54, "40,0"},  {Campo::Label52, "40,0"}};
    for (const char *c : {Campo::Label74, Campo::Label38, Campo::Label83, Campo::Label43})
        trintaEUm.insert(QLatin1String(c), "2");
    QTest::newRow("31 dias, 50000: 90 e 366 dias") << 31 << "VENDA" << 5000123 << 3 << trintaEUm;

    Celulas ano{{Campo::Label47, "20,00"}, {Campo::Label51, "8,00"}, {Campo::Label52, "40,0"}, {Campo::Label41, "2"}, {Campo::Label43, "2"}};
    // Day 366 still counts and day 367, in the next row, no longer does, which pins the limit as
    // inclusive.
    QTest::newRow("366 dias, 80000: só 366 dias") << 366 << "VENDA" << 8000001 << 4 << ano;
    QTest::newRow("367 dias: fora") << 367 << "VENDA" << 1000001 << 1 << Celulas{};

    // A transfer has its own count cells, here Label16 for the code and Label24 for the sum. It
    // stays out of the sales totals, and out of the cash cells even with payment type 1, but its
    // amounts still enter sales and profit.
    Celulas transferencia{{Campo::Label16, "2"}, {Campo::Label24, "2"}, {Campo::Label45, "20,00"}, {Campo::Label46, "20,00"},
                          {Campo::Label47, "20,00"}, {Campo::Label49, "8,00"}, {Campo::Label50, "8,00"}, {Campo::Label51, "8,00"},
                          {Campo::Label55, "40,0"}, {Campo::Label54, "40,0"}, {Campo::Label52, "40,0"}};
    QTest::newRow("transferência de 7123456") << 10 << "TRANSFERENCIA" << 7123456 << 1 << transferencia;

    // A code of 9000000 belongs to no code column, and the total leaves it out too. Its money is
    // counted all the same, so the base is the amounts alone plus the cash cells.
    Celulas noventaMil = trinta;
    for (const char *c : {Campo::Label37, Campo::Label80, Campo::Label42})
        noventaMil.insert(QLatin1String(c), "2");
    QTest::newRow("9000000 à vista: só na coluna À VISTA") << 5 << "VENDA" << 9000000 << 1 << noventaMil;
    QTest::newRow("9000000 a prazo: em coluna nenhuma") << 5 << "VENDA" << 9000000 << 3 << trinta;
}

void TstResumoLoja::linhaDePedido()
{
    QFETCH(int, dias);
    QFETCH(QString, tipo);
    QFETCH(int, codigo);
    QFETCH(int, pagamento);
    QFETCH(Celulas, esperado);

    abrir({QStringLiteral("FERVANTO")});
    BancoTeste db = j_->abrirLoja(QStringLiteral("FERVANTO"));
    // Quantity, price and cost are the same for every row, and the expected amounts above depend
    // on 2, 10 and 6.
    venda(db, dias, tipo.toLatin1().constData(), codigo, 2, 10, 6, pagamento);
    // Another family's sale never counts.
    BancosTeste::executar(db, QStringLiteral("insert into pedidos_mestre values (900, current_date, 'VENDA')"));
    // This order is dated today and paid in cash, so if the family filter failed, its 5 units
    // would show in the cells of every period.
    BancosTeste::inserir(db, QStringLiteral("pedidos_produtos"),
                         {{"cod_pedido", 900}, {"codigo", 1000002}, {"codigo_referencia", 1000002},
                          {"quantidade", 5.0}, {"valor_unitario", 1.0}, {"custo", 0.5}, {"tipo_pagamento", 1}});
    // Figures of an earlier summary are cleared first.
    f().rotulo(Campo::Label32).setCaption(QStringLiteral("77"));

    clicarLoja("cFervanto");
    semErros();
    for (const QString &c : celulasGrade()) {
        const QString padrao = Percentuais.contains(c) ? QStringLiteral("0,0") : QStringLiteral("0");
        // A cell that the row doesn't list falls back to its default, so a figure landing in a
        // wrong cell fails the case just as a missing one does.
        const QString esperada = esperado.value(c, padrao);
        QVERIFY2(celula(c) == esperada, qPrintable(QStringLiteral("%1 = %2, esperado %3").arg(c, celula(c), esperada)));
    }
    if (esperado.isEmpty())
        QCOMPARE(celula(Campo::LblUltimaChegada), QStringLiteral("Não houve lançamentos desse código"));
    QCOMPARE(j_->bancoConectado(), JanelaTeste::canonico(j_->banco(QStringLiteral("FERVANTO"))));
    QVERIFY(!j_->dialogos.cursorEsperaAtivo());
}

// Each addition starts from the shown value and is rounded to what the cell shows: three
// sales of 1,004 make 3,00, not 3,01; a count beyond a thousand is read back whole.
void TstResumoLoja::somaArredondadaACadaLinha()
{
    abrir({QStringLiteral("FERVANTO")});
    BancoTeste db = j_->abrirLoja(QStringLiteral("FERVANTO"));
    // The shown value goes 1,00, then 2,00, then 3,00, as each 1.004 is rounded on arrival. Adding
    // first would give 3.012. The cost is 0, so profit equals sales.
    for (int dias : {2, 3, 4})
        venda(db, dias, "VENDA", 1000001, 1, 1.004, 0, 2);
    // The price is 0 to keep these lines out of the amounts. The cell then shows "1.500", which
    // the next addition must read as 1500 and not as 1.5.
    venda(db, 5, "VENDA", 5000001, 1500, 0, 0, 2);
    venda(db, 6, "VENDA", 5000001, 0.4, 0, 0, 2);
    venda(db, 7, "VENDA", 5000001, 0.4, 0, 0, 2);
    clicarLoja("cFervanto");
    semErros();
    QCOMPARE(celula(Campo::Label45), QStringLiteral("3,00"));
    QCOMPARE(celula(Campo::Label32), QStringLiteral("3"));
    // 1500, then 0,4 twice: each rounded to a unit, so nothing is added.
    QCOMPARE(celula(Campo::Label33), QStringLiteral("1.500"));
    // The total adds up both columns: 1500 units of 5000001 and three single units of 1000001.
    QCOMPARE(celula(Campo::Label53), QStringLiteral("1.503"));
    QCOMPARE(celula(Campo::Label55), QStringLiteral("100,0"));
}

// ---------------------------------------------------------------------------------------

void TstResumoLoja::chegadas_data()
{
    // The column is a variant because the empty string and NULL are separate cases, and both must
    // fall back to the observation text.
    QTest::addColumn<QVariant>("fornecedor");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("com fornecedor") << QVariant(QStringLiteral("DISTRIBUIDORA ALVORADA")) << "DISTRIBUIDORA ALVORADA";
    QTest::newRow("fornecedor vazio: a observação") << QVariant(QString()) << "LANCAMENTO NF 3";
    QTest::newRow("fornecedor nulo: a observação") << QVariant() << "LANCAMENTO NF 3";
}

void TstResumoLoja::chegadas()
{
    QFETCH(QVariant, fornecedor);
    QFETCH(QString, mostrado);
    abrir({QStringLiteral("FERVANTO")});
    BancoTeste db = j_->abrirLoja(QStringLiteral("FERVANTO"));
    // Of these six, number 6 is the latest and fills the main cells. Going back from it, 5 is
    // passed over for its zero quantity, 3 for its missing supplier and 2 because it is a stock
    // count. That leaves 4, an assembly that needs no supplier, and then 1.
    entrada(db, 1, 90, 12, QStringLiteral("LANCAMENTO NF 1"), QStringLiteral("X"), 101);
    entrada(db, 2, 80, 1, QStringLiteral("BALANCO"), QString(), QVariant());
    entrada(db, 3, 70, 6, QStringLiteral("LANCAMENTO SEM FORNECEDOR"), QString(), QVariant());
    entrada(db, 4, 60, 1.5, QStringLiteral("MONTAGEM - ENTRADA"), QString(), QVariant());
    entrada(db, 5, 50, 0, QStringLiteral("LANCAMENTO NF 2"), QStringLiteral("X"), 101);
    entrada(db, 6, 40, 24, QStringLiteral("LANCAMENTO NF 3"), fornecedor, 101);
    // This row repeats the date and quantity of arrival 6 and adds the stock before it, the 7
    // expected in Label13.
    ultimaChegada(db, 40, 24, 7);

    clicarLoja("cFervanto");
    semErros();
    QCOMPARE(celula(Campo::Label12), diasAtras(40));
    // With a single store, the worksheet's entry date follows the arrival. The grand total must
    // leave that field alone, as totalGeral checks.
    QCOMPARE(f().data(Campo::eDataEntrada).data(), QDate::currentDate().addDays(-40));
    QCOMPARE(celula(Campo::Label13), QStringLiteral("7"));
    QCOMPARE(celula(Campo::Label17), QStringLiteral("24"));
    QCOMPARE(celula(Campo::LblUltimaChegada), mostrado);
    // Earlier arrivals: invoices with a supplier and a quantity, and assemblies.
    QCOMPARE(celula(Campo::Label44), diasAtras(60));
    // The arrival quantity keeps its decimal, unlike the unit counts of the sales grid, which are
    // rounded to whole numbers.
    QCOMPARE(celula(Campo::Label48), QStringLiteral("1,5"));
    QCOMPARE(celula(Campo::Label56), diasAtras(90));
    QCOMPARE(celula(Campo::Label58), QStringLiteral("12"));
}

// ---------------------------------------------------------------------------------------

void TstResumoLoja::percentuaisAoClicarNoGrupo_data()
{
    QTest::addColumn<QString>("vendas");
    QTest::addColumn<QString>("lucro");
    QTest::addColumn<QString>("percentual");
    // The captions are read back as shown, with a point for thousands and a comma for decimals:
    // 250,00 of 1.000,00 is 25,0. Read as 1.0, the sales would give a quite different result.
    QTest::newRow("milhares") << "1.000,00" << "250,00" << "25,0";
    QTest::newRow("prejuízo") << "200,00" << "-30,00" << "-15,0";
    QTest::newRow("lucro vazio") << "200,00" << "" << "0,0";
    // Without usable sales there is nothing to divide by and the cell gets a plain "0". When only
    // the profit is empty or unreadable it counts as zero, and the result has its decimal, "0,0".
    QTest::newRow("vendas vazias") << "" << "5,00" << "0";
    QTest::newRow("vendas ilegíveis") << "abc" << "5,00" << "0";
    QTest::newRow("lucro ilegível") << "50,00" << "x" << "0,0";
}

void TstResumoLoja::percentuaisAoClicarNoGrupo()
{
    QFETCH(QString, vendas);
    QFETCH(QString, lucro);
    QFETCH(QString, percentual);
    abrir({QStringLiteral("FERVANTO")});
    // Each triple is sales, profit and percentage of one period. All three get the same input, so
    // one click must refresh every period.
    const char *const celulas[3][3] = {
        {Campo::Label45, Campo::Label49, Campo::Label55}, {Campo::Label46, Campo::Label50, Campo::Label54}, {Campo::Label47, Campo::Label51, Campo::Label52}};
    for (const auto &p : celulas) {
        f().rotulo(QLatin1String(p[0])).setCaption(vendas);
        f().rotulo(QLatin1String(p[1])).setCaption(lucro);
        // The old value 99,9 matches no expected result, so a percentage that the click did not
        // rewrite is noticed.
        f().rotulo(QLatin1String(p[2])).setCaption(QStringLiteral("99,9"));
    }
    f().clicar(f().painel(Campo::Grupo));
    semErros();
    for (const auto &p : celulas)
        QCOMPARE(celula(QLatin1String(p[2])), percentual);
}

// ---------------------------------------------------------------------------------------
// A store whose database does not open, and one whose query fails: the error reaches the
// window's handler when the connection is already back on the selected store.

void TstResumoLoja::falhaVoltaALojaAntesDoAviso_data()
{
    // The first flag decides whether MIRTO gets a database at all, and the second blanks the
    // reference code. A name other than MIRTO in the third column makes the database open normally
    // but belong to another store.
    QTest::addColumn<bool>("bancoAbre");
    QTest::addColumn<bool>("semReferencia");
    QTest::addColumn<QString>("identidade"); // the store MIRTO's database names
    QTest::newRow("banco da loja não abre") << false << false << "MIRTO";
    QTest::newRow("consulta falha") << true << false << "MIRTO";
    QTest::newRow("código de referência vazio") << true << true << "MIRTO";
    QTest::newRow("banco de outra loja") << true << false << "DUNMIR";
}

void TstResumoLoja::falhaVoltaALojaAntesDoAviso()
{
    QFETCH(bool, bancoAbre);
    QFETCH(bool, semReferencia);
    QFETCH(QString, identidade);
    // With MIRTO left out of the list, its entry is pointed below at a file that does not exist.
    abrir(bancoAbre ? QStringList{QStringLiteral("FERVANTO"), QStringLiteral("MIRTO")}
                    : QStringList{QStringLiteral("FERVANTO")});
    if (bancoAbre) {
        BancoTeste db = j_->abrirLoja(QStringLiteral("MIRTO"));
        // Dropping entradaresumo lets the store open and makes a query fail later. Changing the
        // name in identidade_loja leaves every query able to run, so only a check of the store's
        // identity can stop the reading.
        if (identidade == QLatin1String("MIRTO"))
            BancosTeste::executar(db, QStringLiteral("drop table entradaresumo"));
        else
            BancosTeste::executar(db, QStringLiteral("update identidade_loja set loja = :l"), {{"l", identidade}});
        BancosTeste::fechar(db);
    } else {
        j_->escreverDbconfig(QStringLiteral("MIRTO=%1/nao-existe.fdb\r\n").arg(j_->pasta()));
        // The window has already read its configuration in abrir, so it must read the changed file
        // again.
        f().locais.LerConfiguracaoBanco(j_->pasta());
    }
    if (semReferencia)
        f().rotulo(Campo::lblCodigo).setCaption(QStringLiteral(" "));
    QStringList bancoNoAviso, avisos;
    // The connected database is noted inside the handler, at the moment the error arrives. A check
    // after the click could not tell whether the return to FERVANTO came before or after the
    // message.
    f().aplicacao().setTratadorErros([&](const std::exception &e) {
        bancoNoAviso << j_->bancoConectado();
        avisos << mensagemErro(e);
    });

    clicarLoja("cMirto");
    // Comparing with a list of one entry also proves that the click reported exactly one error.
    QCOMPARE(bancoNoAviso, QStringList{JanelaTeste::canonico(j_->banco(QStringLiteral("FERVANTO")))});
    if (identidade != QLatin1String("MIRTO")) {
        // The message must name both the store asked for and the one found, and no figure from the
        // wrong database may reach the cells.
        QVERIFY2(avisos[0].contains(QStringLiteral("MIRTO")) && avisos[0].contains(identidade), qPrintable(avisos[0]));
        QCOMPARE(celula(Campo::Label32), QStringLiteral("0"));
    }
    QVERIFY(!j_->dialogos.cursorEsperaAtivo());
    QVERIFY(!f().painel(Campo::Panel1).visible());
    // The reference code is still blank in this row, so a second store would have no code to
    // search for.
    if (semReferencia)
        return;
    // The figures read before the failure stay; the next store works as before.
    clicarLoja("cFervanto");
    // The size is still 1, so the second click raised no error of its own.
    QCOMPARE(bancoNoAviso.size(), 1);
    QCOMPARE(celula(Campo::LblUltimaChegada), QStringLiteral("Não houve lançamentos desse código"));
}

// ---------------------------------------------------------------------------------------
// The general view: ten stores in a row; the five with a section keep their figures
// there; the footer ends on PXM-1.

void TstResumoLoja::rodapeGeral()
{
    // The position in this list seeds each store's figures and is used again to check its section.
    // DUNMIR is first and so is the selected store, and PXM-1 is last because the footer must end
    // on it.
    const QStringList gerais{"DUNMIR", "LUÇENTRA", "FERVANTO",   "GALDRINO", "BERVINAG",
                             "TARMELO", "MIRTO",   "PX-BERVINA", "PX-ARDEN", "PXM-1"};
    abrir(gerais);
    for (int i = 0; i < gerais.size(); ++i) {
        BancoTeste db = j_->abrirLoja(gerais[i]);
        // Quantities, stock, prices and arrival dates all shift with the position, so a section
        // that shows another store's data fails.
        venda(db, 10, "VENDA", 1000001, i + 1, 10, 6, 2);
        BancosTeste::inserirProduto(db, Familia, Familia, {{"Estoque_Atual", 100.0 + i}});
        BancosTeste::inserirProduto(db, 5000001, Familia, {{"Dunmir1", 9.0 + i}, {"Quant1", i}});
        entrada(db, 1, 30 + i, 6, QStringLiteral("LANCAMENTO NF"), gerais[i], 101);
        ultimaChegada(db, 30 + i, 6, i);
    }
    // No product was loaded through the window here, so the button is enabled by hand before the
    // click.
    f().botao(Campo::Button7).setEnabled(true);
    f().clicar(f().botao(Campo::Button7));
    semErros();
    QVERIFY(f().painel(Campo::panCompras).visible());
    QVERIFY(f().caixa(QStringLiteral("cPXM1")).checked());
    // PXM-1 has position 9 and so sold 9 + 1 = 10 units.
    QCOMPARE(celula(Campo::Label32), QStringLiteral("10"));
    QCOMPARE(celula(Campo::LblUltimaChegada), QStringLiteral("PXM-1"));

    for (const SecaoGeral &s : TFormPrincipal::secoesGerais()) {
        const int i = int(gerais.indexOf(QString::fromUtf8(s.loja)));
        // The footer's cell name is turned into that of the section's copy, as in gMirto_Label84,
        // so one set of names checks every section.
        const auto secao = [&](const char *c) { return celula(TFormPrincipal::nomeNaSecao(s, QLatin1String(c))); };
        QCOMPARE(celula(QString::fromUtf8(s.prefixo) + QStringLiteral("_lblTitulo")), QString::fromUtf8(s.loja));
        QCOMPARE(secao(Campo::Label32), QString::number(i + 1));
        QCOMPARE(secao(Campo::Label53), QString::number(i + 1));
        // MIRTO, for example, has position 6: 7 units at 10 make 70,00. The percentage is 40,0 in
        // every section, as price and cost are the same.
        QCOMPARE(secao(Campo::Label45), QStringLiteral("%1,00").arg(10 * (i + 1)));
        QCOMPARE(secao(Campo::Label55), QStringLiteral("40,0"));
        QCOMPARE(secao(Campo::Label4), QStringLiteral("0"));
        QCOMPARE(secao(Campo::Label12), diasAtras(30 + i));
        QCOMPARE(secao(Campo::Label13), QString::number(i));
        QCOMPARE(secao(Campo::Label15), QString::number(100 + i));
        QCOMPARE(secao(Campo::LblUltimaChegada), QString::fromUtf8(s.loja));
        QCOMPARE(secao(Campo::Label84), QStringLiteral("5000001"));
        QCOMPARE(secao(Campo::eVlr50), QStringLiteral("%1,00").arg(9 + i));
        QCOMPARE(secao(Campo::eQde501), QString::number(i));
    }
    // A section's sibling code loads that code, as the primary label does.
    f().clicar(f().rotulo(QStringLiteral("gMirto_Label84")));
    // The click loads the code into the worksheet without moving to MIRTO: the connection is still
    // on DUNMIR afterwards.
    QCOMPARE(f().edit(Campo::eCodigo).texto(), QStringLiteral("5000001"));
    QCOMPARE(j_->bancoConectado(), JanelaTeste::canonico(j_->banco(QStringLiteral("DUNMIR"))));
}

// "TOTAL GERAL": every store's figures in the same cells, the arrival of the last store
// (registry order) that has one, the promotion area of the selected store.
void TstResumoLoja::totalGeral()
{
    const QStringList todas = Lojas::nomes();
    QStringList lojas = todas;
    // Every registered store gets a database, since one missing would end the total with an error.
    // FERVANTO goes first to be the selected store.
    lojas.move(lojas.indexOf(QStringLiteral("FERVANTO")), 0);
    abrir(lojas);
    // Powers of two make the sum 15 telling: if a store is left out, the result shows which one,
    // as 11 would point to MIRTO.
    const QMap<QString, int> vendidas{{"DUNMIR", 1}, {"KALVERIN", 2}, {"MIRTO", 4}, {"TARMELO", 8}};
    for (auto it = vendidas.begin(); it != vendidas.end(); ++it) {
        BancoTeste db = j_->abrirLoja(it.key());
        venda(db, 10, "VENDA", 1000001, it.value(), 1.25, 0, 1);
        // The transfers are 100 days old and so count only in the 366-day period. Their price
        // equals their cost, so they add sales but no profit.
        venda(db, 100, "TRANSFERENCIA", 6000001, it.value(), 2, 2, 0);
    }
    // Both stores have an arrival of the same age, so the date cannot decide between them.
    // GALDRINO must win by its later place in the registry.
    for (const char *l : {"KALVERIN", "GALDRINO"}) {
        BancoTeste db = j_->abrirLoja(QLatin1String(l));
        entrada(db, 1, 20, 3, QStringLiteral("LANCAMENTO NF"), QLatin1String(l), 101);
        ultimaChegada(db, 20, 3, 1);
    }
    {
        BancoTeste db = j_->abrirLoja(QStringLiteral("FERVANTO"));
        // The same code costs 4.5 in FERVANTO and 7.5 in TARMELO. The 4,50 expected below shows
        // that the promotion area reads the selected store and not one visited by the total.
        BancosTeste::inserirProduto(db, 5000001, Familia, {{"Dunmir1", 4.5}});
        BancoTeste tarmelo = j_->abrirLoja(QStringLiteral("TARMELO"));
        BancosTeste::inserirProduto(tarmelo, 5000001, Familia, {{"Dunmir1", 7.5}});
    }

    // The worksheet's entry date is the loaded product's store's, whatever the total reads.
    const QDate entrada = QDate(2026, 3, 14);
    f().data(Campo::eDataEntrada).setData(entrada);

    clicarLoja(Campo::cTotal);
    semErros();
    QCOMPARE(f().data(Campo::eDataEntrada).data(), entrada);
    QCOMPARE(celula(Campo::Label32), QStringLiteral("15"));
    QCOMPARE(celula(Campo::Label37), QStringLiteral("15"));
    QCOMPARE(celula(Campo::Label53), QStringLiteral("15"));
    QCOMPARE(celula(Campo::Label10), QStringLiteral("15"));
    QCOMPARE(celula(Campo::Label24), QStringLiteral("15"));
    // 15 units at 1.25 make 18,75.
    QCOMPARE(celula(Campo::Label45), QStringLiteral("18,75"));
    // The 366-day sales add 15 transferred units at 2, so 18,75 + 30,00 = 48,75.
    QCOMPARE(celula(Campo::Label47), QStringLiteral("48,75")); // with the transfers, at cost
    QCOMPARE(celula(Campo::Label51), QStringLiteral("18,75"));
    QCOMPARE(celula(Campo::Label55), QStringLiteral("100,0"));
    // The profit is still 18,75 here, and 18.75 / 48.75 = 38.46 per cent, rounded to 38,5.
    QCOMPARE(celula(Campo::Label52), QStringLiteral("38,5"));
    QCOMPARE(celula(Campo::LblUltimaChegada), QStringLiteral("GALDRINO"));
    QCOMPARE(celula(Campo::Label84), QStringLiteral("5000001"));
    QCOMPARE(f().edit(Campo::eVlr50).texto(), QStringLiteral("4,50"));
    QCOMPARE(j_->bancoConectado(), JanelaTeste::canonico(j_->banco(QStringLiteral("FERVANTO"))));
}

// A store that fails ends "TOTAL GERAL" with no partial total in the cells, and the message
// names that store.
void TstResumoLoja::totalGeralComLojaQueFalha()
{
    QStringList lojas = Lojas::nomes();
    // FERVANTO gets no database, and its entry is pointed below at a missing file. The window then
    // starts on the first store left, which the last check expects to be DUNMIR.
    lojas.removeOne(QStringLiteral("FERVANTO"));
    abrir(lojas);
    // These two stores have sales and arrivals, so a partial total would leave visible figures in
    // the cells.
    for (const char *l : {"DUNMIR", "KALVERIN"}) {
        BancoTeste db = j_->abrirLoja(QLatin1String(l));
        venda(db, 10, "VENDA", 1000001, 3, 1.25, 0, 1);
        entrada(db, 1, 20, 3, QStringLiteral("LANCAMENTO NF"), QLatin1String(l), 101);
        ultimaChegada(db, 20, 3, 1);
    }
    j_->escreverDbconfig(QStringLiteral("FERVANTO=%1/nao-existe.fdb\r\n").arg(j_->pasta()));
    f().locais.LerConfiguracaoBanco(j_->pasta());
    QStringList mensagens;
    f().aplicacao().setTratadorErros([&](const std::exception &e) { mensagens << mensagemErro(e); });

    clicarLoja(Campo::cTotal);
    QCOMPARE(mensagens.size(), 1);
    QVERIFY2(mensagens[0].contains(QStringLiteral("FERVANTO")), qPrintable(mensagens[0]));
    // The percentages are compared with "0" as well, not with the "0,0" of a finished summary: the
    // cells are cleared and nothing is worked out from them.
    for (const QString &c : celulasGrade())
        QCOMPARE(celula(c), QStringLiteral("0"));
    for (NomeCampo c : TFormPrincipal::celulasChegada())
        QCOMPARE(f().rotulo(c).caption(), QString());
    QCOMPARE(j_->bancoConectado(), JanelaTeste::canonico(j_->banco(QStringLiteral("DUNMIR"))));
}

// ---------------------------------------------------------------------------------------
// The whole module: a load with the footer on shows the selected store; choosing other
// stores in the footer while promotion boxes are checked changes no promotion row.

void TstResumoLoja::outraLojaDepoisDaCargaNaoMexeNaTabela()
{
    JanelaTeste j({QStringLiteral("FERVANTO"), QStringLiteral("DUNMIR")});
    TFormPrincipal &f = *j.f;
    // Unlike abrir, this installs every subsystem, so the product load itself starts the footer
    // and the promotion area.
    Modulo::instalarSubsistemas(f);
    j.direito(1, QStringLiteral("PERMISSAO_CALCULO"), QStringLiteral("ANA"));
    for (const QString &l : {QStringLiteral("FERVANTO"), QStringLiteral("DUNMIR")}) {
        BancoTeste db = j.abrirLoja(l);
        // Both stores hold the same products. They differ only in the promotion rows and the sale,
        // which FERVANTO alone receives.
        BancosTeste::inserirProduto(db, Familia, Familia,
                                    {{"Dunmir1", 50.0}, {"Dunmir2", 52.0}, {"Dunmir3", 54.0}, {"Dunmir4", 56.0},
                                     {"Dunmir5", 58.0}, {"Dunmir6", 60.0}, {"Custo_Saida", 30.0}, {"Cat", 100.0}});
        BancosTeste::inserirProduto(db, 5000001, Familia, {{"Dunmir1", 45.0}});
        BancosTeste::inserirProduto(db, 7000001, Familia, {{"Dunmir1", 40.0}});
    }
    BancoTeste fervanto = j.abrirLoja(QStringLiteral("FERVANTO"));
    // The division drops the remainder: 5000001 / 100000 = 50, times 1000 gives "50000", and
    // 7000001 gives "70000". These match the boxes cb50000 and cb70000 checked later.
    for (int c : {5000001, 7000001})
        BancosTeste::inserir(fervanto, QStringLiteral("Tabela"),
                             {{"Codigo", c}, {"Promocao", QString::number(c / 100000 * 1000)}, {"CodRef", Familia}});
    venda(fervanto, 3, "VENDA", 1000001, 2, 50, 30, 1);
    // Each call opens a connection of its own, so the rows compared are those stored in the
    // database and not what the window shows.
    const auto tabela = [&](const QString &loja) {
        BancoTeste db = j.abrirLoja(loja);
        return BancosTeste::linhas(db, QStringLiteral("select * from Tabela order by Codigo"));
    };
    // The snapshot is taken before the window is activated, so a change made by the load would be
    // caught as well as one made by the footer.
    const auto antesFervanto = tabela(QStringLiteral("FERVANTO"));

    f.ativar();
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QVERIFY(f.caixa(Campo::eRodape).checked());
    j.carregar(QString::number(Familia));
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QVERIFY(f.caixa(QStringLiteral("cFervanto")).checked());
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("2"));
    QCOMPARE(f.rotulo(Campo::Label37).caption(), QStringLiteral("2"));
    // The rest of the case depends on this state: a box is checked and the promotion is armed when
    // another store is chosen.
    QVERIFY(f.caixa(Campo::cb50000).checked());
    QVERIFY(f.sessao.promocaoArmada());

    f.clicar(f.caixa(QStringLiteral("cDunmir")));
    // DUNMIR has no promotion rows, so the program unchecks the box itself. That change must not
    // be taken for the user's and remove the row in FERVANTO.
    QVERIFY(!f.caixa(Campo::cb50000).checked());
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("0"));
    f.clicar(f.caixa(QStringLiteral("cFervanto")));
    // Going back checks the boxes again from FERVANTO's rows, which is the opposite change and
    // must not write anything either.
    QVERIFY(f.caixa(Campo::cb70000).checked());
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QCOMPARE(tabela(QStringLiteral("FERVANTO")), antesFervanto);
    // DUNMIR's table must still be empty, which rules out rows written to the store being viewed.
    QCOMPARE(tabela(QStringLiteral("DUNMIR")).size(), 0);
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
}

QTEST_GUILESS_MAIN(TstResumoLoja)
#include "tst_resumoloja.moc"
