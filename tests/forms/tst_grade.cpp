// The grid control over a table model: columns by field name in the grid's own order
// with their titles, visibility and read-only flags, the current row kept inside the
// rows, and editing in place that writes through the model or is refused.
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "forms/montador.h"

#include <QtTest>

namespace {

// Two fields, "Codigo" and "Preco"; a price must be a number.
class Tabela : public QAbstractTableModel {
public:
    // Each row is code then price, the reverse of the grid's order, so linhas[1][1] is the second
    // row's price, which the grid shows in its column 0.
    QList<QStringList> linhas;
    int rowCount(const QModelIndex & = {}) const override { return int(linhas.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 2; }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        return papel == Qt::DisplayRole || papel == Qt::EditRole ? QVariant(linhas[i.row()][i.column()]) : QVariant();
    }
    QVariant headerData(int s, Qt::Orientation, int papel) const override
    {
        // Field names go out under Qt::UserRole alone. DisplayRole gives nothing, so the titles
        // the tests read must come from the grid's own columns.
        return papel == Qt::UserRole ? QVariant(s == 0 ? "Codigo" : "Preco") : QVariant();
    }
    // Both columns are editable here, which leaves the grid's read-only flag as the sole reason
    // for a refused "Codigo".
    Qt::ItemFlags flags(const QModelIndex &i) const override { return QAbstractTableModel::flags(i) | Qt::ItemIsEditable; }
    bool setData(const QModelIndex &i, const QVariant &v, int) override
    {
        bool ok = false;
        v.toString().toDouble(&ok);
        // The check comes before the write, so "x" as a price returns false with the old text
        // still in place. Column 0 takes any text.
        if (i.column() == 1 && !ok)
            return false;
        linhas[i.row()][i.column()] = v.toString();
        emit dataChanged(i, i);
        return true;
    }
    void acrescentar(const QStringList &l)
    {
        // The new row's index is the old count: with two rows, first and last are both 2. The
        // append must sit between begin and end so that attached models learn of it.
        beginInsertRows({}, rowCount(), rowCount());
        linhas << l;
        endInsertRows();
    }
};

// Declaration order matters: dialogos feeds app and app feeds form, so each must be constructed
// before the next.
struct Janela {
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Form form{app, QStringLiteral("Teste")};
    Tabela tabela;
    Grade *grade = nullptr;
    Janela()
    {
        Montador m(form);
        // The grid shows the price before the code, under titles of its own.
        grade = &m.grade(QStringLiteral("DBGrid1"), nullptr, 0, 0, 300, 200,
                         {{QStringLiteral("Preco"), QStringLiteral("Preço"), false, true, 60},
                          {QStringLiteral("Codigo"), QStringLiteral("Código"), true, true, 60}});
        // The table is still empty here; the two rows added below reach the grid through the
        // insertion signals.
        grade->setModelo(&tabela);
        m.texto(QStringLiteral("eOutro"), nullptr, 0, 210, 80);
        tabela.acrescentar({QStringLiteral("1"), QStringLiteral("10")});
        tabela.acrescentar({QStringLiteral("2"), QStringLiteral("20")});
    }
};

} // namespace

class TstGrade : public QObject {
    Q_OBJECT

private slots:
    void colunasELinhas();
    void modeloDaVista();
    void edicaoNoLugar();
};

void TstGrade::colunasELinhas()
{
    Janela j;
    Grade &g = *j.grade;
    // The lookup ignores case and answers with the grid's position, 1, not the table's, 0.
    QCOMPARE(g.coluna(QStringLiteral("codigo")), 1);
    QCOMPARE(g.coluna(QStringLiteral("Nada")), -1);
    QCOMPARE(g.linhas(), 2);
    QCOMPARE(g.texto(1, 0), QStringLiteral("20"));
    QCOMPARE(g.texto(1, 1), QStringLiteral("2"));
    g.setLinhaAtual(5);
    QCOMPARE(g.linhaAtual(), 1); // kept inside the rows
    j.tabela.acrescentar({QStringLiteral("3"), QStringLiteral("30")});
    QCOMPARE(g.linhas(), 3);
    g.setColunaVisivel(QStringLiteral("Codigo"), false);
    QVERIFY(!g.colunaVisivel(1));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, g.setColunaVisivel(QStringLiteral("Nada"), false));
    Tabela vazia;
    g.setModelo(&vazia);
    // With no rows there is no valid index to keep, so the current row becomes -1.
    QCOMPARE(g.linhaAtual(), -1);
}

void TstGrade::modeloDaVista()
{
    Janela j;
    QAbstractTableModel &m = j.grade->modeloColunas();
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Preço"));
    QCOMPARE(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1"));
    QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!m.setData(m.index(0, 1), QStringLiteral("9"), Qt::EditRole));
    QVERIFY(m.setData(m.index(0, 0), QStringLiteral("11"), Qt::EditRole));
    QCOMPARE(j.tabela.linhas[0][1], QStringLiteral("11"));
    // A row appended to the table is that row inserted, not the whole grid laid out again.
    QSignalSpy reinicio(&m, &QAbstractItemModel::modelReset);
    QSignalSpy insercao(&m, &QAbstractItemModel::rowsInserted);
    j.tabela.acrescentar({QStringLiteral("3"), QStringLiteral("30")});
    QCOMPARE(reinicio.size(), 0);
    QCOMPARE(insercao.size(), 1);
    QCOMPARE(insercao[0][1].toInt(), 2);
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.data(m.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("30"));
}

void TstGrade::edicaoNoLugar()
{
    Janela j;
    Grade &g = *j.grade;
    QStringList erros;
    j.app.setTratadorErros([&](const std::exception &e) { erros << mensagemErro(e); });
    j.form.setFocus(g);
    g.setLinhaAtual(1);
    g.setColunaAtual(0);
    j.form.digitar(QStringLiteral("25"));
    QVERIFY(g.editando());
    QCOMPARE(g.textoEdicao(), QStringLiteral("25"));
    QCOMPARE(j.tabela.linhas[1][1], QStringLiteral("20")); // not written before Enter
    // Backspace turns "25" into "2", the next key makes "26", and "\r" acts as Enter and writes
    // it.
    j.form.teclar(Qt::Key_Backspace);
    j.form.digitar(QStringLiteral("6\r"));
    QCOMPARE(j.tabela.linhas[1][1], QStringLiteral("26"));
    QVERIFY(!g.editando());
    // Typing starts a new edit instead of extending "26". The table refuses "x", and the error,
    // naming the column by its title, reaches the handler set above.
    j.form.digitar(QStringLiteral("x\r"));
    QCOMPARE(erros, QStringList{QStringLiteral("'x' não é um valor válido para Preço")});
    QCOMPARE(j.tabela.linhas[1][1], QStringLiteral("26"));
    j.form.digitar(QStringLiteral("7"));
    j.form.teclar(Qt::Key_Escape);
    QVERIFY(!g.editando());
    // A read-only column takes no typing; writing it is refused.
    g.setColunaAtual(1);
    j.form.digitar(QStringLiteral("9\r"));
    QCOMPARE(j.tabela.linhas[1][0], QStringLiteral("2"));
    // Called directly, editar throws to its caller instead of going through the handler.
    QVERIFY_THROWS_EXCEPTION(EConvertError, g.editar(1, 1, QStringLiteral("9")));
    // Moving to another row drops an unfinished edit.
    g.setColunaAtual(0);
    j.form.digitar(QStringLiteral("5"));
    g.setLinhaAtual(0);
    QVERIFY(!g.editando());
    // The dropped "5" must not land on the new row: Enter finds no edit open, so row 0 keeps "10".
    j.form.teclar(Qt::Key_Return);
    QCOMPARE(j.tabela.linhas[0][1], QStringLiteral("10"));
}

QTEST_GUILESS_MAIN(TstGrade)
#include "tst_grade.moc"
