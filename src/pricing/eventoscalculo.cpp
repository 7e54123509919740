#include "pricing/eventoscalculo.h"
#include "worksheet/camposplanilha.h"
#include "forms/calendario.h"
#include "forms/formatonumero.h"
#include "pricing/calculadora.h"
#include "worksheet/formprincipal.h"

#include <QDate>
#include <array>
#include <memory>

namespace {

using Evento = Controle::Evento;

// Keeps the handler the window attached and runs ours after it.
void depois(Evento &evento, Evento nosso)
{
    Evento antes = std::move(evento);
    evento = [antes = std::move(antes), nosso = std::move(nosso)] {
        if (antes)
            antes();
        nosso();
    };
}

// Inputs whose exit marks the worksheet as changed and recalculates.
const NomeCampo SaidasQueRecalculam[] = {
    Campo::eNF, Campo::eDolarEntrada, Campo::ePedido, Campo::eDolarEntradaCalculado,
    Campo::ePIS_Entrada, Campo::eCofins_Entrada, Campo::eFrete,
    Campo::eValorFabrica, Campo::eFilial, Campo::eCAT, Campo::ePIS_Saida, Campo::eCofins_Saida, Campo::ePREVIDENCIA, Campo::eCusto, Campo::eLucro,
};

// Rates whose typed value wins over the automatic rules (the override pairs).
struct CampoSobrescrito {
    NomeCampo campo;
    ParSobrescrita TFormPrincipal::*par;
};
const CampoSobrescrito CamposSobrescritos[] = {
    {Campo::eIPI_Entrada, &TFormPrincipal::parIPI},
    {Campo::eSubstituicao, &TFormPrincipal::parST},
    {Campo::eICMS_Entrada, &TFormPrincipal::parICMS},
};

// Instalment prices snapped to the standard prices on exit, each above the one before it.
struct PrazoAjustado {
    NomeCampo campo;
    NomeCampo piso;
    bool marca; // only the 30-day price counts as a change
};
const PrazoAjustado PrazosAjustados[] = {
    {Campo::VlCalculado2, Campo::VlCalculado1, true},
    {Campo::VlCalculado3, Campo::VlCalculado2, false},
    {Campo::VlCalculado4, Campo::VlCalculado3, false},
};

// Dollar rates with their date pickers, in the order of the marks.
using CamposPlanilha::Dolares;

} // namespace

void EventosCalculo::instalar(TFormPrincipal &f)
{
    const auto calcular = [&f] { f.chamar(f.acoes.Calcular); };
    const auto marcarECalcular = [&f] {
        f.sessao.marcarAlteracao();
        f.chamar(f.acoes.Calcular);
    };

    for (NomeCampo campo : SaidasQueRecalculam)
        depois(f.num(campo).onExit, marcarECalcular);

    for (const CampoSobrescrito &c : CamposSobrescritos) {
        EditNumero &campo = f.num(c.campo);
        ParSobrescrita &par = f.*c.par;
        depois(campo.onEnter, [&campo, &par] { par.ValorAoEntrar = campo.valor(); });
        depois(campo.onExit, [&campo, &par, marcarECalcular] {
            par.ValorAoSair = campo.valor();
            marcarECalcular();
        });
    }

    // Entering the freight with ST present clears the purchase ICMS before recalculating.
    depois(f.num(Campo::eFrete).onEnter, [&f, calcular] {
        if (f.num(Campo::eSubstituicao).valor() > 0)
            f.num(Campo::eICMS_Entrada).setValor(0);
        calcular();
    });

    // The ICMS rate on the sale comes from the store formula; what the user typed is kept
    // and shown again on entry until the next product code.
    EditNumero &icmsSaida = f.num(Campo::eICMS_Saida);
    depois(icmsSaida.onEnter, [&f, &icmsSaida] {
        if (f.sessao.icmsSaidaDigitado() > 0)
            icmsSaida.setValor(f.sessao.icmsSaidaDigitado());
    });
    depois(icmsSaida.onExit, [&f, &icmsSaida, marcarECalcular] {
        f.sessao.guardarIcmsSaida(icmsSaida.valor());
        marcarECalcular();
    });

    // A failing ladder escapes to the error handler and the calculation does not run.
    depois(f.num(Campo::VlCalculado1).onExit, [&f, calcular] {
        f.chamar(f.acoes.CalcularPrazos);
        calcular();
    });
    for (const PrazoAjustado &pr : PrazosAjustados) {
        EditNumero &campo = f.num(pr.campo);
        EditNumero &piso = f.num(pr.piso);
        const bool marca = pr.marca;
        depois(campo.onExit, [&f, &campo, &piso, marca] {
            if (marca)
                f.sessao.marcarAlteracao();
            campo.setValor(Calculadora(f).AjustarPrecoPadrao(campo.valor(), piso.valor()));
        });
    }

    for (NomeCampo campo : {Campo::VlBalcao6, Campo::eDifBalcao2})
        depois(f.num(campo).onEnter, [&f] { Calculadora(f).DerivarBalcao6(); });
    for (NomeCampo campo : {Campo::VlBalcao5, Campo::VlBalcao6, Campo::eCusto})
        depois(f.num(campo).onChange, [&f] { f.chamar(f.acoes.CalcularMargemBalcao); });

    depois(f.num(Campo::vlrFora2).onExit, [&f] { Calculadora(f).DerivarPrecosFora(); });
    depois(f.caixa(Campo::chFora).onClick, [&f] { Calculadora(f).ExibirPrecosFamilia(); });

    // Each dollar rate as it stood when the focus entered it (the load sets the marks to
    // the rates it wrote); a new product code starts without any.
    static_assert(std::size(Dolares) == SessaoCalculo::MarcasDolar);
    depois(f.edit(Campo::eCodigo).onEnter, [&f] { f.sessao.limparMarcasDolar(); });
    for (std::size_t i = 0; i < std::size(Dolares); ++i) {
        EditNumero &taxa = f.num(Dolares[i].taxa);
        SeletorData &data = f.data(Dolares[i].data);
        depois(taxa.onEnter, [&f, &taxa, i] { f.sessao.marcarDolar(i, taxa.valor()); });
        depois(data.onEnter, [&f, &taxa, &data, i] {
            if (taxa.valor() != f.sessao.marcaDolar(i))
                data.setData(Calendario::hoje());
        });
    }

    depois(f.data(Campo::eDataEntrada).onEnter, [&f] {
        f.parST.ValorAoSair = f.num(Campo::eSubstituicao).valor();
        f.sessao.reiniciarSeguimentoForaUF();
    });

    // Both switches show the state of chCalculado on the buttons and start over at the code.
    for (NomeCampo chave : {Campo::chCalculado, Campo::chPrecoPadrao})
        depois(f.caixa(chave).onClick, [&f] {
            const bool calculado = f.caixa(Campo::chCalculado).checked();
            f.botao(Campo::btCalcular).setVisible(!calculado);
            for (NomeCampo b : {Campo::Button5, Campo::btRepetir, Campo::btGravar})
                f.botao(b).setEnabled(calculado);
            f.setFocus(f.edit(Campo::eCodigo));
        });

    depois(f.caixa(Campo::eIcmsPago).onClick, [&f] { GravarIcmsPago(f); });
    depois(f.caixa(Campo::eSTPago).onClick, [&f] { GravarStPago(f); });
}

namespace {

// The paid-tax marks' columns of Calculo.
const char *const ColunaIcmsPago = "icms_pago";
const char *const ColunaStPago = "st_pago";

QString sqlMarcaPago(const char *coluna)
{
    return QStringLiteral("update Calculo set %1 = :marca where codigo = :codigo").arg(QLatin1String(coluna));
}

void gravarMarcaPago(TFormPrincipal &f, const CaixaMarcacao &caixa, const char *coluna, int codigo)
{
    f.Qry_Geral.executar(sqlMarcaPago(coluna),
                         {{QStringLiteral("marca"), caixa.checked() ? QStringLiteral("S") : QStringLiteral("N")},
                          {QStringLiteral("codigo"), codigo}});
}

} // namespace

// Setting a box during a load happens while it is disabled: nothing is written then.
void EventosCalculo::GravarIcmsPago(TFormPrincipal &f)
{
    const CaixaMarcacao &caixa = f.caixa(Campo::eIcmsPago);
    if (caixa.enabled())
        gravarMarcaPago(f, caixa, ColunaIcmsPago, FormatoNumero::paraInteiro(f.edit(Campo::eCodigo).texto()));
}

// The ST mark goes by the code of the loaded product.
void EventosCalculo::GravarStPago(TFormPrincipal &f)
{
    const CaixaMarcacao &caixa = f.caixa(Campo::eSTPago);
    if (caixa.enabled())
        gravarMarcaPago(f, caixa, ColunaStPago, f.produto.Codigo);
}

QStringList EventosCalculo::comandos() { return {sqlMarcaPago(ColunaIcmsPago), sqlMarcaPago(ColunaStPago)}; }
