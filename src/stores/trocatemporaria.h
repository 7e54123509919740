#pragma once
// Points the shared connection at another database for a moment and always back at the
// location it found: call voltar() at the end of the work (its failure is reported);
// when the work throws, the destructor goes back on its own.
#include <QString>

class Conexao;

class TrocaTemporaria {
public:
    // Notes the connected location, disconnects, connects to the destination. When the
    // destination does not open, the connection goes back before the error is thrown.
    TrocaTemporaria(Conexao &conexao, const QString &destino);
    ~TrocaTemporaria();
    TrocaTemporaria(const TrocaTemporaria &) = delete;
    TrocaTemporaria &operator=(const TrocaTemporaria &) = delete;

    const QString &origem() const { return origem_; }
    // Disconnects, points back at the noted location and connects.
    void voltar();

private:
    Conexao &conexao_;
    QString origem_;
    bool voltou_ = false;
};
