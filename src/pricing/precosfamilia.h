#pragma once
// The engine's reads of a product family: each member's code with its first two regular
// prices, or with its first two out-of-state prices, for the promotion area.
#include <vector>
#include <QStringList>

class ParConsulta;

struct PrecoFamilia {
    int codigo = 0;
    double preco1 = 0, preco2 = 0;
};

class PrecosFamilia {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    explicit PrecosFamilia(ParConsulta &q) : q_(q) {}

    // Dunmir1 and Dunmir2 of every product of the reference code.
    std::vector<PrecoFamilia> Regulares(int referencia);
    // Pradolino1 and Pradolino2 of every product of the reference code.
    std::vector<PrecoFamilia> ForaDoEstado(int referencia);

private:
    std::vector<PrecoFamilia> ler(const char *sql, int referencia);

    ParConsulta &q_;
};
