#pragma once
// Where the databases are: the support database and one database per store, as
// dbconfig.ini in the host executable's folder gives them (section [DB]).
#include "stores/lojas.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <utility>

struct LocaisBanco {
    QString BancoSuporte;
    std::array<QString, Lojas::Quantidade> BancoLoja;

    // The location of the store with that exact name; empty for an unknown name.
    QString daLoja(const QString &nomeLoja) const;
    // How a message names the database at that location: "da loja FERVANTO", "de suporte",
    // empty for a location none of them has (the host's session database).
    QString nomeBanco(const QString &local) const;

    // Reads the file, once. A missing file reads nothing: every location keeps its value.
    // A missing key yields its built-in default. A file larger than TamanhoMaximo is not
    // read: the locations keep their values and EDatabaseError says why (once for each
    // version of the file).
    void LerConfiguracaoBanco(const QString &pastaExecutavel);

    static constexpr qint64 TamanhoMaximo = 1024 * 1024;

private:
    std::optional<std::pair<qint64, QDateTime>> recusado_;
};
