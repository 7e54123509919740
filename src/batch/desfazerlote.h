#pragma once
// "Desfazer lote": the rows of the last batch run put back from its journal in the store
// database (diariolote.h), item by item in reverse order, one transaction per item, on the
// store the run wrote to. It reads the journal one item at a time; it first tells which
// run it undoes (user, times, workbook, items). A database without the journal's tables
// (older than migration 006) is told to need migrar_banco.
//
// Before an item is restored every row it changed is read again: a row whose values
// are no longer the journal's after-image was changed since the run by someone else,
// and the item is left as it is ("ALTERADO", with the differing columns in the result
// message). Rows that are back as before without an undo having restored them (someone put
// them back) are "NÃO GRAVADO": nothing to undo. After the undo the journal is kept,
// marked undone, and a second undo refuses.
//
// Nothing is written before the whole journal passed its checks (conferenciadiario.h):
// any fault refuses the undo with what is wrong and where. A journal another user's run
// wrote is undone only after the question "O lote foi gravado por <usuário>. Desfazer
// mesmo assim?". Each item is marked restored in the transaction that restores it: an undo
// stopped part way (a lost connection) says how many items it had restored, and when it is
// run again, a marked item whose rows are back as before counts as "DESFEITO" by the
// earlier attempt, not as "NÃO GRAVADO".
#include "stores/permissoes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Conexao;
class Dialogs;

class DesfazerLote {
public:
    struct Desfecho {
        int linha = 0;
        int codigo = 0;
        QString texto;          // "DESFEITO", "ALTERADO", "NÃO GRAVADO"
        QStringList diferencas; // the rows changed since the run, for "ALTERADO"
        bool antes = false;     // "DESFEITO" by an earlier attempt that stopped
    };

    // `loja` is the store of the worksheet (the batch store name); `usuario` and
    // `direitos` those of the session.
    DesfazerLote(Conexao &conexao, Dialogs &dialogos, QString loja, QString usuario, Direitos direitos)
        : conexao_(conexao), dialogos_(dialogos), loja_(std::move(loja)), usuario_(std::move(usuario)),
          direitos_(std::move(direitos))
    {
    }

    // The whole operation on the last run's journal: the checks, the question, the items,
    // the journal marked undone and the result message. Returns each item's outcome in the
    // journal's order (empty when it refused or the user said No).
    std::vector<Desfecho> executar();

    // Around the items, once the question is answered: aoComecar before the first,
    // progresso after each (items done, their number, the code of the last one; false
    // stops the undo there: "Parar"), aoTerminar after the last or the stop. A stopped
    // undo leaves the journal as it was, so "Desfazer lote" again undoes the rest (the
    // items already undone read as "NÃO GRAVADO").
    std::function<void()> aoComecar, aoTerminar;
    std::function<bool(int feitos, int total, int codigo)> progresso;

private:
    Conexao &conexao_;
    Dialogs &dialogos_;
    QString loja_;
    QString usuario_;
    Direitos direitos_;
};
