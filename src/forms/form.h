#pragma once
// A window as a model: its controls by component name, tab order, the focused control,
// keyboard preview and the dispatcher of its handlers. Focus moves run the exit handler
// of the control that loses it, then the enter handler of the one that gets it, the same
// with a screen or without one.
#include "forms/controles.h"
#include "forms/nomecampo.h"

#include <QHash>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class Aplicacao;

// What the view of a form listens to. A form without a view runs all the same.
class ObservadorForm {
public:
    virtual ~ObservadorForm() = default;
    virtual void controleMudou(Controle &c) = 0;
    virtual void focoMudou(Controle *novo) = 0;
    virtual void formMudou() = 0;           // caption, visibility, geometry of the form
    virtual void processarMensagens() = 0;  // paint what changed, keep the window alive
    // An update of a long operation (Andamento): what changed since the last one is shown,
    // or only the changes of `apenas` when it is not empty (the window's other contents are
    // half-way through a change and keep showing their last whole state); then as
    // processarMensagens.
    virtual void atualizar(const std::vector<Controle *> &apenas)
    {
        (void)apenas;
        processarMensagens();
    }
    // Paint this control now (a progress text during a long handler).
    virtual void pintarAgora(Controle &) {}
};

class Form {
public:
    Form(Aplicacao &app, QString nome);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    Aplicacao &aplicacao() const { return app_; }
    const QString &nome() const { return nome_; }

    template <class T, class... Args>
    T &criar(Args &&...args)
    {
        auto c = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T &ref = *c;
        registrar(std::move(c));
        return ref;
    }

    Controle *controle(const QString &nome) const { return porNome_.value(nome, nullptr); }
    // By a declared name: the text is looked up once, then the name's own address finds
    // the control (declared names are literals, so each address always holds one text).
    Controle *controle(NomeCampo nome) const;
    template <class T>
    T &obter(const QString &nome) const
    {
        return comTipo<T>(controle(nome), nome);
    }
    template <class T>
    T &obter(NomeCampo nome) const
    {
        Achado *a = achar(nome);
        if (a && a->tipo == &typeid(T)) [[likely]]
            return *static_cast<T *>(a->comoTipo);
        return obterComTipo<T>(a, nome);
    }
    const std::vector<Controle *> &controles() const { return ordem_; }

    // Tab order: by default the order of creation; a form may set its own.
    void definirOrdemTab(const std::vector<Controle *> &ordem);
    // The next (or previous) control that takes the focus from the keyboard: tab stop set,
    // enabled and visible through its panels. Wraps around; null when there is none.
    Controle *proximo(Controle *de, bool avancar = true) const;

    Controle *foco() const { return foco_; }
    // Moves the focus: exit handler of the old control, then enter handler of the new one.
    // Moving to the control that has it runs nothing. A control that cannot take the focus
    // (disabled, hidden, a label) leaves the focus where it is; returns whether it moved.
    bool setFocus(Controle *c);
    bool setFocus(Controle &c) { return setFocus(&c); }
    void focarProximo(bool avancar = true);
    // Takes in what is being typed into the focused edit as leaving it would (reformatting,
    // exit handler) while the focus stays, so that a shortcut acting on the whole window
    // sees the field completed. Nothing runs when the text is as it was when the edit got
    // the focus. The exit handler runs directly: a failure escapes to the caller.
    void concluirEdicao();

    // A key on the focused control: the form sees it first (keyboard preview), then the
    // control's handlers, then the control's own editing.
    void teclar(Tecla t);
    void teclar(int codigo, QChar caractere = QChar());
    // The handlers' part of a key, without the control's own editing: a view whose widget
    // edits by itself runs this first and lets the widget type what comes back (the key may
    // come back consumed, or with another character). Tab and Backtab move the focus here.
    Tecla preverTecla(Tecla t);
    // Fills in the character of Enter, Esc and Backspace, as the keyboard types them.
    static Tecla criarTecla(int codigo, QChar caractere = QChar());
    // Types a text into the focused control, one key per character.
    void digitar(const QString &texto);
    // A mouse click: button down, the control's own reaction, click, button up.
    void clicar(Controle &c);

    bool keyPreview = true;
    // Background colour of the window (a Windows colour value).
    int cor = Cor::FundoForm;
    // Whether the window's title bar offers its close and other buttons.
    bool iconesBorda = true;
    // Whether the window can be resized and maximised beyond its designed size (the
    // controls follow their anchors).
    bool redimensionavel = false;
    Controle::EventoTecla onKeyDown, onKeyPress;
    Controle::Evento onActivate, onClose, onShow;

    const QString &caption() const { return caption_; }
    void setCaption(const QString &c);
    bool visible() const { return visible_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setTamanho(int w, int h);

    // Shows the form (not modal), with the focus on the first control of the tab order when
    // nothing has it yet. Without a view, showing activates it at once.
    void mostrar();
    void ocultar();
    // Becoming the active window: runs onActivate through the dispatcher. A dialog shown
    // by the activation handler hands the window back while it runs: that return starts
    // no second activation, so its messages cannot chain.
    void ativar();
    bool ativando() const { return ativando_; }
    // Closing: runs onClose, hides the form.
    void fechar();

    // Modal forms: a button with a modal result, or this call, ends the modal run.
    int resultadoModal() const { return resultadoModal_; }
    void setResultadoModal(int r);

    void despachar(const std::function<void()> &handler);

    void setObservador(ObservadorForm *o) { observador_ = o; }
    ObservadorForm *observador() const { return observador_; }
    void processarMensagens();
    // A long operation's update (ObservadorForm::atualizar).
    void atualizar(const std::vector<Controle *> &apenas = {});
    // Paints one control at once, without letting any user input in.
    void pintarAgora(Controle &c);

    // For the controls: tells the view.
    void notificar(Controle &c);
    void removerFocoSe(Controle &c);

private:
    void registrar(std::unique_ptr<Controle> c);
    // The name only goes into the error: a declared name's text is not made on every lookup.
    template <class T, class Nome>
    static T &comTipo(Controle *controle, const Nome &nome)
    {
        auto *c = dynamic_cast<T *>(controle);
        if (!c)
            throw std::logic_error(("no control " + QString(nome)).toStdString());
        return *c;
    }

    Aplicacao &app_;
    QString nome_;
    std::vector<std::unique_ptr<Controle>> donos_;
    std::vector<Controle *> ordem_;
    std::vector<Controle *> ordemTab_;
    QHash<QString, Controle *> porNome_;
    // What a declared name found: its control, and the type it was last asked for as
    // with the control seen as that type, so a field read again and again is not cast again.
    struct Achado {
        const char *endereco = nullptr; // the name's literal; null: a free slot
        Controle *controle = nullptr;
        const std::type_info *tipo = nullptr;
        void *comoTipo = nullptr;
    };
    // Null without such a control.
    Achado *achar(NomeCampo nome) const
    {
        const char *endereco = nome.c_str();
        if (endereco && !porEndereco_.empty()) {
            const std::size_t mascara = porEndereco_.size() - 1;
            for (std::size_t i = primeiraPosicao(endereco, mascara);; i = (i + 1) & mascara) {
                Achado &a = porEndereco_[i];
                if (a.endereco == endereco)
                    return &a;
                if (!a.endereco)
                    break;
            }
        }
        return acharPorTexto(nome);
    }
    // A name seen as another type than last time (or not found): cast, and kept as that
    // type. Out of line, so that the lookup above stays small enough to inline.
    template <class T>
    [[gnu::noinline]] T &obterComTipo(Achado *a, NomeCampo nome) const
    {
        T &t = comTipo<T>(a ? a->controle : nullptr, nome);
        a->tipo = &typeid(T);
        a->comoTipo = &t;
        return t;
    }
    // The first lookup of a name: by its text, then kept under its address.
    Achado *acharPorTexto(NomeCampo nome) const;
    Achado &guardar(const Achado &a) const;
    // The first slot of an address: its high bits after a Fibonacci multiplication.
    static std::size_t primeiraPosicao(const char *endereco, std::size_t mascara)
    {
        return std::size_t((std::uintptr_t(endereco) * 0x9E3779B97F4A7C15ull) >> 40) & mascara;
    }
    // By the literal's address, open addressing in a power of two of slots kept at most half
    // full: a worksheet load looks a thousand names up, each a multiplication and a
    // comparison or two.
    mutable std::vector<Achado> porEndereco_;
    mutable std::size_t achados_ = 0;
    Controle *foco_ = nullptr;
    // The target of a focus move whose enter handler has not run yet: if an exit handler
    // sends the focus elsewhere, this control never had it and gets no exit handler.
    Controle *pendente_ = nullptr;
    // The focused edit's text when it got the focus, or when its editing was last completed.
    QString textoAoEntrar_;
    ObservadorForm *observador_ = nullptr;
    QString caption_;
    bool visible_ = false;
    int width_ = 1024, height_ = 768;
    int resultadoModal_ = 0;
    bool ativando_ = false;
};
