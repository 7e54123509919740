/*
 * Builds the batch calculation window and runs the work around its product list: importing a
 * workbook, opening and saving lists, editing items, filtering, removing products from a price
 * table and undoing a run. The constructor creates the controls by name and wires their handlers,
 * and later methods look the controls up by those same names. The items live in csDados, which the
 * list grid displays, while the column mapping, the last workbook and the run request are kept in
 * mapeamento and estado_. The calculation itself is not started here: "Executar" records the
 * request in estado_ and closes the window with Ok. parametrosLista belongs to the list as it
 * stands, so changes such as an import, an insertion or a deletion clear it, and closing saves it
 * together with the items.
 */
#include "batch/tfrmlote.h"
#include "batch/arquivolista.h"
#include "batch/desfazerlote.h"
#include "batch/exportacaolista.h"
#include "batch/importacaoplanilha.h"
#include "batch/operacaolote.h"
#include "batch/remocaotabela.h"
#include "batch/tformconfig.h"
#include "common/erros.h"
#include "forms/andamento.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "forms/montador.h"

#include <QFile>
#include <QVariant>
#include <iterator>

using namespace Lote;

namespace {

// For captions with accents. The source literals are UTF-8, so "Código" passed through
// QLatin1String would show two wrong characters in place of the accented one; plain ASCII names
// can use QLatin1String.
QString u(const char *t) { return QString::fromUtf8(t); }

constexpr QChar Enter(13), Esc(27), Retrocesso(8);

// The product an item typed into eCodigo puts on the list.
const char *const SqlItemPorCodigo = "select Codigo, Nome, Tipo, Cor, Fabricante, Dunmir2 from Produtos "
                                     "where Codigo = :codigo";

// The grid's columns: field, title, read-only, width; with `serie`, that many fields from
// `campo` on, each title followed by the field's number.
struct ColunaLote {
    // For a series this is its first field. The others are reached by adding 1, 2 and so on to the
    // enum value, so the fields of a series must stay consecutive in Campo.
    Campo campo;
    const char *titulo; // null: the field name
    bool somenteLeitura;
    int largura;
    // 0 gives one column with the title as it stands; 1 also gives one column, but its title gets
    // the number 1.
    int serie = 0;
};

// The order here is the column order, and ColunaPerc depends on it. The new prices take two
// entries because the first has a title of its own; the second entry starts at NovoPreco2 and so
// covers Precos - 1 fields, titled by their field names.
const ColunaLote ColunasGrade[] = {
    {Codigo, "Código", true, 62},       {CodRef, "Cod Ref", false, 62},    {Produto, "Produto", true, 440},
    {Empresa, "Empresa", false, 80},    {Perc, "Perc", true, 40},          {CustoSaida, "Custo", true, 60},
    {Lucro, "Lucro", true, 60},         {Origem, "Origem", false, 48},     {Flag1, "Flag", false, 44, Flags},
    {ABC, "ABC", false, 34},            {Calculado, "Calculado", true, 62}, {Tabela, "Tabela", false, 44},
    {Preco1, nullptr, false, 60, Precos}, {NovoPreco1, "Novo Preço 1", false, 80},
    {NovoPreco2, nullptr, false, 74, Precos - 1}, {Quantidade, "Qtd.", false, 44},
    {Compras1, "Compras", false, 64, FlagsCompras}, {Obs, "Obs", false, 120},
    {PrecoMinimo, "Preço Mínimo", false, 80}, {PrecoMinimo2, "Preço Mínimo2", false, 84},
};

// Position of Perc in ColunasGrade, counted from 0: Codigo, CodRef, Produto, Empresa, Perc. No
// series stands before it, so the entry's position is also the column's. A column or series
// inserted ahead of it requires a new value here.
constexpr int ColunaPerc = 4;

// The columns a clerk reads together, shown first on the screen.
constexpr Campo ColunasPrimeiro[] = {Codigo, Produto, Preco1, NovoPreco1};

// The top panel's height: two rows of options, then the import's progress.
constexpr int AlturaTopo = 88;

// The bar and the label of a long operation, shown while it runs.
struct ProgressoJanela {
    BarraProgresso &barra;
    Rotulo &rotulo;
    // Ties the visibility to the object's life: the bar and label appear on construction and go
    // when the scope ends, also when an exception leaves the import or the undo.
    ProgressoJanela(BarraProgresso &b, Rotulo &r) : barra(b), rotulo(r) { mostrar(true); }
    ~ProgressoJanela() { mostrar(false); }
    void mostrar(bool v)
    {
        barra.setVisible(v);
        rotulo.setVisible(v);
        // Cleared on showing as well as on hiding, so a new operation doesn't begin with the last
        // text of the one before.
        rotulo.setCaption(QString());
    }
};

} // namespace

// criarComponentes must come first, because FormCreate looks up eCodigo and eLimiteAviso by name
// and they exist only after it.
TFrmLote::TFrmLote(Aplicacao &app, EstadoLote &estado, Conexao &conexao, QString pastaExecutavel)
    : Form(app, QStringLiteral("FrmLote")),
      Qry_Geral(conexao, QStringLiteral("Qry_Geral")),
      qry(conexao, QStringLiteral("qry")),
      arquivoLista(ArquivoLista::arquivoPadrao()),
      estado_(estado),
      pastaExecutavel_(std::move(pastaExecutavel))
{
    criarComponentes();
    FormCreate();
}

// Defined here, where tformconfig.h is included, since destroying the std::unique_ptr in config_
// needs the complete TFormConfig type.
TFrmLote::~TFrmLote() = default;

// The order of creation matters. The two menus are placed from the positions of btFiltro and
// btnPromo, so those buttons must exist before them, and the handlers at the end look up controls
// made earlier in the method.
void TFrmLote::criarComponentes()
{
    setCaption(QStringLiteral("Calculo em Lote"));
    setTamanho(1100, 640);
    // The grid takes what a larger or maximised window gives.
    redimensionavel = true;
    Montador m(*this);

    // Top panel: import, removal, and the run options in red.
    Painel &topo = m.painel(QStringLiteral("Panel1"), nullptr, 0, 0, 1100, AlturaTopo);
    topo.setCor(Cor::FundoForm);
    topo.ancoras = Ancora::Esquerda | Ancora::Topo | Ancora::Direita;
    m.botao(QStringLiteral("Button1"), &topo, 8, 16, 110, QStringLiteral("Importar Excel"));
    m.botao(QStringLiteral("btnPromo"), &topo, 126, 16, 100, QStringLiteral("Tirar Tabela"));
    // Returns the box so that a call can go on to disable or hide it. eNaoCalcular starts disabled
    // and is enabled by importarPlanilha when the imported list has prices.
    const auto opcao = [&](const char *nome, int x, int y, int w, const char *caption, bool marcada) -> CaixaMarcacao & {
        CaixaMarcacao &c = m.caixa(QLatin1String(nome), &topo, x, y, w, u(caption), marcada);
        c.setCorFonte(Cor::Vermelho);
        c.setCor(Cor::FundoForm);
        return c;
    };
    opcao("eNaoCalcular", 250, 10, 150, "Não calcular", false).setEnabled(false);
    opcao("eLucroNegativo", 250, 34, 170, "Permitir Lucro Negavito", true);
    opcao("eSalvarPrecos", 430, 10, 190, "Guardar Preço Anterior", false);
    opcao("eMaiorValor", 430, 34, 230, "Considerar o maior valor (P3 / P4)", false);
    opcao("eValorMinimo", 670, 10, 180, "Obedecer Valor Mínimo", false);
    opcao("eTodasEmpresas", 670, 34, 160, "Todas as empresas", false).setVisible(false);
    // The run as it would go, every item rolled back.
    opcao("eSimular", 860, 10, 170, "Simular (não gravar)", false);
    // The change of a price above which the result flags the item.
    m.rotulo(QStringLiteral("lblLimiteAviso"), &topo, 670, 38, 86, QStringLiteral("Aviso acima de")).setCor(Cor::FundoForm);
    EditNumero &limite = m.numero(QStringLiteral("eLimiteAviso"), 0, false, &topo, 758, 34, 36);
    // The default of an unread mapping, which stands until FormCreate puts in the value read from
    // the configuration.
    limite.setValor(MapeamentoColunas{}.LimiteAviso);
    limite.alinhadoDireita = true;
    m.rotulo(QStringLiteral("lblLimiteAvisoPerc"), &topo, 798, 38, 14, QStringLiteral("%")).setCor(Cor::FundoForm);

    // The list.
    std::vector<ColunaGrade> colunas;
    for (const ColunaLote &c : ColunasGrade)
        for (int i = 0; i < std::max(c.serie, 1); ++i) {
            // Step i of a series is the field i places after its first one; a single column runs
            // the loop once with i = 0.
            const Campo campo = static_cast<Campo>(c.campo + i);
            QString titulo = c.titulo ? u(c.titulo) : Lote::nome(campo);
            // Numbers a series that has a title: the Flag entry gives "Flag 1", "Flag 2" and so
            // on. A series without a title is left alone, as each of its columns already carries
            // its own field name.
            if (c.serie && c.titulo)
                titulo += QLatin1Char(' ') + QString::number(i + 1);
            colunas.push_back({Lote::nome(campo), titulo, c.somenteLeitura, true, c.largura});
        }
    // The list fills the space between the two fixed panels: it starts at 88 and is 568 - 88 = 480
    // high, ending at 568, where Panel3 begins.
    Grade &grade = m.grade(QStringLiteral("DBGrid1"), nullptr, 0, AlturaTopo, 1100, 568 - AlturaTopo, std::move(colunas));
    grade.setModelo(&csDados);
    grade.ancoras = Ancora::Todas;
    for (Campo c : ColunasPrimeiro)
        grade.camposPrimeiro << Lote::nome(c);

    // The result window's table above the list, with its count line and tools, below the
    // top panel (whose last row shows the progress of an undo).
    Painel &painelResultado = m.painel(QStringLiteral("panResultado"), nullptr, 0, AlturaTopo, 1100, 30);
    painelResultado.setCor(Cor::FundoForm);
    m.rotulo(QStringLiteral("lblResultado"), &painelResultado, 8, 8, 620).setCor(Cor::FundoForm);
    m.caixa(QStringLiteral("chSoAviso"), &painelResultado, 636, 6, 104, u("só com aviso"), false).setCor(Cor::FundoForm);
    m.botao(QStringLiteral("btExportarResultado"), &painelResultado, 748, 2, 124, QStringLiteral("Exportar resultado"), 26);
    m.botao(QStringLiteral("btGravarSimulacao"), &painelResultado, 878, 2, 156, u("Gravar esta simulação"), 26);
    painelResultado.setVisible(false);
    std::vector<ColunaGrade> colunasResultado;
    for (int c = 0; c < ResultadoLote::NumeroColunas; ++c)
        colunasResultado.push_back({ResultadoLote::nomeColuna(c), ResultadoLote::tituloColuna(c), true, true,
                                    ResultadoLote::coluna(c).largura});
    // Starts under the result panel at 88 + 30 = 118 and ends at 118 + 274 = 392.
    // mostrarTabelaResultado moves the list's grid to that same 392 with a height of 176, down to
    // the bottom panel at 568, so these numbers have to change together.
    Grade &gradeResultado = m.grade(QStringLiteral("gradeResultado"), nullptr, 0, AlturaTopo + 30, 1100, 274,
                                    std::move(colunasResultado));
    gradeResultado.setModelo(&tabelaResultado);
    gradeResultado.setVisible(false);

    // Code entry panel over the grid.
    Painel &entrada = m.painel(QStringLiteral("Panel2"), nullptr, 330, 220, 440, 96);
    entrada.setCor(Cor::FundoForm);
    EditTexto &codigo = m.texto(QStringLiteral("eCodigo"), &entrada, 16, 34, 140, u("Código "));
    codigo.setTexto(QStringLiteral("0"));
    m.rotulo(QStringLiteral("Label2"), &entrada, 166, 38, 240, QStringLiteral("Digite o código e tecle ENTER   "));
    m.botao(QStringLiteral("Button9"), &entrada, 16, 62, 110, QStringLiteral("Fechar (esc)"), 26);
    entrada.setVisible(false);

    // Bottom panel: the increase, the count, the list tools, run and close.
    Painel &rodape = m.painel(QStringLiteral("Panel3"), nullptr, 0, 568, 1100, 72);
    rodape.setCor(Cor::FundoForm);
    rodape.ancoras = Ancora::Esquerda | Ancora::Direita | Ancora::Base;
    m.rotulo(QStringLiteral("Label1"), &rodape, 8, 24, 56, QStringLiteral("Aumentar"));
    EditNumero &valor = m.numero(QStringLiteral("eValor"), 0, false, &rodape, 66, 20, 50);
    valor.setValor(0);
    valor.alinhadoDireita = true;
    m.rotulo(QStringLiteral("Label3"), &rodape, 120, 24, 14, QStringLiteral("%"));
    m.botao(QStringLiteral("Button1111"), &rodape, 138, 18, 60, QStringLiteral("Todos"));
    m.rotulo(QStringLiteral("eQtd"), &rodape, 210, 24, 90, QStringLiteral("Qtd.: "));
    int x = 306;
    // Lays the buttons out from left to right, moving x on by the width plus a gap of 6: the first
    // is at 306, the second at 306 + 90 + 6 = 402. x is captured by reference, so the extra 20
    // added before "Executar" shifts the buttons that follow.
    const auto botaoRodape = [&](const char *nome, const char *caption, int w) {
        m.botao(QLatin1String(nome), &rodape, x, 18, w, u(caption));
        x += w + 6;
    };
    botaoRodape("Button8", "Inserir Item", 90);
    botaoRodape("Button2", "Limpar Lista", 90);
    botaoRodape("Button6", "Deletar Item", 90);
    botaoRodape("Button3", "Salvar", 70);
    botaoRodape("Button4", "Abrir", 70);
    botaoRodape("btFiltro", "Filtrar", 70);
    x += 20;
    botaoRodape("btCalcular", "Executar", 90);
    botaoRodape("btFechar", "Fechar", 90);
    // Undo of the last run, and what it did per item.
    m.botao(QStringLiteral("btDesfazer"), &topo, 860, 34, 120, QStringLiteral("Desfazer lote"), 24);
    m.rotulo(QStringLiteral("lblDesfazer"), &rodape, 8, 50, 1080).setVisible(false);

    // Progress of an import: the bar and the row it is on, shown while it runs, in a row
    // of the top panel of their own.
    auto &barra = criar<BarraProgresso>(QStringLiteral("pbImportacao"), &topo);
    barra.setBounds(8, 62, 230, 18);
    barra.setVisible(false);
    // Wide enough for "Item 12345 de 20000 (código 1234567) — 12:34, faltam 12:34".
    m.rotulo(QStringLiteral("lblImportacao"), &topo, 246, 63, 440).setVisible(false);
    // "Parar" of the import and the undo, in the row of their progress.
    m.botao(QStringLiteral("btParar"), &topo, 696, 60, 80, QStringLiteral("Parar"), 22).setVisible(false);

    // The menus of "Filtrar" (above the button, at the window's bottom edge) and of
    // "Tirar Tabela" (below it): hidden panels of items, closed by choosing one.
    const auto menu = [&](const char *nome, int x, int y, std::vector<std::pair<const char *, const char *>> itens,
                          std::function<void(const QString &)> escolher) {
        constexpr int AlturaItem = 24;
        const int h = AlturaItem * static_cast<int>(itens.size());
        // A negative y means "end at this height" and not "start at it". For pmFiltro the button
        // is at 568 + 18 = 586 and three items make 72, so the panel starts at 586 - 72 = 514 and
        // its bottom edge touches the button.
        Painel &p = m.painel(QLatin1String(nome), nullptr, x, y < 0 ? -y - h : y, 130, h);
        p.setVisible(false);
        // The menu above a button of the bottom panel goes down with it.
        if (y < 0)
            p.ancoras = Ancora::Esquerda | Ancora::Base;
        int yi = 0;
        for (const auto &[componente, caption] : itens) {
            Botao &b = m.botao(QLatin1String(componente), &p, 0, yi, 130, u(caption), AlturaItem);
            const QString nomeItem = QLatin1String(componente);
            // escolher and the item's name are captured by value because they are locals of this
            // lambda and the click comes long after it has returned. The panel is hidden before
            // the choice runs, so the menu isn't left open behind a question or message of the
            // handler.
            b.onClick = [this, &p, escolher, nomeItem] {
                p.setVisible(false);
                escolher(nomeItem);
            };
            yi += AlturaItem;
        }
    };
    const Controle &filtro = *controle(QStringLiteral("btFiltro"));
    // The handler treats whatever is neither of the first two names as "Lucro Negativo", so an
    // item added to this list needs a branch of its own.
    menu("pmFiltro", filtro.left(), -(rodape.top() + filtro.top()),
         {{"odos1", "Exibir todos"}, {"Filtrarnocalculado1", "Não calculado"}, {"LucroNegativo1", "Lucro Negativo"}},
         [this](const QString &item) {
             if (item == QLatin1String("odos1"))
                 odos1Click();
             else if (item == QLatin1String("Filtrarnocalculado1"))
                 Filtrarnocalculado1Click();
             else
                 LucroNegativo1Click();
         });
    std::vector<std::pair<const char *, const char *>> escolhas;
    for (const RemocaoTabela::Escolha &e : RemocaoTabela::escolhas())
        escolhas.emplace_back(e.componente, e.caption);
    const Controle &promo = *controle(QStringLiteral("btnPromo"));
    menu("PopupMenu1", promo.left(), promo.top() + promo.height(), escolhas, [this](const QString &item) {
        // In the order of RemocaoTabela::escolhas().
        static constexpr void (TFrmLote::*handlers[])() = {&TFrmLote::ODAS1Click,   &TFrmLote::N500001Click,
                                                           &TFrmLote::N600001Click, &TFrmLote::N700001Click,
                                                           &TFrmLote::N801Click,    &TFrmLote::N900001Click};
        // The entry at position i of RemocaoTabela::escolhas() runs handler i. The two lists must
        // keep the same length and order, or a click would remove the products from a different
        // table than the caption says.
        for (size_t i = 0; i < std::size(handlers); ++i)
            if (item == QLatin1String(RemocaoTabela::escolhas()[i].componente))
                (this->*handlers[i])();
    });

    // Handlers.
    obter<Botao>(QStringLiteral("Button1")).onClick = [this] { Button1Click(); };
    obter<Botao>(QStringLiteral("Button8")).onClick = [this] { Button8Click(); };
    obter<Botao>(QStringLiteral("Button9")).onClick = [this] { Button9Click(); };
    obter<Botao>(QStringLiteral("Button2")).onClick = [this] { Button2Click(); };
    obter<Botao>(QStringLiteral("Button6")).onClick = [this] { Button6Click(); };
    obter<Botao>(QStringLiteral("Button1111")).onClick = [this] { Button1111Click(); };
    obter<Botao>(QStringLiteral("Button4")).onClick = [this] { Button4Click(); };
    obter<Botao>(QStringLiteral("Button3")).onClick = [this] { Button3Click(); };
    obter<Botao>(QStringLiteral("btFiltro")).onClick = [this] { btFiltroClick(); };
    obter<Botao>(QStringLiteral("btnPromo")).onClick = [this] { btnPromoClick(); };
    // Button1Click calls the import through this callable after the mapping dialog is confirmed,
    // and does nothing more if it is empty.
    ImportarPlanilha = [this] { importarPlanilha(); };
    obter<Botao>(QStringLiteral("btCalcular")).onClick = [this] { btCalcularClick(); };
    obter<Botao>(QStringLiteral("btFechar")).onClick = [this] { btFecharClick(); };
    obter<Botao>(QStringLiteral("btDesfazer")).onClick = [this] { btDesfazerClick(); };
    obter<Botao>(QStringLiteral("btGravarSimulacao")).onClick = [this] { btGravarSimulacaoClick(); };
    obter<Botao>(QStringLiteral("btExportarResultado")).onClick = [this] { btExportarResultadoClick(); };
    caixa(QStringLiteral("chSoAviso")).onClick = [this] { chSoAvisoClick(); };
    caixa(QStringLiteral("eNaoCalcular")).onClick = [this] { eNaoCalcularClick(); };
    caixa(QStringLiteral("eTodasEmpresas")).onClick = [this] { eTodasEmpresasClick(); };
    codigo.onKeyPress = [this](Tecla &t) { eCodigoKeyPress(t); };
    grade.onEnter = [this] { DBGrid1Enter(); };
    // Keeps the count label in step with each posted row, so code that posts an item needn't
    // refresh it.
    csDados.aposPostar = [this] { csDadosAfterPost(); };
    onClose = [this] { FormClose(); };
}

void TFrmLote::FormCreate()
{
    edit(QStringLiteral("eCodigo")).alinhadoDireita = true;
    LerConfiguracaoColunas();
    obter<EditNumero>(QStringLiteral("eLimiteAviso")).setValor(mapeamento.LimiteAviso);
}

// A negative entry counts as 0, so -5 typed in the field gives a limit of 0.
int TFrmLote::limiteAviso() const { return std::max(0, obter<EditNumero>(QStringLiteral("eLimiteAviso")).inteiro()); }

// Puts the given limit in both the field and the table, so the flags shown match the number on the
// screen. "Gravar esta simulação" is offered only when the rows come from a simulation.
void TFrmLote::exibirResultado(std::vector<ResultadoLote::Linha> linhas, int limite, bool simulacao)
{
    obter<EditNumero>(QStringLiteral("eLimiteAviso")).setValor(limite);
    tabelaResultado.setLimite(limite);
    tabelaResultado.substituir(std::move(linhas));
    botao(QStringLiteral("btGravarSimulacao")).setVisible(simulacao);
    mostrarTabelaResultado();
}

// Shared by a finished run and by an undo. It recomputes the summary line and the optional columns
// from the full set of rows, not from the filtered view, so "só com aviso" doesn't make a column
// come or go.
void TFrmLote::mostrarTabelaResultado()
{
    obter<Rotulo>(QStringLiteral("lblResultado")).setCaption(tabelaResultado.resumo());
    // The reasons and the undo's outcomes take room only when some row has one.
    bool algumNao = false, desfeito = false;
    for (const ResultadoLote::Linha &l : tabelaResultado.todas()) {
        algumNao = algumNao || !l.gravado;
        desfeito = desfeito || !l.desfazer.isEmpty();
    }
    gradeResultado().setColunaVisivel(ResultadoLote::nomeColuna(ResultadoLote::Motivo), algumNao);
    gradeResultado().setColunaVisivel(ResultadoLote::nomeColuna(ResultadoLote::Desfazer), desfeito);
    obter<Painel>(QStringLiteral("panResultado")).setVisible(true);
    gradeResultado().setVisible(true);
    // The list's own grid stays below, smaller.
    DBGrid1().setBounds(0, 392, 1100, 176);
}

// Goes back to the first row, since the row selected before may no longer be in the filtered
// table.
void TFrmLote::chSoAvisoClick()
{
    tabelaResultado.setSoComAviso(caixa(QStringLiteral("chSoAviso")).checked());
    gradeResultado().setLinhaAtual(0);
}

// Ends the window with Ok and the gravarSimulacao mark, which tells this close from the one made
// by btCalcularClick. The writing isn't done here.
void TFrmLote::btGravarSimulacaoClick()
{
    gravarSimulacao = true;
    setResultadoModal(ResultadoModal::Ok);
    fechar();
}

void TFrmLote::btExportarResultadoClick()
{
    salvarPlanilha(QStringLiteral("Salvar resultado em planilha"),
                   [this](const QString &nome) { ExportacaoLista::ExportarResultado(tabelaResultado, nome); });
}

// The leading :: is needed: inside the class the bare name finds this method, which takes no
// arguments, and hides the free function.
void TFrmLote::LerConfiguracaoColunas() { ::LerConfiguracaoColunas(mapeamento, pastaExecutavel_); }

// Reads the mapping from the file before filling the dialog, so the dialog starts from what is
// stored and not from what an earlier import left in memory. Returns true only for "Ok"; making
// the new dialog destroys the previous one.
bool TFrmLote::PreencherConfiguracao()
{
    // One dialog per import, owned by the window until it goes.
    config_ = std::make_unique<TFormConfig>(aplicacao(), pastaExecutavel_);
    LerConfiguracaoColunas();
    config_->preencher(mapeamento);
    return aplicacao().dialogs().executarModal(*config_) == ResultadoModal::Ok;
}

void TFrmLote::Button1Click()
{
    if (!PreencherConfiguracao())
        return;
    // The dialog writes its choices to the configuration file and not to mapeamento, so they must
    // be read back here before the import uses them.
    LerConfiguracaoColunas();
    if (ImportarPlanilha)
        ImportarPlanilha();
}

// --- the workbook import ------------------------------------------------------------

void TFrmLote::importarPlanilha()
{
    // Derived from the mapping alone, before a workbook is chosen. It decides which price columns
    // show and whether "Não calcular" can be ticked.
    estado_.ListaComPrecos = ImportacaoPlanilha::ListaComPrecos(mapeamento);
    caixa(QStringLiteral("eSalvarPrecos")).setChecked(false);
    OcultarColunas(estado_.ListaComPrecos);
    caixa(QStringLiteral("eNaoCalcular")).setEnabled(estado_.ListaComPrecos);
    // Has to follow OcultarColunas, which sets the same column from ListaComPrecos. Here the
    // increase has the last word: Perc shows only when eValor isn't 0.
    DBGrid1().setColunaVisivel(ColunaPerc, obter<EditNumero>(QStringLiteral("eValor")).inteiro() != 0);

    // A reference into estado_, so assigning the chosen name below is what makes the next import
    // open at that workbook. While it is empty the dialog starts in the lists' folder.
    QString &ultima = estado_.UltimaPlanilha;
    const QString nome = aplicacao().dialogs().abrirArquivoEm(
        QStringLiteral("Abrir"), u("Planilhas (*.xlsx *.xls);;Todos os arquivos (*)"),
        ultima.isEmpty() ? ArquivoLista::pasta() : ultima, QStringLiteral("xlsx"));
    if (nome.isEmpty())
        return;
    ultima = nome;

    ImportacaoPlanilha importacao(csDados, Qry_Geral, aplicacao().dialogs(), mapeamento);
    importacao.LojaLote = LojaLote;
    importacao.percentual = obter<EditNumero>(QStringLiteral("eValor")).inteiro();
    importacao.obedecerValorMinimo = caixa(QStringLiteral("eValorMinimo")).checked();
    auto &barra = obter<BarraProgresso>(QStringLiteral("pbImportacao"));
    auto &rotulo = obter<Rotulo>(QStringLiteral("lblImportacao"));
    // Declared before andamento and therefore destroyed after it: the work's own state ends first,
    // then the bar and label disappear. The undo releases its two objects in the same order.
    ProgressoJanela progresso(barra, rotulo);
    Andamento andamento(botao(QStringLiteral("btParar")), janelasDoTrabalho());
    int onde = 0, total = 0;
    // Runs for the rows as they are read. onde and total are stored before the early return, so
    // the interruption message has the latest row even when the screen wasn't redrawn for it.
    importacao.progresso = [&](int linha, int linhas) {
        onde = linha;
        // Keeps the total from falling below the current row: with a reported 100 rows and the
        // reading at 103, the total is 103 and the bar stays within its range.
        total = std::max(linhas, linha);
        // Measures progress in rows after the header, so the header lines don't count as work
        // done. With the header on row 1, row 51 of 201 is passed on as 50 of 200. A false result
        // skips the redraw for this row.
        if (!andamento.avancar(linha - mapeamento.Cabecalho, total - mapeamento.Cabecalho))
            return;
        barra.setFaixa(0, total);
        barra.setPosicao(linha);
        rotulo.setCaption(andamento.texto(QStringLiteral("Linha"), linha, total));
        csDados.avisarAdiados();
        andamento.mostrar();
    };
    importacao.interromper = [&] { return andamento.parado(); };
    const auto contar = [this] { csDadosAfterPost(); };
    // A new list: no preview ran on it.
    parametrosLista.clear();
    bool inteira = false;
    try {
        inteira = importacao.importar(nome);
    } catch (...) {
        // The count is refreshed on failure too, since the list may have changed before the
        // exception, which then goes on to the caller.
        contar();
        throw;
    }
    contar();
    if (!inteira)
        aplicacao().dialogs().mensagem(TipoMensagem::Informacao,
                                       u("Importação interrompida na linha %1 de %2; a lista ficou como estava antes dela.")
                                           .arg(onde)
                                           .arg(total));
    botao(QStringLiteral("btCalcular")).setEnabled(csDados.quantidade() > 0);
    DBGrid1().setLinhaAtual(0);
    relatorioImportacao(importacao);
}

// Shows the report in one of three ways: alone when no row was rejected, with the error when the
// rejected rows couldn't be written, or as a question offering to open their file. A failed write
// therefore doesn't cost the user the import's own summary.
void TFrmLote::relatorioImportacao(const ImportacaoPlanilha &importacao)
{
    Dialogs &d = aplicacao().dialogs();
    const QString texto = importacao.relatorio().texto();
    const QString arquivo = ImportacaoPlanilha::arquivoRejeitados();
    // The rows of an earlier import are no longer the list's.
    QFile::remove(arquivo);
    if (importacao.rejeitadas().empty()) {
        d.mensagem(TipoMensagem::Informacao, texto);
        return;
    }
    try {
        importacao.gravarRejeitados(arquivo);
    } catch (const std::exception &e) {
        d.mensagem(TipoMensagem::Informacao, texto + QStringLiteral("\r") + QStringLiteral("Erro ao salvar o arquivo: ")
                                                 + mensagemErro(e));
        return;
    }
    if (d.pergunta(texto + QStringLiteral("\r") + u("Abrir as linhas não importadas (%1)?").arg(arquivo), u("Confirmação")))
        d.abrirNoAplicativo(arquivo);
}

// --- export, filters, removal --------------------------------------------------------

void TFrmLote::Button3Click()
{
    salvarPlanilha(QStringLiteral("Salvar dados em planilha"),
                   [this](const QString &nome) { ExportacaoLista::ExportarExcel(csDados, nome); });
}

// Common path of both exports: ask for a name, let the callback write the file, then open it and
// report. Cancelling or an exception ends with a message, and nothing is opened in either case.
void TFrmLote::salvarPlanilha(const QString &titulo, const std::function<void(const QString &)> &exportar)
{
    Dialogs &d = aplicacao().dialogs();
    QString nome = d.salvarArquivo(titulo, u("Planilhas (*.xls *.xlsx);;Todos os arquivos (*)"), ArquivoLista::pasta());
    if (nome.isEmpty()) {
        d.mensagem(TipoMensagem::Simples, u("Operação de salvar cancelada."));
        return;
    }
    // From here on the adjusted name is used for writing, opening and the message, so the user is
    // told the file that was really written.
    nome = ExportacaoLista::nomeArquivo(nome);
    try {
        exportar(nome);
    } catch (const std::exception &e) {
        d.mensagem(TipoMensagem::Simples, QStringLiteral("Erro ao salvar o arquivo: ") + mensagemErro(e));
        return;
    }
    d.abrirNoAplicativo(nome);
    d.mensagem(TipoMensagem::Simples, QStringLiteral("Arquivo salvo com sucesso em: ") + nome);
}

// Works as a toggle: a second click on the button closes the menu without choosing anything.
void TFrmLote::btFiltroClick()
{
    Controle &menu = *controle(QStringLiteral("pmFiltro"));
    menu.setVisible(!menu.visible());
}

void TFrmLote::odos1Click() { csDados.setFiltro({}); }

void TFrmLote::Filtrarnocalculado1Click()
{
    csDados.setFiltro({});
    csDados.setFiltro(FiltrosLote::naoCalculado());
    aplicacao().dialogs().mensagem(TipoMensagem::Simples, FiltrosLote::expressaoNaoCalculado());
}

void TFrmLote::LucroNegativo1Click()
{
    csDados.setFiltro({});
    csDados.setFiltro(FiltrosLote::lucroNegativo());
}

void TFrmLote::btnPromoClick()
{
    Controle &menu = *controle(QStringLiteral("PopupMenu1"));
    menu.setVisible(!menu.visible());
}

// An unknown table ends silently, because the test of e comes first and the question isn't asked.
// After a "yes" the user gets one of three messages: the number removed, that there was none, or
// that an error occurred.
void TFrmLote::RemoverDaTabela(const QString &t)
{
    const RemocaoTabela::Escolha *e = RemocaoTabela::escolha(t);
    Dialogs &d = aplicacao().dialogs();
    if (!e || !d.pergunta(QStringLiteral("Deseja remover estes produtos da tabela ") + t + QStringLiteral(" na empresa ")
                              + OperacaoLote::nomeLojaPlanilha(LojaLote) + QLatin1Char('?'),
                          u("Confirmação")))
        return;
    int n = 0;
    try {
        n = RemocaoTabela::remover(csDados, qry, *e);
    } catch (const std::exception &) {
        d.mensagem(TipoMensagem::Simples, QStringLiteral("Ocorreu algum erro ao tenter remover os produtos da tabela ") + t);
        return;
    }
    if (n > 0)
        d.mensagem(TipoMensagem::Simples, QString::number(n) + QStringLiteral(" produtos foram removidos da tabela ") + t);
    else
        d.mensagem(TipoMensagem::Simples, QStringLiteral("Nenhum produto para ser removido da tabela ") + t);
}

// The parameters are stored next to the items, and Button4Click gets them back from
// ArquivoLista::ler when a list is opened.
void TFrmLote::FormClose()
{
    // Every close keeps the list, whatever the filter shows.
    ArquivoLista::gravar(csDados, arquivoLista, parametrosLista);
}

// Shows the rows of the current view: quantidade() falls when an item leaves the active filter,
// which Button1111Click also relies on.
void TFrmLote::csDadosAfterPost()
{
    obter<Rotulo>(QStringLiteral("eQtd")).setCaption(QStringLiteral("Qtd.: %1").arg(csDados.quantidade()));
}

// --- adding an item by code ---------------------------------------------------------

void TFrmLote::Button8Click()
{
    obter<Painel>(QStringLiteral("Panel2")).setVisible(true);
    setFocus(edit(QStringLiteral("eCodigo")));
}

void TFrmLote::esconderEntrada() { obter<Painel>(QStringLiteral("Panel2")).setVisible(false); }

void TFrmLote::Button9Click() { esconderEntrada(); }

void TFrmLote::DBGrid1Enter() { esconderEntrada(); }

// Filters what reaches the field. Clearing the character drops the key, so only digits and
// backspace get through; Escape closes the panel and Enter looks the code up.
void TFrmLote::eCodigoKeyPress(Tecla &t)
{
    const QChar c = t.caractere;
    if (c == Esc) {
        t.caractere = QChar();
        esconderEntrada();
        aposTeclaCodigo();
        // The keyboard goes on in the list, not nowhere.
        setFocus(DBGrid1());
        return;
    }
    if (c == Enter) {
        t.caractere = QChar();
        inserirCodigo();
        return;
    }
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digito && c != Retrocesso)
        t.caractere = QChar();
    aposTeclaCodigo();
}

void TFrmLote::inserirCodigo()
{
    EditTexto &codigo = edit(QStringLiteral("eCodigo"));
    bool ok = false;
    // Within the INTEGER column only: a wider value would be bound cut to 32 bits.
    const int n = codigo.texto().toInt(&ok);
    // Stays empty when the text isn't a number that fits an int. "2147483648" is one too large, so
    // toInt fails, no query is sent, and the user gets the same message as for a code that isn't
    // in the table.
    Registro r;
    if (ok)
        r = Qry_Geral.primeira(QLatin1String(SqlItemPorCodigo), {{QStringLiteral("codigo"), n}});
    if (r.isEmpty()) {
        aplicacao().dialogs().mensagem(TipoMensagem::Erro, u("Código não encontrado"));
        setFocus(codigo);
        codigo.selecionarTudo();
        return;
    }
    // The list is about to change, so parameters kept from before no longer describe it. A code
    // that wasn't found has returned already and leaves them in place.
    parametrosLista.clear();
    // The new row is filled field by field and becomes final with postar, which also updates the
    // count through aposPostar.
    const int linha = csDados.acrescentar();
    csDados.definir(linha, Codigo, r.value(QStringLiteral("Codigo")));
    csDados.definir(linha, Produto,
                    r.value(QStringLiteral("Nome")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("Tipo")).toString()
                        + QLatin1Char(' ') + r.value(QStringLiteral("Cor")).toString());
    csDados.definir(linha, Valor, r.value(QStringLiteral("Dunmir2")));
    csDados.definir(linha, Perc, obter<EditNumero>(QStringLiteral("eValor")).inteiro());
    csDados.definir(linha, Empresa, LojaLote);
    // Nothing to write for the class letter and the observation, as for imported rows.
    csDados.definir(linha, ABC, QStringLiteral("-"));
    csDados.definir(linha, Obs, QStringLiteral("-"));
    csDados.postar(linha);
    DBGrid1().setLinhaAtual(linha);
    setFocus(codigo);
    // Leaves the code selected, so the next one typed replaces it and several items can be entered
    // in a row without the mouse.
    codigo.selecionarTudo();
    aposTeclaCodigo();
}

// Runs after Escape, after an ordinary key and after an inserted item, but not after a failed
// lookup. Going through the code panel thus marks the list as one with prices.
void TFrmLote::aposTeclaCodigo()
{
    botao(QStringLiteral("btCalcular")).setEnabled(csDados.quantidade() > 0);
    estado_.ListaComPrecos = true;
}

// --- the list tools -----------------------------------------------------------------

void TFrmLote::Button6Click()
{
    // Negative when no row is selected; then nothing is deleted and the parameters stay. The run
    // button is updated in both cases.
    const int linha = DBGrid1().linhaAtual();
    if (linha >= 0) {
        parametrosLista.clear();
        csDados.excluir(linha);
    }
    botao(QStringLiteral("btCalcular")).setEnabled(csDados.quantidade() > 0);
}

void TFrmLote::Button2Click()
{
    if (!aplicacao().dialogs().pergunta(QStringLiteral("Confirma limpar lista ativa?"), u("Confirmação")))
        return;
    csDados.limpar();
    parametrosLista.clear();
    botao(QStringLiteral("btCalcular")).setEnabled(false);
}

void TFrmLote::Button1111Click()
{
    const int p = obter<EditNumero>(QStringLiteral("eValor")).inteiro();
    botao(QStringLiteral("btCalcular")).setEnabled(false);
    DBGrid1().setColunaVisivel(ColunaPerc, p != 0);
    // Every item shown once: an item the change takes out of the filter leaves its row to the next.
    const int mostrados = csDados.quantidade();
    // feitos counts the items handled and i is the row. With three items shown, if posting row 0
    // takes it out of the filter, the count drops to 2 and the second item moves to row 0; i stays
    // at 0 to meet it, and the loop still ends after three.
    for (int feitos = 0, i = 0; feitos < mostrados; ++feitos) {
        const double preco2 = csDados.real(i, Preco2);
        csDados.definir(i, Perc, p);
        // Calculated from Preco2 and not from the earlier new price, so pressing the button twice
        // doesn't add up: 200 with 10 gives 220 both times. A negative percentage lowers the
        // price, so -10 gives 180.
        csDados.definir(i, NovoPreco2, preco2 + preco2 * p * 0.01);
        // An empty QVariant blanks the cost, and the next line the profit, as both figures
        // belonged to the price before this change.
        csDados.definir(i, CustoSaida, QVariant());
        csDados.definir(i, Lucro, QVariant());
        // Must be read right before postar, because posting is the step at which the filter can
        // drop the row.
        const int antes = csDados.quantidade();
        csDados.postar(i);
        if (csDados.quantidade() == antes)
            ++i;
    }
    DBGrid1().setLinhaAtual(0);
}

// Replaces the list with the chosen file's and takes over the parameters read with it. Cancelling
// leaves both as they were.
void TFrmLote::Button4Click()
{
    const QString nome = aplicacao().dialogs().abrirArquivoEm(
        QStringLiteral("Abrir"), u("Listas e planilhas (*.xml *.xlsx *.xls);;Todos os arquivos (*)"),
        ArquivoLista::pasta(), QStringLiteral("xlsx"));
    if (nome.isEmpty())
        return;
    parametrosLista = ArquivoLista::ler(csDados, nome);
    csDadosAfterPost();
    DBGrid1().setLinhaAtual(0);
}

// Stores the warning limit in the configuration that FormCreate reads, so the next window opens
// with it. The flag and the Ok result are set before closing, since they are how the request
// leaves this window.
void TFrmLote::btCalcularClick()
{
    GravarLimiteAviso(limiteAviso(), pastaExecutavel_);
    estado_.ExecucaoSolicitada = true;
    setResultadoModal(ResultadoModal::Ok);
    fechar();
}

// The windows handed to Andamento for an import or an undo: this one first, then janelaAbaixo when
// there is one.
std::vector<Form *> TFrmLote::janelasDoTrabalho()
{
    std::vector<Form *> r{this};
    if (janelaAbaixo)
        r.push_back(janelaAbaixo);
    return r;
}

void TFrmLote::btDesfazerClick()
{
    DesfazerLote desfazer(Qry_Geral.conexao(), aplicacao().dialogs(), LojaLote, UsuarioSessao, direitos);
    // The progress and "Parar" come once the question is answered.
    std::unique_ptr<ProgressoJanela> progresso;
    // Both pointers are null until aoComecar runs, and the progress callback uses them without a
    // test, so aoComecar has to be called before the first progress. The callbacks capture locals
    // by reference, which holds because executar is called within this method.
    std::unique_ptr<Andamento> andamento;
    desfazer.aoComecar = [&] {
        progresso = std::make_unique<ProgressoJanela>(obter<BarraProgresso>(QStringLiteral("pbImportacao")),
                                                      obter<Rotulo>(QStringLiteral("lblImportacao")));
        andamento = std::make_unique<Andamento>(botao(QStringLiteral("btParar")), janelasDoTrabalho());
    };
    // The return value is the answer to "go on?": false once "Parar" was pressed. It is computed
    // for each call, also when avancar said that the screen needn't be redrawn.
    desfazer.progresso = [&](int feitos, int total, int codigo) {
        if (andamento->avancar(feitos, total)) {
            progresso->barra.setFaixa(0, total);
            progresso->barra.setPosicao(feitos);
            progresso->rotulo.setCaption(
                andamento->texto(QStringLiteral("Item"), feitos, total, u("(código %1)").arg(codigo)));
            andamento->mostrar();
        }
        return !andamento->parado();
    };
    desfazer.aoTerminar = [&] {
        andamento.reset();
        progresso.reset();
    };
    const auto desfechos = desfazer.executar();
    if (desfechos.empty())
        return;
    // Builds one line in the form "1234: text; 1240: text". Items without a text are left out of
    // it, but the full set of outcomes still goes to the result table.
    QStringList textos;
    for (const DesfazerLote::Desfecho &d : desfechos)
        if (!d.texto.isEmpty()) // an item a stop left out
            textos << QString::number(d.codigo) + QStringLiteral(": ") + d.texto;
    Rotulo &r = obter<Rotulo>(QStringLiteral("lblDesfazer"));
    r.setCaption(textos.join(QStringLiteral("; ")));
    r.setVisible(true);
    // Each item's outcome in the result table too.
    tabelaResultado.registrarDesfazer(desfechos);
    mostrarTabelaResultado();
}

// Clears the run request explicitly, since estado_ belongs to the caller and could still hold true
// from an earlier window.
void TFrmLote::btFecharClick()
{
    estado_.ExecucaoSolicitada = false;
    setResultadoModal(ResultadoModal::Cancelar);
    fechar();
}

// Allowing a negative profit has a meaning only when prices are calculated, so that option is
// disabled while "Não calcular" is ticked; its own tick is kept.
void TFrmLote::eNaoCalcularClick()
{
    caixa(QStringLiteral("eLucroNegativo")).setEnabled(!caixa(QStringLiteral("eNaoCalcular")).checked());
}

void TFrmLote::eTodasEmpresasClick()
{
    DBGrid1().setColunaVisivel(ColunaPerc, caixa(QStringLiteral("eTodasEmpresas")).checked());
}

// Sets each column it handles both ways, showing as well as hiding. Optional columns follow the
// mapping and appear if a letter was given, while the percentage, cost, profit and price columns
// follow `mostrar`.
void TFrmLote::OcultarColunas(bool mostrar)
{
    const MapeamentoColunas &m = mapeamento;
    Grade &g = DBGrid1();
    // A letter made only of spaces counts as none.
    const auto temLetra = [](const QString &l) { return !l.trimmed().isEmpty(); };
    g.setColunaVisivel(Lote::nome(Origem), temLetra(m.Origem));
    // The field helpers count from 1 and the mapping's arrays from 0, hence the i - 1; the
    // purchase flags below do the same.
    for (int i = 1; i <= Flags; ++i)
        g.setColunaVisivel(Lote::nome(flag(i)), temLetra(m.Flag[static_cast<size_t>(i - 1)]));
    g.setColunaVisivel(Lote::nome(ABC), temLetra(m.ABC));
    for (int i = 1; i <= FlagsCompras; ++i)
        g.setColunaVisivel(Lote::nome(compras(i)), temLetra(m.COMPRAS[static_cast<size_t>(i - 1)]));
    g.setColunaVisivel(Lote::nome(Obs), temLetra(m.OBS));
    for (Campo c : {Perc, CustoSaida, Lucro, PrecoMinimo})
        g.setColunaVisivel(Lote::nome(c), mostrar);
    for (int i = 1; i <= Precos; ++i) {
        g.setColunaVisivel(Lote::nome(preco(i)), mostrar);
        g.setColunaVisivel(Lote::nome(novoPreco(i)), mostrar);
    }
    const TTabela &t50 = m.Tabelas[Tab50], &t70 = m.Tabelas[Tab70];
    // Shown when at least one of the 50 and 70 tables has an entry/exit letter or its entry box
    // ticked. The quantity column below looks at the same two tables.
    g.setColunaVisivel(Lote::nome(Tabela), temLetra(t50.EntraSaiTabela) || temLetra(t70.EntraSaiTabela) || t50.EntraTabela
                                         || t70.EntraTabela);
    g.setColunaVisivel(Lote::nome(Quantidade), temLetra(t50.Quantidade) || temLetra(t70.Quantidade));
}

QStringList TFrmLote::comandos() { return {QLatin1String(SqlItemPorCodigo)}; }
