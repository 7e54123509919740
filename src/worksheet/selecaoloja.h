#pragma once
// The store the worksheet works on, and the window's activation. Choosing a store points
// the shared connection at that store's database; every activation re-reads dbconfig.ini,
// the standard price list and the user rights, which then decide the save buttons.
class TFormPrincipal;
class QString;

class SelecaoLoja {
public:
    // Attaches the click of eLojas and the window's activation.
    static void instalar(TFormPrincipal &f);

    explicit SelecaoLoja(TFormPrincipal &f) : f_(f) {}

    // Points AIBZEK at the database of the store selected in eLojas and sets
    // FlagLojaBike. Nothing without a selection. A database that does not open raises
    // the database error and leaves the connection closed; so does a database whose
    // identity names another store (one without an identity is taken as it is).
    void TrocarLoja();
    // The user chose an item of eLojas: switch when the store changed, or when the
    // connection is closed (its database failed before).
    void eLojasClick();
    // The window became active (also after each dialog of the module closed). Rights
    // that cannot be read leave the session with none.
    void FormActivate();

    // The bicycle stores VANTORIX, PXM-1 and PX-ARDEN.
    static bool lojaBike(const QString &nomeLoja);

private:
    // Standard prices and the four rights, in one visit to the support database.
    void LerSuporte();
    // Connects again the location the connection is on, when its database failed before.
    void ReconectarLoja();
    // Refuses the database the connection is on when it names a store other than `loja`.
    void ConferirLoja(const QString &loja);
    // The save buttons follow PermissaoCalculo.
    void AplicarDireitos();

    TFormPrincipal &f_;
};
