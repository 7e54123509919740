/*
 * Runs a data grid without needing a screen: declared columns, a current cell and the text being
 * typed into it, over an item model that holds the rows. Columns find their model column by field
 * name through colunaModelo, whose cached map has to be invalidated whenever the columns or the
 * model change. Typed characters gather in textoEdicao_ until Enter passes them through editar to
 * the model. ModeloColunasGrade shows the declared columns as a table model of their own,
 * forwarding reads and writes to the source and relaying its signals.
 */
#include "forms/grade.h"
#include "common/erros.h"
#include "forms/form.h"

#include <algorithm>

Grade::Grade(Form &f, QString nome, Controle *pai)
    : Controle(f, TipoControle::Grade, std::move(nome), pai), colunasModelo_(std::make_unique<ModeloColunasGrade>(*this))
{
}

Grade::~Grade() = default;

void Grade::setColunas(std::vector<ColunaGrade> colunas)
{
    colunas_ = std::move(colunas);
    // Cleared before colunasMudaram, because views read cells again during that reset and would
    // otherwise go through the map of the old columns.
    colunasDoModeloValidas_ = false;
    colunasModelo_->colunasMudaram();
    mudou();
}

// Ignores case and returns the first match, or -1; a second column of the same field is reachable
// only by index.
int Grade::coluna(const QString &campo) const
{
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void Grade::setColunaVisivel(int coluna, bool visivel)
{
    // at() throws for an index out of range, a negative one included, since the cast makes it
    // huge.
    auto &c = colunas_.at(static_cast<size_t>(coluna));
    if (c.visivel == visivel)
        return;
    // A hidden column keeps its index and still counts in ModeloColunasGrade, so neither the map
    // nor the table model needs a reset.
    c.visivel = visivel;
    mudou();
}

void Grade::setColunaVisivel(const QString &campo, bool visivel)
{
    const int i = coluna(campo);
    if (i < 0)
        throw std::logic_error(("grid column of no field " + campo).toStdString());
    setColunaVisivel(i, visivel);
}

void Grade::setModelo(QAbstractItemModel *modelo)
{
    modelo_ = modelo;
    // The new model and the cleared flag must both be in place before ligar, whose reset makes
    // views ask for rows and cells.
    colunasDoModeloValidas_ = false;
    colunasModelo_->ligar(modelo);
    mudou();
}

QAbstractItemModel *Grade::modelo() const { return modelo_.data(); }

QAbstractTableModel &Grade::modeloColunas() const { return *colunasModelo_; }

int Grade::linhas() const { return modelo_ ? modelo_->rowCount() : 0; }

int Grade::linhaAtual() const
{
    const int n = linhas();
    // Clamped on reading because the model can lose rows without linhaAtual_ changing: a stored 9
    // over 4 rows gives 3, and 9 again once enough rows are back.
    return n == 0 ? -1 : std::clamp(linhaAtual_, 0, n - 1);
}

void Grade::setLinhaAtual(int linha)
{
    if (linha == linhaAtual_)
        return;
    // Moving to another row abandons the typed text without writing it to the model.
    editando_ = false;
    // Only the lower bound is applied here; linhaAtual applies the upper one.
    linhaAtual_ = std::max(0, linha);
    mudou();
}

void Grade::setColunaAtual(int coluna)
{
    if (coluna == colunaAtual_)
        return;
    editando_ = false;
    // The inner max keeps the upper bound at 0 for a grid without columns, as std::clamp needs
    // bounds in order.
    colunaAtual_ = std::clamp(coluna, 0, std::max(0, static_cast<int>(colunas_.size()) - 1));
    mudou();
}

int Grade::colunaModelo(int coluna) const
{
    if (!modelo_ || coluna < 0 || coluna >= static_cast<int>(colunas_.size()))
        return -1;
    // Built on first use after an invalidation. Declared fields "B" and "X" over model headers "A"
    // and "b" give 1 and -1; the header text compared is the one under Qt::UserRole, not the
    // visible title.
    if (!colunasDoModeloValidas_) {
        colunasDoModelo_.assign(colunas_.size(), -1);
        for (size_t c = 0; c < colunas_.size(); ++c)
            for (int i = 0; i < modelo_->columnCount(); ++i)
                if (modelo_->headerData(i, Qt::Horizontal, Qt::UserRole).toString().compare(colunas_[c].campo, Qt::CaseInsensitive)
                    == 0) {
                    colunasDoModelo_[c] = i;
                    break;
                }
        colunasDoModeloValidas_ = true;
    }
    return colunasDoModelo_[static_cast<size_t>(coluna)];
}

QString Grade::texto(int linha, int coluna) const
{
    const int c = colunaModelo(coluna);
    // c is also negative when there is no model, so the line below always has one.
    if (c < 0 || linha < 0 || linha >= linhas())
        return QString();
    return modelo_->data(modelo_->index(linha, c), Qt::DisplayRole).toString();
}

void Grade::editar(int linha, int coluna, const QString &texto)
{
    const int c = colunaModelo(coluna);
    if (c < 0 || linha < 0 || linha >= linhas())
        throw EConvertError(QStringLiteral("A grade %1 não tem a célula %2/%3").arg(nome()).arg(linha + 1).arg(coluna));
    const ColunaGrade &col = colunas_[static_cast<size_t>(coluna)];
    if (col.somenteLeitura || readOnly())
        throw EConvertError(QStringLiteral("A coluna %1 é somente leitura").arg(col.titulo));
    // The text goes to the model unconverted; whether it suits the column is the model's decision,
    // and its refusal becomes an exception.
    if (!modelo_->setData(modelo_->index(linha, c), texto, Qt::EditRole))
        throw EConvertError(QStringLiteral("'%1' não é um valor válido para %2").arg(texto, col.titulo));
}

void Grade::digitar(QChar c)
{
    switch (c.unicode()) {
    case 13:
        // The edit is closed and its text copied out before editar runs, since editar may throw: a
        // refused value leaves the grid out of editing, with the cell as the model has it. Enter
        // outside an edit writes nothing.
        if (editando_) {
            editando_ = false;
            const QString t = textoEdicao_;
            textoEdicao_.clear();
            mudou();
            editar(linhaAtual(), colunaAtual_, t);
        }
        return;
    case 27:
        editando_ = false;
        textoEdicao_.clear();
        mudou();
        return;
    case 8:
        // Deleting the last character keeps the edit open, so Enter then writes an empty text.
        // Outside an edit the cell is left alone.
        if (editando_)
            textoEdicao_.chop(1);
        mudou();
        return;
    default: {
        // A read-only cell takes no typing, as a grid's cell editor does not open there.
        const bool somenteLeitura = readOnly() || colunaAtual_ >= static_cast<int>(colunas_.size())
                                    || colunas_[static_cast<size_t>(colunaAtual_)].somenteLeitura;
        // No rows means no cell to type into. The column test above also covers colunaAtual_ left
        // beyond the end by a shorter setColunas.
        if (linhaAtual() < 0 || somenteLeitura)
            return;
        if (!editando_) {
            // The first character replaces the cell's text, as in a grid's cell editor.
            editando_ = true;
            textoEdicao_.clear();
        }
        // On a cell showing "10", typing 2, 5 and Enter writes "25".
        textoEdicao_ += c;
        mudou();
    }
    }
}

// --- the grid's columns as a table model ------------------------------------------

void ModeloColunasGrade::ligar(QAbstractItemModel *fonte)
{
    beginResetModel();
    // The former source is disconnected first, or its signals would go on resetting this model and
    // inserting rows in it.
    for (const auto &l : ligacoes_)
        QObject::disconnect(l);
    ligacoes_.clear();
    if (fonte) {
        const auto reiniciar = [this] {
            // These signals can move a field to another column, so the map goes before views read
            // again.
            grade_.colunasDoModeloValidas_ = false;
            beginResetModel();
            endResetModel();
        };
        ligacoes_ << connect(fonte, &QAbstractItemModel::modelReset, this, reiniciar);
        ligacoes_ << connect(fonte, &QAbstractItemModel::layoutChanged, this, reiniciar);
        ligacoes_ << connect(fonte, &QAbstractItemModel::headerDataChanged, this, reiniciar);
        ligacoes_ << connect(fonte, &QAbstractItemModel::columnsInserted, this, reiniciar);
        ligacoes_ << connect(fonte, &QAbstractItemModel::columnsRemoved, this, reiniciar);
        // Rows match the source's one to one, so the numbers pass unchanged. Qt requires the begin
        // call before the rows change and the end call after, hence a pair of connections for each
        // kind of change.
        ligacoes_ << connect(fonte, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             [this](const QModelIndex &, int de, int ate) { beginInsertRows({}, de, ate); });
        ligacoes_ << connect(fonte, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        ligacoes_ << connect(fonte, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this](const QModelIndex &, int de, int ate) { beginRemoveRows({}, de, ate); });
        ligacoes_ << connect(fonte, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        ligacoes_ << connect(fonte, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex &a, const QModelIndex &b) {
                                 // Widened to whole rows, because a source column may sit
                                 // elsewhere in the grid or not be in it at all.
                                 emit dataChanged(index(a.row(), 0), index(b.row(), std::max(0, columnCount() - 1)));
                             });
    }
    endResetModel();
}

void ModeloColunasGrade::colunasMudaram()
{
    // The columns have already changed by now; the empty reset only makes views read them again.
    beginResetModel();
    endResetModel();
}

// A table's cells have no children, so a valid parent has no rows.
int ModeloColunasGrade::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : grade_.linhas(); }

int ModeloColunasGrade::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(grade_.colunas().size());
}

QVariant ModeloColunasGrade::data(const QModelIndex &i, int papel) const
{
    const int c = grade_.colunaModelo(i.column());
    if (c < 0 || !grade_.modelo())
        return {};
    // The role passes through untouched, so whatever the source offers besides the text reaches
    // the view.
    return grade_.modelo()->data(grade_.modelo()->index(i.row(), c), papel);
}

QVariant ModeloColunasGrade::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || secao < 0 || secao >= columnCount())
        return {};
    const ColunaGrade &col = grade_.colunas()[static_cast<size_t>(secao)];
    if (papel == Qt::DisplayRole)
        return col.titulo;
    // Answers under the same role that colunaModelo searches in a source.
    if (papel == Qt::UserRole)
        return col.campo;
    return {};
}

Qt::ItemFlags ModeloColunasGrade::flags(const QModelIndex &i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() >= 0 && i.column() < columnCount() && !grade_.colunas()[static_cast<size_t>(i.column())].somenteLeitura
        && !grade_.readOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloColunasGrade::setData(const QModelIndex &i, const QVariant &valor, int papel)
{
    const int c = grade_.colunaModelo(i.column());
    // Asks flags again, since a caller may write without checking them. Refusals return false
    // here, where editar throws. Views hear of the change through the source's own dataChanged,
    // relayed by ligar.
    if (c < 0 || papel != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable))
        return false;
    return grade_.modelo()->setData(grade_.modelo()->index(i.row(), c), valor, papel);
}
