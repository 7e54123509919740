/*
 * Keeps the batch items as rows of values and serves them to Qt views through a filter. The items
 * sit in itens_, and visiveis_ holds the positions of the shown ones, so a row number must be
 * mapped through it to reach a value. Edits run from setData through definirTexto, definir and
 * converter, and postar then tells the views. avisadas_ is -1 in normal use; while an Adiamento
 * lives it is the row count the views were told, which may lag behind quantidade().
 */
#include "batch/listalote.h"
#include "common/erros.h"
#include "forms/formatonumero.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <cmath>
#include <stdexcept>
#include <utility>

using namespace Lote;

ListaLote::ListaLote(QObject *pai) : QAbstractTableModel(pai) {}

ListaLote::Item &ListaLote::item(int linha)
{
    if (linha < 0 || linha >= quantidade())
        throw std::out_of_range("batch list: no item " + std::to_string(linha));
    return itens_[static_cast<size_t>(visiveis_[static_cast<size_t>(linha)])];
}

const ListaLote::Item &ListaLote::item(int linha) const { return const_cast<ListaLote *>(this)->item(linha); }

const QVariant &ListaLote::valor(int linha, Campo c) const { return item(linha).at(static_cast<size_t>(c)); }

double ListaLote::real(int linha, Campo c) const
{
    const QVariant &v = valor(linha, c);
    return v.isNull() ? 0.0 : v.toDouble();
}

int ListaLote::inteiro(int linha, Campo c) const
{
    const QVariant &v = valor(linha, c);
    return v.isNull() ? 0 : v.toInt();
}

QString ListaLote::texto(int linha, Campo c) const
{
    const QVariant &v = valor(linha, c);
    return v.isNull() ? QString() : v.toString();
}

QString ListaLote::textoExibicao(int linha, Campo c) const
{
    const QVariant &v = valor(linha, c);
    if (v.isNull())
        return QString();
    const DefinicaoCampo &d = campo(c);
    switch (d.tipo) {
    case Tipo::Inteiro: return QString::number(v.toInt());
    case Tipo::Texto: return v.toString();
    case Tipo::Real:
        if (d.duasCasas)
            return FormatoNumero::formatar(v.toDouble(), 2);
        return QLocale::c().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return QString();
}

QVariant ListaLote::converter(Campo c, const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    const DefinicaoCampo &d = campo(c);
    const auto recusar = [&] {
        throw EConvertError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(v.toString(), nome(c)));
    };
    switch (d.tipo) {
    case Tipo::Texto: return v.toString().left(d.tamanho);
    case Tipo::Inteiro: {
        if (v.typeId() == QMetaType::Double) {
            const double x = v.toDouble();
            // The range is checked before the cast, since casting a double that int cannot hold is
            // undefined. 3.0 is stored as 3, while 2.5 is refused.
            if (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) > 2147483647.0)
                recusar();
            return static_cast<int>(x);
        }
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok)
            recusar();
        return i;
    }
    case Tipo::Real: {
        bool ok = false;
        // Text is read with a decimal point whatever the locale, so "1.5" passes and "1,5" is
        // refused; typed pt-BR text has to come through definirTexto.
        const double x = v.typeId() == QMetaType::QString ? v.toString().toDouble(&ok) : v.toDouble(&ok);
        if (!ok || !std::isfinite(x))
            recusar();
        return x;
    }
    }
    return QVariant();
}

void ListaLote::definir(int linha, Campo c, const QVariant &v) { item(linha)[static_cast<size_t>(c)] = converter(c, v); }

void ListaLote::definirTexto(int linha, Campo c, const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        // A QVariant holding an empty QString is not null, so a bare QVariant is passed; otherwise
        // a number field would refuse it and a text field would not count as empty.
        definir(linha, c, QVariant());
        return;
    }
    switch (campo(c).tipo) {
    case Tipo::Texto: definir(linha, c, texto); break;
    case Tipo::Inteiro: definir(linha, c, FormatoNumero::paraInteiro(t)); break;
    case Tipo::Real: definir(linha, c, FormatoNumero::ler(t)); break;
    }
}

void ListaLote::postar(int linha)
{
    // During an Adiamento only rows the views already know may be reported, and under a filter
    // none is, since the end of the Adiamento resets the model and runs aposPostar once.
    if (avisadas_ >= 0) {
        if (!filtro_ && linha < avisadas_)
            emit dataChanged(index(linha, 0), index(linha, NumeroCampos - 1));
        return;
    }
    // The changed item may now pass or fail the filter, which moves other rows too, so the model
    // is reset. Afterwards linha can stand for another item or for none.
    if (filtro_) {
        beginResetModel();
        refiltrar();
        endResetModel();
    } else {
        emit dataChanged(index(linha, 0), index(linha, NumeroCampos - 1));
    }
    if (aposPostar)
        aposPostar();
}

int ListaLote::acrescentar()
{
    const int linha = quantidade();
    const bool avisar = avisadas_ < 0;
    if (avisar)
        beginInsertRows({}, linha, linha);
    itens_.emplace_back(NumeroCampos);
    // The new item is shown without asking the filter, so the returned row can be filled in; the
    // next refiltrar, such as the one in postar outside an Adiamento, decides whether it stays.
    visiveis_.push_back(total() - 1);
    if (avisar)
        endInsertRows();
    return linha;
}

void ListaLote::excluir(int linha)
{
    const int real = visiveis_.at(static_cast<size_t>(linha));
    if (avisadas_ >= 0 && linha >= avisadas_) {
        itens_.erase(itens_.begin() + real);
        refiltrar();
        return;
    }
    beginRemoveRows({}, linha, linha);
    itens_.erase(itens_.begin() + real);
    // Positions behind the erased item shift down, so visiveis_ is rebuilt: with {0, 2, 3},
    // removing row 1 erases item 2 and leaves {0, 2} if the filter's answers are unchanged.
    refiltrar();
    // rowCount answers with avisadas_ here, so it must drop before endRemoveRows lets the views
    // ask.
    if (avisadas_ >= 0)
        --avisadas_;
    endRemoveRows();
}

void ListaLote::limpar() { substituir({}); }

void ListaLote::substituir(std::vector<Item> itens)
{
    // Short items are padded with nulls and long ones cut, so that later reads can index an item
    // by field.
    for (Item &i : itens)
        i.resize(NumeroCampos);
    beginResetModel();
    itens_ = std::move(itens);
    refiltrar();
    if (avisadas_ >= 0)
        avisadas_ = quantidade();
    endResetModel();
}

std::vector<ListaLote::Item> ListaLote::tomarItens()
{
    beginResetModel();
    std::vector<Item> r = std::exchange(itens_, {});
    refiltrar();
    if (avisadas_ >= 0)
        avisadas_ = 0;
    endResetModel();
    return r;
}

QString ListaLote::impressaoDigital() const
{
    // Each value with its kind, so an empty value, a 0 and a text "0" all differ.
    QByteArray dados;
    QDataStream s(&dados, QIODevice::WriteOnly);
    s << quint64(itens_.size());
    for (const Item &i : itens_)
        for (int c = 0; c < NumeroCampos; ++c) {
            const QVariant &v = i[static_cast<size_t>(c)];
            if (v.isNull()) {
                s << quint8(0);
                continue;
            }
            // The tag follows the field's type, not the type held in the variant, so a 5 kept as
            // int or as long long gives the same bytes. Texts are written with their length, so
            // "ab", "c" and "a", "bc" differ.
            switch (campos()[static_cast<size_t>(c)].tipo) {
            case Tipo::Inteiro: s << quint8(1) << qint64(v.toLongLong()); break;
            case Tipo::Real: s << quint8(2) << v.toDouble(); break;
            case Tipo::Texto: s << quint8(3) << v.toString(); break;
            }
        }
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

ListaLote::Adiamento::Adiamento(ListaLote &l) : l_(l) { l_.avisadas_ = l_.quantidade(); }

ListaLote::Adiamento::~Adiamento()
{
    // A reset, not an insertion, because silently changed items and the filter have to be caught
    // up with as well. avisadas_ returns to -1 before endResetModel so that rowCount then gives
    // the full count.
    l_.beginResetModel();
    l_.refiltrar();
    l_.avisadas_ = -1;
    l_.endResetModel();
    if (l_.aposPostar)
        l_.aposPostar();
}

void ListaLote::avisarAdiados()
{
    if (avisadas_ < 0 || avisadas_ >= quantidade())
        return;
    // With avisadas_ at 100 and 350 rows shown, rows 100 to 349 are announced together.
    beginInsertRows({}, avisadas_, quantidade() - 1);
    avisadas_ = quantidade();
    endInsertRows();
}

void ListaLote::setFiltro(Filtro f)
{
    beginResetModel();
    filtro_ = std::move(f);
    refiltrar();
    if (avisadas_ >= 0)
        avisadas_ = quantidade();
    endResetModel();
}

void ListaLote::refiltrar()
{
    visiveis_.clear();
    for (int i = 0; i < total(); ++i)
        if (!filtro_ || filtro_(itens_[static_cast<size_t>(i)]))
            visiveis_.push_back(i);
}

int ListaLote::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : avisadas_ >= 0 ? avisadas_ : quantidade();
}
int ListaLote::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : NumeroCampos; }

QVariant ListaLote::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid() || i.row() >= quantidade() || i.column() >= NumeroCampos)
        return {};
    const auto c = static_cast<Campo>(i.column());
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::EditRole: return textoExibicao(i.row(), c);
    case Qt::UserRole: return valor(i.row(), c);
    case Qt::TextAlignmentRole:
        return campo(c).tipo == Tipo::Texto ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant ListaLote::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || secao < 0 || secao >= NumeroCampos)
        return QAbstractTableModel::headerData(secao, o, papel);
    if (papel == Qt::DisplayRole)
        return rotulo(static_cast<Campo>(secao));
    if (papel == Qt::UserRole)
        return nome(static_cast<Campo>(secao));
    return {};
}

Qt::ItemFlags ListaLote::flags(const QModelIndex &i) const
{
    return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
}

bool ListaLote::setData(const QModelIndex &i, const QVariant &v, int papel)
{
    if (!i.isValid() || papel != Qt::EditRole || i.row() >= quantidade())
        return false;
    // A refused value throws before the assignment in definir, so the old one stays and postar is
    // not run.
    try {
        definirTexto(i.row(), static_cast<Campo>(i.column()), v.toString());
    } catch (const EConvertError &) {
        return false;
    }
    postar(i.row());
    return true;
}
