#pragma once
// The journal of a batch run, kept in the store database the run writes to (tables
// diario_lote and diario_lote_item of migration 005, diario_lote_registro of 006): for
// each item that wrote, every row it changed in Produtos, Calculo, Tabela, n_promocao,
// n_compras and preco_anterior, by key, with the values before and after of each column it
// changed (of every column for a row it inserted or deleted), one journal row per changed
// row. It lets "Desfazer lote" put the rows back exactly. Items journaled before 006 have
// one row per column in diario_lote_valor, which the undo still reads.
//
// The recorder hangs on the run's per-item hooks: when the item's transaction opens it
// reads the rows the item can reach (its family in each table, Tabela also by reference
// code) by a join from the family's Produtos rows, so no statement grows with the family;
// the Tabela rows of the "90000" and "NULO" tables, which a save's cleanup deletes
// whatever their product, are read only by an item whose save runs that cleanup, just
// before it. Before the commit it reads the family's rows again inside the transaction
// and writes, in that same transaction, the run's header (at the run's first item, which
// also prunes the runs older than the last LotesAnteriores) and the item's rows, so an
// item and its journal commit together or not at all. A database older than migration 006
// runs batches without a journal.
//
// Values are journal text typed by the column: int, int64, double, string, date, time or
// timestamp; doubles in their shortest exact form, dates and times in ISO form with
// milliseconds, so every value reads back unchanged; a null value is kept apart from an
// empty text.
#include "batch/listalote.h"
#include "common/erros.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Conexao;
class ParConsulta;


class EDiarioLote : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("EDiarioLote"); }
};

namespace DiarioLote {

// One column of a row image: its name, its type and its value as journal text.
struct Coluna {
    QString nome;
    QString tipo;
    bool nulo = true;
    QString valor;
    bool operator==(const Coluna &o) const
    {
        return nome == o.nome && tipo == o.tipo && nulo == o.nulo && (nulo || valor == o.valor);
    }
    bool operator!=(const Coluna &o) const { return !(*this == o); }
};
using Linha = std::vector<Coluna>;
using Imagem = std::optional<Linha>; // empty: no row under that key

// A row as read, its values as they came (nulls typed): only what the journal keeps
// becomes journal text.
struct LinhaLida {
    struct Forma {
        std::vector<QString> nomes; // upper case
        int chave = -1;             // the table's key among them
    };
    std::shared_ptr<const Forma> forma;
    std::vector<QVariant> valores;
};

struct Registro {
    QString tabela;
    qlonglong chave = 0;
    Imagem antes, depois;
};

struct Item {
    int linha = 0;
    int codigo = 0;
    int referencia = 0;
    bool desfazer = false; // an undo restored it (in the transaction that did)
    QDateTime hora; // when its entry was written
    std::vector<Registro> registros; // read on their own (lerRegistros)
};

struct Diario {
    int id = 0; // the run in diario_lote
    QString loja, local, usuario, planilha, lista;
    QDateTime inicio, fim, desfeito;
    bool estaDesfeito = false;
    int itensLista = 0; // items of the run's list
    std::vector<Item> itens; // in the list's order
};

// The tables a batch item writes, with their key columns.
struct TabelaDiario {
    const char *nome;
    const char *chave;
};
const std::vector<TabelaDiario> &tabelas();
const TabelaDiario *tabela(const QString &nome);

// The journal's statements: the run's header and next number, an item, its rows, the
// pruning of older runs, the undo's reads and marks, the read of the rows a save's cleanup
// deletes and the reads of a family's rows.
QStringList comandos();

// Whether the database of the query pair's connection keeps the journal (migration 006).
bool disponivel(ParConsulta &q);
// The last run's header and its items without their rows (empty: no run journaled); the
// end time is that of its last item.
std::optional<Diario> ultimo(ParConsulta &q);
// The rows of one item of the run. Throws EDiarioLote for journal rows that make no row
// image (an unknown change, two changes of one row); what they hold is left to the checks.
void lerRegistros(ParConsulta &q, const Diario &d, Item &item);
// An item's rows as the journal keeps them: one text per row with its changed columns,
// and back into the row's images (`antes` and `depois` present as its change says).
// Throws EDiarioLote, naming `onde`, for a text that makes no columns.
QString codificar(const Registro &r);
void decodificar(Registro &r, const QString &texto, const QString &onde);
// The statements that write an item's rows, several per statement, and read them back.
QString insercaoRegistros();
inline constexpr const char *SqlRegistrosItem =
    "select tabela, chave, mudanca, valores from diario_lote_registro where lote = :lote and linha = :linha order by ordem";

// Runs kept beside the last one, the one "Desfazer lote" takes: the first item of a run
// deletes every run older than these, in its own transaction.
inline constexpr int LotesAnteriores = 10;
QString podaLotes();

// Marks, in the transaction open on the connection, the item restored; and the run undone.
void marcarDesfeito(ParConsulta &q, const Diario &d, const Item &item);
void marcarDesfeito(ParConsulta &q, Diario &d);

// A value as journal text and back (typed by the column's type).
Coluna coluna(const QString &nome, const QVariant &v);
QVariant valor(const Coluna &c);
// The rows of `tabela` under the keys, read through the query object (so inside the
// transaction open on its connection).
std::map<qlonglong, Linha> lerChaves(ParConsulta &q, const TabelaDiario &t, const std::vector<qlonglong> &chaves);

// The family of the codes (an item's code and reference code; those above 0): the codes,
// their reference codes (its base), every product under those and its reference code,
// sorted.
struct Familia {
    std::vector<qlonglong> codigos;
    std::vector<qlonglong> base; // at most 4
    std::vector<qlonglong> fora; // codes without a Produtos row under the base: at most 8
};
std::vector<qlonglong> familia(ParConsulta &q, std::set<qlonglong> codigos);
// The statements that read a family's rows, whatever its size: a join from its Produtos
// rows (its base as :s1..:s4) and the list of its few codes without one (:f1..:f8).
QStringList leiturasFamilia();

// Records the journal of the run on the per-item hooks.
class Gravador {
public:
    // What the journal names, asked for at the first item of each run.
    struct Cabecalho {
        QString loja, local, usuario, planilha;
    };
    Gravador(ParConsulta &q, std::function<Cabecalho()> cabecalho)
        : q_(q), cabecalho_(std::move(cabecalho))
    {
    }
    ~Gravador();

    // Before the run's first item: a new run, journaled when the database keeps a journal.
    void iniciar(const ListaLote &lista);
    void antes(const ListaLote &lista, int linha);
    // Just before a save of the item deletes the Tabela rows of these promotion tables.
    void antesDaLimpeza(const QStringList &promocoes);
    void antesDeConfirmar(const ListaLote &lista, int linha);
    // After the run's last item.
    void concluir() { emItem_ = false; }
    // True when the run now ending committed an item (not a preview).
    bool gravou() const { return gravou_; }

private:
    ParConsulta &q_;
    std::function<Cabecalho()> cabecalho_;
    Diario diario_; // the run's header; id 0 until its first item writes it
    bool ativo_ = false; // the database keeps the journal
    bool emItem_ = false;
    bool gravou_ = false;
    Familia familia_;
    std::map<QString, std::map<qlonglong, LinhaLida>> antes_;
    std::map<qlonglong, LinhaLida> limpeza_; // rows the cleanup deleted, outside the family
};

} // namespace DiarioLote
