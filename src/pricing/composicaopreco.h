#pragma once
// The composition of a price: the lines the engine reports while it rehearses the
// calculation of the worksheet (Calculadora::Compor), in the order it ran them, with the
// running total of each side. Nothing here computes a price: every value is the engine's.
#include "pricing/observadorcalculo.h"

#include <QString>
#include <vector>

class TFormPrincipal;

struct LinhaComposicao {
    SecaoCalculo secao;
    NomeCampo campo;
    double valor = 0;
    NomeCampo taxa{};
    double percentual = 0;
    double base = 0;
    bool temBase = false;
    double fator = 1;      // a later reduction (CAT), 1 when none
    bool parcela = false;  // the side's total adds it
    bool total = false;    // the side's total itself
    double acumulado = 0;  // running total of the side up to this line (parcels and totals)
    bool escada = false;   // a ladder price: `degrau` holds how it came about
    DegrauEscada degrau{};
    double naPlanilha = 0; // what the worksheet field shows now
    int decimais = 2;      // of the field, and of its rate field
    int decimaisTaxa = 2;
};

class ComposicaoPreco : public ObservadorCalculo {
public:
    // Rehearses the worksheet's calculation and keeps its lines; the worksheet is left as
    // it is.
    static ComposicaoPreco daPlanilha(TFormPrincipal &f);

    const std::vector<LinhaComposicao> &linhas() const { return linhas_; }
    // The line of that field in that section, or null.
    const LinhaComposicao *linha(SecaoCalculo secao, NomeCampo campo) const;

    // "Compra", "Venda", "Margem", "Escada".
    static QString nomeSecao(SecaoCalculo secao);
    // The step's caption ("IPI", "Custo de saída", "Preço 30 dias", ...).
    static QString etapa(const LinhaComposicao &l);
    // How the value came about, in words: the reduction, the ladder's snap and floor, and
    // a worksheet value that differs from the engine's.
    static QString observacao(const LinhaComposicao &l);

    void passo(const PassoCalculo &p) override;
    void degrau(const DegrauEscada &d) override;

private:
    LinhaComposicao &obter(SecaoCalculo secao, NomeCampo campo);
    void acumular();

    std::vector<LinhaComposicao> linhas_;
};
