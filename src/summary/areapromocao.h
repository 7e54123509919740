#pragma once
#include <QStringList>
#include <vector>
// The promotion area of the worksheet: for each promotion table 50000 .. 90000 the family
// member that carries the product there, its prices and quantity tiers, and whether the
// store lists it in that table. Filled from the connected store after every load and
// every store summary; filling only shows, it never changes a membership.
class TFormPrincipal;
class ParConsulta;
class Registro;

class AreaPromocao {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    // Installs the fill as acoes.PreencherAreaPromocao and adds the clearing of the area
    // to acoes.LimparRodape (the footer's clearing includes this area).
    static void instalar(TFormPrincipal &f);

    explicit AreaPromocao(TFormPrincipal &f) : f_(f) {}

    // Reads the family of the reference code in lblCodigo and fills the area.
    void Preencher();
    // The family's rows, read on any connection (the general view reads stores side by
    // side), and the fill from them.
    static std::vector<Registro> lerFamilia(ParConsulta &q, int referencia);
    void Preencher(const std::vector<Registro> &familia);
    // Prices and quantities 0, code labels empty, boxes unchecked, as display only.
    void Limpar();

private:
    TFormPrincipal &f_;
};
