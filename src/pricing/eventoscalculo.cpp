#include "pricing/eventoscalculo.h"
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
const char *const SaidasQueRecalculam[] = {
    "eNF", "eDolarEntrada", "ePedido", "eDolarEntradaCalculado",
    "ePIS_Entrada", "eCofins_Entrada", "eFrete",
    "eValorFabrica", "eFilial", "eCAT", "ePIS_Saida", "eCofins_Saida", "ePREVIDENCIA", "eCusto", "eLucro",
};

// Rates whose typed value wins over the automatic rules (the override pairs).
struct CampoSobrescrito {
    const char *campo;
    ParSobrescrita TFormPrincipal::*par;
};
const CampoSobrescrito CamposSobrescritos[] = {
    {"eIPI_Entrada", &TFormPrincipal::parIPI},
    {"eSubstituicao", &TFormPrincipal::parST},
    {"eICMS_Entrada", &TFormPrincipal::parICMS},
};

// Instalment prices snapped to the standard prices on exit, each above the one before it.
struct PrazoAjustado {
    const char *campo;
    const char *piso;
    bool marca; // only the 30-day price counts as a change
};
const PrazoAjustado PrazosAjustados[] = {
    {"VlCalculado2", "VlCalculado1", true},
    {"VlCalculado3", "VlCalculado2", false},
    {"VlCalculado4", "VlCalculado3", false},
};

// Dollar rates with their date pickers, in the order of the marks.
struct Dolar {
    const char *taxa;
    const char *data;
};
const Dolar Dolares[] = {
    {"eDolarNegociado", "eDtDolarNegociado"},
    {"eDolarCalculado", "eDtDolarCalculado"},
    {"eDolarPago", "eDtDolarPago"},
    {"eDolarRecalculado", "eDtDolarRecalculado"},
};

} // namespace

void EventosCalculo::instalar(TFormPrincipal &f)
{
    const auto calcular = [&f] { f.chamar(f.acoes.Calcular); };
    const auto marcarECalcular = [&f] {
        f.CalculoAlterado = true;
        f.chamar(f.acoes.Calcular);
    };

    for (const char *campo : SaidasQueRecalculam)
        depois(f.num(QLatin1String(campo)).onExit, marcarECalcular);

    for (const CampoSobrescrito &c : CamposSobrescritos) {
        EditNumero &campo = f.num(QLatin1String(c.campo));
        ParSobrescrita &par = f.*c.par;
        depois(campo.onEnter, [&campo, &par] { par.ValorAoEntrar = campo.valor(); });
        depois(campo.onExit, [&campo, &par, marcarECalcular] {
            par.ValorAoSair = campo.valor();
            marcarECalcular();
        });
    }

    // Entering the freight with ST present clears the purchase ICMS before recalculating.
    depois(f.num(QStringLiteral("eFrete")).onEnter, [&f, calcular] {
        if (f.num(QStringLiteral("eSubstituicao")).valor() > 0)
            f.num(QStringLiteral("eICMS_Entrada")).setValor(0);
        calcular();
    });

    // The ICMS rate on the sale comes from the store formula; what the user typed is kept
    // and shown again on entry until the next product code.
    EditNumero &icmsSaida = f.num(QStringLiteral("eICMS_Saida"));
    depois(icmsSaida.onEnter, [&f, &icmsSaida] {
        if (f.IcmsSaidaDigitado > 0)
            icmsSaida.setValor(f.IcmsSaidaDigitado);
    });
    depois(icmsSaida.onExit, [&f, &icmsSaida, marcarECalcular] {
        f.IcmsSaidaDigitado = icmsSaida.valor();
        marcarECalcular();
    });

    // A failing ladder escapes to the error handler and the calculation does not run.
    depois(f.num(QStringLiteral("VlCalculado1")).onExit, [&f, calcular] {
        f.chamar(f.acoes.CalcularPrazos);
        calcular();
    });
    for (const PrazoAjustado &pr : PrazosAjustados) {
        EditNumero &campo = f.num(QLatin1String(pr.campo));
        EditNumero &piso = f.num(QLatin1String(pr.piso));
        const bool marca = pr.marca;
        depois(campo.onExit, [&f, &campo, &piso, marca] {
            if (marca)
                f.CalculoAlterado = true;
            campo.setValor(Calculadora(f).AjustarPrecoPadrao(campo.valor(), piso.valor()));
        });
    }

    for (const char *campo : {"VlBalcao6", "eDifBalcao2"})
        depois(f.num(QLatin1String(campo)).onEnter, [&f] { Calculadora(f).DerivarBalcao6(); });
    for (const char *campo : {"VlBalcao5", "VlBalcao6", "eCusto"})
        depois(f.num(QLatin1String(campo)).onChange, [&f] { f.chamar(f.acoes.CalcularMargemBalcao); });

    depois(f.num(QStringLiteral("vlrFora2")).onExit, [&f] { Calculadora(f).DerivarPrecosFora(); });
    depois(f.caixa(QStringLiteral("chFora")).onClick, [&f] { Calculadora(f).ExibirPrecosFamilia(); });

    // Each dollar rate as it stood when the focus entered it (the load sets the marks to
    // the rates it wrote); a new product code starts without any.
    static_assert(std::size(Dolares) == std::tuple_size_v<decltype(TFormPrincipal::MarcasDolar)>);
    depois(f.edit(QStringLiteral("eCodigo")).onEnter, [&f] { f.MarcasDolar.fill(0); });
    for (std::size_t i = 0; i < std::size(Dolares); ++i) {
        EditNumero &taxa = f.num(QLatin1String(Dolares[i].taxa));
        SeletorData &data = f.data(QLatin1String(Dolares[i].data));
        depois(taxa.onEnter, [&f, &taxa, i] { f.MarcasDolar[i] = taxa.valor(); });
        depois(data.onEnter, [&f, &taxa, &data, i] {
            if (taxa.valor() != f.MarcasDolar[i])
                data.setData(QDate::currentDate());
        });
    }

    depois(f.data(QStringLiteral("eDataEntrada")).onEnter, [&f] {
        f.parST.ValorAoSair = f.num(QStringLiteral("eSubstituicao")).valor();
        f.SeguimentoForaUF = false;
    });

    // Both switches show the state of chCalculado on the buttons and start over at the code.
    for (const char *chave : {"chCalculado", "chPrecoPadrao"})
        depois(f.caixa(QLatin1String(chave)).onClick, [&f] {
            const bool calculado = f.caixa(QStringLiteral("chCalculado")).checked();
            f.botao(QStringLiteral("btCalcular")).setVisible(!calculado);
            for (const char *b : {"Button5", "btRepetir", "btGravar"})
                f.botao(QLatin1String(b)).setEnabled(calculado);
            f.setFocus(f.edit(QStringLiteral("eCodigo")));
        });

    depois(f.caixa(QStringLiteral("eIcmsPago")).onClick, [&f] { GravarIcmsPago(f); });
    depois(f.caixa(QStringLiteral("eSTPago")).onClick, [&f] { GravarStPago(f); });
}

namespace {

void gravarMarcaPago(TFormPrincipal &f, const CaixaMarcacao &caixa, const char *coluna, int codigo)
{
    f.Qry_Geral.executar(QStringLiteral("update Calculo set %1 = :marca where codigo = :codigo").arg(QLatin1String(coluna)),
                         {{QStringLiteral("marca"), caixa.checked() ? QStringLiteral("S") : QStringLiteral("N")},
                          {QStringLiteral("codigo"), codigo}});
}

} // namespace

// Setting a box during a load happens while it is disabled: nothing is written then.
void EventosCalculo::GravarIcmsPago(TFormPrincipal &f)
{
    const CaixaMarcacao &caixa = f.caixa(QStringLiteral("eIcmsPago"));
    if (caixa.enabled())
        gravarMarcaPago(f, caixa, "icms_pago", FormatoNumero::paraInteiro(f.edit(QStringLiteral("eCodigo")).texto()));
}

// The ST mark goes by the code of the loaded product.
void EventosCalculo::GravarStPago(TFormPrincipal &f)
{
    const CaixaMarcacao &caixa = f.caixa(QStringLiteral("eSTPago"));
    if (caixa.enabled())
        gravarMarcaPago(f, caixa, "st_pago", f.produto.Codigo);
}
