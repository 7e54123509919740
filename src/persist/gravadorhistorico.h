#pragma once
// The history row of a save: the calculation that produced a code's prices, in table
// Calculo, one row per code (a new save replaces it).
#include <QString>

class TFormPrincipal;

class GravadorHistorico {
public:
    explicit GravadorHistorico(TFormPrincipal &f) : f_(f) {}

    // Writes the row of the code (nothing for code 0). Prices and cost come from the
    // caller; purchase data, rates and values from the worksheet as it stands.
    void GravarHistorico(int codigo, const QString &tabela, double p1, double p2, double p3, double p4,
                         double p5, double p6, double custo);

    // Half up to four decimals, by truncating value × 10000 + 0.5.
    static double arredondarMeioAcima4(double valor);

private:
    TFormPrincipal &f_;
};
