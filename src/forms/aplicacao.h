#pragma once
// What the forms of the module share, as the application object of a desktop program:
// the dialogs, the error handler, and the one dispatcher every event handler runs through.
#include <exception>
#include <functional>

class Controle;
class Dialogs;

class Aplicacao {
public:
    using TratadorErros = std::function<void(const std::exception &)>;

    explicit Aplicacao(Dialogs &dialogs) : dialogs_(&dialogs) {}

    Dialogs &dialogs() const { return *dialogs_; }
    void setDialogs(Dialogs &d) { dialogs_ = &d; }

    void setTratadorErros(TratadorErros t) { tratador_ = std::move(t); }
    bool temTratador() const { return static_cast<bool>(tratador_); }

    // Runs a handler; whatever escapes it goes to the error handler. Without a handler
    // installed the error propagates to the caller (the host's own error handling).
    void despachar(const std::function<void()> &handler);

    // While one lives, despachar lets errors go on to its caller: an operation that drives
    // other handlers (the batch run moving the focus) ends at the first failure, and the
    // outermost dispatcher reports it once.
    class PropagarErros {
    public:
        explicit PropagarErros(Aplicacao &a) : a_(a), antes_(a.propagar_) { a.propagar_ = true; }
        ~PropagarErros() { a_.propagar_ = antes_; }
        PropagarErros(const PropagarErros &) = delete;
        PropagarErros &operator=(const PropagarErros &) = delete;

    private:
        Aplicacao &a_;
        bool antes_;
    };

    // While a long operation runs (Andamento), the one control that still takes input: its
    // "Parar" button. Null: every control takes input.
    Controle *entradaRestrita() const { return entradaRestrita_; }
    void setEntradaRestrita(Controle *c) { entradaRestrita_ = c; }
    // Set while the windows of an operation that just ended are painted: the input that came
    // during it is dropped there, not handed to the windows afterwards.
    bool descartandoEntrada = false;
    // Scripted sessions: the next long operation stops as "Parar" would once this many of
    // its rows or items are done (0: none armed).
    int pararApos = 0;

private:
    Dialogs *dialogs_;
    Controle *entradaRestrita_ = nullptr;
    TratadorErros tratador_;
    bool propagar_ = false;
};
