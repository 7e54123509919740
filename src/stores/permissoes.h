#pragma once
// The user rights kept in table Propriedade of the support database. A user holds a right
// when the right's VALOR names the user as a whole name (delimited by the text's ends or
// by characters that cannot belong to a name), case-sensitive: ANA holds "ANA;JOSE", AN
// does not. A user name with a character that cannot belong to a name (a separator such
// as ";", "," or a blank) holds no right. The user name is compared in the program, never
// put into a LIKE pattern.
#include <QString>
#include <QStringList>

class ParConsulta;

struct Direitos {
    bool PermissaoCalculo50000 = false;
    bool PermissaoCalculo = false;
    bool PermissaoPromocoes = false;
    bool PermissaoNegativo = false;
    QStringList PromocoesRestritas;
};

namespace Permissoes {

// The statements it runs, for the schema's tests.
QStringList comandos();

inline const char *Calculo50000 = "PERMISSAO_CALCULO_50000";
inline const char *Calculo = "PERMISSAO_CALCULO";
inline const char *Promocoes = "PERMISSAO_CALCULO_PROMOCOES";
inline const char *Negativo = "PERMISSAO_CALCULO_NEGATIVO";

bool nomeiaUsuario(const QString &valor, const QString &usuario);
// The restricted promotion codes: after the first colon (two characters on) and before
// the first comma (one character short), split at ";", empty pieces dropped.
QStringList promocoesRestritas(const QString &valor);

// Granted when a row of that name names the user and its ID is above 0.
bool LerPermissao(ParConsulta &q, const QString &nome, const QString &usuario);
// Granted when there is no row at all, or the row names the user; fills the list.
bool LerPermissaoPromocoes(ParConsulta &q, const QString &usuario, QStringList &restritas);

// Whether the prices of a product under that numeric promotion may be changed: always,
// unless the promotion is restricted and the user lacks the promotions right.
bool promocaoLiberada(const Direitos &d, const QString &promocao);

// The four rights in the order the window reads them. On a failure the caller drops them
// all (the activation leaves the session with no right).
void lerTodos(ParConsulta &q, const QString &usuario, Direitos &d);

} // namespace Permissoes
