// The batch window on the screen: the grid is a QTableView with the 36 columns and their
// titles, shows the columns the model shows, and a cell typed into on the screen is
// written through the list (or refused with a message). The window grows with the screen,
// and the keyboard alone reaches every control.
#include "batch/tfrmlote.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "ui/vistaform.h"

#include "../ui/percursoteclado.h"

#include <QHeaderView>
#include <QScreen>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace Lote;

class TstVistaLote : public QObject {
    Q_OBJECT

private slots:
    void gradeNaTela();
    void janelaCresce();
    void tecladoAlcancaTudo();
};

namespace {

// A batch window with a few items of the demo chain, the longest product name among them.
struct LoteNaTela {
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    QStringList erros;
    Conexao conexao{QStringLiteral("vista_lote")};
    EstadoLote estado;
    TFrmLote lote{app, estado, conexao, pasta.path()};
    VistaForm vista{lote};

    LoteNaTela()
    {
        app.setTratadorErros([this](const std::exception &e) { erros << QString::fromUtf8(e.what()); });
        const struct {
            int codigo;
            const char *produto;
            double preco, novo;
        } itens[] = {
            {3030101, "INTERCOMUNICADOR BLUETOOTH CAPACETE ALCANCE 800 M PAR PRETO", 389.9, 409.9},
            {1010101, "PASTILHA DE FREIO DIANTEIRA MOTOS 150/160 CC ", 49.9, 52.9},
            {1010909, "PNEUMATICO ARO 26 X 1.95 BICICLETA CRAVO MTB ", 64.9, 69.9},
        };
        for (const auto &i : itens) {
            const int l = lote.csDados.acrescentar();
            lote.csDados.definir(l, Codigo, i.codigo);
            lote.csDados.definir(l, Produto, QString::fromUtf8(i.produto));
            lote.csDados.definir(l, Preco1, i.preco);
            lote.csDados.definir(l, NovoPreco1, i.novo);
            lote.csDados.definir(l, Empresa, QStringLiteral("DUNMIR"));
        }
        lote.OcultarColunas(true);
    }
    QTableView *grade() const { return vista.findChild<QTableView *>(QStringLiteral("DBGrid1")); }
    QWidget *w(const char *nome) const { return vista.widget(QLatin1String(nome)); }
};

} // namespace

void TstVistaLote::janelaCresce()
{
    LoteNaTela t;
    t.vista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.vista));
    QTableView *g = t.grade();
    const QRect gradeAntes = g->geometry(), executarAntes = t.w("btCalcular")->geometry();

    // Maximised on a 1366×768 screen: the grid takes the room, the bottom panel goes down
    // with its buttons, the top panel's options stay where they were.
    const QSize tela = qEnvironmentVariableIsSet("CALCULOS_CAPTURA_LOTE") ? t.vista.screen()->availableGeometry().size()
                                                                         : QSize(1366, 768);
    t.vista.resize(tela);
    QTRY_COMPARE(t.vista.size(), tela);
    const QSize a = tela - QSize(1100, 640);
    QCOMPARE(g->geometry(), gradeAntes.adjusted(0, 0, a.width(), a.height()));
    QCOMPARE(t.w("Panel3")->geometry().bottom(), tela.height() - 1);
    QCOMPARE(t.w("Panel3")->width(), tela.width());
    QCOMPARE(t.w("btCalcular")->geometry(), executarAntes);
    QCOMPARE(t.w("Panel1")->width(), tela.width());
    QCOMPARE(t.w("eSimular")->geometry().topLeft(), QPoint(860, 10));
    // The window never goes below its designed size.
    t.vista.resize(800, 500);
    QCOMPARE(t.vista.size(), QSize(1100, 640));
    t.vista.resize(tela);

    // Code, product, current and new price 1 first on the screen; the grid's own order stays.
    const Grade &grade = t.lote.DBGrid1();
    QHeaderView *h = g->horizontalHeader();
    QStringList primeiras;
    for (int i = 0; i < 4; ++i)
        primeiras << grade.colunas()[static_cast<size_t>(h->logicalIndex(i))].campo;
    QCOMPARE(primeiras, QStringList({"Codigo", "Produto", "Preco1", "NovoPreco1"}));
    QCOMPARE(grade.coluna(QStringLiteral("CodRef")), 1);
    // The longest product name of the demo chain fits its column.
    const int produto = grade.coluna(QStringLiteral("Produto"));
    QVERIFY2(g->columnWidth(produto) > g->fontMetrics().horizontalAdvance(t.lote.csDados.texto(0, Produto)) + 8,
             qPrintable(QString::number(g->fontMetrics().horizontalAdvance(t.lote.csDados.texto(0, Produto)))));

    // The progress of an import or an undo shows where nothing else of the top panel is,
    // and its longest line (an undo of 20 000 items) is not cut off.
    for (const char *progresso : {"pbImportacao", "lblImportacao", "btParar"})
        t.lote.controle(QString::fromLatin1(progresso))->setVisible(true);
    const QString longa = QString::fromUtf8("Item 20000 de 20000 (código 1234567) — 59:59, faltam 59:59");
    t.lote.obter<Rotulo>(QStringLiteral("lblImportacao")).setCaption(longa);
    QVERIFY2(t.w("lblImportacao")->fontMetrics().horizontalAdvance(longa) <= t.w("lblImportacao")->width(),
             qPrintable(QString::number(t.w("lblImportacao")->fontMetrics().horizontalAdvance(longa))));
    for (const char *progresso : {"pbImportacao", "lblImportacao", "btParar"})
        for (QWidget *outro : t.w("Panel1")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (outro != t.w(progresso) && outro->isVisible() && !outro->objectName().startsWith(QLatin1String("rotulo:"))
                && outro->objectName() != QLatin1String("molduraFoco"))
                QVERIFY2(!outro->geometry().intersects(t.w(progresso)->geometry()),
                         qPrintable(QString::fromLatin1(progresso) + QStringLiteral(" x ") + outro->objectName()));

    // CALCULOS_CAPTURA_LOTE: where to keep a picture of the maximised window.
    if (const QString arquivo = qEnvironmentVariable("CALCULOS_CAPTURA_LOTE"); !arquivo.isEmpty()) {
        // With the import's progress, then without.
        t.lote.obter<BarraProgresso>(QStringLiteral("pbImportacao")).setPosicao(30);
        QTest::qWait(100);
        QVERIFY(t.vista.capturar(QString(arquivo).replace(QStringLiteral(".png"), QStringLiteral("-importacao.png"))));
        t.lote.controle(QStringLiteral("pbImportacao"))->setVisible(false);
        t.lote.controle(QStringLiteral("lblImportacao"))->setVisible(false);
        QTest::qWait(100);
        QVERIFY(t.vista.capturar(arquivo));
    }
    QCOMPARE(t.erros, QStringList());
}

void TstVistaLote::tecladoAlcancaTudo()
{
    LoteNaTela t;
    t.vista.show();
    t.vista.activateWindow(); // a display without a window manager activates nothing itself
    QVERIFY(QTest::qWaitForWindowActive(&t.vista));
    t.lote.botao(QStringLiteral("btCalcular")).setEnabled(true);
    t.lote.setFocus(t.lote.controle(QStringLiteral("Button1")));

    // Tab alone goes round every control that can take the focus, each framed.
    PercursoTeclado p = percorrerComTab(t.vista);
    QStringList esperados = focaveisAgora(t.lote);
    QVERIFY(esperados.contains(QStringLiteral("btCalcular")) && esperados.contains(QStringLiteral("DBGrid1")));
    esperados.sort();
    p.alcancados.sort();
    QCOMPARE(p.alcancados, esperados);
    QCOMPARE(p.semMoldura, QStringList());

    // "Inserir Item" by Enter, then Esc in the code box: the focus goes on in the grid,
    // where Enter goes down a row.
    t.lote.setFocus(t.lote.controle(QStringLiteral("Button8")));
    QTest::keyClick(t.w("Button8"), Qt::Key_Return);
    QCOMPARE(t.lote.foco()->nome(), QStringLiteral("eCodigo"));
    QVERIFY(t.w("Panel2")->isVisible());
    QTest::keyClick(t.w("eCodigo"), Qt::Key_Escape);
    QVERIFY(!t.w("Panel2")->isVisible());
    QCOMPARE(t.lote.foco()->nome(), QStringLiteral("DBGrid1"));
    QCOMPARE(QApplication::focusWidget(), t.w("DBGrid1"));
    Grade &grade = t.lote.DBGrid1();
    grade.setLinhaAtual(0);
    QTest::keyClick(t.w("DBGrid1"), Qt::Key_Return);
    QCOMPARE(grade.linhaAtual(), 1);
    QCOMPARE(t.grade()->currentIndex().row(), 1);

    // Typing into a cell and Enter: the cell is written and the row below becomes current.
    const int novo = grade.coluna(QStringLiteral("NovoPreco1"));
    t.grade()->setCurrentIndex(t.grade()->model()->index(1, novo));
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(t.w("DBGrid1"), Qt::Key_7, Qt::NoModifier);
    auto *editor = t.grade()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("1,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(t.lote.csDados.real(1, NovoPreco1), 71.5);
    QCOMPARE(grade.linhaAtual(), 2);
    QCOMPARE(t.grade()->currentIndex(), t.grade()->model()->index(2, novo));
    QCOMPARE(t.erros, QStringList());
}

void TstVistaLote::gradeNaTela()
{
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    QStringList erros;
    app.setTratadorErros([&](const std::exception &e) { erros << QString::fromUtf8(e.what()); });
    Conexao conexao{QStringLiteral("vista_lote")};
    EstadoLote estado;
    TFrmLote lote(app, estado, conexao, pasta.path());
    for (int c : {1000001, 1000002})
        lote.csDados.definir(lote.csDados.acrescentar(), Codigo, c);
    VistaForm vista(lote);
    vista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vista));

    auto *t = vista.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    QVERIFY(t);
    QCOMPARE(t->model()->columnCount(), 36);
    QCOMPARE(t->model()->rowCount(), 2);
    QStringList titulos;
    for (int i = 0; i < 36; ++i)
        titulos << t->model()->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(titulos.mid(0, 8), QStringList({"Código", "Cod Ref", "Produto", "Empresa", "Perc", "Custo", "Lucro", "Origem"}));
    QCOMPARE(titulos.mid(8, 7), QStringList({"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5", "Flag 6", "ABC"}));
    QCOMPARE(titulos.mid(15, 3), QStringList({"Calculado", "Tabela", "Preco1"}));
    QCOMPARE(titulos.mid(23, 2), QStringList({"Novo Preço 1", "NovoPreco2"}));
    QCOMPARE(titulos.mid(29, 7),
             QStringList({"Qtd.", "Compras 1", "Compras 2", "Compras 3", "Obs", "Preço Mínimo", "Preço Mínimo2"}));

    lote.OcultarColunas(false);
    for (int i = 0; i < 36; ++i)
        QCOMPARE(t->isColumnHidden(i), !lote.DBGrid1().colunaVisivel(i));
    QVERIFY(t->isColumnHidden(4) && !t->isColumnHidden(0));
    lote.OcultarColunas(true);

    // The user types a new price into the cell.
    const QModelIndex celula = t->model()->index(1, 23);
    t->setFocus();
    t->setCurrentIndex(celula);
    QCOMPARE(lote.DBGrid1().linhaAtual(), 1);
    QCOMPARE(lote.DBGrid1().colunaAtual(), 23);
    QVERIFY(t->model()->flags(celula) & Qt::ItemIsEditable);
    QVERIFY(!(t->model()->flags(t->model()->index(1, 0)) & Qt::ItemIsEditable));
    t->edit(celula);
    auto *editor = t->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("12,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(lote.csDados.real(1, NovoPreco1), 12.5);
    QCOMPARE(t->model()->data(celula).toString(), QStringLiteral("12,50"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first editor goes
    t->edit(celula);
    editor = t->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("doze"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(lote.csDados.real(1, NovoPreco1), 12.5);
    QCOMPARE(erros.size(), 1);
}

// Real widgets are shown in this process, so a full QApplication is needed here.
QTEST_MAIN(TstVistaLote)
#include "tst_vistalote.moc"
