/*
 * Owns the controls of a window, moves the focus between them and turns keys and clicks into calls
 * of their handlers. Keys pass through preverTecla before the focused control types them; a click
 * moves the focus first, so the field being left finishes before the click acts. pendente_ marks a
 * focused control whose enter handler has yet to run or whose exit is already under way. An
 * observer, if set, is told of changes.
 */
#include "forms/form.h"
#include "forms/grade.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"

#include <QtCore/qnamespace.h>
#include <algorithm>

Form::Form(Aplicacao &app, QString nome) : app_(app), nome_(std::move(nome)) {}

Form::~Form() = default;

void Form::registrar(std::unique_ptr<Controle> c)
{
    // Read before the move below empties c; the raw pointers in porNome_ and ordem_ rely on donos_
    // holding the control.
    Controle *p = c.get();
    Q_ASSERT_X(!porNome_.contains(p->nome()), "Form::registrar", qPrintable(p->nome()));
    porNome_.insert(p->nome(), p);
    ordem_.push_back(p);
    donos_.push_back(std::move(c));
}

// Entries are keyed by the address of the name's characters, not the text. A name not found is not
// stored, and the pointer returned holds only until the table grows.
Form::Achado *Form::acharPorTexto(NomeCampo nome) const
{
    if (!nome.c_str())
        return nullptr;
    Controle *c = controle(nome.texto());
    if (!c)
        return nullptr;
    // Kept at most half full, so a search for a free slot ends: 64 slots take 32 entries and the
    // 33rd doubles them to 128. The old entries are placed anew because the mask changed.
    if ((achados_ + 1) * 2 > porEndereco_.size()) {
        std::vector<Achado> antes(std::max<std::size_t>(64, porEndereco_.size() * 2));
        antes.swap(porEndereco_);
        for (const Achado &a : antes)
            if (a.endereco)
                guardar(a);
    }
    ++achados_;
    return &guardar(Achado{nome.c_str(), c});
}

Form::Achado &Form::guardar(const Achado &a) const
{
    const std::size_t mascara = porEndereco_.size() - 1;
    std::size_t i = primeiraPosicao(a.endereco, mascara);
    while (porEndereco_[i].endereco)
        i = (i + 1) & mascara;
    porEndereco_[i] = a;
    return porEndereco_[i];
}

Controle *Form::controle(NomeCampo nome) const
{
    const Achado *a = achar(nome);
    return a ? a->controle : nullptr;
}

// With a list given, Tab reaches only the controls in it; an empty one goes back to the order of
// registration.
void Form::definirOrdemTab(const std::vector<Controle *> &ordem) { ordemTab_ = ordem; }

Controle *Form::proximo(Controle *de, bool avancar) const
{
    const std::vector<Controle *> &lista = ordemTab_.empty() ? ordem_ : ordemTab_;
    if (lista.empty())
        return nullptr;
    const auto aceita = [](const Controle *c) {
        return c->focavel() && c->tabStop() && c->habilitadoDeFato() && c->visivelDeFato();
    };
    const int n = static_cast<int>(lista.size());
    int inicio = -1;
    if (de) {
        const auto it = std::find(lista.begin(), lista.end(), de);
        if (it != lista.end())
            inicio = static_cast<int>(it - lista.begin());
    }
    // Starts just outside the list, so that the first step lands on 0 going forward or n - 1 going
    // back.
    if (inicio < 0)
        inicio = avancar ? -1 : n;
    for (int passo = 1; passo <= n; ++passo) {
        int i = avancar ? inicio + passo : inicio - passo;
        // The remainder of a negative number is negative: with n = 5, i = -1 stays -1, and adding
        // n gives 4.
        i = ((i % n) + n) % n;
        if (lista[i] != de && aceita(lista[i]))
            return lista[i];
    }
    return nullptr;
}

bool Form::setFocus(Controle *c)
{
    if (c == foco_)
        return true;
    if (c && !(c->focavel() && c->habilitadoDeFato() && c->visivelDeFato()))
        return false;
    Controle *antigo = foco_;
    // Read before pendente_ is overwritten: a control whose enter handler never ran gets no exit
    // handler either.
    const bool antigoEntrou = antigo != pendente_;
    foco_ = c;
    pendente_ = c;
    if (observador_)
        observador_->focoMudou(c);
    if (antigo && antigoEntrou) {
        // Formatted before onExit, so the handler finds the number as the field shows it.
        if (antigo->tipo() == TipoControle::Numero)
            static_cast<EditNumero *>(antigo)->reformatar();
        if (auto *e = dynamic_cast<EditTexto *>(antigo))
            e->setSelecionadoPelaVista(false);
        despachar(antigo->onExit);
    }
    // An exit handler may have sent the focus elsewhere; then that move ran its own enter.
    if (c && foco_ == c) {
        pendente_ = nullptr;
        if (auto *e = dynamic_cast<EditTexto *>(c))
            e->setSelecionadoPelaVista(true);
        despachar(c->onEnter);
        // Taken after onEnter, so text written there does not count as an edit in concluirEdicao.
        if (auto *e = dynamic_cast<EditTexto *>(c); e && foco_ == c)
            textoAoEntrar_ = e->texto();
    }
    return foco_ == c;
}

// Runs the exit handler of the focused edit without moving the focus, if its text changed since it
// was entered or last concluded. The direct call lets an error reach the caller.
void Form::concluirEdicao()
{
    auto *e = dynamic_cast<EditTexto *>(foco_);
    if (!e || foco_ == pendente_ || e->texto() == textoAoEntrar_)
        return;
    if (e->tipo() == TipoControle::Numero)
        static_cast<EditNumero *>(e)->reformatar();
    textoAoEntrar_ = e->texto();
    // While its exit handler runs the edit counts as left: a focus move made there runs
    // no second exit handler.
    pendente_ = e;
    struct Fim {
        Controle *&pendente;
        Controle *e;
        // Runs also when the handler throws; a mark that a focus move left on another control
        // stays.
        ~Fim()
        {
            if (pendente == e)
                pendente = nullptr;
        }
    } fim{pendente_, e};
    if (e->onExit)
        e->onExit();
}

void Form::focarProximo(bool avancar)
{
    if (Controle *c = proximo(foco_, avancar))
        setFocus(c);
}

// The parents count too: disabling a panel takes the focus from a field inside it.
void Form::removerFocoSe(Controle &c)
{
    // A control that is disabled or hidden loses the focus without running handlers,
    // as a window does when its focused child goes away.
    if (foco_ && (foco_ == &c || !foco_->habilitadoDeFato() || !foco_->visivelDeFato())) {
        foco_ = nullptr;
        pendente_ = nullptr;
        if (observador_)
            observador_->focoMudou(nullptr);
    }
}

// Enter, Esc and Backspace get their control characters so that they reach onKeyPress; a key left
// with none stops before it in preverTecla.
Tecla Form::criarTecla(int codigo, QChar caractere)
{
    Tecla t;
    t.codigo = codigo;
    t.caractere = caractere;
    if (t.caractere.isNull()) {
        switch (codigo) {
        case Qt::Key_Return:
        case Qt::Key_Enter: t.caractere = QChar(13); break;
        case Qt::Key_Escape: t.caractere = QChar(27); break;
        case Qt::Key_Backspace: t.caractere = QChar(8); break;
        default: break;
        }
    }
    return t;
}

void Form::teclar(int codigo, QChar caractere) { teclar(criarTecla(codigo, caractere)); }

Tecla Form::preverTecla(Tecla t)
{
    // Fixed at the start: if onKeyDown moves the focus, onKeyPress still goes to the control that
    // had it.
    Controle *alvo = foco_;
    const auto rodar = [this, &t](const Controle::EventoTecla &h) {
        if (h && !t.consumida)
            despachar([&] { h(t); });
    };
    if (keyPreview)
        rodar(onKeyDown);
    if (alvo)
        rodar(alvo->onKeyDown);
    if (t.consumida)
        return t;
    if (t.codigo == Qt::Key_Tab || t.codigo == Qt::Key_Backtab) {
        focarProximo(t.codigo == Qt::Key_Tab);
        t.consumida = true;
        return t;
    }
    if (t.caractere.isNull())
        return t;
    if (keyPreview)
        rodar(onKeyPress);
    if (alvo)
        rodar(alvo->onKeyPress);
    if (t.caractere.isNull())
        t.consumida = true;
    return t;
}

void Form::teclar(Tecla t)
{
    Controle *alvo = foco_;
    t = preverTecla(t);
    if (t.consumida || !alvo)
        return;
    if (auto *e = dynamic_cast<EditTexto *>(alvo)) {
        if (t.caractere.unicode() == 8)
            e->apagarUltimo();
        else
            e->digitar(t.caractere);
    } else if (auto *g = dynamic_cast<Grade *>(alvo)) {
        despachar([&] { g->digitar(t.caractere); });
    }
}

void Form::digitar(const QString &texto)
{
    for (QChar ch : texto) {
        // Qt's key codes for letters are those of the capitals: 'a' (97) becomes 65, Qt::Key_A.
        int codigo = ch.toUpper().unicode();
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            codigo = Qt::Key_Return;
        teclar(codigo, ch);
    }
}

void Form::clicar(Controle &c)
{
    if (!c.habilitadoDeFato() || !c.visivelDeFato())
        return;
    if (c.focavel())
        setFocus(c);
    despachar(c.onMouseDown);
    switch (c.tipo()) {
    case TipoControle::Caixa: {
        auto &cx = static_cast<CaixaMarcacao &>(c);
        cx.setChecked(!cx.checked());
        break;
    }
    case TipoControle::Opcao: {
        auto &op = static_cast<BotaoOpcao &>(c);
        // setChecked(true) returns early on an option already checked and runs no onClick, so it
        // is run here.
        if (op.checked())
            despachar(c.onClick);
        else
            op.setChecked(true);
        break;
    }
    case TipoControle::Botao:
        despachar(c.onClick);
        if (int r = static_cast<Botao &>(c).resultadoModal)
            setResultadoModal(r);
        break;
    default:
        despachar(c.onClick);
        break;
    }
    despachar(c.onMouseUp);
}

void Form::setCaption(const QString &c)
{
    caption_ = c;
    if (observador_)
        observador_->formMudou();
}

void Form::setTamanho(int w, int h)
{
    width_ = w;
    height_ = h;
    if (observador_)
        observador_->formMudou();
}

void Form::mostrar()
{
    visible_ = true;
    // A window opens with the focus somewhere: where it was put, else on the first
    // control of the tab order.
    if (!foco_)
        if (Controle *primeiro = proximo(nullptr))
            setFocus(primeiro);
    // With an observer onActivate is not run here; without one it follows onShow at once.
    if (observador_) {
        observador_->formMudou();
        despachar(onShow);
    } else {
        despachar(onShow);
        ativar();
    }
}

void Form::ocultar()
{
    visible_ = false;
    if (observador_)
        observador_->formMudou();
}

void Form::ativar()
{
    // Closing a dialog activates the window again, so one shown by onActivate would start the
    // handler over inside itself.
    if (ativando_)
        return;
    ativando_ = true;
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{ativando_};
    despachar(onActivate);
}

void Form::fechar()
{
    // onClose still finds the window visible; an error that despachar lets through leaves it so.
    despachar(onClose);
    ocultar();
}

void Form::setResultadoModal(int r)
{
    resultadoModal_ = r;
    if (observador_)
        observador_->formMudou();
}

void Form::despachar(const std::function<void()> &handler) { app_.despachar(handler); }

void Form::processarMensagens()
{
    if (observador_)
        observador_->processarMensagens();
}

void Form::atualizar(const std::vector<Controle *> &apenas)
{
    if (observador_)
        observador_->atualizar(apenas);
}

void Form::pintarAgora(Controle &c)
{
    if (observador_)
        observador_->pintarAgora(c);
}

void Form::notificar(Controle &c)
{
    if (observador_)
        observador_->controleMudou(c);
}
