#pragma once
// "Desfazer lote": the rows of the last batch run put back from its journal, item by
// item in reverse order, one transaction per item, on the store the run wrote to.
//
// Before an item is restored every row it changed is read again: a row whose values
// are no longer the journal's after-image was changed since the run by someone else,
// and the item is left as it is ("ALTERADO", with the differing columns in the result
// message). Rows that still equal the before-image belong to an item that never
// committed ("NÃO GRAVADO": nothing to undo). After the undo the journal is kept,
// marked undone, and a second undo refuses.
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
    };

    // `loja` is the store of the worksheet (the batch store name).
    DesfazerLote(Conexao &conexao, Dialogs &dialogos, QString loja)
        : conexao_(conexao), dialogos_(dialogos), loja_(std::move(loja))
    {
    }

    // The whole operation on the journal file: the checks, the question, the items, the
    // journal marked undone and the result message. Returns each item's outcome in the
    // journal's order (empty when it refused or the user said No).
    std::vector<Desfecho> executar(const QString &arquivoDiario);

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
};
