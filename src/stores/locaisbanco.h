#pragma once
// Where the databases are: the support database and one database per store, as
// dbconfig.ini in the host executable's folder gives them (section [DB]).
#include "stores/lojas.h"

#include <QString>
#include <array>

struct LocaisBanco {
    QString BancoSuporte;
    std::array<QString, Lojas::Quantidade> BancoLoja;

    // The location of the store with that exact name; empty for an unknown name.
    QString daLoja(const QString &nomeLoja) const;

    // Reads the file. A missing file reads nothing: every location keeps its value.
    // A missing key yields its built-in default.
    void LerConfiguracaoBanco(const QString &pastaExecutavel);
};
