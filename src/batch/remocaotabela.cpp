#include "batch/remocaotabela.h"
#include "batch/listalote.h"
#include "stores/parconsulta.h"

namespace {

const RemocaoTabela::Escolha Escolhas[6] = {
    {"ODAS1", "TODAS", "AND CODIGO <> CODREF"},
    {"N500001", "50.000", "AND CODIGO BETWEEN 5000000 AND 5999999"},
    {"N600001", "60.000", "AND CODIGO BETWEEN 6000000 AND 6999999"},
    {"N700001", "70.000", "AND CODIGO BETWEEN 7000000 AND 7999999"},
    {"N801", "80.000", "AND CODIGO BETWEEN 8000000 AND 8999999"},
    {"N900001", "90.000", "AND CODIGO BETWEEN 9000000 AND 9999999"},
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
    // The reference code goes in bound, never written into the statement's text.
    return QStringLiteral("DELETE FROM TABELA WHERE CODREF = :Codigo\n") + QLatin1String(e.condicao);
}

int RemocaoTabela::remover(const ListaLote &lista, ParConsulta &consulta, const Escolha &e)
{
    const QString sql = sqlRemocao(e);
    int n = 0;
    for (int i = 0; i < lista.quantidade(); ++i) {
        // No Transacao around it: each item's statement commits on its own, so a failure
        // halfway keeps what the items before it removed.
        consulta.executar(sql, {{QStringLiteral("Codigo"), lista.inteiro(i, Lote::Codigo)}});
        ++n;
    }
    return n;
}
