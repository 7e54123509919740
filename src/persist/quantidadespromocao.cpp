/*
 * Saves the promotion quantities as the user leaves a panel's last field, and moves the focus on
 * Enter. An exit handler takes the linked product's code from a label and the tiers from the
 * fields, then GravarQuantidades picks the statement for the connected store. The Enter handler
 * itself writes nothing; a save follows when the move leaves one of the four fields that have an
 * exit handler. One shared object serves all these handlers.
 */
#include "persist/quantidadespromocao.h"
#include "worksheet/camposplanilha.h"
#include "forms/formatonumero.h"
#include "stores/lojas.h"
#include "worksheet/formprincipal.h"

#include <initializer_list>
#include <memory>

namespace {

// Both statements use the same five parameter names, so one parameter list serves either.
const char *const SqlQuantidadesMatriz =
    "execute procedure produtos_atualiza_quant(:pCodigo, :pQuant1, "
    ":pQuant2, :pQuant3, :pQuant4)";
const char *const SqlQuantidades =
    "update produtos set quant1 = :pQuant1, quant2 = :pQuant2, "
    "quant3 = :pQuant3, quant4 = :pQuant4 where codigo = :pCodigo";

} // namespace

namespace {

// Where Enter in a quantity field sends the focus: the first enabled of the candidates,
// else eData.
struct Navegacao {
    NomeCampo campo;
    std::initializer_list<NomeCampo> destinos;
};

// Candidates are tried from left to right. From eQde503, with eQde60 disabled and eQde701 enabled,
// the focus goes to eQde701; eQde80 has no candidates and goes straight to eData.
const Navegacao Navegacoes[] = {
    {Campo::eQde501, {Campo::eQde502}},
    {Campo::eQde502, {Campo::eQde503}},
    {Campo::eQde503, {Campo::eQde60, Campo::eQde701, Campo::eQde80}},
    {Campo::eQde60, {Campo::eQde701, Campo::eQde80}},
    {Campo::eQde701, {Campo::eQde702}},
    {Campo::eQde702, {Campo::eQde703}},
    {Campo::eQde703, {Campo::eQde704}},
    {Campo::eQde704, {Campo::eQde80}},
    {Campo::eQde80, {}},
};

} // namespace

void QuantidadesPromocao::instalar(TFormPrincipal &f)
{
    // The handlers' copies of this pointer keep the object alive after the function returns; the
    // object itself holds f by reference.
    auto q = std::make_shared<QuantidadesPromocao>(f);
    f.num(Campo::eQde503).onExit = [q] { q->eQde503Exit(); };
    f.num(Campo::eQde60).onExit = [q] { q->eQde60Exit(); };
    f.num(Campo::eQde704).onExit = [q] { q->eQde704Exit(); };
    f.num(Campo::eQde80).onExit = [q] { q->eQde80Exit(); };
    for (const Navegacao &n : Navegacoes)
        f.num(n.campo).onKeyPress = [q, campo = n.campo](Tecla &t) { q->eQdeKeyPress(campo, t); };
}

int QuantidadesPromocao::quantidade(NomeCampo campo) const { return f_.num(campo).inteiro(); }

int QuantidadesPromocao::codigoDoRotulo(NomeCampo rotulo) const
{
    return FormatoNumero::paraInteiro(f_.rotulo(rotulo).caption());
}

// The panel has three fields for four tiers, so the third fills the last two: 10, 20, 30 is
// written as 10, 20, 30, 30.
void QuantidadesPromocao::eQde503Exit()
{
    GravarQuantidades(codigoDoRotulo(Campo::Label84), quantidade(Campo::eQde501), quantidade(Campo::eQde502),
                      quantidade(Campo::eQde503), quantidade(Campo::eQde503));
}

// One field stands for all four tiers: 12 is written as 12, 12, 12, 12.
void QuantidadesPromocao::eQde60Exit()
{
    const int q = quantidade(Campo::eQde60);
    GravarQuantidades(codigoDoRotulo(Campo::Label90), q, q, q, q);
}

void QuantidadesPromocao::eQde704Exit()
{
    GravarQuantidades(codigoDoRotulo(Campo::Label106), quantidade(Campo::eQde701), quantidade(Campo::eQde702),
                      quantidade(Campo::eQde703), quantidade(Campo::eQde704));
}

void QuantidadesPromocao::eQde80Exit()
{
    const int q = quantidade(Campo::eQde80);
    GravarQuantidades(codigoDoRotulo(Campo::Label118), q, q, q, q);
}

void QuantidadesPromocao::eQdeKeyPress(NomeCampo campo, Tecla &t)
{
    if (t.caractere != QChar(13))
        return;
    // Enter is blanked whether or not a candidate turns out to be enabled.
    t.caractere = QChar();
    for (const Navegacao &n : Navegacoes) {
        if (qstrcmp(n.campo, campo) != 0)
            continue;
        for (NomeCampo destino : n.destinos) {
            Controle &c = f_.obter<Controle>(destino);
            if (c.habilitadoDeFato()) {
                f_.setFocus(c);
                return;
            }
        }
    }
    f_.setFocus(f_.obter<Controle>(Campo::eData));
}

void QuantidadesPromocao::GravarQuantidades(int codigo, int quant1, int quant2, int quant3, int quant4)
{
    Rotulo &progresso = f_.rotulo(Campo::Label8);
    progresso.setCaption(QStringLiteral("Atualizando o Código:  ") + QString::number(codigo));
    // Handles pending messages so that the caption can appear before the statement runs.
    f_.processarMensagens();

    const Parametros parametros{{QStringLiteral("pCodigo"), codigo},
                                {QStringLiteral("pQuant1"), quant1},
                                {QStringLiteral("pQuant2"), quant2},
                                {QStringLiteral("pQuant3"), quant3},
                                {QStringLiteral("pQuant4"), quant4}};
    // The head store is recognised by comparing the connection's location with the one registered
    // for it, ignoring upper and lower case.
    const QString matriz = f_.locais.daLoja(QLatin1String(Lojas::Matriz));
    if (f_.AIBZEK.local().compare(matriz, Qt::CaseInsensitive) == 0)
        f_.Qry_Geral.executar(QLatin1String(SqlQuantidadesMatriz),
                              parametros);
    else
        f_.Qry_Geral.executar(QLatin1String(SqlQuantidades),
                              parametros);

    progresso.setCaption(QString());
    f_.processarMensagens();
}

QStringList QuantidadesPromocao::comandos()
{
    return {QLatin1String(SqlQuantidadesMatriz),
            QLatin1String(SqlQuantidades)};
}
