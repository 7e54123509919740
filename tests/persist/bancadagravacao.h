#pragma once
// The worksheet of a store, on a fresh embedded database, as the module composes it:
// saving, loading, calculation and promotion area installed, scripted dialogs, the user
// holding every right. A test fills the database, loads a product the way a user does
// (code, Enter, date) and then sets the worksheet fields it wants the save to see.
#include "bancosteste.h"

#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <memory>

class Modulo;
class TFormPrincipal;
class DialogosRoteiro;

class BancadaGravacao {
public:
    enum class Matriz {
        Outra,   // the head store DUNMIR has a database of its own
        EstaLoja // the connected database is the head store's
    };

    explicit BancadaGravacao(const QString &loja = QStringLiteral("FERVANTO"), Matriz matriz = Matriz::Outra);
    ~BancadaGravacao();

    TFormPrincipal &f() const;
    DialogosRoteiro &d() const;
    // The test's own connection to the store database.
    BancoTeste &db() { return db_; }
    const QString &banco() const { return banco_; }

    // A family: the regular product and its members, each with prices 1 .. 6 and the extra
    // columns given.
    void inserirFamilia(int referencia, std::initializer_list<int> membros, const QVariantMap &extra = {});
    // The load of a code, driven through the focus as a user does it; fails the test when
    // the worksheet does not show the product afterwards.
    void carregar(int codigo);
    // The fields that feed the promotion cost, set so that the cost of a price P is
    // eValorFabrica + expense% × P (no taxes, CAT 100).
    void zerarImpostosVenda(double valorFabrica);
    // A value of one row: linha("select ...")["COLUNA"].
    QVariantMap linha(const QString &sql, const QVariantMap &params = {});

private:
    std::unique_ptr<Modulo> modulo_;
    QString banco_, matriz_;
    BancoTeste db_;
};
