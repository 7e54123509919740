// "Salvar", "Filtrar" and "Tirar Tabela" of the batch window: the exported workbook read
// back, its file names and messages, the filters as the export and the removal see them,
// and the rows the removal deletes from the promotion table of an embedded store.
#include "bancosteste.h"
#include "batch/tfrmlote.h"
#include "common/erros.h"
#include "common/workbookreader.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Lote;

namespace {

// Accented texts go through here as UTF-8, so "NÃO" or "Código" compares equal to what the window
// and the workbook give back.
QString u(const char *t) { return QString::fromUtf8(t); }

// The bench a test works on: a temporary folder, scripted dialogs, a new store with known
// promotion rows, and a shown batch window connected to it. lote is declared after the app, estado
// and conexao it is built with, so it is destroyed before them.
struct Janela {
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Conexao conexao{QStringLiteral("exportacao_teste")};
    EstadoLote estado;
    std::unique_ptr<TFrmLote> lote;
    // Messages of the exceptions that reach the application's handler. Tests check that it stays
    // empty, which tells a failure the window reported itself from one that escaped it.
    QStringList erros;
    // Initialised before the constructor body runs. It is kept so that tests can open the same
    // store through an attachment of their own.
    QString loja = BancosTeste::novaLoja();

    Janela()
    {
        // Installed before the window exists, so that nothing it raises while being built or
        // clicked is missed.
        app.setTratadorErros([this](const std::exception &e) { erros << mensagemErro(e); });
        BancoTeste db = BancosTeste::abrir(loja);
        // Promotion rows of three families; the list names two of them.
        for (const auto &[codigo, ref] : std::vector<std::pair<int, int>>{{1000001, 1000001},
                                                                          {5000001, 1000001},
                                                                          {7000001, 1000001},
                                                                          {5000002, 1000002},
                                                                          {9000002, 1000002},
                                                                          {5000003, 1000003}})
            BancosTeste::inserir(db, QStringLiteral("Tabela"), {{"Codigo", codigo}, {"CodRef", ref}, {"Promocao", "X"}});
        // The rows go in through a separate attachment, closed before the window's own connection
        // opens the same store.
        BancosTeste::fechar(db);
        BancosTeste::conectar(conexao, loja);
        // Must precede the window's construction. The variable belongs to the whole process, so
        // each new bench points it at its own temporary folder.
        qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
        lote = std::make_unique<TFrmLote>(app, estado, conexao, pasta.path());
        // This name reaches the removal question, "na empresa FERVANTO", and matches the Empresa
        // that encher gives its items.
        lote->LojaLote = QStringLiteral("FERVANTO");
        lote->mostrar();
    }
    TFrmLote &f() { return *lote; }
    ListaLote &lista() { return lote->csDados; }
    // The name must be that of an existing component, spelled exactly as the window has it
    // ("ODAS1", "odos1"), because the pointer found is dereferenced at once.
    void clicar(const char *nome) { f().clicar(*f().controle(QLatin1String(nome))); }
    // Items: code, calculated mark, margin.
    void encher(const std::vector<std::tuple<int, const char *, double>> &itens)
    {
        for (const auto &[codigo, calculado, lucro] : itens) {
            // acrescentar gives the index that the definir calls fill in, and postar closes the
            // item once its fields are set.
            const int l = lista().acrescentar();
            lista().definir(l, Codigo, codigo);
            // Each item is its own reference product, so item 1000001 stands for the family of the
            // seeded rows whose CodRef is 1000001.
            lista().definir(l, CodRef, codigo);
            lista().definir(l, Empresa, QStringLiteral("FERVANTO"));
            lista().definir(l, NovoPreco1, 12.5);
            lista().definir(l, Calculado, u(calculado));
            lista().definir(l, Lucro, lucro);
            lista().postar(l);
        }
    }
    // Opens a fresh attachment on each call, so it sees what the window has committed and not
    // merely what it has pending. The sorted codes can be compared with a fixed text.
    QStringList promocoes()
    {
        BancoTeste db = BancosTeste::abrir(loja);
        QStringList r;
        for (const QVariantMap &m : BancosTeste::linhas(db, QStringLiteral("select Codigo from Tabela order by Codigo")))
            r << m.value(QStringLiteral("CODIGO")).toString();
        BancosTeste::fechar(db);
        return r;
    }
    // The sheet's rows as "A|B|C..." texts, over the list's columns.
    static QStringList ler(const QString &arquivo)
    {
        WorkbookReader r(arquivo);
        r.selecionarPlanilha(1);
        QStringList linhas;
        // Sheet rows and columns count from 1, while the returned list counts from 0: row 1, the
        // labels, becomes linhas[0], and column k holds field k - 1. Empty cells still take their
        // place between the bars, so a split gives back one text per field.
        for (int l = 1; l <= r.linhasNaPlanilha(); ++l) {
            QStringList c;
            for (int k = 1; k <= NumeroCampos; ++k)
                c << r.celula(l, k).texto;
            linhas << c.join(QLatin1Char('|'));
        }
        return linhas;
    }
};

} // namespace

// Each test builds its own Janela, once per data row, so neither list nor store carries over. Qt
// Test runs a slot named with _data first and feeds its rows to the slot of the same name without
// the suffix.
class TstExportacaoLote : public QObject {
    Q_OBJECT

private slots:
    void exportar();
    void nomesEMensagens_data();
    void nomesEMensagens();
    void filtros();
    void remover_data();
    void remover();
    void removerRecusadoOuFalho();
    void removerNomeiaALoja_data();
    void removerNomeiaALoja();
};

void TstExportacaoLote::exportar()
{
    Janela j;
    j.encher({{1000001, "SIM", 3.5}, {1000002, "NÃO", -1}, {1000003, "", 0}});
    // Turns the third item's empty mark into a null value, so the export meets SIM, NÃO and null
    // in the same column.
    j.lista().definir(2, Calculado, QVariant());
    j.lista().postar(2);
    const QString arquivo = j.pasta.filePath(QStringLiteral("lista.xls"));
    // The answer has to be queued before the click: the save runs inside it, and the file is read
    // right after.
    j.dialogos.responderArquivo(arquivo);
    j.clicar("Button3");
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    const QStringList linhas = Janela::ler(arquivo); // xlsx inside, whatever the name says
    // One label row and three items.
    QCOMPARE(linhas.size(), 4);
    const QStringList rotulos = linhas[0].split(QLatin1Char('|'));
    QCOMPARE(rotulos.size(), int(NumeroCampos));
    // Field constants serve as column indexes, so these checks also fix the order of the columns.
    QCOMPARE(rotulos[Codigo], u("Código"));
    QCOMPARE(rotulos[Valor], QStringLiteral("Valor Base"));
    QCOMPARE(rotulos[NovoPreco1], u("Novo Preço 1"));
    QCOMPARE(rotulos[PrecoMinimo2], QStringLiteral("PrecoMinimo2"));
    // Item i sits at linhas[i + 1], after the labels. Every cell must read as the list itself
    // displays it.
    for (int i = 0; i < 3; ++i) {
        const QStringList c = linhas[i + 1].split(QLatin1Char('|'));
        for (int k = 0; k < NumeroCampos; ++k)
            QCOMPARE(c[k], j.lista().textoExibicao(i, static_cast<Campo>(k)));
    }
    // The second item again, against fixed texts: the loop above would also pass if list and
    // export shared a wrong format. Here 12.5 must read "12,50" and -1 must read "-1,00".
    const QStringList c2 = linhas[2].split(QLatin1Char('|'));
    QCOMPARE(c2[Codigo], QStringLiteral("1000002"));
    QCOMPARE(c2[NovoPreco1], QStringLiteral("12,50"));
    QCOMPARE(c2[Lucro], QStringLiteral("-1,00"));
    QCOMPARE(c2[Calculado], u("NÃO"));
    QCOMPARE(c2[Valor], QString()); // empty stays empty
    // Saved, then offered to the desktop, then the message.
    const auto &r = j.dialogos.registros();
    QCOMPARE(r.size(), size_t(3));
    QCOMPARE(r[0].titulo, QStringLiteral("Salvar dados em planilha"));
    QCOMPARE(r[1].tipo, QStringLiteral("aplicativo"));
    QCOMPARE(r[1].texto, arquivo);
    QCOMPARE(r[2].texto, QStringLiteral("Arquivo salvo com sucesso em: ") + arquivo);

    // An empty list: an empty sheet.
    j.lista().limpar();
    // The same file name again, so the labels and items of the first export must be gone from it.
    j.dialogos.responderArquivo(arquivo);
    j.clicar("Button3");
    for (const QString &l : Janela::ler(arquivo))
        QCOMPARE(l, QString(NumeroCampos - 1, QLatin1Char('|')));
}

void TstExportacaoLote::nomesEMensagens_data()
{
    QTest::addColumn<QString>("escolhido");
    QTest::addColumn<QString>("gravado"); // empty: nothing written
    QTest::addColumn<QString>("mensagem");
    // A name without extension gains .xls; the next row shows that one already given is kept.
    QTest::newRow("sem extensão") << "precos" << "precos.xls" << "Arquivo salvo com sucesso em: %1";
    QTest::newRow("xlsx") << "precos.xlsx" << "precos.xlsx" << "Arquivo salvo com sucesso em: %1";
    QTest::newRow("cancelado") << "" << "" << u("Operação de salvar cancelada.");
    // Only the start of the message is given, since the rest depends on the error met.
    QTest::newRow("pasta inexistente") << "nao/existe/precos" << "" << "Erro ao salvar o arquivo: ";
}

void TstExportacaoLote::nomesEMensagens()
{
    QFETCH(QString, escolhido);
    QFETCH(QString, gravado);
    QFETCH(QString, mensagem);
    Janela j;
    j.encher({{1000001, "SIM", 1}});
    // With no answer queued, the save dialog counts as cancelled.
    if (!escolhido.isEmpty())
        j.dialogos.responderArquivo(j.pasta.filePath(escolhido));
    j.clicar("Button3");
    // The message comes last in each case, after the records of the save dialog and of the opened
    // file.
    const QString texto = j.dialogos.registros().back().texto;
    if (gravado.isEmpty()) {
        QVERIFY2(texto.startsWith(mensagem), qPrintable(texto));
        QVERIFY2(texto.size() > mensagem.size() || escolhido.isEmpty(), qPrintable(texto)); // the error's own words
    } else {
        // The message must name the file as written, not as chosen: "precos" is reported as
        // precos.xls.
        QCOMPARE(texto, mensagem.arg(j.pasta.filePath(gravado)));
        QCOMPARE(Janela::ler(j.pasta.filePath(gravado)).size(), 2);
    }
    // The folder must hold that one file and no stray companion, such as an extensionless
    // "precos"; after a cancel or an error it must hold none.
    QCOMPARE(QDir(j.pasta.path()).entryList({QStringLiteral("precos*")}, QDir::Files),
             gravado.isEmpty() ? QStringList() : QStringList{gravado});
    // The failed save is told by the window's own message and never reaches the application's
    // handler.
    QVERIFY(j.erros.isEmpty());
}

void TstExportacaoLote::filtros()
{
    Janela j;
    j.encher({{1000001, "SIM", 3}, {1000002, "NÃO", -2}, {1000003, "NÃO", 4}, {1000004, "SIM", -0.5}});
    // quantidade and texto follow the active filter, so this gives the visible codes in list
    // order, read anew at each call.
    const auto codigos = [&] {
        QStringList r;
        for (int i = 0; i < j.lista().quantidade(); ++i)
            r << j.lista().texto(i, Codigo);
        return r.join(QLatin1Char(' '));
    };
    // "Filtrar" opens its menu; an item closes it.
    QVERIFY(!j.f().controle(QStringLiteral("pmFiltro"))->visible());
    j.clicar("btFiltro");
    QVERIFY(j.f().controle(QStringLiteral("pmFiltro"))->visible());
    j.clicar("Filtrarnocalculado1");
    QVERIFY(!j.f().controle(QStringLiteral("pmFiltro"))->visible());
    QCOMPARE(j.dialogos.textos(), QStringList{u("calculado = 'NÃO'")});
    QCOMPARE(codigos(), QStringLiteral("1000002 1000003"));
    // The export sees what the filter shows; the list file keeps every item.
    const QString arquivo = j.pasta.filePath(QStringLiteral("nao.xlsx"));
    j.dialogos.responderArquivo(arquivo);
    j.clicar("Button3");
    const QStringList linhas = Janela::ler(arquivo);
    QCOMPARE(linhas.size(), 3);
    QVERIFY(linhas[1].startsWith(QLatin1String("1000002|")) && linhas[2].startsWith(QLatin1String("1000003|")));
    QCOMPARE(j.lista().itens().size(), size_t(4));

    // Taken after the export's own records, so that the last check counts only what the next two
    // filters show.
    const size_t mostrados = j.dialogos.registros().size();
    j.clicar("btFiltro");
    j.clicar("LucroNegativo1");
    // The new filter replaces the previous one instead of narrowing it: 1000004 is marked SIM and
    // returns for its -0.5, while 1000003, with margin 4, drops out.
    QCOMPARE(codigos(), QStringLiteral("1000002 1000004"));
    j.clicar("btFiltro");
    j.clicar("odos1");
    QCOMPARE(codigos(), QStringLiteral("1000001 1000002 1000003 1000004"));
    QCOMPARE(j.dialogos.registros().size(), mostrados); // only "Não calculado" shows its expression
}

void TstExportacaoLote::remover_data()
{
    QTest::addColumn<QString>("componente");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<bool>("soNaoCalculados");
    // The codes left in the table afterwards. An empty text tells the test to leave the list empty
    // and expect the table untouched.
    QTest::addColumn<QString>("restantes");
    QTest::addColumn<QString>("mensagem");
    // "TODAS" keeps the reference product's own row; the count is of items, not of rows.
    QTest::newRow("TODAS") << "ODAS1" << "TODAS" << false << "1000001 5000003" << "2 produtos foram removidos da tabela TODAS";
    // Of the listed families only 5000001 and 5000002 go; 5000003 stays because its family,
    // 1000003, is not in the list.
    QTest::newRow("50.000") << "N500001" << "50.000" << false << "1000001 5000003 7000001 9000002"
                            << "2 produtos foram removidos da tabela 50.000";
    // Only 9000002 exists to be deleted, yet the message says 2, one for each listed item.
    QTest::newRow("90.000") << "N900001" << "90.000" << false << "1000001 5000001 5000002 5000003 7000001"
                            << "2 produtos foram removidos da tabela 90.000";
    // The filter leaves only item 1000002 visible, so 5000002 goes, 5000001 stays and the count is
    // 1.
    QTest::newRow("50.000 filtrado") << "N500001" << "50.000" << true << "1000001 5000001 5000003 7000001 9000002"
                                     << "1 produtos foram removidos da tabela 50.000";
    // Finding no row to delete is not an error: the table stays whole and both items are still
    // counted.
    QTest::newRow("60.000 sem linhas") << "N600001" << "60.000" << false
                                       << "1000001 5000001 5000002 5000003 7000001 9000002"
                                       << "2 produtos foram removidos da tabela 60.000";
    QTest::newRow("80.000 lista vazia") << "N801" << "80.000" << false << ""
                                        << "Nenhum produto para ser removido da tabela 80.000";
}

void TstExportacaoLote::remover()
{
    QFETCH(QString, componente);
    QFETCH(QString, tabela);
    QFETCH(bool, soNaoCalculados);
    QFETCH(QString, restantes);
    QFETCH(QString, mensagem);
    Janela j;
    // Read before any click, as the expected content for the empty-list case.
    const QString todas = j.promocoes().join(QLatin1Char(' '));
    if (!restantes.isEmpty())
        j.encher({{1000001, "SIM", 1}, {1000002, "NÃO", 1}});
    if (soNaoCalculados) {
        j.clicar("btFiltro");
        j.clicar("Filtrarnocalculado1");
        // Drops the box with the filter's expression, so that the count below covers only the
        // question and the result.
        j.dialogos.limpar();
    }
    j.dialogos.responderPergunta(true);
    j.clicar("btnPromo");
    QVERIFY(j.f().controle(QStringLiteral("PopupMenu1"))->visible());
    j.f().clicar(*j.f().controle(componente));
    QVERIFY(!j.f().controle(QStringLiteral("PopupMenu1"))->visible());
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    const auto &r = j.dialogos.registros();
    // The question comes first even when the list is empty; only the second message differs.
    QCOMPARE(r.size(), size_t(2));
    QCOMPARE(r[0].titulo, u("Confirmação"));
    QCOMPARE(r[0].texto, QStringLiteral("Deseja remover estes produtos da tabela %1 na empresa FERVANTO?").arg(tabela));
    QCOMPARE(r[1].texto, mensagem);
    QCOMPARE(j.promocoes().join(QLatin1Char(' ')), restantes.isEmpty() ? todas : restantes);
}

void TstExportacaoLote::removerRecusadoOuFalho()
{
    Janela j;
    j.encher({{1000001, "SIM", 1}, {1000002, "SIM", 1}});
    const QStringList antes = j.promocoes();
    // No: nothing removed, no further message.
    j.clicar("btnPromo");
    j.clicar("ODAS1");
    // No answer was queued, so the question counts as refused and is the only record.
    QCOMPARE(j.dialogos.registros().size(), size_t(1));
    QCOMPARE(j.promocoes(), antes);
    // A failure at the second item: the first item's rows stay removed, one message.
    {
        BancoTeste db = BancosTeste::abrir(j.loja);
        BancosTeste::executar(db, QStringLiteral("CREATE EXCEPTION e_teste_remocao 'recusado'"));
        // Makes the store refuse any delete of a row whose CodRef is 1000002. The first item's
        // rows still pass, which places the failure exactly at the second.
        BancosTeste::executar(db, QStringLiteral("CREATE TRIGGER t_teste_remocao FOR Tabela BEFORE DELETE AS BEGIN "
                                                 "IF (OLD.CodRef = 1000002) THEN EXCEPTION e_teste_remocao; END"));
        BancosTeste::fechar(db);
    }
    j.dialogos.limpar();
    j.dialogos.responderPergunta(true);
    j.clicar("btnPromo");
    j.clicar("ODAS1");
    QCOMPARE(j.dialogos.textos().back(), QStringLiteral("Ocorreu algum erro ao tenter remover os produtos da tabela TODAS"));
    QCOMPARE(j.dialogos.textos().size(), 2);
    // 5000001 and 7000001 are gone, while 5000002 and 9000002 survive the refused delete. Since
    // another attachment reads this, the first item was committed before the second failed.
    QCOMPARE(j.promocoes().join(QLatin1Char(' ')), QStringLiteral("1000001 5000002 5000003 9000002"));
    QVERIFY(j.erros.isEmpty());
}

void TstExportacaoLote::removerNomeiaALoja_data()
{
    // The batch window holds the store as the list writes it; the question spells it as the worksheet does.
    QTest::addColumn<QString>("lojaLote");
    QTest::addColumn<QString>("loja");
    QTest::newRow("LUÇENTRA") << "LUCENTRA" << u("LUÇENTRA");
    QTest::newRow("BERVINAG") << "BERVINA" << "BERVINAG";
    QTest::newRow("DUNMIR") << "DUNMIR" << "DUNMIR";
}

void TstExportacaoLote::removerNomeiaALoja()
{
    QFETCH(QString, lojaLote);
    QFETCH(QString, loja);
    Janela j;
    // Changed after the window is shown, so the question must take the name at the click. The
    // connection stays on the bench's store, and with no answer queued the question is the only
    // text recorded.
    j.f().LojaLote = lojaLote;
    j.clicar("btnPromo");
    j.clicar("N700001");
    QCOMPARE(j.dialogos.textos(), QStringList{u("Deseja remover estes produtos da tabela 70.000 na empresa %1?").arg(loja)});
}

// Runs on a core application without a GUI, which suffices because the dialogs are scripted. The
// .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstExportacaoLote)
#include "tst_exportacaolote.moc"
