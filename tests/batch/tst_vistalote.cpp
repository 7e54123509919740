// The batch window on the screen: the grid is a QTableView with the 36 columns and their
// titles, shows the columns the model shows, and a cell typed into on the screen is
// written through the list (or refused with a message).
#include "batch/tfrmlote.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "ui/vistaform.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace Lote;

class TstVistaLote : public QObject {
    Q_OBJECT

private slots:
    void gradeNaTela();
};

// Builds the form and its view in this process, without the host, and checks in turn the model's
// shape, the column visibility and two edits of one cell, the first accepted and the second
// refused.
void TstVistaLote::gradeNaTela()
{
    QTemporaryDir pasta;
    // Each object is handed earlier ones, and locals are destroyed in reverse order, so the view
    // goes before the form and the form before the application, state and connection.
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    QStringList erros;
    // Errors are collected here instead of shown; the last check counts them.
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
    QCOMPARE(titulos.mid(15, 3), QStringList({"Calculado", "Tabela", "Preco1"}));
    QCOMPARE(titulos.mid(23, 2), QStringList({"Novo Preço 1", "NovoPreco2"}));
    QCOMPARE(titulos.mid(29, 7),
             QStringList({"Qtd.", "Compras 1", "Compras 2", "Compras 3", "Obs", "Preço Mínimo", "Preço Mínimo2"}));

    // View and form must agree on all 36 columns. The check after the loop, Perc hidden and Código
    // shown, rules out a pass with no column hidden at all.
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
    // Item views delete their editors later, through the event loop. Without this, findChild could
    // return the old editor and the second text would go to the wrong widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first editor goes
    t->edit(celula);
    editor = t->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("doze"));
    QTest::keyClick(editor, Qt::Key_Return);
    // "doze" is no number, so the earlier 12.5 stays. One error in total also shows that the valid
    // edit raised none.
    QCOMPARE(lote.csDados.real(1, NovoPreco1), 12.5);
    QCOMPARE(erros.size(), 1);
}

// Real widgets are shown in this process, so a full QApplication is needed here.
QTEST_MAIN(TstVistaLote)
#include "tst_vistalote.moc"
