#include "batch/remocaotabela.h"
#include "batch/listalote.h"
#include "stores/faixascodigo.h"
#include "stores/parconsulta.h"

namespace {

const RemocaoTabela::Escolha Escolhas[6] = {
    {"ODAS1", "TODAS", nullptr},
    {"N500001", "50.000", &FaixasCodigo::T50000},
    {"N600001", "60.000", &FaixasCodigo::T60000},
    {"N700001", "70.000", &FaixasCodigo::T70000},
    {"N801", "80.000", &FaixasCodigo::T80000},
    {"N900001", "90.000", &FaixasCodigo::T90000},
};

} // namespace

const RemocaoTabela::Escolha (&RemocaoTabela::escolhas())[6] { return Escolhas; }

const RemocaoTabela::Escolha *RemocaoTabela::escolha(const QString &caption)
{
    for (const Escolha &e : Escolhas)
        if (caption == QLatin1String(e.caption))
            return &e;
    return nullptr;
}

QString RemocaoTabela::sqlRemocao(const Escolha &e)
{
    // The reference code and the band's ends go in bound, never written into the text.
    return QStringLiteral("DELETE FROM TABELA WHERE CODREF = :Codigo\n")
        + (e.faixa ? QStringLiteral("AND CODIGO BETWEEN :de AND :ate") : QStringLiteral("AND CODIGO <> CODREF"));
}

Parametros RemocaoTabela::parametros(const Escolha &e, int codigo)
{
    Parametros p{{QStringLiteral("Codigo"), codigo}};
    if (e.faixa) {
        p.emplace_back(QStringLiteral("de"), e.faixa->de);
        p.emplace_back(QStringLiteral("ate"), e.faixa->ate);
    }
    return p;
}

int RemocaoTabela::remover(const ListaLote &lista, ParConsulta &consulta, const Escolha &e)
{
    const QString sql = sqlRemocao(e);
    int n = 0;
    for (int i = 0; i < lista.quantidade(); ++i) {
        // No Transacao around it: each item's statement commits on its own, so a failure
        // halfway keeps what the items before it removed.
        consulta.executar(sql, parametros(e, lista.inteiro(i, Lote::Codigo)));
        ++n;
    }
    return n;
}
