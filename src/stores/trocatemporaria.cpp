#include "stores/trocatemporaria.h"
#include "common/erros.h"
#include "stores/conexao.h"

TrocaTemporaria::TrocaTemporaria(Conexao &conexao, const QString &destino)
    : conexao_(conexao), origem_(conexao.local()), estavaConectada_(conexao.conectado())
{
    try {
        conexao_.trocarPara(destino);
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
    try {
        voltar();
    } catch (const std::exception &) {
        // Unwinding already carries an error; the location is back all the same.
    }
}

void TrocaTemporaria::voltar()
{
    if (voltou_)
        return;
    voltou_ = true;
    if (estavaConectada_)
        conexao_.trocarPara(origem_);
    else
        conexao_.setLocal(origem_);
}
