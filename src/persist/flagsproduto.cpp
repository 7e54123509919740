/*
 * Writes a product's flags to n_promocao, either from a modal dialog or from two worksheet fields
 * as they are left. instalar ties the handlers to the form's controls, and the writes are keyed by
 * the code shown in lblCodigo. Flag1Lembrado and Flag2Lembrado link the two paths: the dialog
 * refreshes them after its write, and the field exits compare against them to decide whether to
 * ask and write.
 */
#include "persist/flagsproduto.h"
#include "worksheet/camposplanilha.h"
#include "forms/dialogs.h"
#include "persist/textobanco.h"
#include "persist/tformflags.h"
#include "worksheet/formprincipal.h"

#include <memory>

namespace {

const char *const SqlFlags =
    "Update or Insert into n_promocao (produto, flag1, flag2, flag3, flag4, flag5, flag6, "
    "flag_Abc)    Values (:produto, :flag1, :flag2, :flag3, :flag4, :flag5, :flag6, :flagAbc) "
    "Matching (Produto) ";
// Names flag2 alone, so updating an existing row leaves its other flags as they are.
const char *const SqlPromocaoNumerica =
    "Update or Insert into n_promocao (produto, flag2)    Values (:produto, "
    ":promocao ) Matching (Produto) ";
const char *const SqlPromocaoComissao =
    "Update or Insert into n_promocao (produto, flag1)    Values (:produto, "
    ":promocao ) Matching (Produto) ";

} // namespace

void FlagsProduto::instalar(TFormPrincipal &f)
{
    // Each handler holds a share of this one object, which keeps it alive after the function
    // returns. The object refers to f, so the form must outlive the handlers.
    auto p = std::make_shared<FlagsProduto>(f);
    f.botao(Campo::btFlags).onClick = [p] { p->btFlagsClick(); };
    f.num(Campo::ePromoComissao).onExit = [p] { p->ePromoComissaoExit(); };
    f.num(Campo::ePromoComissao).onKeyPress = [p](Tecla &t) { p->ePromoComissaoKeyPress(t); };
    f.num(Campo::ePromoNumerica).onExit = [p] { p->ePromoNumericaExit(); };
}

QString FlagsProduto::referencia() const { return f_.rotulo(Campo::lblCodigo).caption().trimmed(); }

void FlagsProduto::btFlagsClick()
{
    ProdutoCarregado &produto = f_.produto;
    TFormFlags dialogo(f_.aplicacao());
    dialogo.preencher(produto.Flag, produto.FlagAbc);
    if (f_.dialogs().executarModal(dialogo) != ResultadoModal::Ok)
        return;

    // The choices stay in locals until the write is done: if it throws, produto still holds the
    // flags from before the dialog.
    std::array<int, 6> flags{};
    for (int i = 0; i < 6; ++i)
        flags[i] = dialogo.flag(i);
    const QString letra = dialogo.letra();
    f_.Qry_Geral.executar(
        QLatin1String(SqlFlags),
        {{QStringLiteral("produto"), referencia()},
         {QStringLiteral("flag1"), flags[0]},
         {QStringLiteral("flag2"), flags[1]},
         {QStringLiteral("flag3"), flags[2]},
         {QStringLiteral("flag4"), flags[3]},
         {QStringLiteral("flag5"), flags[4]},
         {QStringLiteral("flag6"), flags[5]},
         {QStringLiteral("flagAbc"), textoNaoNulo(letra)}});

    // The worksheet fields keep what they show; only the remembered values follow.
    produto.Flag = flags;
    produto.FlagAbc = letra;
    produto.Flag1Lembrado = flags[0];
    produto.Flag2Lembrado = flags[1];
}

bool FlagsProduto::confirmar(const QString &pergunta, int valor, int lembrado) const
{
    // The order of the two tests matters: an unchanged value never reaches the question. With 2
    // remembered, leaving the field at 2 is silent and leaving it at 3 asks.
    return valor != lembrado && f_.dialogs().pergunta(pergunta, QStringLiteral("Confirmação"));
}

void FlagsProduto::ePromoNumericaExit()
{
    const int valor = f_.num(Campo::ePromoNumerica).inteiro();
    // A refused change is not remembered, so the next exit with the same number asks again.
    if (!confirmar(QStringLiteral("Confirma a altaração da promoção numérica?"), valor, f_.produto.Flag2Lembrado))
        return;
    f_.produto.Flag2Lembrado = valor;
    f_.Qry_Geral.executar(QLatin1String(SqlPromocaoNumerica),
                          {{QStringLiteral("produto"), referencia()}, {QStringLiteral("promocao"), valor}});
}

void FlagsProduto::ePromoComissaoExit()
{
    const int valor = f_.num(Campo::ePromoComissao).inteiro();
    if (!confirmar(QStringLiteral("Confirma a altaração da promoção de comissão?"), valor, f_.produto.Flag1Lembrado))
        return;
    f_.Qry_Geral.executar(QLatin1String(SqlPromocaoComissao),
                          {{QStringLiteral("produto"), referencia()}, {QStringLiteral("promocao"), valor}});
    // Remembered only once the write is through; if it throws, the next exit still sees a
    // difference and asks again.
    f_.produto.Flag1Lembrado = valor;
}

void FlagsProduto::ePromoComissaoKeyPress(Tecla &t)
{
    // Character 13 is Enter and 8 is Backspace. The character is cleared before the focus moves,
    // so code that looks at t afterwards finds no key left to handle.
    if (t.caractere == QChar(13)) {
        t.caractere = QChar();
        f_.focarProximo(true);
    } else if (t.caractere == QChar(8)) {
        t.caractere = QChar();
        f_.focarProximo(false);
    }
}

QStringList FlagsProduto::comandos()
{
    return {QLatin1String(SqlFlags),
            QLatin1String(SqlPromocaoNumerica),
            QLatin1String(SqlPromocaoComissao)};
}
