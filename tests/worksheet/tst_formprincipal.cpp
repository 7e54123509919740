// The worksheet window on its own: its fields, formats, keyboard handling and the handlers
// that hand over to the subsystems (replaced here by hooks that record their calls).
#include "bancosteste.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/lojas.h"
#include "summary/graderodape.h"
#include "worksheet/formprincipal.h"

#include <QtTest>

namespace {

// Fixture built afresh by the tests here. Member order matters: app takes dialogos and f takes
// app, so each must exist before the next, and C++ destroys them in reverse. chamadas and erros
// also stand before f, because the error handler given to f writes to erros through this; they
// must be alive for as long as f can call it.
struct Planilha {
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    // Names of the hooks in the order they ran. Tests add entries of their own to the same list,
    // so the order between a hook and a field event can be compared.
    QStringList chamadas;
    // Messages of the exceptions that reached the window's error handler, oldest first; an empty
    // list means that nothing failed.
    QStringList erros;
    TFormPrincipal f{app, AmbientePrincipal{QString(), [this](TFormPrincipal &, const std::exception &e) {
                                                erros << QString::fromUtf8(e.what());
                                            }}};

    Planilha()
    {
        // Builds a hook that only records its name. The inner lambda copies the pointer nome,
        // since it outlives the call that made it; this is sound because each caller passes a
        // string literal, which lives as long as the program.
        const auto registro = [this](const char *nome) { return [this, nome] { chamadas << nome; }; };
        // The hooks are set in the constructor body, after f is complete, so chamadas holds only
        // what happened once the window was built.
        f.acoes.Calcular = registro("Calcular");
        f.acoes.CalcularPrazos = registro("CalcularPrazos");
        f.acoes.GravarCalculo = registro("GravarCalculo");
        f.acoes.AtualizarRodape = registro("AtualizarRodape");
        f.acoes.LimparRodape = registro("LimparRodape");
        f.acoes.PreencherAreaPromocao = registro("PreencherAreaPromocao");
        f.acoes.ExecutarLote = registro("ExecutarLote");
    }

    // Finds a control of whatever type by name. An unknown name throws with that name in the
    // message, so a misspelt test row fails clearly instead of dereferencing null.
    Controle &c(const QString &nome) const
    {
        Controle *r = f.controle(nome);
        if (!r)
            throw std::logic_error(("no control " + nome).toStdString());
        return *r;
    }
    // Gives the empty string when no control has the focus, so tests can compare the result with a
    // name and need no null check.
    QString foco() const { return f.foco() ? f.foco()->nome() : QString(); }
};

// Everything a person could see of the window, to tell whether a key changed anything.
QStringList estado(const TFormPrincipal &f)
{
    QStringList r;
    // One line per control, in the window's own order, so two snapshots of the same window can be
    // compared entry by entry.
    for (const Controle *c : f.controles()) {
        // The three flags and the left position follow each other without separators: an enabled,
        // visible, editable control at left 10 gives "11010" after its caption.
        QString s = c->nome() + '|' + c->caption() + '|' + QString::number(c->enabled()) +
                    QString::number(c->visible()) + QString::number(c->readOnly()) + QString::number(c->left());
        // The casts are separate tests and not an else chain, because the classes overlap: a
        // number field is also an edit, and a radio button also a check box.
        if (auto *e = dynamic_cast<const EditTexto *>(c))
            s += '|' + e->texto();
        if (auto *x = dynamic_cast<const CaixaMarcacao *>(c))
            s += '|' + QString::number(x->checked());
        if (auto *l = dynamic_cast<const ListaSuspensa *>(c))
            s += '|' + QString::number(l->itemIndex());
        r << s;
    }
    // The focused control's name comes last, so a key that only moved the focus still makes the
    // snapshots differ.
    r << (f.foco() ? f.foco()->nome() : QString());
    return r;
}

// Counts what the view is told, to see the buttons being repainted.
struct Observador : ObservadorForm {
    // Names of the controls reported as changed, in order and with repeats; a test looks for a
    // name in it or checks which came last.
    QStringList mudancas;
    int mensagens = 0;
    // Kept apart from mudancas, so that a request to paint a control at once can be told from an
    // ordinary change notice.
    QStringList pintados;
    void controleMudou(Controle &c) override { mudancas << c.nome(); }
    // The focus and form notices have empty bodies because no test here reads them; tests ask the
    // window itself for the focus.
    void focoMudou(Controle *) override {}
    void formMudou() override {}
    void processarMensagens() override { ++mensagens; }
    void pintarAgora(Controle &c) override { pintados << c.nome(); }
};

} // namespace

// Lets addColumn and QFETCH carry a TipoControle through the table of test data. The macro
// specializes a template of Qt, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TipoControle)

class TstFormPrincipal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the slot of the same name ending in _data: that one fills the
    // table, then the test runs once per row. A renamed test therefore needs its data slot renamed
    // with it.
    void componentes_data();
    void componentes();
    void textosPadrao();
    void rodapeCompleto();
    void acessoTipado();
    void criacao();
    void geometria();
    void digitarTaxa();
    void escreverCampos();
    void navegacao_data();
    void navegacao();
    void saidaVeAntesDaEntrada();
    void saidaDosPrecos_data();
    void saidaDosPrecos();
    void f5_data();
    void f5();
    void f5ConcluiOCampo_data();
    void f5ConcluiOCampo();
    void espacoNaCaixa();
    void f6NadaMuda();
    void escVaiAoCodigo();
    void rotuloCodigo_data();
    void rotuloCodigo();
    void codigosVinculados_data();
    void codigosVinculados();
    void botoes();
    void paineisOcultos();
    void mostrarStatus();
    void erroVaiAoRegistro();
    void fecharDesconecta();
};

// Expected state of controls in a window that has just been built, one row each. Other tests start
// from these values, so a changed default here may also call for a change in their preparation.
void TstFormPrincipal::componentes_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<TipoControle>("tipo");
    QTest::addColumn<int>("decimais"); // -1: not a number field
    QTest::addColumn<bool>("milhares");
    QTest::addColumn<bool>("somenteLeitura");
    // Holds whether the control can take the focus and is a tab stop, both together, as
    // componentes compares them.
    QTest::addColumn<bool>("tabStop");
    // A control inside a hidden panel counts as not visible even if its own flag is set:
    // eEmbalagem is false here because panEmbalagem starts hidden.
    QTest::addColumn<bool>("visivel");   // visible through its panels
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<QString>("caption");

    using T = TipoControle;
    // The control's name serves both as row name and as value, so a failure names the control.
    // Captions go through fromUtf8 because they contain accents.
    const auto linha = [](const char *nome, T tipo, int dec, bool mil, bool ro, bool tab, bool vis, bool hab,
                          const char *cap) {
        QTest::newRow(nome) << QString::fromUtf8(nome) << tipo << dec << mil << ro << tab << vis << hab
                            << QString::fromUtf8(cap);
    };
    // clang-format off
    linha("AdvPanel1",       T::Painel, -1, false, false, false, true,  true,  "");
    linha("Grupo",           T::Painel, -1, false, false, false, true,  true,  "");
    linha("eLojas",          T::Lista,  -1, false, false, true,  true,  true,  "");
    linha("eCodigo",         T::Texto,  -1, false, false, true,  true,  true,  "Código");
    linha("eProgressBar",    T::Progresso, -1, false, false, false, false, true, "");
    linha("eData",           T::Data,   -1, false, false, true,  true,  true,  "Data Atual");
    linha("eDataEntrada",    T::Data,   -1, false, false, true,  true,  true,  "Data Entrada");
    linha("eNF",             T::Numero,  2, true,  false, true,  true,  true,  "&Nota Fiscal");
    linha("ePedido",         T::Numero,  2, true,  false, true,  true,  true,  "Pedido");
    linha("eIPI_Entrada",    T::Numero,  2, false, false, true,  true,  true,  "IPI");
    linha("vIPI_Entrada",    T::Numero,  4, true,  true,  false, true,  true,  "");
    linha("eSubstituicao",   T::Numero,  2, false, false, true,  true,  true,  "ST");
    linha("vICMS_Entrada",   T::Numero,  4, true,  true,  false, true,  true,  "");
    linha("eValorFabrica",   T::Numero,  3, true,  true,  false, true,  true,  "Valor de Fábrica");
    linha("eCAT",            T::Numero,  2, false, false, true,  true,  true,  "CAT");
    linha("eICMS_Saida",     T::Numero,  2, false, false, true,  true,  true,  "ICMS");
    // eIRPJ and eCSLL can be edited but are not tab stops; the navegacao row from eCofins_Saida to
    // ePREVIDENCIA depends on this.
    linha("eIRPJ",           T::Numero,  2, false, false, false, true,  true,  "IRPJ");
    linha("eCSLL",           T::Numero,  2, false, false, false, true,  true,  "CSLL");
    linha("vCSLL",           T::Numero,  4, true,  true,  false, true,  true,  "");
    linha("ePREVIDENCIA",    T::Numero,  2, false, false, true,  true,  true,  "Previdência");
    linha("vPrevidencia",    T::Numero,  4, true,  true,  false, true,  true,  "");
    // Read-only and outside the tab order, unlike its neighbours ePREVIDENCIA and eDespesas, so
    // Enter goes straight from one of those to the other.
    linha("eFGTS",           T::Numero,  2, false, true,  false, true,  true,  "FGTS");
    linha("eDespesas",       T::Numero,  2, false, false, true,  true,  true,  "Despesas");
    linha("eCusto",          T::Numero,  2, true,  true,  false, true,  true,  "Custo de Saída");
    linha("eFilial",         T::Numero,  2, true,  false, true,  true,  true,  "Valor Filial");
    linha("eLucro",          T::Numero,  2, true,  true,  false, true,  true,  "Lucro");
    linha("VlCalculado1",    T::Numero,  2, true,  false, true,  true,  true,  "A Vista");
    linha("VlCalculado3",    T::Numero,  2, true,  false, true,  true,  true,  "30 60 dias");
    linha("VlCalculado4",    T::Numero,  2, true,  false, true,  true,  true,  "30 60 90 dias");
    linha("VlBalcao5",       T::Numero,  2, true,  false, true,  true,  true,  "Balcão I");
    linha("VlBalcao6",       T::Numero,  2, true,  false, true,  true,  true,  "Balcão I I");
    linha("vlAtual1",        T::Numero,  2, true,  true,  false, true,  true,  "");
    linha("VlAtual6",        T::Numero,  2, true,  true,  false, true,  true,  "");
    linha("vlDunmir4",       T::Numero,  2, true,  true,  false, true,  true,  "");
    linha("VlDunmir5",       T::Numero,  2, true,  true,  false, true,  true,  "");
    linha("eDifBalcao1",     T::Numero,  2, true,  true,  false, true,  true,  "%. Lucro B1");
    linha("eDifBalcao2",     T::Numero,  2, true,  true,  false, true,  true,  "% Lucro B2:");
    linha("vlrFora1",        T::Numero,  2, true,  true,  false, true,  true,  "");
    linha("vlrFora4",        T::Numero,  2, true,  true,  false, true,  true,  "");
    linha("eQuantMaxima",    T::Numero,  0, false, false, true,  true,  true,  "Qde. Máxima de Venda");
    linha("eDolar",          T::Painel, -1, false, false, false, false, true,  " Cotações ($) ");
    linha("eDolarNegociado", T::Numero,  2, true,  false, true,  false, true,  "Negociado");
    linha("eDolarRecalculado", T::Numero, 2, true, false, true,  false, true,  "Recalculado");
    linha("eDtDolarPago",    T::Data,   -1, false, false, true,  false, true,  "");
    linha("eDolarEntrada",   T::Numero,  2, true,  false, true,  true,  false, "Dolar Entrada");
    linha("eDolarEntradaCalculado", T::Numero, 2, true, false, true, true, false, "Dolar Entrada Calculado");
    linha("ePromoComissao",  T::Numero,  0, false, false, true,  true,  true,  "Prom. Comiss.");
    linha("ePromoNumerica",  T::Numero,  0, false, false, true,  true,  true,  "Prom. Numér.");
    linha("btFlags",         T::Botao,  -1, false, false, true,  true,  true,  "Flags");
    linha("eAutomatico",     T::Lista,  -1, false, false, true,  true,  true,  "Entrar nas Promoções");
    // The promotion boxes start disabled, as criacao also checks through caixasPromocao.
    linha("cb50000",         T::Caixa,  -1, false, false, true,  true,  false, "50.000");
    linha("cb90000",         T::Caixa,  -1, false, false, true,  true,  false, "90.000");
    // The linked code labels start disabled, which is why codigosVinculados enables them before
    // clicking.
    linha("Label84",         T::Rotulo, -1, false, false, false, true,  false, "0000000");
    linha("Label121",        T::Rotulo, -1, false, false, false, true,  false, "0000000");
    linha("eVlr50",          T::Numero,  2, true,  true,  false, true,  false, "Preço");
    linha("eVlr602",         T::Numero,  2, true,  true,  false, true,  false, "Preço");
    linha("eQde503",         T::Numero,  0, false, false, true,  true,  false, "Qde 3");
    linha("eQde80",          T::Numero,  0, false, false, true,  true,  false, "Qde 1");
    linha("chCalculado",     T::Caixa,  -1, false, false, true,  true,  true,  "Exibir calculado");
    linha("chPrecoPadrao",   T::Caixa,  -1, false, false, true,  true,  true,  "Preço Padrão");
    linha("ePrecoMinimo",    T::Caixa,  -1, false, false, true,  true,  true,  "Preço Mínimo");
    linha("chFora",          T::Caixa,  -1, false, false, true,  true,  true,  "Exibir valores para fora do Estado");
    linha("eRodape",         T::Caixa,  -1, false, false, true,  true,  true,  "Exibir rodapé");
    linha("eSTPago",         T::Caixa,  -1, false, false, true,  true,  false, "ST já pago");
    linha("eIcmsPago",       T::Caixa,  -1, false, false, true,  true,  false, "");
    // Both hidden and disabled at the start, so a test that clicks it must first lift both, as
    // botoes does.
    linha("btCalcular",      T::Botao,  -1, false, false, true,  false, false, "Calcular");
    linha("btGravar",        T::Botao,  -1, false, false, true,  true,  false, "Gravar (F5)");
    linha("btRepetir",       T::Botao,  -1, false, false, true,  true,  false, "Repetir (F6)");
    linha("Button5",         T::Botao,  -1, false, false, true,  true,  false, "Automático");
    linha("Button7",         T::Botao,  -1, false, false, true,  true,  false, "Rodapé Geral");
    linha("Button1",         T::Botao,  -1, false, false, true,  false, true,  "Histórico de");
    linha("Button2",         T::Botao,  -1, false, false, true,  false, true,  "Historico");
    linha("Panel2",          T::Painel, -1, false, false, false, false, true,  "");
    // Not visible until Panel2 is shown; paineisOcultos opens that panel through Button2 and
    // expects the focus here.
    linha("Button8",         T::Botao,  -1, false, false, true,  false, true,  "&Fechar");
    linha("panEmbalagem",    T::Painel, -1, false, false, false, false, true,  "");
    linha("eEmbalagem",      T::Numero,  0, false, false, true,  false, true,  "Embalagem");
    linha("eEstoqueMinimo",  T::Numero,  0, false, false, true,  false, true,  "Estoque Mínimo");
    linha("eEstoqueMaximo",  T::Numero,  0, false, false, true,  false, true,  "Estoque Máximo");
    linha("Panel1",          T::Painel, -1, false, false, false, false, true,  "Valores para fora do Estado (UF)");
    linha("panCompras",      T::Painel, -1, false, false, false, false, true,  "");
    linha("cDunmir",         T::Opcao,  -1, false, false, true,  true,  true,  "DUNMIR");
    linha("cOlvarte",        T::Opcao,  -1, false, false, true,  true,  true,  "KALVERIN");
    linha("cTotal",          T::Opcao,  -1, false, false, true,  true,  true,  "TOTAL GERAL");
    linha("lblProduto",      T::Rotulo, -1, false, false, false, true,  true,  "");
    linha("Label57",         T::Rotulo, -1, false, false, false, true,  true,  "");
    linha("LabelLucroDunmir", T::Rotulo, -1, false, false, false, true, true,  "");
    // clang-format on
}

void TstFormPrincipal::componentes()
{
    QFETCH(QString, nome);
    QFETCH(TipoControle, tipo);
    QFETCH(int, decimais);
    QFETCH(bool, milhares);
    QFETCH(bool, somenteLeitura);
    QFETCH(bool, tabStop);
    QFETCH(bool, visivel);
    QFETCH(bool, habilitado);
    QFETCH(QString, caption);

    // A new window for each row, so no row can see what another has changed.
    Planilha p;
    Controle &c = p.c(nome);
    QCOMPARE(c.tipo(), tipo);
    // The value -1 marks rows that are not number fields. The check is needed because num throws
    // for a control of another type, which would end the row before the other comparisons.
    if (decimais >= 0) {
        auto &n = p.f.num(nome);
        QCOMPARE(n.decimais(), decimais);
        QCOMPARE(n.milhares(), milhares);
    }
    QCOMPARE(c.readOnly(), somenteLeitura);
    // The tab flag alone says little for a control that cannot take the focus, so both conditions
    // are joined before comparing.
    QCOMPARE(c.focavel() && c.tabStop(), tabStop);
    // Compares the effective visibility, which takes the enclosing panels into account, and not
    // just the control's own flag.
    QCOMPARE(c.visivelDeFato(), visivel);
    QCOMPARE(c.enabled(), habilitado);
    QCOMPARE(c.caption(), caption);
}

void TstFormPrincipal::textosPadrao()
{
    Planilha p;
    // The list must match the registry in content and order. The fixed size and the accented third
    // name (index 2) catch an error in the registry itself, which the first comparison alone would
    // let through.
    QCOMPARE(p.f.lista(Campo::eLojas).itens(), Lojas::nomes());
    QCOMPARE(p.f.lista(Campo::eLojas).itens().size(), 13);
    QCOMPARE(p.f.lista(Campo::eLojas).itens().at(2), QString::fromUtf8("LUÇENTRA"));
    QCOMPARE(p.f.lista(Campo::eAutomatico).itens(), QStringList({"SIM", "NAO"}));
    // eCodigo is a plain text field, so its "0" has no decimals, unlike the number fields checked
    // below.
    QCOMPARE(p.f.edit(Campo::eCodigo).texto(), QStringLiteral("0"));
    // The prices start where a new product's reset puts them, away from a zero divisor.
    QCOMPARE(p.f.num(Campo::VlCalculado1).texto(), QStringLiteral("0,01"));
    // Zero is written with the field's own number of decimals, here four, and with a decimal
    // comma.
    QCOMPARE(p.f.num(Campo::vFrete).texto(), QStringLiteral("0,0000"));
    QCOMPARE(p.f.caixa(Campo::eIcmsPago).hint(), QString::fromUtf8("ICMS já pago"));
    QCOMPARE(p.f.botao(Campo::btRepetir).hint(), QString::fromUtf8("Repetir cálculo"));
    // Each store's radio button of the footer is named as the registry says.
    for (const Loja &l : Lojas::Tabela)
        QCOMPARE(p.f.caixa(l.radio).caption(), Lojas::nome(l));
}

void TstFormPrincipal::rodapeCompleto()
{
    Planilha p;
    // Count, sales, profit, total, transfer and percentage cells start at "0"; arrival cells empty.
    for (int r = 0; r < GradeRodape::Linhas; ++r)
        for (const char *n : GradeRodape::linha(r).celulas)
            if (n)
                QCOMPARE(p.f.rotulo(QString::fromUtf8(n)).caption(), QStringLiteral("0"));
    // These labels must be empty and not "0". The label's name is the message of QVERIFY2, since
    // the loop would otherwise not tell which one failed.
    for (const char *n : {Campo::Label12, Campo::Label13, Campo::Label17, Campo::Label15, Campo::LblUltimaChegada, Campo::Label44, Campo::Label48,
                          Campo::Label56, Campo::Label58, Campo::Label8, Campo::Label30, Campo::Label61, Campo::eBikeUsada, Campo::lblItens, Campo::lblCodigo,
                          Campo::FCaption})
        QVERIFY2(p.f.rotulo(QString::fromUtf8(n)).caption().isEmpty(), n);
}

void TstFormPrincipal::acessoTipado()
{
    Planilha p;
    // An unknown name and a control of the wrong type are both refused with std::logic_error, so
    // callers of the typed accessors get a reference and no null to test for.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, p.f.num(QStringLiteral("naoExiste")));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, p.f.num(Campo::eLojas));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, p.f.caixa(Campo::btGravar));
    // A number field is an edit too, and a radio button a check box.
    QCOMPARE(p.f.edit(Campo::eNF).nome(), Campo::eNF);
    // The accessor accepts the derived type but leaves tipo() unchanged: a radio button reached
    // through caixa still reports Opcao.
    QCOMPARE(p.f.caixa(QStringLiteral("cMirto")).tipo(), TipoControle::Opcao);
}

void TstFormPrincipal::criacao()
{
    Planilha p;
    // The window was given an error handler by the fixture and has passed it on to the
    // application; the second window below is the opposite case.
    QVERIFY(p.app.temTratador());
    QVERIFY(p.f.edit(Campo::eCodigo).alinhadoDireita);
    QVERIFY(!p.f.sessao.promocaoArmada());
    // Both conditions matter: a box that is unchecked but enabled could be ticked before any
    // product is loaded.
    for (NomeCampo n : TFormPrincipal::caixasPromocao()) {
        QVERIFY(!p.f.caixa(n).checked());
        QVERIFY(!p.f.caixa(n).enabled());
    }
    for (NomeCampo n : TFormPrincipal::camposAreaPromocao())
        QVERIFY2(!p.f.num(n).enabled(), qPrintable(n));
    // The size, 15, keeps the loop above from passing on an empty or shortened list.
    QCOMPARE(TFormPrincipal::camposAreaPromocao().size(), 6 + 9);
    QVERIFY(p.f.caixa(Campo::chCalculado).checked());
    QVERIFY(p.f.caixa(Campo::eRodape).checked());
    QVERIFY(!p.f.caixa(Campo::chFora).checked());
    // Installing the hooks and reading the initial state must not start a calculation, a load or a
    // save.
    QVERIFY(p.chamadas.isEmpty());

    // Without an error handler of the module, errors are not swallowed.
    DialogosRoteiro d;
    // A separate application is needed because p.app already has a handler from its own window.
    Aplicacao app(d);
    TFormPrincipal semTratador(app, AmbientePrincipal{});
    QVERIFY(!app.temTratador());
}

void TstFormPrincipal::geometria()
{
    // Every input leaves room for its label above it and lies inside its panel.
    Planilha p;
    // The lower bounds for the window's size; the loop below then holds every control inside its
    // parent, so shrinking the window can make it fail in many places.
    QVERIFY(p.f.width() >= 1300 && p.f.height() >= 850);
    QVERIFY(p.c(Campo::Grupo).width() < p.f.width());
    for (const Controle *c : p.f.controles()) {
        QVERIFY2(c->width() > 0 && c->height() > 0, qPrintable(c->nome()));
        // Positions are relative to the parent, so a control without one is measured against the
        // window itself. A control at left 100 and 50 wide needs a parent at least 150 wide.
        const int larguraPai = c->pai() ? c->pai()->width() : p.f.width();
        const int alturaPai = c->pai() ? c->pai()->height() : p.f.height();
        QVERIFY2(c->left() >= 0 && c->left() + c->width() <= larguraPai, qPrintable(c->nome()));
        QVERIFY2(c->top() >= 0 && c->top() + c->height() <= alturaPai, qPrintable(c->nome()));
        // The label above is checked for these four types only, and only when there is a caption;
        // other controls may sit at the very top of their panel.
        const bool comRotulo = !c->caption().isEmpty() &&
                               (c->tipo() == TipoControle::Numero || c->tipo() == TipoControle::Texto ||
                                c->tipo() == TipoControle::Data || c->tipo() == TipoControle::Lista);
        // Fifteen units above the input are kept free for its label, counted from the top of the
        // panel that holds it.
        if (comRotulo)
            QVERIFY2(c->top() >= 15, qPrintable(c->nome()));
    }
}

void TstFormPrincipal::digitarTaxa()
{
    Planilha p;
    auto &icms = p.f.num(Campo::eICMS_Entrada);
    p.f.setFocus(icms);
    // The typed point turns into the decimal comma at once, but the text is completed to two
    // decimals only on leaving: "12.5" shows as "12,5" and then as "12,50".
    p.f.digitar(QStringLiteral("12.5"));
    QCOMPARE(icms.texto(), QStringLiteral("12,5"));
    p.f.setFocus(p.f.num(Campo::eFrete));
    QCOMPARE(icms.texto(), QStringLiteral("12,50"));
    // Exact comparison is sound here because 12.5 has an exact binary form.
    QVERIFY(icms.valor() == 12.5);
}

void TstFormPrincipal::escreverCampos()
{
    Planilha p;
    auto &v = p.f.num(Campo::vIPI_Entrada);
    // Writing rounds the value as well as the text: with four decimals 1.23456 becomes 1.2346, and
    // valor() gives back the rounded number, so later sums agree with what is shown.
    v.setValor(1.23456);
    QCOMPARE(v.texto(), QStringLiteral("1,2346"));
    QVERIFY(v.valor() == 1.2346);

    auto &preco = p.f.num(Campo::VlCalculado1);
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value directly
    // would give 2,67. The field must round the decimal figure, half upwards, to 2,68.
    preco.setValor(2.675);
    QCOMPARE(preco.texto(), QStringLiteral("2,68"));
    // setValor puts in the thousands separator immediately, and valor() must read the same text
    // back without taking the point for a decimal one.
    preco.setValor(1234.56);
    QCOMPARE(preco.texto(), QStringLiteral("1.234,56"));
    QVERIFY(preco.valor() == 1234.56);

    // Typed into a money field, the thousands appear on leaving.
    p.f.setFocus(preco);
    // While the user types, the text gets no thousands separator, since inserting one would shift
    // the characters under the cursor; leaving the field turns "1234,5" into "1.234,50".
    p.f.digitar(QStringLiteral("1234.5"));
    QCOMPARE(preco.texto(), QStringLiteral("1234,5"));
    p.f.setFocus(p.f.num(Campo::VlCalculado2));
    QCOMPARE(preco.texto(), QStringLiteral("1.234,50"));
}

void TstFormPrincipal::navegacao_data()
{
    // Each row gives the field that starts with the focus, the key, and the field expected to have
    // the focus afterwards. Where fields are skipped there is a row for each direction in some
    // cases, as the way back must skip the same ones.
    QTest::addColumn<QString>("de");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("para");

    const int enter = Qt::Key_Return, volta = Qt::Key_Backspace;
    QTest::newRow("Enter on eNF") << "eNF" << enter << "ePedido";
    QTest::newRow("Backspace on ePedido") << "ePedido" << volta << "eNF";
    QTest::newRow("Enter on eData") << "eData" << enter << "eDataEntrada";
    QTest::newRow("Enter on eDataEntrada") << "eDataEntrada" << enter << "eNF";
    QTest::newRow("Backspace on eNF") << "eNF" << volta << "eDataEntrada";
    // vIPI_Entrada lies between the two but is read-only and no tab stop, so the move passes over
    // it.
    QTest::newRow("Enter on eIPI_Entrada skips its value") << "eIPI_Entrada" << enter << "eSubstituicao";
    QTest::newRow("Enter on eICMS_Entrada skips the read-only cost") << "eICMS_Entrada" << enter << "eCAT";
    QTest::newRow("Backspace on eCAT") << "eCAT" << volta << "eICMS_Entrada";
    QTest::newRow("IRPJ and CSLL are out of the tab order") << "eCofins_Saida" << enter << "ePREVIDENCIA";
    QTest::newRow("Backspace over IRPJ and CSLL") << "ePREVIDENCIA" << volta << "eCofins_Saida";
    QTest::newRow("Enter on eDespesas skips eCusto") << "eDespesas" << enter << "eFilial";
    QTest::newRow("Enter on eFilial skips eLucro") << "eFilial" << enter << "VlCalculado1";
    QTest::newRow("down the ladder") << "VlCalculado1" << enter << "VlCalculado2";
    QTest::newRow("up the ladder") << "VlBalcao6" << volta << "VlBalcao5";
    // A read-only price is no tab stop, yet it can be given the focus, and from there Enter must
    // still find the next stop.
    QTest::newRow("from a read-only price") << "vlAtual2" << enter << "chFora";
    QTest::newRow("Enter on a check box") << "chFora" << enter << "eQuantMaxima";
    QTest::newRow("Enter down the switches") << "chCalculado" << enter << "chPrecoPadrao";
    QTest::newRow("eFGTS is out of the tab order") << "ePREVIDENCIA" << enter << "eDespesas";
}

void TstFormPrincipal::navegacao()
{
    QFETCH(QString, de);
    QFETCH(int, tecla);
    QFETCH(QString, para);
    Planilha p;
    Controle &origem = p.c(de);
    // Verified, because a field that refused the focus would make the key act on some other
    // control and the row would mean nothing.
    QVERIFY(p.f.setFocus(origem));
    QString textoAntes;
    if (auto *e = dynamic_cast<EditTexto *>(&origem)) {
        // In a field with two decimals "12,34" is already in its finished form, so the formatting
        // on exit cannot alter it, and a difference found below must come from the key.
        e->setTexto(QStringLiteral("12,34"));
        // Read back from the field and not assumed, so the comparison holds even if a field stores
        // the text differently.
        textoAntes = e->texto();
    }
    p.f.teclar(tecla);
    QCOMPARE(p.foco(), para);
    // Backspace moves back instead of deleting; Enter types nothing.
    if (auto *e = dynamic_cast<EditTexto *>(&origem))
        QCOMPARE(e->texto(), textoAntes);
}

void TstFormPrincipal::saidaVeAntesDaEntrada()
{
    // Leaving eData hands over to the calculation before the next field's entry runs.
    Planilha p;
    // Writes to the same list as the hooks, so the comparison below shows which of the two ran
    // first.
    p.f.data(Campo::eDataEntrada).onEnter = [&] { p.chamadas << "entra eDataEntrada"; };
    p.f.setFocus(p.f.data(Campo::eData));
    p.f.teclar(Qt::Key_Return);
    // The exact list also shows that the calculation ran just once for one Enter.
    QCOMPARE(p.chamadas, QStringList({"Calcular", "entra eDataEntrada"}));
    QVERIFY(p.f.sessao.calculoAlterado());
}

void TstFormPrincipal::saidaDosPrecos_data()
{
    // calculado is the state of chCalculado before the exit; marca and calcula are the two
    // expected effects, kept separate because the mark can be set without a calculation.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("calculado");
    QTest::addColumn<bool>("marca");
    QTest::addColumn<bool>("calcula");

    QTest::newRow(Campo::eData) << "eData" << true << true << true;
    QTest::newRow("current price 1") << "vlAtual1" << true << true << true;
    QTest::newRow("current price 6") << "VlAtual6" << true << true << true;
    QTest::newRow("head-store price 4") << "vlDunmir4" << true << true << true;
    QTest::newRow("head-store price 5") << "VlDunmir5" << true << true << true;
    // With the box unchecked the exit still marks the change, so the work can be saved, but no
    // calculation is started.
    QTest::newRow("Exibir calculado unchecked") << "vlAtual3" << false << true << false;
    // The purchase inputs are the calculation's own business: the window does nothing there.
    QTest::newRow(Campo::eNF) << "eNF" << true << false << false;
}

void TstFormPrincipal::saidaDosPrecos()
{
    QFETCH(QString, campo);
    QFETCH(bool, calculado);
    QFETCH(bool, marca);
    QFETCH(bool, calcula);
    Planilha p;
    // Set before the field gets the focus, since the exit handler looks at the box when the field
    // is left.
    p.f.caixa(Campo::chCalculado).setChecked(calculado);
    p.f.setFocus(p.c(campo));
    Observador obs;
    // Attached only after the field has the focus, so mudancas holds what the exit and the move to
    // eCodigo caused and nothing from the preparation.
    p.f.setObservador(&obs);
    p.f.setFocus(p.c(Campo::eCodigo));
    // Detached before the checks, because obs is destroyed before p and a failing check returns at
    // once; the window would be left with a pointer to a dead observer.
    p.f.setObservador(nullptr);
    QCOMPARE(p.f.sessao.calculoAlterado(), marca);
    QCOMPARE(p.chamadas.contains("Calcular"), calcula);
    // Checks that the three buttons were reported as changed, so that the view repaints them; it
    // does not test the state they end in.
    if (marca)
        for (const char *b : {Campo::btGravar, Campo::Button5, Campo::btRepetir})
            QVERIFY2(obs.mudancas.contains(QString::fromUtf8(b)), b);
}

void TstFormPrincipal::f5_data()
{
    QTest::addColumn<bool>("permissao");
    QTest::addColumn<bool>("alterado");
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<bool>("salva");

    // F5 saves only when all three conditions hold. The next three rows each take away one of
    // them, so a dropped condition shows up in exactly one row.
    QTest::newRow("right, change, button shown") << true << true << true << true;
    QTest::newRow("no change since the load") << true << false << true << false;
    QTest::newRow("no right") << false << true << true << false;
    QTest::newRow("button hidden") << true << true << false << false;
    QTest::newRow("nothing") << false << false << false << false;
}

void TstFormPrincipal::f5()
{
    QFETCH(bool, permissao);
    QFETCH(bool, alterado);
    QFETCH(bool, visivel);
    QFETCH(bool, salva);
    Planilha p;
    p.f.direitos.PermissaoCalculo = permissao;
    if (alterado)
        p.f.sessao.marcarAlteracao();
    p.f.botao(Campo::btGravar).setVisible(visivel);
    // Creating this object sets the batch-item marker. It is a named local that lives to the end
    // of the test, so the cleared marker seen below is the work of F5 and not of its destructor.
    const SessaoCalculo::ItemLote itemLote(p.f.sessao);
    p.f.sessao.usarPlanilhaLote(QStringLiteral("lista.xlsx"));
    // Nothing is typed here, so F5 has no field to complete and the list can contain at most the
    // save.
    p.f.setFocus(p.f.num(Campo::VlCalculado1));
    p.f.teclar(Qt::Key_F5);
    QCOMPARE(p.chamadas, salva ? QStringList({"GravarCalculo"}) : QStringList());
    // F5 clears the batch-item marker in every case, and only that.
    QVERIFY(!p.f.sessao.itemLote());
    QCOMPARE(p.f.sessao.planilhaLote(), QStringLiteral("lista.xlsx"));
}

void TstFormPrincipal::f5ConcluiOCampo_data()
{
    // Each row describes one F5 press; esperado is the full list of exits and saves, in order.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("alterado"); // the change mark before the key
    QTest::addColumn<bool>("saidaMarca"); // the field's exit sets the change mark
    QTest::addColumn<bool>("permissao");
    QTest::addColumn<bool>("falha"); // the exit handler fails
    QTest::addColumn<QStringList>("esperado");

    // "25" is first completed to "25,00", then the exit handler runs, and only then the save,
    // which thus sees the finished value.
    QTest::newRow("price typed, not left")
        << "VlCalculado1" << "25" << true << false << true << false
        << QStringList{"saída VlCalculado1 25,00", "GravarCalculo"};
    // Without a change mark before the key, the save happens only because the exit sets one. F5
    // must therefore test the mark after completing the field, not before.
    QTest::newRow("rate typed: its exit marks the change")
        << "eNF" << "7,5" << false << true << true << false << QStringList{"saída eNF 7,50", "GravarCalculo"};
    QTest::newRow("nothing typed: no exit") << "VlCalculado1" << "" << true << false << true << false
                                            << QStringList{"GravarCalculo"};
    // After a load the focus rests on eData, whose exit would mark a change: F5 leaves it be.
    QTest::newRow("eData after a load") << "eData" << "" << false << true << true << false << QStringList{};
    // The right is tested before the field is completed, so without it not even the exit handler
    // runs.
    QTest::newRow("no right: nothing runs") << "VlCalculado1" << "25" << true << false << false << false
                                            << QStringList{};
    // The exit is recorded, then fails; the error stops the key's work, so a save never follows a
    // failed calculation.
    QTest::newRow("failing exit: no save") << "VlCalculado1" << "25" << true << false << true << true
                                           << QStringList{"saída VlCalculado1 25,00"};
}

// F5 in a field being edited first completes the field as leaving it would, then saves.
void TstFormPrincipal::f5ConcluiOCampo()
{
    QFETCH(QString, campo);
    QFETCH(QString, digitado);
    QFETCH(bool, alterado);
    QFETCH(bool, saidaMarca);
    QFETCH(bool, permissao);
    QFETCH(bool, falha);
    QFETCH(QStringList, esperado);
    Planilha p;
    // Without this hook the list contains just exits and saves, whichever field the row uses.
    p.f.acoes.Calcular = nullptr;
    p.f.direitos.PermissaoCalculo = permissao;
    Controle &c = p.c(campo);
    // Comes before the change mark is set or cleared, because moving the focus can run an exit
    // that sets the mark itself.
    QVERIFY(p.f.setFocus(c));
    if (alterado)
        p.f.sessao.marcarAlteracao();
    else
        p.f.sessao.limparAlteracao();
    // The original handler is taken out so that the new one can wrap it; the lambda below keeps
    // its own copy, which stays valid after this variable is gone.
    auto antes = std::move(c.onExit);
    c.onExit = [&p, &c, antes, saidaMarca, falha] {
        // The window's own exit work runs first, so the recorded text is what that handler leaves
        // behind.
        TFormPrincipal::chamar(antes);
        const auto *e = dynamic_cast<const EditTexto *>(&c);
        // The text is read at the moment of the exit: "25,00" in the list proves that the field
        // was formatted before its handler was called.
        p.chamadas << QStringLiteral("saída ") + c.nome() + (e ? QLatin1Char(' ') + e->texto() : QString());
        if (saidaMarca)
            p.f.sessao.marcarAlteracao();
        // Thrown after the entry is recorded, so the failing row shows that the exit did run.
        if (falha)
            throw EConvertError(QStringLiteral("escada falhou"));
    };
    p.f.digitar(digitado);
    p.f.teclar(Qt::Key_F5);
    QCOMPARE(p.chamadas, esperado);
    // The failure reaches the window's handler exactly once and does not escape from teclar into
    // the test.
    QCOMPARE(p.erros.size(), falha ? 1 : 0);
    // Completing the field does not move the focus: the user can go on typing where they were.
    QCOMPARE(p.foco(), campo);
    // btGravar completes the field in the same way.
    if (!falha && !digitado.isEmpty()) {
        p.chamadas.clear();
        // New input is needed, because F5 has already completed the field and one without fresh
        // typing gets no exit, as the "nothing typed" row shows.
        p.f.digitar(QStringLiteral("1"));
        // Calls the handler directly, so neither the button's enabled state nor a change of focus
        // plays a part; the field's exit must come from the handler itself.
        p.f.botao(Campo::btGravar).onClick();
        QCOMPARE(p.chamadas.size(), 2);
        QCOMPARE(p.chamadas.last(), QStringLiteral("GravarCalculo"));
    }
}

// Space is left to the check box itself (it toggles it); Enter is not.
void TstFormPrincipal::espacoNaCaixa()
{
    Planilha p;
    CaixaMarcacao &fora = p.f.caixa(Campo::chFora);
    QVERIFY(p.f.setFocus(fora));
    // consumida tells whether the window kept the key for itself. Left false for Space, the key
    // goes on to the focused box; if it were consumed, the box could not be toggled from the
    // keyboard.
    QVERIFY(!p.f.preverTecla(Form::criarTecla(Qt::Key_Space, QLatin1Char(' '))).consumida);
    QCOMPARE(p.foco(), QStringLiteral("chFora"));
    QVERIFY(p.f.preverTecla(Form::criarTecla(Qt::Key_Return)).consumida);
}

void TstFormPrincipal::f6NadaMuda()
{
    Planilha p;
    // The right, the change mark, the batch marker and the enabled buttons are all in place, so F6
    // cannot be idle merely because some condition was missing.
    p.f.direitos.PermissaoCalculo = true;
    p.f.sessao.marcarAlteracao();
    const SessaoCalculo::ItemLote itemLote(p.f.sessao);
    for (const char *b : {Campo::btGravar, Campo::btRepetir, Campo::Button5})
        p.f.botao(QString::fromUtf8(b)).setEnabled(true);
    p.f.setFocus(p.f.num(Campo::VlCalculado1));
    // Taken after the focus is set, so the key press is the only thing between the two snapshots.
    const QStringList antes = estado(p.f);
    p.f.teclar(Qt::Key_F6);
    QCOMPARE(estado(p.f), antes);
    QVERIFY(p.chamadas.isEmpty());
    // Unlike F5, this key leaves the batch-item marker set, and the pending change remains to be
    // saved.
    QVERIFY(p.f.sessao.itemLote() && p.f.sessao.calculoAlterado());
}

void TstFormPrincipal::escVaiAoCodigo()
{
    Planilha p;
    p.f.setFocus(p.f.num(Campo::ePedido));
    p.f.digitar(QStringLiteral("15"));
    // Esc leaves the field like any other move and does not undo the typing: "15" is kept and
    // completed to "15,00".
    p.f.teclar(Qt::Key_Escape);
    QCOMPARE(p.foco(), QStringLiteral("eCodigo"));
    QCOMPARE(p.f.num(Campo::ePedido).texto(), QStringLiteral("15,00"));
}

void TstFormPrincipal::rotuloCodigo_data()
{
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("codigo");

    QTest::newRow("lblCodigo with its blank") << "lblCodigo" << "1234567 " << "1234567";
    // Whichever label is clicked, the code comes from lblCodigo.
    QTest::newRow("lblProduto takes lblCodigo") << "lblProduto" << "1234567 " << "1234567";
    // Everything but digits is dropped wherever it stands, so " 12-34.5x " gives "12345".
    QTest::newRow("only digits are kept") << "lblCodigo" << " 12-34.5x " << "12345";
    // An empty caption empties eCodigo; the old "99" must not remain.
    QTest::newRow("empty") << "lblCodigo" << "" << "";
}

void TstFormPrincipal::rotuloCodigo()
{
    QFETCH(QString, rotulo);
    QFETCH(QString, caption);
    QFETCH(QString, codigo);
    Planilha p;
    p.f.rotulo(Campo::lblCodigo).setCaption(caption);
    // This caption contains digits on purpose: if the click read lblProduto's own text, the code
    // would come out as "9090" and the row would fail.
    p.f.rotulo(Campo::lblProduto).setCaption(QStringLiteral("PNEU 90/90 MARCA"));
    auto &eCodigo = p.f.edit(Campo::eCodigo);
    // Even with the focus already in eCodigo the text ends up selected.
    p.f.setFocus(eCodigo);
    // A value that no row expects, so a click that did nothing cannot pass.
    eCodigo.setTexto(QStringLiteral("99"));
    p.f.clicar(p.f.rotulo(rotulo));
    QCOMPARE(eCodigo.texto(), codigo);
    QCOMPARE(p.foco(), QStringLiteral("eCodigo"));
    QVERIFY(eCodigo.tudoSelecionado());
}

void TstFormPrincipal::codigosVinculados_data()
{
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("50000") << "Label84";
    QTest::newRow("60000") << "Label90";
    QTest::newRow("70000") << "Label106";
    QTest::newRow("80000") << "Label118";
    QTest::newRow("90000") << "Label121";
}

void TstFormPrincipal::codigosVinculados()
{
    QFETCH(QString, rotulo);
    Planilha p;
    // The footer's twin of the label puts the primary label's code, not its own caption.
    auto &gemeo = p.f.criar<Rotulo>(QStringLiteral("gemeo"));
    // Differs from the code used below, so taking the twin's own caption would be noticed.
    gemeo.setCaption(QStringLiteral("9999999"));
    p.f.vincularRotuloCodigo(gemeo, rotulo);
    // These labels start disabled, and the clicks below are meant to act on enabled ones.
    for (NomeCampo n : TFormPrincipal::rotulosCodigoVinculado())
        p.f.rotulo(n).setEnabled(true);

    const QString codigo = QStringLiteral("5123456");
    p.f.rotulo(rotulo).setCaption(codigo);
    p.f.setFocus(p.f.num(Campo::VlCalculado1));
    p.f.clicar(p.f.rotulo(rotulo));
    QCOMPARE(p.f.edit(Campo::eCodigo).texto(), codigo);
    QCOMPARE(p.foco(), QStringLiteral("eCodigo"));

    // The text and the focus are both put back, so the second click has to produce the result
    // again and cannot live on what the first one left.
    p.f.edit(Campo::eCodigo).setTexto(QStringLiteral("0"));
    p.f.setFocus(p.f.num(Campo::VlCalculado1));
    p.f.clicar(gemeo);
    QCOMPARE(p.f.edit(Campo::eCodigo).texto(), codigo);
    QCOMPARE(p.foco(), QStringLiteral("eCodigo"));

    // Linking to a label that is not known fails at once with a logic error, and not later when
    // somebody clicks.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, p.f.vincularRotuloCodigo(gemeo, QStringLiteral("Label999")));
}

void TstFormPrincipal::botoes()
{
    Planilha p;
    // These buttons start disabled and btCalcular is hidden too, so both states are lifted before
    // the clicks.
    for (const char *b : {Campo::btCalcular, Campo::btGravar, Campo::Button5, Campo::Button7}) {
        p.f.botao(QString::fromUtf8(b)).setEnabled(true);
        p.f.botao(QString::fromUtf8(b)).setVisible(true);
    }
    p.f.clicar(p.f.botao(Campo::btCalcular));
    p.f.clicar(p.f.botao(Campo::Button5));
    QCOMPARE(p.chamadas, QStringList({"Calcular", "ExecutarLote"}));

    // An interactive save carries no batch marks: they are gone before the save runs.
    p.chamadas.clear();
    // Sets the first batch mark and the next line the second, so the save below has both to clear.
    const SessaoCalculo::ItemLote itemLote(p.f.sessao);
    p.f.sessao.usarPlanilhaLote(QStringLiteral("lista.xlsx"));
    // Replaces the recording hook with one that reads the marks at the moment of the save, which
    // is when they have to be gone; checking after the click would not show the order.
    p.f.acoes.GravarCalculo = [&] {
        p.chamadas << QStringLiteral("GravarCalculo %1 '%2'").arg(p.f.sessao.itemLote()).arg(p.f.sessao.planilhaLote());
    };
    p.f.clicar(p.f.botao(Campo::btGravar));
    // "0" is the cleared item marker and '' the cleared sheet name. F5 differs here: it clears the
    // marker but keeps the sheet name, as f5 checks.
    QCOMPARE(p.chamadas, QStringList({"GravarCalculo 0 ''"}));

    // Enter on Button7 goes to eData (and the entry of eData is the load's).
    p.f.setFocus(p.f.botao(Campo::Button7));
    p.f.teclar(Qt::Key_Return);
    QCOMPARE(p.foco(), QStringLiteral("eData"));

    // A click on "Exibir rodapé" sends the focus to the product code.
    p.f.clicar(p.f.caixa(Campo::eRodape));
    // The box starts checked, so one click unchecks it; the toggle must survive the move of the
    // focus that follows.
    QVERIFY(!p.f.caixa(Campo::eRodape).checked());
    QCOMPARE(p.foco(), QStringLiteral("eCodigo"));

    // Without hooks installed the buttons do nothing at all.
    Planilha vazia;
    // Puts back empty hooks in place of those the fixture installed. The click then has to skip
    // the missing one, since calling an empty std::function would throw and end up in erros.
    vazia.f.acoes = AcoesPrincipal{};
    vazia.f.botao(Campo::btGravar).setEnabled(true);
    vazia.f.clicar(vazia.f.botao(Campo::btGravar));
    QVERIFY(vazia.erros.isEmpty());
}

void TstFormPrincipal::paineisOcultos()
{
    Planilha p;
    auto &emb = p.f.painel(Campo::panEmbalagem);
    // The panel must be visible first, because its fields are not visible, and so cannot be worked
    // in, while it is hidden.
    emb.setVisible(true);
    auto &embalagem = p.f.num(Campo::eEmbalagem);
    p.f.setFocus(embalagem);
    p.f.digitar(QStringLiteral("2.5"));
    QCOMPARE(embalagem.texto(), QStringLiteral("25")); // "." becomes "," and a whole number takes no comma
    // Enter and Backspace also move between the fields of a panel that is shown later.
    p.f.teclar(Qt::Key_Return);
    QCOMPARE(p.foco(), QStringLiteral("eEstoqueMinimo"));
    p.f.teclar(Qt::Key_Backspace);
    QCOMPARE(p.foco(), QStringLiteral("eEmbalagem"));
    // Closing hides the field that had the focus, so the handler has to send the focus on to a
    // visible one, VlCalculado2.
    p.f.clicar(p.f.botao(Campo::btSairEmbalagem));
    QVERIFY(!emb.visible());
    QCOMPARE(p.foco(), QStringLiteral("VlCalculado2"));

    // Panel2 comes up at left 32 with the focus on its button, which closes it again.
    auto &p2 = p.f.painel(Campo::Panel2);
    // Button2 starts hidden and is shown here so that it can be clicked.
    p.f.botao(Campo::Button2).setVisible(true);
    p.f.clicar(p.f.botao(Campo::Button2));
    QVERIFY(p2.visible());
    QCOMPARE(p2.left(), 32);
    QCOMPARE(p.foco(), QStringLiteral("Button8"));
    p.f.clicar(p.f.botao(Campo::Button8));
    QVERIFY(!p2.visible());
}

void TstFormPrincipal::mostrarStatus()
{
    Planilha p;
    Observador obs;
    p.f.setObservador(&obs);
    auto &painel = p.f.painel(Campo::Panel1);
    // Moved away from its target first, so that the left position of 5 checked below can only come
    // from MostrarStatus.
    painel.setLeft(400);
    p.f.MostrarStatus(QString::fromUtf8("Obtendo informações do produto"));
    QVERIFY(painel.visible());
    QCOMPARE(painel.left(), 5);
    QCOMPARE(painel.caption(), QString::fromUtf8("Obtendo informações do produto"));
    // Painted at once, alone: the view paints the panel after its caption is set, and
    // nothing else of what is pending.
    QCOMPARE(obs.pintados, QStringList{Campo::Panel1});
    // No pending events are processed while the status is shown, so no key or click of the user
    // can run a handler in the middle of the operation.
    QCOMPARE(obs.mensagens, 0);
    QCOMPARE(obs.mudancas.last(), QStringLiteral("Panel1"));
    p.f.setObservador(nullptr);
}

void TstFormPrincipal::erroVaiAoRegistro()
{
    Planilha p;
    // Stands in for a calculation that fails on text it cannot convert; it is reached through the
    // exit of vlAtual1, which calls this hook.
    p.f.acoes.Calcular = [] { throw EConvertError(QStringLiteral("'abc' is not a valid floating point value")); };
    p.f.setFocus(p.f.num(Campo::vlAtual1));
    p.f.setFocus(p.f.edit(Campo::eCodigo));
    QCOMPARE(p.erros, QStringList({"'abc' is not a valid floating point value"}));
    // The failed exit does not hold the focus back: the error is reported and the user still
    // arrives at eCodigo.
    QCOMPARE(p.foco(), QStringLiteral("eCodigo"));
}

void TstFormPrincipal::fecharDesconecta()
{
    Planilha p;
    // Connects the window to a new test store, so that there is a real connection and real
    // credentials for closing to remove.
    BancosTeste::conectar(p.f.AIBZEK, BancosTeste::novaLoja());
    QVERIFY(p.f.AIBZEK.conectado());
    // Checked beforehand, since the empty user name expected after closing would prove nothing if
    // it had been empty from the start.
    QVERIFY(!p.f.AIBZEK.usuario().isEmpty());
    p.f.mostrar();
    p.f.fechar();
    QVERIFY(!p.f.AIBZEK.conectado());
    QVERIFY(!p.f.visible());
    // The credentials (the session password among them) go with the window.
    QVERIFY(p.f.AIBZEK.usuario().isEmpty());

    // Two windows never share a connection.
    Planilha outra;
    // p is still alive at this point, so both names exist together and a shared one would be
    // noticed.
    QVERIFY(outra.f.AIBZEK.nomeConexao() != p.f.AIBZEK.nomeConexao());
}

// Runs the tests with a QCoreApplication, so no display is needed: the controls are driven through
// the window's own methods and an observer, not through real widgets. The include after it is
// required because a class with Q_OBJECT is defined in this source file and its generated code
// must be compiled here.
QTEST_GUILESS_MAIN(TstFormPrincipal)
#include "tst_formprincipal.moc"
