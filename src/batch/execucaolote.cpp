#include "batch/execucaolote.h"
#include "batch/arquivolista.h"
#include "batch/gravadoreslote.h"
#include "batch/operacaolote.h"
#include "batch/precoslote.h"
#include "batch/tfrmlote.h"
#include "forms/andamento.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "stores/conexao.h"
#include "stores/faixascodigo.h"
#include "stores/lojas.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

#include <QDir>
#include <algorithm>

using namespace Lote;

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

// This text and the one below are the values stored in the Calculado column and compared for
// equality, not just labels.
const QString Sim = QStringLiteral("SIM");
QString nao() { return QString::fromUtf8("NÃO"); }

// Prices 3 and 4 of the calculate steps: the new price, or the current one when there is
// none; with the larger price kept, a new price below the current one gives way to it.
double precoMaior(double novo, double atual, bool maiorValor)
{
    // With a current price of 10, a new price of 8 gives 8, or 10 when the larger value is kept; a
    // new price of 0 gives 10 either way.
    double p = novo > 0 ? novo : atual;
    if (maiorValor && novo > 0 && novo < atual)
        p = atual;
    return p;
}

// The item's texts of a run of numbered fields (flag, compras), and whether it has none.
template <std::size_t N>
std::array<QString, N> textosDaSerie(const ListaLote &lista, int linha, Lote::Campo (*campo)(int))
{
    std::array<QString, N> r;
    for (std::size_t i = 0; i < N; ++i)
        r[i] = lista.texto(linha, campo(static_cast<int>(i) + 1));
    return r;
}

template <std::size_t N>
bool vazios(const std::array<QString, N> &textos)
{
    return std::all_of(textos.begin(), textos.end(), [](const QString &t) { return t.isEmpty(); });
}

} // namespace

QString ExecucaoLote::arquivoErro() { return QDir(ArquivoLista::pasta()).filePath(QStringLiteral("CalcTemp-erro.xml")); }

QString ExecucaoLote::letrasCalculado(const ListaLote &lista)
{
    QString letras;
    for (const ListaLote::Item &item : lista.itens()) {
        const QString c = item[Calculado].toString();
        letras += c == Sim ? QLatin1Char('S') : c == nao() ? QLatin1Char('N') : QLatin1Char('-');
    }
    return letras;
}

QMap<QString, QString> ExecucaoLote::parametrosSimulacao(const QString &calculadoAntes, const ListaLote &depois)
{
    return {{QStringLiteral("Simulacao"), QStringLiteral("S")},
            {QStringLiteral("CalculadoAntes"), calculadoAntes},
            {QStringLiteral("ImpressaoLista"), depois.impressaoDigital()}};
}

void ExecucaoLote::restaurarAntesDaSimulacao(ListaLote &lista, const QMap<QString, QString> &parametros)
{
    if (parametros.value(QStringLiteral("Simulacao")) != QLatin1String("S"))
        return;
    // Marks of another list, or of a file with no fingerprint to tell, stay out.
    const QString impressao = parametros.value(QStringLiteral("ImpressaoLista"));
    if (impressao.isEmpty() || impressao != lista.impressaoDigital())
        return;
    const QString letras = parametros.value(QStringLiteral("CalculadoAntes"));
    if (letras.size() != lista.total() || lista.filtrada())
        return;
    for (int i = 0; i < lista.total(); ++i) {
        const QChar l = letras[i];
        lista.definir(i, Calculado, l == QLatin1Char('S') ? QVariant(Sim) : l == QLatin1Char('N') ? QVariant(nao()) : QVariant());
        lista.postar(i);
    }
}

void ExecucaoLote::executar(TFrmLote &janela)
{
    Dialogs &dialogos = f_.dialogs();
    EditTexto &eCodigo = f_.edit(::Campo::eCodigo);

    // Step 3: the working list and the values of the closed window, whose list is in its
    // file and is not shown again: the run takes its items over.
    lista_.substituir(janela.csDados.tomarItens());
    restaurarAntesDaSimulacao(lista_, janela.parametrosLista);
    Opcoes o;
    o.naoCalcular = janela.caixa(QStringLiteral("eNaoCalcular")).checked();
    o.lucroNegativo = janela.caixa(QStringLiteral("eLucroNegativo")).checked();
    o.salvarPrecos = janela.caixa(QStringLiteral("eSalvarPrecos")).checked();
    o.maiorValor = janela.caixa(QStringLiteral("eMaiorValor")).checked();
    o.simular = janela.caixa(QStringLiteral("eSimular")).checked();
    o.limiteAviso = janela.limiteAviso();
    const bool comPrecos = estado_.ListaComPrecos;
    f_.sessao.usarPlanilhaLote(estado_.UltimaPlanilha);
    const QString loja = janela.LojaLote;

    // Steps 4 to 6.
    const int n = lista_.total();
    if (n == 0 || !estado_.ExecucaoSolicitada) {
        f_.setFocus(eCodigo);
        return;
    }
    const QString pergunta = o.naoCalcular ? u("Deseja apena atualizar os preços de todos os %1 itens?").arg(n)
                                           : u("Deseja calcular todos os %1 itens?").arg(n);
    if (!dialogos.pergunta(pergunta, u("Confirmação"), true)) {
        f_.setFocus(eCodigo);
        return;
    }
    if (lista_.texto(0, Empresa) != loja) {
        dialogos.mensagem(TipoMensagem::Informacao, u("Cálculo não realizado."));
        f_.setFocus(eCodigo);
        f_.sessao.usarPlanilhaLote(QString());
        return;
    }

    const QString calculadoAntes = letrasCalculado(lista_);
    // The list as the run starts: what "Gravar esta simulação" runs again.
    const std::vector<ListaLote::Item> itensAntes = o.simular ? lista_.itens() : std::vector<ListaLote::Item>{};

    for (;;) {
        // Steps 7 to 9.
        f_.caixa(::Campo::eRodape).setChecked(false);
        BarraProgresso &barra = f_.progresso(::Campo::eProgressBar);
        barra.setFaixa(0, n);
        barra.setPosicao(0);
        barra.setVisible(true);
        Rotulo &andamentoLote = f_.rotulo(::Campo::lblAndamentoLote);
        andamentoLote.setVisible(true);
        int parouEm = 0;
        {
            Andamento andamento(f_.botao(::Campo::btPararLote), {&f_});
            andamento_ = &andamento;
            struct Fim {
                ExecucaoLote &e;
                Rotulo &r;
                ~Fim()
                {
                    e.andamento_ = nullptr;
                    r.setCaption(QString());
                    r.setVisible(false);
                }
            } fim{*this, andamentoLote};
            try {
                if (!executarItens(o, parouEm)) {
                    limparAposFalha();
                    return;
                }
            } catch (...) {
                limparAposFalha();
                throw;
            }
        }
        barra.setVisible(false);
        dialogos.bip(TipoBip::Erro);
        f_.rotulo(::Campo::Label8).setCaption(QString());
        f_.sessao.encerrarItensLote();
        // A stopped run ends as one whose list ended at that item: its list file, its journal.
        if (parouEm > 0)
            dialogos.mensagem(TipoMensagem::Informacao,
                              u("Lote interrompido no item %1 de %2.\r").arg(parouEm).arg(n)
                                  + (o.simular ? u("Simulação: nada foi gravado.")
                                               : u("%1 itens foram executados; os demais ficaram como estavam.").arg(parouEm)));

        // Steps 10 to 12. A preview's list file says so, and keeps where the preview started.
        const QMap<QString, QString> parametros =
            o.simular ? parametrosSimulacao(calculadoAntes, lista_) : QMap<QString, QString>{};
        ArquivoLista::gravar(lista_, ArquivoLista::arquivoPadrao(), parametros);
        // The result window reads the list from its file.
        lista_.limpar();
        const bool gravarSimulacao = mostrarResultado(comPrecos, parametros, o);
        if (!gravarSimulacao || !dialogos.pergunta(pergunta, u("Confirmação"), true))
            break;
        // "Gravar esta simulação": a run like any other, of the list the preview ran.
        o.simular = false;
        f_.sessao.iniciarLote();
        prepararGravacaoDaSimulacao(itensAntes);
    }
    f_.botao(::Campo::btGravar).setEnabled(false);
    f_.botao(::Campo::btCalcular).setEnabled(false);
    f_.sessao.limparLote();
    f_.caixa(::Campo::eRodape).setChecked(true);
    f_.setFocus(eCodigo);
}

void ExecucaoLote::prepararGravacaoDaSimulacao(const std::vector<ListaLote::Item> &itens)
{
    previa_ = std::move(resultado_);
    resultado_.clear();
    lista_.substituir(itens);
    alteradas_.clear();
    familiasGravadas_.clear();
    for (const ResultadoLote::Linha &p : previa_)
        if (ImagemProduto::ler(f_.qryGeral, p.codigo) != p.antes)
            alteradas_.insert(p.item);
}

bool ExecucaoLote::mudouDesdeSimulacao(int linha, const ImagemProduto &agora) const
{
    if (alteradas_.count(linha))
        return true;
    // The preview's rows are in list order, one per item it ran.
    const auto p = std::lower_bound(previa_.begin(), previa_.end(), linha,
                                    [](const ResultadoLote::Linha &l, int item) { return l.item < item; });
    // An earlier item of this run may have written this family (a save writes the derived
    // prices of its promotion products): the check before the run stands for it.
    if (p == previa_.end() || p->item != linha || familiasGravadas_.count(agora.referencia))
        return false;
    return agora != p->antes;
}

QString ExecucaoLote::motivoNaoAntes(int linha) const
{
    bool abaixo = lista_.real(linha, NovoPreco1) > 0 && lista_.real(linha, NovoPreco1) < lista_.real(linha, PrecoMinimo);
    for (int i = 2; i <= Precos; ++i)
        abaixo = abaixo || (lista_.real(linha, novoPreco(i)) > 0 && lista_.real(linha, novoPreco(i)) < lista_.real(linha, PrecoMinimo2));
    return abaixo ? u("preço abaixo do mínimo") : u("marcado \"NÃO\" antes do lote");
}

void ExecucaoLote::registrarResultado(int linha, const ImagemProduto &antes, const ImagemProduto &depois)
{
    ResultadoLote::Linha r;
    r.item = linha;
    r.codigo = lista_.inteiro(linha, Codigo);
    r.produto = lista_.texto(linha, Produto);
    r.gravado = lista_.texto(linha, Calculado) == Sim;
    r.motivo = motivo_.isEmpty() ? u("nada a gravar") : motivo_;
    r.antes = antes;
    r.depois = depois;
    r.minimo = lista_.real(linha, PrecoMinimo);
    r.minimo2 = lista_.real(linha, PrecoMinimo2);
    resultado_.push_back(std::move(r));
}

bool ExecucaoLote::mostrarResultado(bool comPrecos, const QMap<QString, QString> &parametros, const Opcoes &o)
{
    TFrmLote resultado(f_.aplicacao(), estado_, f_.AIBZEK, f_.ambiente().pastaExecutavel);
    resultado.LojaLote = OperacaoLote::nomeLojaLote(f_.lista(::Campo::eLojas).texto());
    resultado.janelaAbaixo = &f_;
    resultado.OcultarColunas(comPrecos);
    estado_.ListaComPrecos = comPrecos;
    ArquivoLista::ler(resultado.csDados, ArquivoLista::arquivoPadrao());
    // Its close writes the list again, still marked as a preview's.
    resultado.parametrosLista = parametros;
    if (!parametros.isEmpty())
        resultado.setCaption(resultado.caption() + u(" — Simulação: nada foi gravado"));
    resultado.botao(QStringLiteral("btCalcular")).setEnabled(false);
    // A preview's rows are read again by "Gravar esta simulação"; a run's go to the window.
    std::vector<ResultadoLote::Linha> linhas;
    if (o.simular)
        linhas = resultado_;
    else
        linhas.swap(resultado_);
    resultado.exibirResultado(std::move(linhas), o.limiteAviso, !parametros.isEmpty());
    if (aoCriarJanela)
        aoCriarJanela(resultado);
    f_.dialogs().executarModal(resultado);
    return resultado.gravarSimulacao;
}

void ExecucaoLote::mostrarAndamento(int linha, bool planilhaInteira)
{
    if (!andamento_->avancar(linha + 1, lista_.total()))
        return;
    BarraProgresso &barra = f_.progresso(::Campo::eProgressBar);
    Rotulo &rotulo = f_.rotulo(::Campo::lblAndamentoLote);
    barra.setPosicao(linha + 1);
    rotulo.setCaption(andamento_->texto(QStringLiteral("Item"), linha + 1, lista_.total(),
                                        u("(código %1)").arg(lista_.inteiro(linha, Codigo))));
    if (planilhaInteira)
        andamento_->mostrar();
    else
        andamento_->mostrar({&barra, &rotulo, &f_.rotulo(::Campo::Label8)});
}

bool ExecucaoLote::executarItens(const Opcoes &o, int &parouEm)
{
    // A failure in any handler the items drive ends the run at that item.
    Aplicacao::PropagarErros propagar(f_.aplicacao());
    if (ganchos_.inicio)
        ganchos_.inicio(lista_);
    for (int linha = 0; linha < lista_.total(); ++linha) {
        if (linha > 0 && andamento_->parado()) {
            parouEm = linha;
            return true;
        }
        try {
            executarItem(linha, o);
            // An item the worksheet showed whole has had its update; after any other the
            // worksheet holds what came before it, or what its save left (the fields
            // cleared for the next code): only the progress shows.
            if (!naPlanilha_)
                mostrarAndamento(linha, false);
        } catch (const std::exception &e) {
            Conexao &c = f_.AIBZEK;
            if (!dynamic_cast<const EDatabaseError *>(&e) || c.conferirAnexo())
                throw EItemLoteError(u("O lote parou no ") + ondeParou(linha, o) + QStringLiteral("\r") + mensagemErro(e),
                                     nomeClasseErro(e));
            // The store's server went away: one box says so, the client's own text goes to
            // the log, and the activation after the box does not try the store again.
            if (f_.ambiente().registrarAviso)
                f_.ambiente().registrarAviso(f_, u("Lote interrompido no item %1 (código %2): %3: %4")
                                                     .arg(linha + 1)
                                                     .arg(lista_.inteiro(linha, Codigo))
                                                     .arg(nomeClasseErro(e), mensagemErro(e)));
            c.marcarFalha(c.local());
            f_.dialogs().mensagem(TipoMensagem::Erro,
                                  u("A conexão com o banco de dados da loja caiu no ") + ondeParou(linha, o)
                                      + u("\rVerifique a rede e o servidor antes de continuar."));
            return false;
        }
    }
    return true;
}

QString ExecucaoLote::ondeParou(int linha, const Opcoes &o) const
{
    QString gravados;
    if (o.simular)
        gravados = u("Simulação: nada foi gravado.");
    else if (linha == 0)
        gravados = u("Nenhum item foi gravado.");
    else if (linha == 1)
        gravados = u("1 item anterior foi gravado; \"Desfazer lote\" pode desfazê-lo.");
    else
        gravados = u("%1 itens anteriores foram gravados; \"Desfazer lote\" pode desfazê-los.").arg(linha);
    return u("item %1 de %2 (código %3); esse item não foi gravado.\r")
               .arg(linha + 1)
               .arg(lista_.total())
               .arg(lista_.inteiro(linha, Codigo))
        + gravados;
}

bool ExecucaoLote::vaiCalcular(int linha, const Opcoes &o) const
{
    return estado_.ListaComPrecos && !o.naoCalcular && lista_.texto(linha, Calculado) != nao()
        && lista_.real(linha, NovoPreco1) > 0;
}

std::optional<double> ExecucaoLote::precoDoCampo(int linha, int i, const Opcoes &o, std::optional<double> anterior) const
{
    const double novo = lista_.real(linha, novoPreco(i));
    if (i == 1)
        return novo;
    if (lista_.inteiro(linha, RegraPrecoCalculo) == 0 || novo < 0)
        return std::nullopt;
    if (i == 3 || i == 4)
        return precoMaior(novo, lista_.real(linha, preco(i)), o.maiorValor);
    if (novo > 0)
        return novo;
    if (i == 2)
        return lista_.real(linha, Preco2);
    if (!anterior)
        return std::nullopt;
    return i == 5 ? *anterior : *anterior * (f_.FlagLojaBike ? 1.1 : 1.05);
}

int ExecucaoLote::precoSemValor(int linha, const Opcoes &o) const
{
    std::optional<double> anterior;
    for (int i = 1; i <= Precos; ++i) {
        anterior = precoDoCampo(linha, i, o, anterior);
        if (!anterior)
            continue;
        // As the field keeps it: rounded to its two decimals.
        anterior = FormatoNumero::arredondar(*anterior, 2);
        if (!(*anterior > 0))
            return i;
    }
    return 0;
}

void ExecucaoLote::executarItem(int linha, const Opcoes &o)
{
    motivo_.clear();
    naPlanilha_ = false;
    const int codigo = lista_.inteiro(linha, Codigo);
    // A price of 0 or below is never saved: such an item ends "NÃO" before anything of it
    // is written, and the run goes on.
    if (const int semValor = vaiCalcular(linha, o) ? precoSemValor(linha, o) : 0) {
        lista_.definir(linha, Calculado, nao());
        lista_.postar(linha);
        motivo_ = u("preço %1 sem valor").arg(semValor);
        const ImagemProduto agora = ImagemProduto::ler(f_.qryGeral, codigo);
        registrarResultado(linha, agora, agora);
        return;
    }
    // The item's writes and its save commit together; a preview rolls them back.
    Transacao transacao(f_.AIBZEK);
    if (ganchos_.antes)
        ganchos_.antes(lista_, linha);
    const ImagemProduto antes = ImagemProduto::ler(f_.qryGeral, codigo);
    if (mudouDesdeSimulacao(linha, antes)) {
        lista_.definir(linha, Calculado, nao());
        lista_.postar(linha);
        motivo_ = u("preços ou custo alterados no banco desde a simulação");
        registrarResultado(linha, antes, antes);
        return;
    }
    bool feito = gravarSemCalculo(linha);
    bool marcar = true;
    if (estado_.ListaComPrecos && !o.naoCalcular)
        marcar = passosCalculo(linha, o, feito);
    else if (estado_.ListaComPrecos)
        passosPrecos(linha, o, feito);
    const ImagemProduto depois = ImagemProduto::ler(f_.qryGeral, codigo);
    if (o.simular) {
        transacao.rollback();
    } else {
        if (ganchos_.antesDeConfirmar)
            ganchos_.antesDeConfirmar(lista_, linha);
        transacao.commit();
    }
    if (marcar) {
        lista_.definir(linha, Calculado, feito ? Sim : nao());
        lista_.postar(linha);
    }
    if (!o.simular && depois != antes)
        familiasGravadas_.insert(antes.referencia);
    registrarResultado(linha, antes, depois);
}

bool ExecucaoLote::gravarSemCalculo(int linha)
{
    GravadoresLote g(f_.qryGeral, [this](const QString &t) { f_.MostrarStatus(t); });
    const int codigo = lista_.inteiro(linha, Codigo);
    bool feito = false;

    const auto flags = textosDaSerie<Flags>(lista_, linha, flag);
    if (!(lista_.texto(linha, ABC) == QLatin1String("-") && vazios(flags))) {
        g.GravarFlagsLote(codigo, flags, lista_.texto(linha, ABC));
        feito = true;
    }

    const auto c = textosDaSerie<FlagsCompras>(lista_, linha, compras);
    const QString obs = lista_.texto(linha, Obs);
    if (!(vazios(c) && obs == QLatin1String("-"))) {
        g.GravarComprasLote(codigo, c, obs);
        feito = true;
    }

    if (!lista_.vazio(linha, Origem))
        g.GravarOrigemLote(codigo, lista_.inteiro(linha, Origem));

    const QString tabela = lista_.texto(linha, Tabela);
    if (tabela == QLatin1String("N"))
        g.SairTabelaLote(codigo);
    bool semPrecos = true;
    for (int i = 1; i <= Precos; ++i)
        semPrecos = semPrecos && lista_.real(linha, novoPreco(i)) == 0;
    if (semPrecos && tabela == QLatin1String("S"))
        g.EntrarTabelaLote(codigo, lista_.inteiro(linha, CodRef));

    bool inteiro = false;
    const int quantidade = lista_.texto(linha, Quantidade).trimmed().toInt(&inteiro);
    if (inteiro && quantidade > 0)
        g.GravarQuantidadeLote(codigo, quantidade);
    return feito;
}

void ExecucaoLote::mostrarProgresso(const char *acao, int linha)
{
    Rotulo &r = f_.rotulo(::Campo::Label8);
    r.setCaption(u(acao) + QString::number(lista_.inteiro(linha, Codigo)) + QStringLiteral(" registro ")
                 + QString::number(linha + 1) + QLatin1Char('/') + QString::number(lista_.total()));
}

bool ExecucaoLote::passosCalculo(int linha, const Opcoes &o, bool &feito)
{
    // Rejected by the import: the item keeps "NÃO" and is not saved.
    if (lista_.texto(linha, Calculado) == nao()) {
        motivo_ = motivoNaoAntes(linha);
        return false;
    }
    mostrarProgresso("Calculando o código ", linha);
    if (!(lista_.real(linha, NovoPreco1) > 0)) {
        motivo_ = u("preço 1 sem valor");
        feito = false;
        return true;
    }

    // Load and calculate, through the focus as a user does it.
    const int codigo = lista_.inteiro(linha, Codigo);
    EditTexto &eCodigo = f_.edit(::Campo::eCodigo);
    eCodigo.setTexto(QString::number(codigo));
    for (const NomeCampo &campo : {::Campo::eCodigo, ::Campo::eData, ::Campo::eDataEntrada, ::Campo::eNF, ::Campo::ePedido})
        f_.setFocus(*f_.controle(campo));
    // A code the store does not have: the load said so; nothing of another product is saved.
    if (f_.produto.Codigo != codigo) {
        motivo_ = u("código não existe nesta loja");
        feito = false;
        return true;
    }

    if (!lista_.vazio(linha, Quantidade)) {
        const QString q = lista_.texto(linha, Quantidade);
        // The quantity fields of the promotion panel of the code's band (90000 has none).
        const FaixaCodigo *faixa = FaixasCodigo::faixaDe(codigo);
        for (const PainelPromocao &p : TFormPrincipal::paineisPromocao())
            if (faixa && p.inicio == faixa->de)
                for (const NomeCampo &campo : p.quantidades)
                    f_.num(campo).setTexto(q);
    }

    // Each move leaves the previous price field: the ladder after price 1, the snap after 2
    // to 4. A field without a value of the item keeps what the worksheet computed.
    std::optional<double> anterior;
    for (int i = 1; i <= Precos; ++i) {
        EditNumero &campo = f_.num(CamposPlanilha::Escada[i - 1].calculado);
        f_.setFocus(campo);
        if (const std::optional<double> v = precoDoCampo(linha, i, o, anterior))
            campo.setValor(*v);
        anterior = campo.valor();
    }

    // The worksheet as the item's values left it, before its save clears it.
    naPlanilha_ = true;
    mostrarAndamento(linha, true);
    const double lucro = f_.num(::Campo::eLucro).valor();
    lista_.definir(linha, Lucro, lucro);
    lista_.definir(linha, CustoSaida, f_.num(::Campo::eCusto).valor());
    feito = true;

    if (lista_.texto(linha, Tabela) == QLatin1String("S"))
        GravadoresLote(f_.qryGeral).EntrarTabelaLote(codigo, lista_.inteiro(linha, CodRef));

    if (o.lucroNegativo || lucro > 0) {
        if (o.salvarPrecos && codigo == lista_.inteiro(linha, CodRef))
            GravadoresLote(f_.qryGeral, [this](const QString &t) { f_.MostrarStatus(t); }).SalvarPrecoAnterior(codigo);
        f_.botao(::Campo::btGravar).setEnabled(true);
        const SessaoCalculo::ItemLote itemLote(f_.sessao);
        TFormPrincipal::chamar(f_.acoes.GravarCalculo);
    } else {
        motivo_ = u("margem de %1 % sem \"Permitir Lucro Negavito\"").arg(FormatoNumero::formatar(lucro, 2));
        feito = false;
    }
    return true;
}

void ExecucaoLote::passosPrecos(int linha, const Opcoes &o, bool &feito)
{
    f_.sessao.desmarcarPrecosDoLote();
    const int codigo = lista_.inteiro(linha, Codigo);
    if (o.salvarPrecos && codigo == lista_.inteiro(linha, CodRef))
        GravadoresLote(f_.qryGeral, [this](const QString &t) { f_.MostrarStatus(t); }).SalvarPrecoAnterior(codigo);
    mostrarProgresso("Definindo preços para o código ", linha);
    feito = false;

    const Loja *loja = Lojas::porNome(f_.lista(::Campo::eLojas).texto());
    PrecosLote precos(f_.qryGeral, loja && loja->bike);
    const bool regraZero = lista_.inteiro(linha, RegraPrecoCalculo) == 0;
    const double base = lista_.real(linha, NovoPreco1);
    if (regraZero && base > 0) {
        // A derived price of 0 writes nothing: the item ends "NÃO".
        if (precos.DefinirPrecosBase(codigo, base)) {
            f_.sessao.marcarPrecosDoLote();
            feito = true;
        } else {
            motivo_ = u("preço derivado sem valor");
        }
    } else if (regraZero) {
        motivo_ = u("preço 1 sem valor");
    }
    if (!regraZero) {
        PrecosProduto p{};
        bool todos = true;
        for (int i = 1; i <= Precos; ++i) {
            const double novo = lista_.real(linha, novoPreco(i));
            p[static_cast<size_t>(i - 1)] = novo > 0 ? novo : lista_.real(linha, preco(i));
            const bool comValor = PrecosLote::CentavoPar(p[static_cast<size_t>(i - 1)]) > 0;
            if (todos && !comValor)
                motivo_ = u("preço %1 sem valor").arg(i);
            todos = todos && comValor;
        }
        if (todos) {
            precos.GravarPrecosLote(codigo, p);
            f_.sessao.marcarPrecosDoLote();
            feito = true;
        }
    }
    if (f_.sessao.precosDoLote() && lista_.texto(linha, Tabela) == QLatin1String("S"))
        GravadoresLote(f_.qryGeral).EntrarTabelaLote(codigo, lista_.inteiro(linha, CodRef));
}

void ExecucaoLote::limparAposFalha()
{
    // The list as it stood at the failing item, so nothing of the run's results is lost.
    try {
        ArquivoLista::gravar(lista_, arquivoErro());
    } catch (...) {
    }
    f_.progresso(::Campo::eProgressBar).setVisible(false);
    f_.rotulo(::Campo::Label8).setCaption(QString());
    f_.painel(::Campo::Panel1).setVisible(false);
    f_.dialogs().cursorEspera(false);
    f_.sessao.limparLote();
    f_.botao(::Campo::btGravar).setEnabled(false);
    f_.caixa(::Campo::eRodape).setChecked(true);
    lista_.limpar();
}
