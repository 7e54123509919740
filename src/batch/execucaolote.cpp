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

using namespace Lote;

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

const QString Sim = QStringLiteral("SIM");
QString nao() { return QString::fromUtf8("NÃO"); }

// Prices 3 and 4 of the calculate steps: the new price, or the current one when there is
// none; with the larger price kept, a new price below the current one gives way to it.
double precoMaior(double novo, double atual, bool maiorValor)
{
    double p = novo > 0 ? novo : atual;
    if (maiorValor && novo > 0 && novo < atual)
        p = atual;
    return p;
}

} // namespace

QString ExecucaoLote::arquivoErro() { return QDir(ArquivoLista::pasta()).filePath(QStringLiteral("CalcTemp-erro.xml")); }

QMap<QString, QString> ExecucaoLote::parametrosSimulacao(const ListaLote &antes)
{
    QString letras;
    for (int i = 0; i < antes.total(); ++i) {
        const QString c = antes.itens()[static_cast<size_t>(i)][Calculado].toString();
        letras += c == Sim ? QLatin1Char('S') : c == nao() ? QLatin1Char('N') : QLatin1Char('-');
    }
    return {{QStringLiteral("Simulacao"), QStringLiteral("S")}, {QStringLiteral("CalculadoAntes"), letras}};
}

void ExecucaoLote::restaurarAntesDaSimulacao(ListaLote &lista, const QMap<QString, QString> &parametros)
{
    if (parametros.value(QStringLiteral("Simulacao")) != QLatin1String("S"))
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

    // Step 3: the working list and the values of the closed window.
    lista_.substituir(janela.csDados.itens());
    restaurarAntesDaSimulacao(lista_, janela.parametrosLista);
    Opcoes o;
    o.naoCalcular = janela.caixa(QStringLiteral("eNaoCalcular")).checked();
    o.lucroNegativo = janela.caixa(QStringLiteral("eLucroNegativo")).checked();
    o.salvarPrecos = janela.caixa(QStringLiteral("eSalvarPrecos")).checked();
    o.maiorValor = janela.caixa(QStringLiteral("eMaiorValor")).checked();
    o.simular = janela.caixa(QStringLiteral("eSimular")).checked();
    const bool comPrecos = estado_.ListaComPrecos;
    f_.PlanilhaLote = estado_.UltimaPlanilha;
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
        f_.PlanilhaLote.clear();
        f_.ItemLote = false;
        return;
    }

    // A preview's list file says so, and keeps where the preview started.
    const QMap<QString, QString> parametros = o.simular ? parametrosSimulacao(lista_) : QMap<QString, QString>{};

    // Steps 7 to 9.
    f_.caixa(::Campo::eRodape).setChecked(false);
    f_.ItemLote = true;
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
    f_.FlagLote = false;
    // A stopped run ends as one whose list ended at that item: its list file, its journal.
    if (parouEm > 0)
        dialogos.mensagem(TipoMensagem::Informacao,
                          u("Lote interrompido no item %1 de %2.\r").arg(parouEm).arg(n)
                              + (o.simular ? u("Simulação: nada foi gravado.")
                                           : u("%1 itens foram executados; os demais ficaram como estavam.").arg(parouEm)));

    // Steps 10 to 12.
    ArquivoLista::gravar(lista_, ArquivoLista::arquivoPadrao(), parametros);
    // The result window reads the file: the working list goes first, so the two are never
    // both in memory.
    lista_.limpar();
    mostrarResultado(comPrecos, parametros);
    f_.botao(::Campo::btGravar).setEnabled(false);
    f_.botao(::Campo::btCalcular).setEnabled(false);
    f_.FlagPromocoesLote = false;
    f_.ItemLote = false;
    f_.PlanilhaLote.clear();
    f_.caixa(::Campo::eRodape).setChecked(true);
    f_.setFocus(eCodigo);
}

void ExecucaoLote::mostrarResultado(bool comPrecos, const QMap<QString, QString> &parametros)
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
    if (aoCriarJanela)
        aoCriarJanela(resultado);
    f_.dialogs().executarModal(resultado);
}

void ExecucaoLote::mostrarAndamento(int linha)
{
    if (!andamento_->avancar(linha + 1, lista_.total()))
        return;
    f_.progresso(::Campo::eProgressBar).setPosicao(linha + 1);
    f_.rotulo(::Campo::lblAndamentoLote)
        .setCaption(andamento_->texto(QStringLiteral("Item"), linha + 1, lista_.total(),
                                      u("(código %1)").arg(lista_.inteiro(linha, Codigo))));
    andamento_->mostrar();
}

bool ExecucaoLote::executarItens(const Opcoes &o, int &parouEm)
{
    // A failure in any handler the items drive ends the run at that item.
    Aplicacao::PropagarErros propagar(f_.aplicacao());
    for (int linha = 0; linha < lista_.total(); ++linha) {
        if (linha > 0 && andamento_->parado()) {
            parouEm = linha;
            return true;
        }
        try {
            executarItem(linha, o);
            mostrarAndamento(linha);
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

bool ExecucaoLote::precosPositivos(int linha, const Opcoes &o) const
{
    std::optional<double> anterior;
    for (int i = 1; i <= 6; ++i) {
        anterior = precoDoCampo(linha, i, o, anterior);
        if (!anterior)
            continue;
        // As the field keeps it: rounded to its two decimals.
        anterior = FormatoNumero::arredondar(*anterior, 2);
        if (!(*anterior > 0))
            return false;
    }
    return true;
}

void ExecucaoLote::executarItem(int linha, const Opcoes &o)
{
    // A price of 0 or below is never saved: such an item ends "NÃO" before anything of it
    // is written, and the run goes on.
    if (vaiCalcular(linha, o) && !precosPositivos(linha, o)) {
        lista_.definir(linha, Calculado, nao());
        lista_.postar(linha);
        return;
    }
    // The item's writes and its save commit together; a preview rolls them back.
    Transacao transacao(f_.AIBZEK);
    if (ganchos_.antes)
        ganchos_.antes(lista_, linha);
    bool feito = gravarSemCalculo(linha);
    bool marcar = true;
    if (estado_.ListaComPrecos && !o.naoCalcular)
        marcar = passosCalculo(linha, o, feito);
    else if (estado_.ListaComPrecos)
        passosPrecos(linha, o, feito);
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
}

bool ExecucaoLote::gravarSemCalculo(int linha)
{
    GravadoresLote g(f_.qryGeral, [this](const QString &t) { f_.MostrarStatus(t); });
    const int codigo = lista_.inteiro(linha, Codigo);
    bool feito = false;

    std::array<QString, 6> flags;
    bool semFlags = lista_.texto(linha, ABC) == QLatin1String("-");
    for (int i = 0; i < 6; ++i) {
        flags[static_cast<size_t>(i)] = lista_.texto(linha, flag(i + 1));
        semFlags = semFlags && flags[static_cast<size_t>(i)].isEmpty();
    }
    if (!semFlags) {
        g.GravarFlagsLote(codigo, flags, lista_.texto(linha, ABC));
        feito = true;
    }

    const QString c1 = lista_.texto(linha, Compras1), c2 = lista_.texto(linha, Compras2), c3 = lista_.texto(linha, Compras3);
    const QString obs = lista_.texto(linha, Obs);
    if (!(c1.isEmpty() && c2.isEmpty() && c3.isEmpty() && obs == QLatin1String("-"))) {
        g.GravarComprasLote(codigo, c1, c2, c3, obs);
        feito = true;
    }

    if (!lista_.vazio(linha, Origem))
        g.GravarOrigemLote(codigo, lista_.inteiro(linha, Origem));

    const QString tabela = lista_.texto(linha, Tabela);
    if (tabela == QLatin1String("N"))
        g.SairTabelaLote(codigo);
    bool semPrecos = true;
    for (int i = 1; i <= 6; ++i)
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
    if (lista_.texto(linha, Calculado) == nao())
        return false;
    mostrarProgresso("Calculando o código ", linha);
    if (!(lista_.real(linha, NovoPreco1) > 0)) {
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
    for (int i = 1; i <= 6; ++i) {
        EditNumero &campo = f_.num(CamposPlanilha::Escada[i - 1].calculado);
        f_.setFocus(campo);
        if (const std::optional<double> v = precoDoCampo(linha, i, o, anterior))
            campo.setValor(*v);
        anterior = campo.valor();
    }

    // The worksheet as the item's values left it, before its save clears it.
    mostrarAndamento(linha);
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
        TFormPrincipal::chamar(f_.acoes.GravarCalculo);
    } else {
        feito = false;
    }
    return true;
}

void ExecucaoLote::passosPrecos(int linha, const Opcoes &o, bool &feito)
{
    f_.FlagPromocoesLote = false;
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
            f_.FlagPromocoesLote = true;
            feito = true;
        }
    }
    if (!regraZero) {
        SeisPrecos p{};
        bool todos = true;
        for (int i = 1; i <= 6; ++i) {
            const double novo = lista_.real(linha, novoPreco(i));
            p[static_cast<size_t>(i - 1)] = novo > 0 ? novo : lista_.real(linha, preco(i));
            todos = todos && PrecosLote::CentavoPar(p[static_cast<size_t>(i - 1)]) > 0;
        }
        if (todos) {
            precos.GravarPrecosLote(codigo, p);
            f_.FlagPromocoesLote = true;
            feito = true;
        }
    }
    if (f_.FlagPromocoesLote && lista_.texto(linha, Tabela) == QLatin1String("S"))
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
    f_.FlagLote = false;
    f_.FlagPromocoesLote = false;
    f_.ItemLote = false;
    f_.PlanilhaLote.clear();
    f_.botao(::Campo::btGravar).setEnabled(false);
    f_.caixa(::Campo::eRodape).setChecked(true);
    lista_.limpar();
}
