#pragma once
// What the engine reports of its steps while it runs them, for a reader that wants to see
// how a price came about (the composition of a price). The steps report the fields they
// have just written, so every value is the one the worksheet rounds to and reads back.
#include "forms/nomecampo.h"

// Where a step belongs: the purchase side up to the factory value, the sale side up to
// the cost of sale, the margin the cash price leaves, the price ladder.
enum class SecaoCalculo { Compra, Venda, Margem, Escada };

enum class PapelPasso {
    Detalhe, // a value with its rate and base; not summed by the engine
    Parcela, // a term the section's total adds (reported by the step that sums)
    Total,   // the section's total as the engine wrote it
};

struct PassoCalculo {
    SecaoCalculo secao;
    PapelPasso papel;
    NomeCampo campo;   // the field written (or read, for an input)
    double valor = 0;  // what the field holds after the step
    NomeCampo taxa{};  // the rate field of the step, where it has one
    double percentual = 0;
    double base = 0;   // what the rate was applied to
    // A later step scaled this value (the CAT reduction): the factor, 1 when none.
    double fator = 1;
};

// One price of the ladder: its origin times (or divided by) its factor, snapped to a
// standard price above the floor.
struct DegrauEscada {
    NomeCampo campo;
    NomeCampo origem{}; // the price it comes from; none for the cash price itself
    double base = 0;    // the origin's value
    double fator = 1;
    bool divisor = false; // base / fator instead of base × fator
    double bruto = 0;     // before the snap
    double piso = 0;      // the floor of the snap
    double valor = 0;     // what the field holds
};

class ObservadorCalculo {
public:
    virtual ~ObservadorCalculo() = default;
    virtual void passo(const PassoCalculo &p) = 0;
    virtual void degrau(const DegrauEscada &d) = 0;
};
