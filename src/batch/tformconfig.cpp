/*
 * Builds the dialog where the user says which worksheet column holds each product field and each
 * price table's values, and stores the answers in an INI file. criarComponentes names the controls
 * by pattern, and the accessors, the Enter order and the load and save code find them again by
 * those names. preencher loads a mapping, the rule handlers open or clear price edits as a table's
 * rule allows, and btOkClick writes the edits key by key.
 */
#include "batch/tformconfig.h"
#include "common/erros.h"
#include "common/inifile.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "forms/montador.h"

#include <stdexcept>

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

constexpr QChar Enter(13), Esc(27), Retrocesso(8);
constexpr int AzulMedio = 0xCD0000; // 0x00BBGGRR

// The grid's columns from left to right, as the user reads them.
constexpr int OrdemColunas[NumeroTabelas] = {TabNormal, Tab70, Tab50, Tab60, Tab80, Tab90};
// A title belongs to the table at the same position in OrdemColunas, so the two arrays have to be
// reordered together.
const char *const TitulosColunas[NumeroTabelas] = {"Normal", "70.000", "50.000", "60.000", "80.000", "90.000"};

// Where Enter sends the focus; with `senaoDesabilitado`, where it goes when the first
// target is disabled (empty: the focus stays).
struct PassoEnter {
    // With a null senao a disabled target is still handed to setFocus; with an empty one the move
    // is given up before that.
    const char *de, *para, *senao;
};

// Taken before the runs below.
const PassoEnter TabelaEnter[] = {
    {"eCabecalho", "eAba", nullptr},
    {"eAba", "eCodigo", nullptr},
    {"eCodigo", "eEmpresa", nullptr},
    {"eEmpresa", "eOrigem", nullptr},
    {"eOrigem", "eFlag1", nullptr},
    {"eFlagAbc", "eRegraNr", nullptr},
    {"eRegraNr", "eNrPreco1", nullptr},
    {"eNrPreco1", "eNrPreco2", "e70Preco1"},
    {"eRegra70", "e70Preco1", nullptr},
    {"e70Preco1", "e70Preco2", "e50Preco2"},
    {"eQuantidade70", "eEntraSaiTabela70", nullptr},
    {"eEntraSaiTabela70", "eRegra50", nullptr},
    {"eRegra50", "e50Preco1", nullptr},
    {"e50Preco1", "e50Preco2", "e60Preco2"},
    {"eQuantidade50", "eEntraSaiTabela50", nullptr},
    {"e60Preco1", "e60Preco2", "e80Preco2"},
    {"e80Preco1", "e80Preco2", "e90Preco2"},
    {"e90Preco1", "e50Preco2", ""},
};

// A run of numbered edits that Enter walks in order (eFlag1, eFlag2 ..), then the edit after it.
struct SerieEnter {
    const char *prefixo;
    int largura;
    const char *depois;
};

const SerieEnter SeriesEnter[] = {
    {"eFlag", Lote::Flags, "eFlagAbc"},          {"eNrPreco", Lote::Precos, "eRegra70"},
    {"e70Preco", Lote::Precos, "eQuantidade70"}, {"e50Preco", Lote::Precos, "eQuantidade50"},
    {"eCompras", Lote::FlagsCompras, "eObs"},
};

// Where Enter sends the focus from the edit `de`; empty: nowhere. `senao` as in PassoEnter.
QString destinoEnter(const QString &de, const char *&senao)
{
    senao = nullptr;
    // Exact names go first because some belong to a run too: from e70Preco1 the table gives
    // e70Preco2 with e50Preco2 as second target, while the run would give no second target.
    for (const PassoEnter &p : TabelaEnter)
        if (de == QLatin1String(p.de)) {
            senao = p.senao;
            return QLatin1String(p.para);
        }
    for (const SerieEnter &s : SeriesEnter) {
        if (!de.startsWith(QLatin1String(s.prefixo)))
            continue;
        bool numero = false;
        // The rest of the name must be a number within the run. With three purchase flags,
        // eCompras2 leads to eCompras3 and eCompras3 to eObs.
        const int i = de.mid(static_cast<int>(qstrlen(s.prefixo))).toInt(&numero);
        if (numero && i >= 1 && i <= s.largura)
            return i < s.largura ? QLatin1String(s.prefixo) + QString::number(i + 1) : QLatin1String(s.depois);
    }
    return QString();
}

// A key of config_columns.ini that could not be written.
class EGravacaoIni : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("EGravacaoIni"); }
};

// A column edit that cannot be typed into shows it by its grey background.
void habilitar(Controle &c, bool sim)
{
    c.setEnabled(sim);
    if (c.tipo() == TipoControle::Texto)
        c.setCor(sim ? Cor::Branco : Cor::FundoForm);
}

} // namespace

TFormConfig::TFormConfig(Aplicacao &app, QString pastaExecutavel)
    : Form(app, QStringLiteral("FormConfig")), pastaExecutavel_(std::move(pastaExecutavel))
{
    criarComponentes();
    onKeyPress = [this](Tecla &t) { FormKeyPress(t); };
}

// The order of S has to match the table constants, which index it without a range check.
// TabelaEnter and SeriesEnter spell out names with these suffixes, so a change here has to be made
// there as well.
QString TFormConfig::sufixo(int tabela)
{
    static const char *const S[NumeroTabelas] = {"Nr", "50", "60", "70", "80", "90"};
    return QLatin1String(S[tabela]);
}

ListaSuspensa &TFormConfig::eRegra(int t) const { return obter<ListaSuspensa>(QStringLiteral("eRegra") + sufixo(t)); }
EditTexto &TFormConfig::ePreco(int t, int i) const
{
    return obter<EditTexto>(QStringLiteral("e%1Preco%2").arg(sufixo(t)).arg(i));
}
// Ask tabelaTemQuantidade before calling: criarComponentes creates the edit under that test. The
// Tabela S/N pair below depends on tabelaTemEntraSai in the same way.
EditTexto &TFormConfig::eQuantidade(int t) const { return obter<EditTexto>(QStringLiteral("eQuantidade") + sufixo(t)); }
EditTexto &TFormConfig::eEntraSaiTabela(int t) const
{
    return obter<EditTexto>(QStringLiteral("eEntraSaiTabela") + sufixo(t));
}
CaixaMarcacao &TFormConfig::eEntraTabela(int t) const
{
    return obter<CaixaMarcacao>(QStringLiteral("eEntraTabela") + sufixo(t));
}

// Positions are derived from the Lote counts, so more flags or prices push down what lies below
// them. The form's size and the two bottom buttons are fixed and have to be adjusted by hand.
void TFormConfig::criarComponentes()
{
    setCaption(QString()); // a dialog without caption
    setTamanho(880, 470);
    iconesBorda = false;
    cor = Cor::Branco;
    Montador m(*this);
    const auto letra = [&](const QString &nome, Controle *pai, int x, int y, int w, const QString &rotulo) -> EditTexto & {
        EditTexto &e = m.texto(nome, pai, x, y, w, rotulo);
        e.maxLength = 4;
        e.maiusculas = true;
        return e;
    };

    // Left block: the header line and the sheet, the banner, the product columns.
    EditTexto &cab = m.texto(QStringLiteral("eCabecalho"), nullptr, 12, 24, 90, u("Linha Cabeçalho"));
    EditTexto &aba = m.texto(QStringLiteral("eAba"), nullptr, 112, 24, 90, u("Número da Aba"));
    // These two take numbers, not column letters, so they get the digit filter instead of the
    // four-character limit.
    for (EditTexto *e : {&cab, &aba}) {
        e->maiusculas = true;
        e->onKeyPress = [this](Tecla &t) { eCabecalhoKeyPress(t); };
    }
    Painel &banner = m.painel(QStringLiteral("pnInformar"), nullptr, 12, 58, 856, 20,
                              u("[  Informar as letras das colunas  ]"));
    banner.setCor(AzulMedio);
    banner.setCorFonte(Cor::Branco);

    const int y0 = 110, passo = 40;
    letra(QStringLiteral("eCodigo"), nullptr, 12, y0, 90, u("Código"));
    letra(QStringLiteral("eEmpresa"), nullptr, 112, y0, 90, QStringLiteral("Empresa"));
    letra(QStringLiteral("eOrigem"), nullptr, 12, y0 + passo, 90, QStringLiteral("Origem"));
    letra(QStringLiteral("eFlagAbc"), nullptr, 112, y0 + passo, 90, QStringLiteral("ABC"));
    // Two to a row, the flags, then the purchase flags' box.
    for (int i = 0; i < Lote::Flags; ++i)
        letra(QStringLiteral("eFlag%1").arg(i + 1), nullptr, i % 2 ? 112 : 12, y0 + (2 + i / 2) * passo, 90,
              QStringLiteral("Flag %1").arg(i + 1));
    const int linhasFlags = (Lote::Flags + 1) / 2;
    // Two to a row, the purchase flags, then the observation.
    const char *const RotulosCompras[] = {"Ref. Qtd. Chd.", "Ref. Vlr. Chd.", "S/N"};
    static_assert(std::size(RotulosCompras) == Lote::FlagsCompras, "one caption per purchase flag");
    // The observation counts as one more edit and the division rounds up: three flags give (3 + 2)
    // / 2 = 2 rows, and a box 30 + 2 * 44 = 118 high.
    const int linhasCompras = (Lote::FlagsCompras + 2) / 2;
    Painel &compras = m.painel(QStringLiteral("gbCompras"), nullptr, 8, y0 + (2 + linhasFlags) * passo - 8, 200,
                               30 + linhasCompras * 44, QStringLiteral(" Flags Compras "));
    const auto caixaCompras = [&](int i, const QString &nome, const char *rotulo) {
        letra(nome, &compras, i % 2 ? 104 : 8, 36 + i / 2 * 44, 88, QString::fromLatin1(rotulo));
    };
    for (int i = 0; i < Lote::FlagsCompras; ++i)
        caixaCompras(i, QStringLiteral("eCompras%1").arg(i + 1), RotulosCompras[i]);
    caixaCompras(Lote::FlagsCompras, QStringLiteral("eObs"), "Obs.:");

    // The grid of price tables: row titles, then one column per table.
    const int xTitulos = 226, xColunas = 334, largura = 84, passoColuna = 90;
    const int yTitulo = 92, yRegra = 112, yPreco = 142, passoLinha = 27;
    const int yQuantidade = yPreco + Lote::Precos * passoLinha, yEntraSai = yQuantidade + passoLinha, yLimpar = yEntraSai + 34;
    std::vector<std::pair<int, QString>> titulosLinhas{{yRegra, u("Regra de Preços")}};
    for (int i = 1; i <= Lote::Precos; ++i)
        titulosLinhas.emplace_back(yPreco + (i - 1) * passoLinha, u("Preço %1").arg(i));
    titulosLinhas.emplace_back(yQuantidade, QStringLiteral("Quantidade"));
    titulosLinhas.emplace_back(yEntraSai, QStringLiteral("Tabela S/N"));
    for (size_t l = 0; l < titulosLinhas.size(); ++l)
        m.rotulo(QStringLiteral("lblLinha%1").arg(l), nullptr, xTitulos, titulosLinhas[l].first + 3, 100,
                 titulosLinhas[l].second);
    // The position in this list is the rule's value: aplicarRegra compares it with the Regra
    // constants and btOkClick writes it to the file. Reordering the items would change the meaning
    // of saved settings.
    const QStringList regras{u("Cálculo"), QStringLiteral("Individual"), u("Preço Anterior")};
    for (int k = 0; k < NumeroTabelas; ++k) {
        // k is the place on screen, t the table: k = 2 stands at x 334 + 2 * 90 = 514 and is the
        // 50.000 table.
        const int t = OrdemColunas[k];
        const int x = xColunas + k * passoColuna;
        const QString s = sufixo(t);
        std::vector<Controle *> coluna;
        Rotulo &titulo = m.rotulo(QStringLiteral("lblTabela") + s, nullptr, x, yTitulo, largura, u(TitulosColunas[k]));
        titulo.negrito = true;
        coluna.push_back(&titulo);
        ListaSuspensa &regra = m.lista(QStringLiteral("eRegra") + s, nullptr, x, yRegra, largura, regras);
        // t is captured by value, as the loop variable is gone when the handler runs. Normal has
        // its own handler because its rule spreads to other tables.
        regra.onChange = [this, t] {
            if (t == TabNormal)
                eRegraNrChange();
            else
                eRegraChange(t);
        };
        coluna.push_back(&regra);
        for (int i = 1; i <= Lote::Precos; ++i)
            coluna.push_back(&letra(QStringLiteral("e%1Preco%2").arg(s).arg(i), nullptr, x, yPreco + (i - 1) * passoLinha,
                                    largura, QString()));
        if (tabelaTemQuantidade(t))
            coluna.push_back(&letra(QStringLiteral("eQuantidade") + s, nullptr, x, yQuantidade, largura, QString()));
        if (tabelaTemEntraSai(t)) {
            coluna.push_back(&letra(QStringLiteral("eEntraSaiTabela") + s, nullptr, x, yEntraSai, largura - 24, QString()));
            coluna.push_back(&m.caixa(QStringLiteral("eEntraTabela") + s, nullptr, x + largura - 20, yEntraSai + 2, 20, QString()));
        }
        Botao &limpar = m.botao(QStringLiteral("btLimpar") + s, nullptr, x, yLimpar, largura, QStringLiteral("Limpar"), 24);
        limpar.onClick = [this, t] { btLimparClick(t); };
        coluna.push_back(&limpar);
        // The 60000 and 90000 tables are not offered: their whole column stays disabled.
        if (t == Tab60 || t == Tab90)
            for (Controle *c : coluna)
                habilitar(*c, false);
    }

    Botao &ok = m.botao(QStringLiteral("btOk"), nullptr, 684, 424, 88, QStringLiteral("Ok"));
    ok.resultadoModal = ResultadoModal::Ok;
    ok.onClick = [this] { btOkClick(); };
    ok.padrao = true; // Ctrl+Enter confirms from any field
    Botao &cancelar = m.botao(QStringLiteral("Button2"), nullptr, 780, 424, 88, QStringLiteral("Cancelar"));
    cancelar.resultadoModal = ResultadoModal::Cancelar;
}

void TFormConfig::FormKeyPress(Tecla &t)
{
    if (t.caractere == Esc) {
        t.caractere = QChar();
        setResultadoModal(ResultadoModal::Cancelar);
        return;
    }
    // Enter on a button is left to the button, which it presses.
    if (t.caractere != Enter || !foco() || foco()->tipo() == TipoControle::Botao)
        return;
    t.caractere = QChar(); // Enter types nothing here; outside the table it does nothing
    const char *senao = nullptr;
    const QString para = destinoEnter(foco()->nome(), senao);
    if (para.isEmpty())
        return;
    Controle *alvo = controle(para);
    // When the rule leaves just price 1, Enter on eNrPreco1 finds eNrPreco2 disabled and goes to
    // e70Preco1. From e90Preco1 the empty senao leaves no target, so the focus stays.
    if (alvo && !alvo->habilitadoDeFato() && senao)
        alvo = *senao ? controle(QLatin1String(senao)) : nullptr;
    if (alvo)
        setFocus(alvo); // a disabled target keeps the focus where it is
}

void TFormConfig::eCabecalhoKeyPress(Tecla &t)
{
    const QChar c = t.caractere;
    // Backspace, Enter and Esc arrive as characters too and have to be let through; a refused
    // character is replaced by a null one.
    const bool aceita = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == Retrocesso || c == Enter || c == Esc
                        || c == QLatin1Char('.');
    if (!aceita)
        t.caractere = QChar();
}

// Disables but does not enable, so callers enable the edits first. Calculo keeps price 1,
// PrecoAnterior keeps none, and any other index keeps them all. Cleared letters are gone: going
// back to Individual opens empty edits.
void TFormConfig::aplicarRegra(int t)
{
    const int regra = eRegra(t).itemIndex();
    for (int i = 1; i <= Lote::Precos; ++i) {
        const bool limpar = (regra == Regra::Calculo && i > 1) || regra == Regra::PrecoAnterior;
        if (limpar) {
            ePreco(t, i).setTexto(QString());
            habilitar(ePreco(t, i), false);
        }
    }
}

void TFormConfig::eRegraChange(int t)
{
    for (int i = 1; i <= Lote::Precos; ++i)
        habilitar(ePreco(t, i), true);
    aplicarRegra(t);
}

// Overwrites the rule of the other open tables with Normal's and clears the prices it excludes, so
// code that sets a table's own rule has to run after this.
void TFormConfig::eRegraNrChange()
{
    for (int i = 1; i <= Lote::Precos; ++i)
        habilitar(ePreco(TabNormal, i), true);
    const int regra = eRegra(TabNormal).itemIndex();
    for (int t : {Tab70, Tab50}) {
        eRegra(t).setItemIndex(regra);
        eRegraChange(t);
    }
    for (int t : {Tab60, Tab80, Tab90}) {
        // Skips the columns criarComponentes has shut, 60.000 and 90.000, whose price edits
        // eRegraChange would otherwise enable.
        if (!eRegra(t).enabled())
            continue;
        eRegra(t).setItemIndex(regra);
        eRegraChange(t);
    }
    aplicarRegra(TabNormal);
}

// Leaves the rule alone, so the price edits keep their enabled state. Normal stops after the
// prices; for the others the code takes the Tabela S/N pair as present.
void TFormConfig::btLimparClick(int t)
{
    for (int i = 1; i <= Lote::Precos; ++i)
        ePreco(t, i).setTexto(QString());
    if (t == TabNormal)
        return;
    if (tabelaTemQuantidade(t))
        eQuantidade(t).setTexto(QString());
    eEntraSaiTabela(t).setTexto(QString());
    eEntraTabela(t).setChecked(false);
}

// Normal has to come first, because choosing its rule overwrites other tables' rules and clears
// their prices. With Normal on PrecoAnterior and 70.000 on Individual, Normal's pass empties and
// shuts the 70.000 edits; the loop then refills them and their own rule opens them again.
void TFormConfig::preencher(const MapeamentoColunas &m)
{
    edit(QStringLiteral("eCabecalho")).setTexto(QString::number(m.Cabecalho));
    edit(QStringLiteral("eAba")).setTexto(QString::number(m.Aba));
    edit(QStringLiteral("eCodigo")).setTexto(m.Codigo);
    edit(QStringLiteral("eEmpresa")).setTexto(m.Empresa);
    edit(QStringLiteral("eOrigem")).setTexto(m.Origem);
    for (int i = 0; i < Lote::Flags; ++i)
        edit(QStringLiteral("eFlag%1").arg(i + 1)).setTexto(m.Flag[static_cast<size_t>(i)]);
    edit(QStringLiteral("eFlagAbc")).setTexto(m.ABC);
    for (int i = 0; i < Lote::FlagsCompras; ++i)
        edit(QStringLiteral("eCompras%1").arg(i + 1)).setTexto(m.COMPRAS[static_cast<size_t>(i)]);
    edit(QStringLiteral("eObs")).setTexto(m.OBS);

    const auto selecionar = [this, &m](int t) {
        // A rule outside 0 .. 2 selects no item and leaves the price edits enabled.
        const int regra = m.Tabelas[static_cast<size_t>(t)].RegraPrecoCalculo;
        eRegra(t).setItemIndex(regra >= 0 && regra <= 2 ? regra : -1);
        if (t == TabNormal)
            eRegraNrChange();
        else
            eRegraChange(t);
    };
    const TTabela &nr = m.Tabelas[TabNormal];
    // The letters go in before the rule, so the rule has the last word: under Calculo a letter
    // stored for price 2 is cleared.
    for (int i = 1; i <= Lote::Precos; ++i)
        ePreco(TabNormal, i).setTexto(nr.Preco[static_cast<size_t>(i - 1)]);
    selecionar(TabNormal);
    for (int t : {Tab50, Tab60, Tab70, Tab80, Tab90}) {
        const TTabela &tab = m.Tabelas[static_cast<size_t>(t)];
        for (int i = 1; i <= Lote::Precos; ++i)
            ePreco(t, i).setTexto(tab.Preco[static_cast<size_t>(i - 1)]);
        if (tabelaTemQuantidade(t))
            eQuantidade(t).setTexto(tab.Quantidade);
        eEntraSaiTabela(t).setTexto(tab.EntraSaiTabela);
        // The check mark is derived: it is set for a table that has prices but names no Tabela S/N
        // column, with blanks counting as no name.
        eEntraTabela(t).setChecked(tab.TemPrecos && tab.EntraSaiTabela.trimmed().isEmpty());
        // 60.000 and 90.000 fail the enabled test and get their texts without a rule, since
        // choosing one would enable their price edits.
        if (t == Tab50 || t == Tab70 || eRegra(t).enabled())
            selecionar(t);
    }
}

void TFormConfig::btOkClick()
{
    IniFile ini(arquivoConfiguracaoColunas(pastaExecutavel_));
    // Turns a refused write into an exception, which ends the save at that key; the keys before it
    // keep their new values and the later ones their old.
    const auto escrever = [&](const QString &secao, const char *chave, const QString &valor) {
        if (!ini.escreverTexto(secao, QLatin1String(chave), valor))
            throw EGravacaoIni(QStringLiteral("Não foi possível gravar %1").arg(ini.caminho()));
    };
    const auto texto = [this](const QString &nome) { return edit(nome).texto(); };
    // Converted one at a time: a failing conversion leaves the keys before it written.
    escrever(QStringLiteral("LINHA"), "Cabecalho",
             QString::number(FormatoNumero::paraInteiro(texto(QStringLiteral("eCabecalho")))));
    escrever(QStringLiteral("ABA"), "Aba", QString::number(FormatoNumero::paraInteiro(texto(QStringLiteral("eAba")))));
    const QString coluna = QStringLiteral("COLUNA");
    escrever(coluna, "Codigo", texto(QStringLiteral("eCodigo")));
    escrever(coluna, "Empresa", texto(QStringLiteral("eEmpresa")));
    escrever(coluna, "Origem", texto(QStringLiteral("eOrigem")));
    // The temporary behind constData lives until the end of the full expression, so the pointer is
    // valid for this call but must not be kept beyond it.
    for (int i = 1; i <= Lote::Flags; ++i)
        escrever(coluna, QStringLiteral("Flag%1").arg(i).toLatin1().constData(), texto(QStringLiteral("eFlag%1").arg(i)));
    escrever(coluna, "ABC", texto(QStringLiteral("eFlagAbc")));
    const QString compras = QStringLiteral("COMPRAS");
    for (int i = 1; i <= Lote::FlagsCompras; ++i)
        escrever(compras, QStringLiteral("COMPRAS%1").arg(i).toLatin1().constData(), texto(QStringLiteral("eCompras%1").arg(i)));
    escrever(compras, "OBS", texto(QStringLiteral("eObs")));
    // Includes the two shut tables, so the letters preencher loaded into them are written back.
    for (int t = 0; t < NumeroTabelas; ++t) {
        const QString secao = secaoTabela(t);
        for (int i = 1; i <= Lote::Precos; ++i)
            escrever(secao, QStringLiteral("Preco%1").arg(i).toLatin1().constData(), ePreco(t, i).texto());
        if (tabelaTemQuantidade(t))
            escrever(secao, "Quantidade", eQuantidade(t).texto());
        if (tabelaTemEntraSai(t))
            escrever(secao, "EntraSaiTabela", eEntraSaiTabela(t).texto());
        escrever(secao, "RegraPrecoCalculo", QString::number(eRegra(t).itemIndex()));
    }
}
