/*
 * Runs fixed statements on the promotion table through the caller's ParConsulta, which must
 * outlive the object. A membership takes two steps: LerMembro reads the product's prices and
 * tiers, and Inserir writes them unchanged beside the code and the promotion. Gravar instead
 * writes a full row from typed values. Nothing is remembered between calls and no transaction is
 * opened here, so grouping the writes is up to the caller.
 */
#include "persist/escritapromocao.h"
#include "stores/parconsulta.h"

namespace {

// The match is on codigo alone: a code saved under 70000 and later under 80000 has its row moved
// to 80000 and does not gain a second one.
const char *const SqlGravar =
    "Update or insert into tabela (promocao, loja, valor1, valor2, valor3, valor4, quant1, "
    "quant2, quant3, quant4, codigo, classe, nome, filo, codref) Values (:promocao, :loja, "
    ":valor1, :valor2, :valor3, :valor4, :quant1, :quant2, :quant3, :quant4, :codigo, "
    ":classe, :nome, :filo, :codref) matching (codigo)";
const char *const SqlLerMembro =
    "Select codigo, Dunmir1, Dunmir2, Dunmir3, Dunmir4, quant1, quant2, quant3, quant4, "
    "Codigo_Referencia From Produtos Where Codigo = :Codigo";
// A plain insert: unlike SqlGravar it does not look for an existing row of the code, and it leaves
// classe, nome and filo to the table's defaults.
const char *const SqlInserir =
    "Insert Into Tabela (Quant1, Quant2, Quant3, Quant4, Valor1, Valor2, Valor3, Valor4, "
    "Codigo, Promocao, CodRef, loja) Values (:Quant1, :Quant2, :Quant3, :Quant4, :Valor1, "
    ":Valor2, :Valor3, :Valor4, :Codigo, :Promocao, :CodRef, 'QUILMAR')";
const char *const SqlExcluir =
    "Delete From Tabela Where Codigo = :Codigo";
const char *const SqlExcluirCom80 =
    "Delete From Tabela Where Codigo = :Codigo or Codigo = :Cod80";
const char *const SqlRetirarVazias =
    "Delete From Tabela Where promocao in ('NULO') ";
const char *const SqlRetirarVaziasE90000 =
    "Delete From Tabela Where promocao in ('90000', 'NULO') ";

} // namespace

void EscritaPromocao::Gravar(const LinhaPromocao &l)
{
    q_.executar(
        QLatin1String(SqlGravar),
        {{QStringLiteral("promocao"), l.tabela},
         {QStringLiteral("loja"), QStringLiteral("QUILMAR")},
         {QStringLiteral("valor1"), l.valor[0]},
         {QStringLiteral("valor2"), l.valor[1]},
         {QStringLiteral("valor3"), l.valor[2]},
         {QStringLiteral("valor4"), l.valor[3]},
         {QStringLiteral("quant1"), l.quant[0]},
         {QStringLiteral("quant2"), l.quant[1]},
         {QStringLiteral("quant3"), l.quant[2]},
         {QStringLiteral("quant4"), l.quant[3]},
         {QStringLiteral("codigo"), l.codigo},
         {QStringLiteral("classe"), l.classe},
         {QStringLiteral("nome"), l.nome},
         {QStringLiteral("filo"), l.filo},
         {QStringLiteral("codref"), l.codRef}});
}

MembroPromocao EscritaPromocao::LerMembro(int codigo)
{
    const Registro r = q_.primeira(
        QLatin1String(SqlLerMembro),
        {{QStringLiteral("Codigo"), codigo}});
    MembroPromocao m;
    // The columns count from 1 and the arrays from 0: i = 2 reads quant3 into quant[2] and Dunmir3
    // into valor[2].
    for (int i = 0; i < 4; ++i) {
        m.quant[i] = r.value(QStringLiteral("quant%1").arg(i + 1));
        m.valor[i] = r.value(QStringLiteral("Dunmir%1").arg(i + 1));
    }
    m.codRef = r.value(QStringLiteral("Codigo_Referencia"));
    return m;
}

// The values stay QVariant all the way from LerMembro, so a price that is NULL in the product row
// is inserted as NULL and not as 0.
void EscritaPromocao::Inserir(int codigo, const QString &tabela, const MembroPromocao &m)
{
    q_.executar(
        QLatin1String(SqlInserir),
        {{QStringLiteral("Quant1"), m.quant[0]},
         {QStringLiteral("Quant2"), m.quant[1]},
         {QStringLiteral("Quant3"), m.quant[2]},
         {QStringLiteral("Quant4"), m.quant[3]},
         {QStringLiteral("Valor1"), m.valor[0]},
         {QStringLiteral("Valor2"), m.valor[1]},
         {QStringLiteral("Valor3"), m.valor[2]},
         {QStringLiteral("Valor4"), m.valor[3]},
         {QStringLiteral("Codigo"), codigo},
         {QStringLiteral("Promocao"), tabela},
         {QStringLiteral("CodRef"), m.codRef}});
}

void EscritaPromocao::Excluir(int codigo)
{
    q_.executar(QLatin1String(SqlExcluir), {{QStringLiteral("Codigo"), codigo}});
}

// Both codes go in one statement, so a failure cannot leave one deleted and the other in place.
void EscritaPromocao::Excluir(int codigo, int cod80)
{
    q_.executar(QLatin1String(SqlExcluirCom80),
                {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Cod80"), cod80}});
}

void EscritaPromocao::RetirarVaziasE90000(bool manter90000)
{
    q_.executar(manter90000 ? QLatin1String(SqlRetirarVazias)
                            : QLatin1String(SqlRetirarVaziasE90000));
}

// A statement added above has to be listed here too, or the schema's tests will not see it.
QStringList EscritaPromocao::comandos()
{
    return {QLatin1String(SqlGravar),
            QLatin1String(SqlLerMembro),
            QLatin1String(SqlInserir),
            QLatin1String(SqlExcluir),
            QLatin1String(SqlExcluirCom80),
            QLatin1String(SqlRetirarVazias),
            QLatin1String(SqlRetirarVaziasE90000)};
}

// Has to name the same promotions as the two removal statements, because callers learn from here,
// not from the SQL, what the removal deletes.
QStringList EscritaPromocao::promocoesRetiradas(bool manter90000)
{
    return manter90000 ? QStringList{QStringLiteral("NULO")} : QStringList{QStringLiteral("90000"), QStringLiteral("NULO")};
}
