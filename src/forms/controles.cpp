#include "forms/controles.h"
#include "forms/form.h"
#include "forms/calendario.h"
#include "forms/formatonumero.h"
#include "common/erros.h"

#include <algorithm>
#include <cstring>
#include <utility>

Controle::Controle(Form &form, TipoControle tipo, QString nome, Controle *pai)
    : form_(form), tipo_(tipo), nome_(std::move(nome)), pai_(pai)
{
}

namespace {

// The same characters in the same place: a text shared with the one it was set from.
bool mesmosDados(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Equal texts (the same UTF-16 units); a shared one without comparing (a field's text and
// its written value's, a caption set again). Field texts are short: their units are
// compared as bytes in place.
bool mesmoTexto(const QString &a, const QString &b)
{
    return a.size() == b.size()
        && (a.constData() == b.constData()
            || std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0);
}

} // namespace

void Controle::mudou() { form_.notificar(*this); }

void Controle::setEnabled(bool v)
{
    if (enabled_ == v)
        return;
    enabled_ = v;
    // enabled_ is already false when the form is asked about the focus, and the change is notified
    // last.
    if (!v)
        form_.removerFocoSe(*this);
    mudou();
}

void Controle::setVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    if (!v)
        form_.removerFocoSe(*this);
    mudou();
}

// A control shows only if it and all its ancestors are visible. Each keeps its own visible_, so
// hiding a container and showing it again brings its children back as they were.
bool Controle::visivelDeFato() const
{
    for (const Controle *c = this; c; c = c->pai_)
        if (!c->visible_)
            return false;
    return true;
}

bool Controle::habilitadoDeFato() const
{
    for (const Controle *c = this; c; c = c->pai_)
        if (!c->enabled_)
            return false;
    return true;
}

void Controle::setReadOnly(bool v)
{
    if (readOnly_ == v)
        return;
    readOnly_ = v;
    mudou();
}

void Controle::setTabStop(bool v)
{
    if (tabStop_ == v)
        return;
    tabStop_ = v;
    mudou();
}

void Controle::setCor(int v)
{
    if (cor_ == v)
        return;
    cor_ = v;
    mudou();
}

void Controle::setCorFonte(int v)
{
    if (corFonte_ == v)
        return;
    corFonte_ = v;
    mudou();
}

void Controle::setCaption(const QString &v)
{
    if (mesmoTexto(caption_, v))
        return;
    caption_ = v;
    mudou();
}

void Controle::setLeft(int v)
{
    left_ = v;
    mudou();
}

void Controle::setTop(int v)
{
    top_ = v;
    mudou();
}

// Moves and resizes with a single notification instead of one for each value.
void Controle::setBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    mudou();
}

bool Controle::focavel() const { return true; }

bool Controle::temFoco() const { return form_.foco() == this; }

// --- Rotulo ------------------------------------------------------------------

Rotulo::Rotulo(Form &f, QString nome, Controle *pai, TipoControle tipo)
    : Controle(f, tipo, std::move(nome), pai)
{
    setTabStop(false);
    setCor(Cor::FundoForm);
}

// --- EditTexto ---------------------------------------------------------------

EditTexto::EditTexto(Form &f, QString nome, Controle *pai, TipoControle tipo)
    : Controle(f, tipo, std::move(nome), pai)
{
}

void EditTexto::setTexto(const QString &t)
{
    tudoSelecionado_ = false;
    if (mesmoTexto(texto_, t))
        return;
    texto_ = t;
    mudou();
    form_.despachar(onChange);
}

void EditTexto::selecionarTudo()
{
    tudoSelecionado_ = true;
    mudou();
}

void EditTexto::digitar(QChar c)
{
    if (readOnly() || c.isNull() || c.unicode() < 32)
        return;
    if (maiusculas)
        c = c.toUpper();
    // A key replaces a text that is selected whole, so the length is tested on what will remain.
    // With maxLength 3 and "abc", typing "d" gives "d" if all is selected and is dropped
    // otherwise.
    QString novo = tudoSelecionado_ ? QString() : texto_;
    if (maxLength > 0 && novo.size() >= maxLength)
        return;
    novo += c;
    setTexto(novo);
}

void EditTexto::apagarUltimo()
{
    if (readOnly())
        return;
    if (tudoSelecionado_)
        setTexto(QString());
    else if (!texto_.isEmpty())
        setTexto(texto_.left(texto_.size() - 1));
}

// --- EditNumero --------------------------------------------------------------

EditNumero::EditNumero(Form &f, QString nome, int decimais, bool milhares, Controle *pai)
    : EditTexto(f, std::move(nome), pai, TipoControle::Numero), decimais_(decimais), milhares_(milhares)
{
    alinhadoDireita = true;
    // Written straight to texto_, so building the field runs no onChange.
    texto_ = FormatoNumero::formatar(0, decimais_, milhares_);
}

double EditNumero::valor() const
{
    if (lido_ && mesmoTexto(textoLido_, texto_))
        return valorLido_;
    const double v = ler();
    textoLido_ = texto_;
    valorLido_ = v;
    lido_ = true;
    return v;
}

double EditNumero::ler() const
{
    // A whole-number field with thousands shows "1.234": those points are separators,
    // not the decimal point a lone "." would be.
    if (milhares_ && decimais_ == 0 && !texto_.contains(QLatin1Char(',')))
        return FormatoNumero::ler(QString(texto_).remove(QLatin1Char('.')));
    return FormatoNumero::ler(texto_);
}

int EditNumero::inteiro() const { return FormatoNumero::parteInteira(valor(), texto_); }

void EditNumero::setValor(double v)
{
    // The same bits, so that -0 and 0 are told apart as the text tells them apart.
    const auto mesmo = [&v](const Escrita &e) { return std::memcmp(&v, &e.valor, sizeof v) == 0; };
    int achada = 0;
    while (achada < quantasEscritas_ && !mesmo(escritas_[achada]))
        ++achada;
    if (achada == quantasEscritas_) {
        FormatoNumero::Escrito e = FormatoNumero::escrever(v, decimais_, milhares_);
        std::move_backward(std::begin(escritas_), std::end(escritas_) - 1, std::end(escritas_));
        escritas_[0] = {v, std::move(e.texto), e.valor};
        quantasEscritas_ = std::min(quantasEscritas_ + 1, int(std::size(escritas_)));
    } else if (achada > 0) {
        std::rotate(std::begin(escritas_), std::begin(escritas_) + achada, std::begin(escritas_) + achada + 1);
    }
    const Escrita &e = escritas_[0];
    // The text's value is known without reading it back.
    lido_ = e.lido.has_value();
    // Kept as the same shared text, not assigned again: a copy counts references.
    if (!mesmosDados(textoLido_, e.texto))
        textoLido_ = e.texto;
    valorLido_ = e.lido.value_or(0);
    setTexto(e.texto);
}

void EditNumero::reformatar()
{
    try {
        setTexto(FormatoNumero::formatar(valor(), decimais_, milhares_));
    } catch (const EConvertError &) {
        // Left as typed: the next read reports it.
    }
}

void EditNumero::digitar(QChar c)
{
    // A number field takes digits, the decimal comma and a sign; other keys are dropped.
    if (!(c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-')))
        return;
    // A field without decimals takes no comma, and others take just one, unless the whole text is
    // selected and about to be replaced.
    if (c == QLatin1Char(',') && (decimais_ == 0 || (!tudoSelecionado_ && texto_.contains(QLatin1Char(',')))))
        return;
    // The sign only leads the number: anywhere else it would make the text unreadable.
    if (c == QLatin1Char('-') && !tudoSelecionado_ && !texto_.isEmpty())
        return;
    // Read-only state, maxLength and replacing the selection are left to the base.
    EditTexto::digitar(c);
}

// --- CaixaMarcacao, BotaoOpcao -----------------------------------------------

CaixaMarcacao::CaixaMarcacao(Form &f, QString nome, Controle *pai, TipoControle tipo)
    : Controle(f, tipo, std::move(nome), pai)
{
    setCor(Cor::FundoForm);
}

void CaixaMarcacao::setChecked(bool v)
{
    if (checked_ == v)
        return;
    checked_ = v;
    if (v && tipo() == TipoControle::Opcao) {
        // Options with the same pai form one group. The others are cleared before onClick runs, so
        // its handler finds only this one checked. checked_ is written directly, and the cleared
        // options run no onClick.
        for (Controle *c : form_.controles())
            if (c != this && c->tipo() == TipoControle::Opcao && c->pai() == pai())
                static_cast<BotaoOpcao *>(c)->checked_ = false, form_.notificar(*c);
    }
    mudou();
    // A radio button reports becoming checked only; a check box reports both ways.
    if (v || tipo() != TipoControle::Opcao)
        form_.despachar(onClick);
}

BotaoOpcao::BotaoOpcao(Form &f, QString nome, Controle *pai)
    : CaixaMarcacao(f, std::move(nome), pai, TipoControle::Opcao)
{
}

// --- ListaSuspensa -----------------------------------------------------------

ListaSuspensa::ListaSuspensa(Form &f, QString nome, Controle *pai)
    : Controle(f, TipoControle::Lista, std::move(nome), pai)
{
}

// The old index means nothing in a new list, so the choice is dropped, without running onClick or
// onChange.
void ListaSuspensa::setItens(const QStringList &itens)
{
    itens_ = itens;
    itemIndex_ = -1;
    mudou();
}

void ListaSuspensa::setItemIndex(int i)
{
    // An index outside the list means no choice: with 3 items, 0 to 2 are kept and 3 becomes -1.
    if (i < -1 || i >= itens_.size())
        i = -1;
    if (itemIndex_ == i)
        return;
    itemIndex_ = i;
    mudou();
}

QString ListaSuspensa::texto() const { return itemIndex_ >= 0 ? itens_.at(itemIndex_) : QString(); }

// Unlike setItemIndex, which runs no event, this runs onClick and then onChange, even when the
// same item is chosen again.
void ListaSuspensa::escolher(int i)
{
    setItemIndex(i);
    form_.despachar(onClick);
    form_.despachar(onChange);
}

// --- SeletorData, Botao, BarraProgresso --------------------------------------

SeletorData::SeletorData(Form &f, QString nome, Controle *pai)
    : Controle(f, TipoControle::Data, std::move(nome), pai), data_(Calendario::hoje())
{
}

// Setting the date already held does nothing; a different one is stored and notified before
// onChange runs.
void SeletorData::setData(const QDate &d)
{
    if (data_ == d)
        return;
    data_ = d;
    mudou();
    form_.despachar(onChange);
}

Botao::Botao(Form &f, QString nome, Controle *pai) : Controle(f, TipoControle::Botao, std::move(nome), pai)
{
    setCor(Cor::FundoForm);
}

BarraProgresso::BarraProgresso(Form &f, QString nome, Controle *pai)
    : Controle(f, TipoControle::Progresso, std::move(nome), pai)
{
    setTabStop(false);
}

// pos_ is left as it was, so a caller that changes the range sets the position itself.
void BarraProgresso::setFaixa(int minimo, int maximo)
{
    min_ = minimo;
    max_ = maximo;
    mudou();
}

void BarraProgresso::setPosicao(int p)
{
    pos_ = p;
    mudou();
}
