#pragma once
// Loading a product into the worksheet. The load follows the focus: entering eCodigo
// prepares a new product (PrepararCodigo), Enter in eCodigo moves on to eData, and
// entering eData loads the product of the typed code (CarregarProduto) from the selected
// store, with the head store's prices, the family, the last calculation and who made it.
// The batch run drives the same focus moves.
#include <QDate>
#include <QString>
#include <QStringList>

class TFormPrincipal;
struct Tecla;

class CarregamentoProduto {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    // Attaches the enter, exit and key handlers of eCodigo and the enter handler of eData.
    // The object lives as long as the handlers that hold it.
    static void instalar(TFormPrincipal &f);

    explicit CarregamentoProduto(TFormPrincipal &f) : f_(f) {}

    // Focus enters eCodigo: the worksheet is cleared for a new code.
    void PrepararCodigo();
    // Keys of eCodigo: digits, Backspace, Enter (on to eData) and Esc (select all) only.
    void TeclaCodigo(Tecla &t);
    // Focus leaves eCodigo: a valid code clears the store summary footer.
    void SairCodigo();
    // Focus enters eData: loads the product of eCodigo.
    void CarregarProduto();

    // Enables or disables the price fields by the product's numeric promotion and the
    // user's promotions right.
    void AplicarRestricaoPromocao();

    // The statements of the load, for the schema's tests: the product with its family
    // (:Codigo and the promotion bands' ends, FaixasCodigo::limitesPromocao()) and its last
    // calculation (:codigo).
    static const char *const SqlProduto;
    static const char *const SqlUltimoCalculo;

private:
    // The steps of CarregarProduto, which hides the status panel when they fail.
    void Carregar();
    // Clears the worksheet; `hoje` goes into its dates.
    void LimparPlanilha(const QDate &hoje);
    void LerUltimoUsuario();
    void LerPrecosMatriz();
    void AvisarOrigem();
    // False when the store has no product of that code.
    bool LerProduto();
    void LerUltimoCalculo(const QDate &hoje);
    void HabilitarAreaPromocao();
    int codigoProduto() const;

    TFormPrincipal &f_;
};
