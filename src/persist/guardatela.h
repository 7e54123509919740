#pragma once
// What a failing save or promotion change must not leave behind: the hourglass cursor and
// the status panel. On the way out through an exception the guard puts both back; on a
// normal exit it does nothing, the operation ends the way it chooses.
#include <exception>

class TFormPrincipal;

class GuardaTela {
public:
    explicit GuardaTela(TFormPrincipal &f) : f_(f), excecoes_(std::uncaught_exceptions()) {}
    ~GuardaTela();
    GuardaTela(const GuardaTela &) = delete;
    GuardaTela &operator=(const GuardaTela &) = delete;

private:
    TFormPrincipal &f_;
    int excecoes_;
};
