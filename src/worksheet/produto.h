#pragma once
// What the calculation knows of the loaded product beyond the worksheet fields: the
// attributes derived at load time and the override pairs of three purchase rates. The
// load fills them; the calculation only reads them.
#include <QString>

struct AtributosProduto {
    int ProdutoOrigem = 0;          // 1: imported
    QString ProdutoFilo;            // product line: "M", "O", "B", ...
    QString CstIcms;
    QString CstPis;
    double IpiSaidaProduto = 0;
    bool FlagBicicletaUsada = false;
    bool FlagLubrificante = false;
    bool FlagBicicletaEletrica = false;
    bool FlagBicicleta = false;
    bool FlagTinta = false;
    bool FlagPneu = false;
    bool FlagCamara = false;
    bool FlagPneuCamara = false;

    // The flags the product's name, its caption (name and manufacturer) and its class give.
    void derivarDoNome(const QString &nome, const QString &legenda, int classeId)
    {
        const auto tem = [&](const char *palavra) { return legenda.contains(QLatin1String(palavra)); };
        FlagBicicletaUsada = classeId == 1016;
        FlagLubrificante = tem("GRAXA") || tem("OLEO");
        FlagBicicletaEletrica = tem("BICICLETA") && tem("ELETRICA");
        FlagBicicleta = tem("BICICLETA") || tem("KIT MONT");
        FlagTinta = tem("TINTA");
        FlagPneu = nome.left(4) == QLatin1String("PNEU");
        FlagCamara = nome.left(6) == QLatin1String("CAMARA");
        FlagPneuCamara = FlagPneu || FlagCamara;
    }

    // Ladder and expense group 1: tyres, tubes, lubricants and bicycles.
    bool grupo1() const { return FlagPneu || FlagCamara || FlagLubrificante || FlagBicicleta; }
};

// A rate the user typed in the last visit of its field wins over the automatic rules.
struct ParSobrescrita {
    double ValorAoEntrar = 0;
    double ValorAoSair = 0;
    bool digitado() const { return ValorAoSair != ValorAoEntrar; }
    void zerar() { ValorAoEntrar = ValorAoSair = 0; }
};
