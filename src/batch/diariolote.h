#pragma once
// The journal of a batch run: for each item that wrote, the before-image and the
// after-image of every row it changed in Produtos, Calculo, Tabela, n_promocao, n_compras
// and preco_anterior, by key. It lets "Desfazer lote" put the rows back exactly.
//
// The recorder hangs on the run's per-item hooks: when the item's transaction opens it
// reads the rows the item can reach (its family in each table, and the Tabela rows of the
// "90000" and "NULO" tables, which a save deletes whatever their product); before the
// commit it reads the same keys again inside the transaction and keeps the rows that
// differ, a row that appeared or vanished included. The first item writing starts a new
// file (temporary file, then rename); each item's entry is appended and flushed to disk
// before its commit, so a committed item always has its entry; the end of the run writes
// the whole file again, closed. An entry whose item did not commit is told apart at undo
// time: its rows still equal the before-image.
//
// File (CalcTemp-desfazer.xml in the list folder):
//   <DIARIOLOTE Versao="1" Loja Local Usuario Inicio Fim Planilha Lista Itens Estado [Desfeito]>
//     <ITEM Linha Codigo Referencia Hora Confirmado="S|N" [Desfazer="S"]>
//       <REGISTRO Tabela Chave>
//         <ANTES><C n="COLUNA" t="tipo" [v="valor"]/>...</ANTES>    (absent: no row)
//         <DEPOIS>...</DEPOIS>
//       </REGISTRO>
//     </ITEM>
//   </DIARIOLOTE>
// Usuario is the session user of the run; Itens the number of items of its list. Desfazer
// marks the items an undo set out to restore, written before its first write, so an undo
// stopped part way and repeated knows which items it had already restored.
// Until the run ends the root element stays open and Fim is missing. Estado is
// "GRAVADO" or "DESFEITO"; Confirmado "S" once the item is known committed (the run
// ended, or a later entry follows it); a column without v is null; t is int, int64,
// double, string, date, time or timestamp; doubles are written in their shortest exact
// form, dates and times in ISO form with milliseconds, so every value reads back unchanged.
#include "batch/listalote.h"
#include "common/erros.h"

#include <QDateTime>
#include <QFile>
#include <QString>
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

struct Registro {
    QString tabela;
    qlonglong chave = 0;
    Imagem antes, depois;
};

struct Item {
    int linha = 0;
    int codigo = 0;
    int referencia = 0;
    bool confirmado = false;
    bool desfazer = false; // an undo set out to restore it
    QDateTime hora; // when its entry was written
    std::vector<Registro> registros;
};

struct Diario {
    QString loja, local, usuario, planilha, lista;
    QDateTime inicio, fim, desfeito;
    bool estaDesfeito = false;
    int itensLista = 0; // items of the run's list
    std::vector<Item> itens;
};

// The tables a batch item writes, with their key columns.
struct TabelaDiario {
    const char *nome;
    const char *chave;
};
const std::vector<TabelaDiario> &tabelas();
const TabelaDiario *tabela(const QString &nome);

// The journal of the last run: CalcTemp-desfazer.xml in the list folder.
QString arquivo();
// The whole journal, closed, written atomically (temporary file, then rename).
void gravar(const Diario &d, const QString &caminho);
// Throws EDiarioLote for a file that is not a journal. The journal of a run that stopped
// reads too: its items up to the last whole entry, the end time that of the last entry.
Diario ler(const QString &caminho);

// A value as journal text and back (typed by the column's type).
Coluna coluna(const QString &nome, const QVariant &v);
QVariant valor(const Coluna &c);
// The rows of `tabela` under the keys, read through the query object (so inside the
// transaction open on its connection).
std::map<qlonglong, Linha> lerChaves(ParConsulta &q, const TabelaDiario &t, const std::vector<qlonglong> &chaves);

// The family of the codes (those above 0): the codes, their reference codes, every
// product under those and its reference code, sorted. `produtos` receives the family's
// Produtos rows.
std::vector<qlonglong> familia(ParConsulta &q, std::set<qlonglong> codigos, std::map<qlonglong, Linha> *produtos = nullptr);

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

    void antes(const ListaLote &lista, int linha);
    void antesDeConfirmar(const ListaLote &lista, int linha);
    // After the run's last item: the end time, the last entry confirmed. Nothing when
    // this run wrote no journal (a preview).
    void concluir();
    // True when the run now ending wrote its journal.
    bool gravou() const { return gravou_; }

private:
    std::map<QString, std::map<qlonglong, Linha>> lerEscopo(const std::map<QString, std::vector<qlonglong>> &extra,
                                                            std::map<qlonglong, Linha> *produtos = nullptr);

    ParConsulta &q_;
    std::function<Cabecalho()> cabecalho_;
    Diario diario_;
    bool gravou_ = false;
    std::unique_ptr<QFile> arquivo_; // the journal, open for the entries of the run
    std::vector<qlonglong> familia_;
    std::map<QString, std::map<qlonglong, Linha>> antes_;
};

} // namespace DiarioLote
