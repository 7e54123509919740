#pragma once
// The controls of a form, as models without any widget. A view (the Qt window, or
// nothing at all in a scripted run) observes them through Form's observer; every
// handler runs through the form's dispatcher, so an error in one reaches the error handler.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Form;

// Colours are Windows colour values (0x00BBGGRR), as the worksheet rules name them.
namespace Cor {
constexpr int Branco = 16777215;
constexpr int CinzaClaro = 14540253; // locked fields
constexpr int Preto = 0;
constexpr int Vermelho = 255;
constexpr int Azul = 16711680;
constexpr int FundoForm = 15790320;   // the button face colour of panels and labels
} // namespace Cor

// Edges of its parent a control keeps its distance to when a window grows beyond the
// size it was laid out for: held by both sides it grows, by the right (or bottom) alone it
// moves along. The view applies them; the model's geometry stays the designed one.
namespace Ancora {
constexpr int Esquerda = 1, Topo = 2, Direita = 4, Base = 8;
constexpr int Padrao = Esquerda | Topo;
constexpr int Todas = Esquerda | Topo | Direita | Base;
} // namespace Ancora

enum class TipoControle {
    Rotulo, Texto, Numero, Caixa, Opcao, Lista, Data, Botao, Painel, Progresso, Grade, Grafico
};

// One key as the window sees it: a Qt key code, and the character it types (if any).
// A handler that sets `caractere` to a null QChar, or `consumida`, discards the key.
struct Tecla {
    int codigo = 0;          // Qt::Key
    QChar caractere;         // what the key types; null for keys that type nothing
    bool consumida = false;
};

class Controle {
public:
    using Evento = std::function<void()>;
    using EventoTecla = std::function<void(Tecla &)>;

    Controle(Form &form, TipoControle tipo, QString nome, Controle *pai);
    virtual ~Controle() = default;
    Controle(const Controle &) = delete;
    Controle &operator=(const Controle &) = delete;

    Form &form() const { return form_; }
    TipoControle tipo() const { return tipo_; }
    const QString &nome() const { return nome_; }
    Controle *pai() const { return pai_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Visible and enabled all the way up through its panels.
    bool visivelDeFato() const;
    bool habilitadoDeFato() const;
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool v);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool v);
    int cor() const { return cor_; }
    void setCor(int v);
    int corFonte() const { return corFonte_; }
    void setCorFonte(int v);
    // Caption of labels, buttons, check boxes and panels; the label text of an edit.
    const QString &caption() const { return caption_; }
    void setCaption(const QString &v);
    const QString &hint() const { return hint_; }
    void setHint(const QString &v) { hint_ = v; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int v);
    void setTop(int v);
    void setBounds(int left, int top, int width, int height);

    // Whether the focus can rest on this kind of control at all.
    virtual bool focavel() const;
    bool temFoco() const;

    Evento onEnter, onExit, onClick, onChange, onMouseDown, onMouseUp;
    EventoTecla onKeyDown, onKeyPress;
    int ancoras = Ancora::Padrao;

protected:
    void mudou();
    Form &form_;

private:
    TipoControle tipo_;
    QString nome_;
    Controle *pai_;
    bool enabled_ = true, visible_ = true, readOnly_ = false, tabStop_ = true;
    int cor_ = Cor::Branco, corFonte_ = Cor::Preto;
    QString caption_, hint_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// Label, panel, group box: a caption and nothing to type.
class Rotulo : public Controle {
public:
    Rotulo(Form &f, QString nome, Controle *pai = nullptr, TipoControle tipo = TipoControle::Rotulo);
    bool focavel() const override { return false; }
    // Text style of the caption: long captions wrap inside the label's width.
    bool quebrarLinhas = false;
    bool negrito = false;
    bool italico = false;
    int tamanhoFonte = 0; // points; 0: the form's font
};

class Painel : public Rotulo {
public:
    Painel(Form &f, QString nome, Controle *pai = nullptr) : Rotulo(f, std::move(nome), pai, TipoControle::Painel) {}
};

// A text edit. Typing goes through the form's key handling; writing the text runs onChange.
class EditTexto : public Controle {
public:
    EditTexto(Form &f, QString nome, Controle *pai = nullptr, TipoControle tipo = TipoControle::Texto);
    const QString &texto() const { return texto_; }
    // Writes the text; onChange runs when it differs from what the field held.
    void setTexto(const QString &t);
    // The next typed character replaces the whole text (as after selecting it all).
    void selecionarTudo();
    bool tudoSelecionado() const { return tudoSelecionado_; }
    // What a key with a character does after every handler let it through.
    virtual void digitar(QChar c);
    void apagarUltimo();
    int maxLength = 0;          // 0: no limit
    bool maiusculas = false;
    bool alinhadoDireita = false;
    void setSelecionadoPelaVista(bool tudo) { tudoSelecionado_ = tudo; }

protected:
    QString texto_;
    bool tudoSelecionado_ = false;
};

// A number edit with a fixed number of decimals. Writing a value rounds it to those
// decimals; reading parses the text back, so every later read sees the rounded value.
class EditNumero : public EditTexto {
public:
    EditNumero(Form &f, QString nome, int decimais, bool milhares = false, Controle *pai = nullptr);
    int decimais() const { return decimais_; }
    bool milhares() const { return milhares_; }
    double valor() const;       // throws EConvertError on an unreadable text
    int inteiro() const;        // the digits before the decimal comma
    void setValor(double v);
    // Shows the text as the field formats it (leaving the field does this).
    void reformatar();
    void digitar(QChar c) override;

private:
    double ler() const;

    int decimais_;
    bool milhares_;
    // The text last read and its value: the calculation reads a field many times for
    // each time it is written.
    mutable QString textoLido_;
    mutable double valorLido_ = 0;
    mutable bool lido_ = false;
    // The last four values written, with their texts and what those read back as, the
    // latest first: clearing the worksheet writes the same zeros again and again, a
    // calculation writes many fields twice, a zero and then the result, and the handlers a
    // load sets off write some fields a value or two between them; a product loaded again
    // (after its save, say) writes them all again.
    struct Escrita {
        double valor = 0;
        QString texto;
        std::optional<double> lido;
    };
    Escrita escritas_[4];
    int quantasEscritas_ = 0;
};

class CaixaMarcacao : public Controle {
public:
    CaixaMarcacao(Form &f, QString nome, Controle *pai = nullptr, TipoControle tipo = TipoControle::Caixa);
    bool checked() const { return checked_; }
    // Changing the state runs onClick, as a click would.
    void setChecked(bool v);

private:
    bool checked_ = false;
};

// A radio button: checking one unchecks the others with the same parent.
class BotaoOpcao : public CaixaMarcacao {
public:
    BotaoOpcao(Form &f, QString nome, Controle *pai = nullptr);
};

// A drop-down list that cannot be edited.
class ListaSuspensa : public Controle {
public:
    ListaSuspensa(Form &f, QString nome, Controle *pai = nullptr);
    const QStringList &itens() const { return itens_; }
    void setItens(const QStringList &itens);
    int itemIndex() const { return itemIndex_; }
    // Programmatic selection runs no handler.
    void setItemIndex(int i);
    QString texto() const;
    // What a person choosing an item does: select, then onClick and onChange.
    void escolher(int i);

private:
    QStringList itens_;
    int itemIndex_ = -1;
};

class SeletorData : public Controle {
public:
    SeletorData(Form &f, QString nome, Controle *pai = nullptr);
    const QDate &data() const { return data_; }
    void setData(const QDate &d);

private:
    QDate data_;
};

class Botao : public Controle {
public:
    Botao(Form &f, QString nome, Controle *pai = nullptr);
    int resultadoModal = 0;     // closes a modal form with this result when clicked
    // The window's default button: drawn as such, pressed by Ctrl+Enter from any field.
    bool padrao = false;
    // Letter of the keyboard shortcut (Alt+letter) the view marks in the caption; the
    // caption itself stays as it is.
    QChar atalho;
};

class BarraProgresso : public Controle {
public:
    BarraProgresso(Form &f, QString nome, Controle *pai = nullptr);
    bool focavel() const override { return false; }
    int minimo() const { return min_; }
    int maximo() const { return max_; }
    int posicao() const { return pos_; }
    void setFaixa(int minimo, int maximo);
    void setPosicao(int p);

private:
    int min_ = 0, max_ = 100, pos_ = 0;
};
