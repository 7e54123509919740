#pragma once
// "Gravar": writes the prices the worksheet shows for one product into the selected
// store's database. The product row and history row of a regular product; then, per
// promotion table where the product has a linked code (or where the product itself
// belongs), the linked product's rows with derived prices and, by the rules, its promotion
// row; then the removal of void and 90000 promotion rows; in BERVINAG the out-of-state
// follow-up. All writes of one save run in one transaction: an error in the middle
// leaves nothing written.
class TFormPrincipal;
struct PrecosDerivados;
struct PresencaHistorico;

class GravacaoCalculo {
public:
    // `presenca` keeps, across saves, which locations have the price history.
    explicit GravacaoCalculo(TFormPrincipal &f, PresencaHistorico *presenca = nullptr) : f_(f), presenca_(presenca) {}

    // Sets acoes.GravarCalculo, which btGravar, F5 and the batch run call.
    static void instalar(TFormPrincipal &f);

    void GravarCalculo();

private:
    PrecosDerivados precosDaPlanilha() const;
    void seguirForaDoEstado();

    TFormPrincipal &f_;
    PresencaHistorico *presenca_;
};
