#pragma once
// The thirteen stores of the chain, in the order of the store selector. The store name is
// the selector's item text and is compared exactly everywhere; two stores use another key
// in dbconfig.ini than their name.
#include <QString>
#include <QStringList>
#include <array>

struct Loja {
    const char *nome;        // item text of eLojas (UTF-8)
    const char *chave;       // key in section [DB] of dbconfig.ini
    const char *radio;       // store radio button of the summary footer
    bool bike;               // a bicycle store (FlagLojaBike)
    const char *localPadrao; // location used when dbconfig.ini has no such key
};

namespace Lojas {

constexpr int Quantidade = 13;
extern const std::array<Loja, Quantidade> Tabela;

// The head store, whose prices stand beside every other store's.
inline const char *Matriz = "DUNMIR";

// The store with that exact name, or null.
const Loja *porNome(const QString &nome);
QString nome(const Loja &l);
QString chave(const Loja &l);
// The thirteen names in selector order.
QStringList nomes();

// Support database key and its default location.
inline const char *ChaveSuporte = "SUPORTE";
inline const char *LocalPadraoSuporte = "srvbancos:/bancos/suporte.fdb";

} // namespace Lojas
