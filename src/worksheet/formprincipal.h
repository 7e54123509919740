#pragma once
// The calculation worksheet (main window) as a model: every field under its component
// name, the session values handed over by the host, the connection, and the window-wide
// handlers. Subsystems (pricing, saving, batch, summary) work on this state and reach
// back into the window only through the fields and the hooks of AcoesPrincipal.
#include "forms/form.h"
#include "forms/nomecampo.h"
#include "stores/conexao.h"
#include "stores/locaisbanco.h"
#include "stores/parconsulta.h"
#include "stores/permissoes.h"
#include "worksheet/produto.h"
#include "worksheet/produtocarregado.h"
#include "worksheet/sessaocalculo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <vector>

class TFormPrincipal;
class Dialogs;

// What the window needs from its surroundings.
struct AmbientePrincipal {
    // Folder of the running host executable: dbconfig.ini and ZEKError.log live there.
    QString pastaExecutavel;
    // The module's error handler; the creation handler installs it for every handler.
    std::function<void(TFormPrincipal &, const std::exception &)> registrarErro;
    // Writes a notice that is no failure (a database older than the module needs) to the log.
    std::function<void(TFormPrincipal &, const QString &)> registrarAviso = {};
};

// The operations of the layers above the worksheet, installed by each subsystem's
// `instalar`. The window calls them through these hooks so it never depends on those
// layers; an empty hook does nothing.
struct AcoesPrincipal {
    std::function<void()> Calcular;              // pricing: the store formula (never throws)
    std::function<void()> CalcularPrazos;        // pricing: the ladder from VlCalculado1
    std::function<void()> GravarCalculo;         // persist: the save (F5 / btGravar)
    std::function<void()> AtualizarRodape;       // summary: the store summary after a load
    std::function<void()> LimparRodape;          // summary: clear the footer
    std::function<void()> PreencherAreaPromocao; // summary: family prices in the promotion area
    std::function<void()> ExecutarLote;          // batch: Button5
    std::function<void()> CalcularMargemBalcao;  // pricing: margins of the counter prices
    std::function<double(double, double)> CalcularMargem; // pricing: margin of a price over a cost
    // batch: a save is about to delete the Tabela rows of these promotion tables
    std::function<void(const QStringList &)> AntesDaLimpezaPromocoes;
};

// A section of the general view of the store summary (panCompras): the store and the
// prefix of its components. The section's copy of a footer or promotion-area component
// is named prefix + "_" + that component's name (gDunmir_Label32 copies Label32).
struct SecaoGeral {
    const char *loja;    // store name, the section's title
    const char *prefixo; // also the name of the section's panel
};

// One panel of the promotion area per promotion table, in code order.
struct PainelPromocao {
    const char *tabela;                    // "50000" .. "90000"
    int inicio;                            // first product code of the table
    NomeCampo caixa;                       // membership check box
    const char *caption;                   // the box's caption
    NomeCampo rotulo;                      // linked-code label
    std::vector<NomeCampo> valores;        // price fields, from price 1 on
    std::vector<NomeCampo> quantidades;    // quantity fields, from tier 1 on
};

class TFormPrincipal : public Form {
public:
    TFormPrincipal(Aplicacao &app, AmbientePrincipal ambiente);
    ~TFormPrincipal() override;

    const AmbientePrincipal &ambiente() const { return ambiente_; }
    Dialogs &dialogs() const;

    // Session values handed over by the host.
    QString BancoSessao;
    QString UsuarioSessao;
    int ValorHost = 0;
    QString LojaSelecionada;

    // The shared connection and the window's three query pairs on it.
    Conexao AIBZEK;
    ParConsulta Qry_Geral;
    ParConsulta qryGeral;
    ParConsulta qry_Geral2;

    // Database locations of dbconfig.ini and the rights of the session user.
    LocaisBanco locais;
    Direitos direitos;

    // What the load knows of the product beyond the fields.
    ProdutoCarregado produto;
    AtributosProduto atributos;
    ParSobrescrita parIPI, parST, parICMS;
    // Standard prices, ascending: the list tbPrecosPadrao, read at every activation.
    std::vector<double> ListaPrecosPadrao;
    bool FlagLojaBike = false;

    // What one step of the calculation session leaves for a later one: the batch run and
    // its item, the promotion actions' arming, the change since the load, the rate marks.
    SessaoCalculo sessao;

    AcoesPrincipal acoes;
    // Runs a hook when one is installed.
    static void chamar(const std::function<void()> &f)
    {
        if (f)
            f();
    }

    // Shows a progress text on the status panel Panel1 and paints that panel at once.
    void MostrarStatus(const QString &texto);
    // A status text that stays on Panel1 until the user's next key or the focus leaving
    // eCodigo (the end of a save).
    void MostrarStatusAteProximaAcao(const QString &texto);
    // Repaints btGravar, Button5 and btRepetir, whose state the handlers may have changed.
    void AtualizarBotoes();

    // The handlers the window attaches to its fields, public so that a subsystem that
    // chains its own handler onto a field can keep calling them.
    // Key handler of the numeric fields and the two dates: refresh the buttons, then
    // NavegarTecla.
    void TeclaCampoNumerico(Tecla &t);
    // "." types ",", Enter goes to the next field in tab order, Backspace to the previous one.
    void NavegarTecla(Tecla &t);
    // Exit handler of eData and of the current and head-store prices.
    void SairCampoPreco();

    // Puts a linked code into eCodigo and gives it the focus (Label84 .. Label121 and
    // their twins). `rotuloPrincipal` is the primary label of the table.
    void UsarCodigoVinculado(NomeCampo rotuloPrincipal);
    // Binds another label (a twin in the summary) to the linked code of a primary label.
    void vincularRotuloCodigo(Controle &gemeo, NomeCampo rotuloPrincipal);
    // The same for a label named by text: an unknown one fails at once (std::logic_error).
    [[deprecated("name the label by its constant in worksheet/camposplanilha.h")]]
    void vincularRotuloCodigo(Controle &gemeo, const QString &rotuloPrincipal);

    // Typed access to the fields by their declared names (Campo:: in camposplanilha.h):
    // a name that is not declared does not compile.
    EditNumero &num(NomeCampo nome) const { return obter<EditNumero>(nome); }
    EditTexto &edit(NomeCampo nome) const { return obter<EditTexto>(nome); }
    Rotulo &rotulo(NomeCampo nome) const { return obter<Rotulo>(nome); }
    CaixaMarcacao &caixa(NomeCampo nome) const { return obter<CaixaMarcacao>(nome); }
    ListaSuspensa &lista(NomeCampo nome) const { return obter<ListaSuspensa>(nome); }
    Botao &botao(NomeCampo nome) const { return obter<Botao>(nome); }
    SeletorData &data(NomeCampo nome) const { return obter<SeletorData>(nome); }
    Painel &painel(NomeCampo nome) const { return obter<Painel>(nome); }
    BarraProgresso &progresso(NomeCampo nome) const { return obter<BarraProgresso>(nome); }
    template <class T>
    T &obter(NomeCampo nome) const { return Form::obter<T>(nome); }
    Controle *controle(NomeCampo nome) const { return Form::controle(nome); }

    // The one lookup by a name made at run time: a section's copy of a component in the
    // general view (nomeNaSecao).
    template <class T>
    T &obterPorTexto(const QString &nome) const { return Form::obter<T>(nome); }

    // Lookups by text, for code that still names components by literals; the libraries
    // of the worksheet and the layers above it build with these as errors.
#define CALCULOS_POR_TEXTO [[deprecated("name the component by its constant in worksheet/camposplanilha.h")]]
    CALCULOS_POR_TEXTO EditNumero &num(const QString &nome) const { return Form::obter<EditNumero>(nome); }
    CALCULOS_POR_TEXTO EditTexto &edit(const QString &nome) const { return Form::obter<EditTexto>(nome); }
    CALCULOS_POR_TEXTO Rotulo &rotulo(const QString &nome) const { return Form::obter<Rotulo>(nome); }
    CALCULOS_POR_TEXTO CaixaMarcacao &caixa(const QString &nome) const { return Form::obter<CaixaMarcacao>(nome); }
    CALCULOS_POR_TEXTO ListaSuspensa &lista(const QString &nome) const { return Form::obter<ListaSuspensa>(nome); }
    CALCULOS_POR_TEXTO Botao &botao(const QString &nome) const { return Form::obter<Botao>(nome); }
    CALCULOS_POR_TEXTO SeletorData &data(const QString &nome) const { return Form::obter<SeletorData>(nome); }
    CALCULOS_POR_TEXTO Painel &painel(const QString &nome) const { return Form::obter<Painel>(nome); }
    CALCULOS_POR_TEXTO BarraProgresso &progresso(const QString &nome) const
    {
        return Form::obter<BarraProgresso>(nome);
    }
    template <class T>
    CALCULOS_POR_TEXTO T &obter(const QString &nome) const { return Form::obter<T>(nome); }
    CALCULOS_POR_TEXTO Controle *controle(const QString &nome) const { return Form::controle(nome); }
#undef CALCULOS_POR_TEXTO

    // Unchecks the promotion-table boxes (with the arming flag clear, so nothing is saved)
    // and disables the whole promotion area.
    void DesabilitarAreaPromocao();

    // The promotion area: its five panels; the check boxes cb50000 .. cb90000, their
    // linked-code labels (same order), and every price and quantity field of the area.
    static const std::array<PainelPromocao, 5> &paineisPromocao();
    static const std::vector<NomeCampo> &caixasPromocao();
    static const std::vector<NomeCampo> &rotulosCodigoVinculado();
    static const std::vector<NomeCampo> &camposAreaPromocao();

    // The store summary footer. Its sales grid is the table GradeRodape (src/summary).
    // The arrival cells: last arrival date, previous stock, quantity, current stock,
    // supplier or note, and the dates and quantities of the two earlier arrivals.
    static const std::vector<NomeCampo> &celulasChegada();
    // The five sections of the general view, in the panel's order.
    static const std::array<SecaoGeral, 5> &secoesGerais();
    static QString nomeNaSecao(const SecaoGeral &s, const QString &componente);

private:
    void criarComponentes();
    void criarSecoesGerais(Painel &compras);
    void ligarEventos();
    void FormCreate();
    void FormClose();
    void FormKeyDown(Tecla &t);
    void EncerrarStatus();
    bool statusAteProximaAcao_ = false;
    void CodigoDoRotulo();

    AmbientePrincipal ambiente_;
};
