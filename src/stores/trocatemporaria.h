#pragma once
// Points the shared connection at another database for a moment and always back at the
// location it found: call voltar() at the end of the work (its failure is reported);
// when the work throws, the destructor goes back on its own.
//
// Both ends keep their attachments open (see Conexao), so a switch and its return cost
// no new attachment; one that broke meanwhile is made anew on the way.
//
// A connection found open is connected again on the way back. A connection found closed
// (its store's database did not answer) is only pointed back and stays closed, so that a
// read in another database never turns a store that failed to open into a second error.
#include <QString>

class Conexao;

class TrocaTemporaria {
public:
    // Notes the location and points the connection at the destination. When the destination
    // does not open, the connection goes back before the error is thrown.
    TrocaTemporaria(Conexao &conexao, const QString &destino);
    ~TrocaTemporaria();
    TrocaTemporaria(const TrocaTemporaria &) = delete;
    TrocaTemporaria &operator=(const TrocaTemporaria &) = delete;

    // Points back at the noted location, connecting when it was connected.
    // Only the first call goes back.
    void voltar();
    // Keeps the connection on the destination for good: neither voltar() nor the
    // destructor goes back any more.
    void ficar() { voltou_ = true; }

private:
    Conexao &conexao_;
    QString origem_;
    bool estavaConectada_;
    bool voltou_ = false;
};
