#include "stores/trocatemporaria.h"
#include "common/erros.h"
#include "stores/conexao.h"

TrocaTemporaria::TrocaTemporaria(Conexao &conexao, const QString &destino)
    : conexao_(conexao), origem_(conexao.local())
{
    conexao_.desconectar();
    conexao_.setLocal(destino);
    try {
        conexao_.conectar();
    } catch (...) {
        try {
            voltar();
        } catch (const std::exception &) {
            // The destination's error is the one to report.
        }
        throw;
    }
}

TrocaTemporaria::~TrocaTemporaria()
{
    if (voltou_)
        return;
    try {
        voltar();
    } catch (const std::exception &) {
        // Unwinding already carries an error; the location is back all the same.
    }
}

void TrocaTemporaria::voltar()
{
    voltou_ = true;
    conexao_.desconectar();
    conexao_.setLocal(origem_);
    conexao_.conectar();
}
