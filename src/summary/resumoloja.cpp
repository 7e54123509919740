/*
 * Fills the worksheet's footer with sales, transfers, last arrivals and the promotion area, for
 * one store, for the sum of all stores, or store by store into the sections of the general view.
 * Every figure passes through a Leitor, a function that hands out the rows of one part; it either
 * reads the shared connection directly or replays what lerLojas read in parallel. The Colher
 * methods turn those rows into captions. The captions are also the running totals: somar reads a
 * cell, adds and writes it back, so LimparRodape must run before a new summary. Percentages come
 * last, from the finished sales and profit cells.
 */
#include "summary/resumoloja.h"
#include "summary/graderodape.h"
#include "summary/areapromocao.h"
#include "worksheet/camposplanilha.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "stores/esquema.h"
#include "stores/faixascodigo.h"
#include "stores/leituraparalela.h"
#include "stores/lojas.h"
#include "stores/parconsulta.h"
#include "stores/trocatemporaria.h"
#include "worksheet/formprincipal.h"

#include <QLocale>
#include "stores/registro.h"
#include <exception>
#include <functional>
#include <optional>
#include <string_view>

namespace {

QString u(const char *texto) { return QString::fromUtf8(texto); }

using namespace GradeRodape;

// The stores of the general view, in the order it runs them.
const char *const LojasGerais[] = {Lojas::Dunmir.nome,  Lojas::Lucentra.nome,  Lojas::Fervanto.nome, Lojas::Galdrino.nome,
                                   Lojas::Bervinag.nome, Lojas::Tarmelo.nome,   Lojas::Mirto.nome,    Lojas::PxBervina.nome,
                                   Lojas::PxArden.nome,  Lojas::Pxm1.nome};

// The grid column of a product code's price table; -1 from 9 000 000 on.
int colunaDaTabela(int codigo)
{
    // Any code up to the end of the normal range counts as Normal, including the 0 that an
    // unreadable code becomes.
    if (codigo <= FaixasCodigo::Normal.ate)
        return 0;
    for (int c = 1; c < ColunasTabela; ++c)
        if (FaixasCodigo::Todas[std::size_t(c)].contem(codigo))
            return c;
    return -1;
}

// A number as a grid cell shows it: every "." removed, decimal comma; an empty text is
// 0,00 and an unreadable one 0.
double lerCelula(QString texto)
{
    // The points must go before the comma becomes one: "1.234,56" turns into "1234,56", then
    // "1234.56". The other order would leave two points and read as 0.
    texto.remove(QLatin1Char('.'));
    if (texto.isEmpty())
        texto = QStringLiteral("0,00");
    bool ok = false;
    const double v = texto.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0.0;
}

// A profit of 25 on sales of 200 gives 12.5. The callers keep out sales of 0, which would divide
// by zero.
QString percentual(double lucro, double vendas) { return FormatoNumero::formatar(lucro / vendas * 100, 1, true); }

// A quantity as the database holds it: whole numbers without decimals, fractions with a comma.
QString quantidade(const QVariant &v)
{
    // The Brazilian locale writes 1234.5 as "1.234,5", and removing the point leaves "1234,5". The
    // g format drops trailing zeros, so 12.0 becomes "12".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'g', 15).remove(QLatin1Char('.'));
}

QString data(const QVariant &v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The hourglass for the duration of a summary; a summary that fails also takes its
// status text away.
class Ampulheta {
public:
    // The count of exceptions in flight is noted here, so the destructor can tell one that leaves
    // this summary from one that was already under way.
    explicit Ampulheta(TFormPrincipal &f) : f_(f), excecoes_(std::uncaught_exceptions())
    {
        f_.dialogs().cursorEspera(true);
    }
    ~Ampulheta()
    {
        f_.dialogs().cursorEspera(false);
        if (std::uncaught_exceptions() > excecoes_)
            f_.painel(Campo::Panel1).setVisible(false);
    }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;

private:
    TFormPrincipal &f_;
    int excecoes_;
};

} // namespace

namespace {

// A constexpr array rather than a plain pointer, so that the assertion below can read the day
// limit out of the text at compile time. Each row is one date, product code, order type and
// payment type, already summed.
constexpr char TextoSqlVendas[] =
    "select m.data as data, p.codigo as codigo, current_date - m.data as dias, m.tipo_pedido as tipo,"
    " p.tipo_pagamento as pag, sum(p.quantidade) as quant, sum(p.quantidade * p.valor_unitario) as vendas,"
    " sum(p.quantidade * (p.valor_unitario - p.custo)) as lucro"
    " from pedidos_mestre m join pedidos_produtos p on p.cod_pedido = m.pedido"
    " where m.data >= current_date - 366 and p.codigo_referencia = :Codigo"
    " group by m.data, p.codigo, current_date - m.data, m.tipo_pedido, p.tipo_pagamento";

// The whole number that follows `antes` in a statement's text; -1 when `antes` is missing.
constexpr int numeroApos(std::string_view texto, std::string_view antes)
{
    const auto i = texto.find(antes);
    if (i == std::string_view::npos)
        return -1;
    // Digits are gathered one by one, 3, 36, 366, up to the first other character. Text without a
    // digit there gives 0, which fails the assertion just as -1 does.
    int n = 0;
    for (auto j = i + antes.size(); j < texto.size() && texto[j] >= '0' && texto[j] <= '9'; ++j)
        n = n * 10 + (texto[j] - '0');
    return n;
}
// The sales statement reads as far back as the longest period of the grid.
static_assert(numeroApos(TextoSqlVendas, "m.data >= current_date - ") == DiasMaisLongo,
              "the sales statement and the longest period of GradeRodape disagree");

} // namespace

const char *const ResumoLoja::SqlVendas = TextoSqlVendas;

// The summary row has no supplier or remark, so the join finds the entry of the same product, date
// and quantity. Several entries may match; ColherChegadas uses the first.
const char *const ResumoLoja::SqlUltimaChegada =
    "select er.data, er.quantidade as quant, e.obs, e.fornecedor, er.estoque_anterior"
    " from entradaresumo er join entradas e on e.codpro = er.id"
    " where er.id = :codigo and e.data = er.data and e.quant = er.quantidade";

// Three rows are read because the newest is the last arrival itself and two earlier ones are
// shown. The outer parentheses matter: without them the "or" would let in MONTAGEM - ENTRADA rows
// of every product.
const char *const ResumoLoja::SqlChegadasAnteriores =
    "select first 3 data, quant from entradas"
    " where codpro = :codigo"
    " and ((obs starting with 'LAN' and quant > 0 and obs not like 'BALAN%O' and cod_fornecedor is not null)"
    " or obs = 'MONTAGEM - ENTRADA')"
    " order by id desc";

void ResumoLoja::instalar(TFormPrincipal &f)
{
    // Each action builds a short-lived ResumoLoja around f, so no state survives between clicks
    // except what the controls show; f must outlive the actions.
    f.acoes.AtualizarRodape = [&f] { ResumoLoja(f).cDunmirMouseUp(); };
    auto limpar = std::move(f.acoes.LimparRodape);
    f.acoes.LimparRodape = [&f, limpar] {
        TFormPrincipal::chamar(limpar);
        ResumoLoja(f).LimparRodape();
    };
    std::vector<NomeCampo> radios;
    for (const Loja &l : Lojas::Tabela)
        radios.push_back(l.radio);
    radios.push_back(Campo::cTotal);
    for (NomeCampo r : std::as_const(radios)) {
        Controle &c = f.caixa(r);
        // The handler already on the radio is kept and runs before the summary.
        auto soltar = std::move(c.onMouseUp);
        c.onMouseUp = [&f, soltar] {
            TFormPrincipal::chamar(soltar);
            ResumoLoja(f).cDunmirMouseUp();
        };
    }
    f.botao(Campo::Button7).onClick = [&f] { ResumoLoja(f).RodapeGeral(); };
    f.painel(Campo::Grupo).onClick = [&f] { ResumoLoja(f).AtualizarPercentuais(); };
}

bool ResumoLoja::codigoValido() const
{
    // This checks the code typed in eCodigo, while referenciaCarregada reads the reference shown
    // in lblCodigo. A summary needs both: the first decides whether to run, the second is what the
    // statements search for.
    return FormatoNumero::inteiroPositivo(f_.edit(Campo::eCodigo).texto());
}

int ResumoLoja::referenciaCarregada() const
{
    // An empty reference code fails here, as any unreadable number does.
    return FormatoNumero::paraInteiro(f_.rotulo(Campo::lblCodigo).caption().trimmed());
}

void ResumoLoja::cDunmirMouseUp()
{
    Ampulheta ampulheta(f_);
    // The total is tested first since it has no entry in Lojas::Tabela. With no radio checked
    // nothing is read or cleared.
    if (f_.caixa(Campo::cTotal).checked()) {
        TotalGeral();
        return;
    }
    for (const Loja &l : Lojas::Tabela)
        if (f_.caixa(l.radio).checked()) {
            ResumirLoja(Lojas::nome(l));
            return;
        }
}

std::vector<Registro> ResumoLoja::ler(Conexao &conexao, Parte parte, int referencia)
{
    // Uses only its arguments and constants, no control of the form, so lerLojas can call it from
    // several threads, each with its own connection.
    switch (parte) {
    case Parte::Vendas: {
        ParConsulta q(conexao, QStringLiteral("Qry_Geral"));
        return q.selecionar(u(ResumoLoja::SqlVendas), {{QStringLiteral("Codigo"), referencia}});
    }
    case Parte::UltimaChegada: {
        ParConsulta q(conexao, QStringLiteral("qryGeral"));
        return q.selecionar(u(ResumoLoja::SqlUltimaChegada), {{QStringLiteral("codigo"), referencia}});
    }
    case Parte::ChegadasAnteriores: {
        ParConsulta q(conexao, QStringLiteral("qry_Geral2"));
        return q.selecionar(u(ResumoLoja::SqlChegadasAnteriores), {{QStringLiteral("codigo"), referencia}});
    }
    case Parte::Familia: {
        ParConsulta q(conexao, QStringLiteral("Qry_Geral"));
        return AreaPromocao::lerFamilia(q, referencia);
    }
    }
    return {};
}

std::vector<ResumoLoja::Leitor> ResumoLoja::lerLojas(const std::vector<QString> &lojas, int referencia,
                                                     const std::vector<Parte> &partes, bool soComChegada,
                                                     std::optional<std::size_t> *familiaEmLugar)
{
    std::vector<QString> locais;
    // The locations are gathered before the parallel reads start, so the threads do not go through
    // f_.locais.
    for (const QString &loja : lojas)
        locais.push_back(f_.locais.daLoja(loja));
    if (familiaEmLugar) {
        // The first store on the connection's location (two may share a database).
        familiaEmLugar->reset();
        for (std::size_t i = 0; i < locais.size() && f_.AIBZEK.conectado() && !*familiaEmLugar; ++i)
            if (locais[i] == f_.AIBZEK.local())
                *familiaEmLugar = i;
    }
    // Each thread writes only its own store's entry.
    auto lidas = std::make_shared<std::vector<std::vector<std::vector<Registro>>>>(lojas.size());
    const auto erros = LeituraParalela::executar(f_.AIBZEK, locais, [&](std::size_t i, Conexao &c, bool emLugar) {
        // A store read in place skips the check, as NaLoja does for a connection already on the
        // right database.
        if (!emLugar)
            conferirLoja(c, lojas[i], locais[i]);
        auto &lida = (*lidas)[i];
        // Should the same store be read again, it starts from nothing; leftover parts would shift
        // the order in which the Leitor hands them out.
        lida.clear();
        for (Parte p : partes) {
            // Relies on UltimaChegada standing right before ChegadasAnteriores in partes, so that
            // back() is the last arrival. Nothing is stored for a skipped part, hence the consumer
            // must not ask for it either.
            if (p == Parte::ChegadasAnteriores && soComChegada && lida.back().empty())
                continue;
            lida.push_back(ler(c, p, referencia));
        }
        // Stored last, after the regular parts, and therefore to be asked for last.
        if (familiaEmLugar && *familiaEmLugar == i)
            lida.push_back(ler(c, Parte::Familia, referencia));
    });
    std::vector<Leitor> r;
    // The Leitor ignores the part it is asked for and hands out the results in the order they were
    // read, so callers must ask in the order of partes. The shared pointer keeps the results alive
    // after this function returns. If a store failed on its second part, the first is still
    // delivered and the error is thrown at the second request.
    for (std::size_t i = 0; i < lojas.size(); ++i)
        r.push_back([lidas, i, erro = erros[i], n = std::size_t(0)](Parte) mutable {
            const auto &lida = (*lidas)[i];
            if (n < lida.size())
                return lida[n++];
            if (erro)
                std::rethrow_exception(erro);
            return std::vector<Registro>();
        });
    return r;
}

void ResumoLoja::ResumirLoja(const QString &loja, const Leitor *lido)
{
    TFormPrincipal::chamar(f_.acoes.LimparRodape);
    // Without a product there is nothing to read: the connection does not move.
    if (!codigoValido())
        return;
    const int referencia = referenciaCarregada();
    // The order of these four requests is the order in which RodapeGeral has the parts read. The
    // earlier arrivals are requested even without a last arrival, which fits its reads with
    // soComChegada false.
    const auto mostrar = [&](const Leitor &ler) {
        ColherVendas(ler);
        if (!ColherChegadas(ler, DataEntrada::Mover))
            MostrarSemChegada();
        ColherChegadasAnteriores(ler);
        AreaPromocao(f_).Preencher(ler(Parte::Familia));
    };
    if (lido)
        mostrar(*lido);
    else
        NaLoja(loja, [&] { mostrar([&](Parte p) { return ler(f_.AIBZEK, p, referencia); }); });

    // The copy is made only while the general view is open. It works out its own percentages,
    // because those of the footer are not set until the line after it.
    if (f_.painel(Campo::panCompras).visible())
        for (const SecaoGeral &s : TFormPrincipal::secoesGerais())
            if (loja == u(s.loja))
                CopiarParaSecao(s);
    MostrarPercentuais();
}

void ResumoLoja::TotalGeral()
{
    TFormPrincipal::chamar(f_.acoes.LimparRodape);
    if (!codigoValido())
        return;
    const int referencia = referenciaCarregada();
    std::vector<QString> lojas;
    for (const Loja &l : Lojas::Tabela)
        lojas.push_back(Lojas::nome(l));
    std::optional<std::size_t> emLugar;
    // Passing true leaves out the earlier arrivals of a store without a last arrival, matching the
    // loop below, which then does not ask for them.
    const auto lidas =
        lerLojas(lojas, referencia, {Parte::Vendas, Parte::UltimaChegada, Parte::ChegadasAnteriores}, true, &emLugar);
    bool chegada = false;
    for (std::size_t i = 0; i < lojas.size(); ++i) {
        const Leitor &ler = lidas[i];
        try {
            // Sales of each store add up in the same cells, but the arrival cells are overwritten,
            // so they end with the last store in the table that had an arrival.
            ColherVendas(ler);
            if (ColherChegadas(ler, DataEntrada::Manter)) {
                chegada = true;
                ColherChegadasAnteriores(ler);
            }
        } catch (const std::exception &e) {
            // The sums so far are not the total: nothing of them stays on the screen.
            TFormPrincipal::chamar(f_.acoes.LimparRodape);
            // Both texts go into one arg call, so a "%1" inside the error message is not taken for
            // a placeholder.
            throw ETotalGeral(u("Total geral não calculado: a loja %1 não pôde ser lida (%2). "
                                "Verifique o banco dessa loja e tente de novo.")
                                  .arg(lojas[i], mensagemErro(e)));
        }
    }
    if (!chegada)
        MostrarSemChegada();
    // The promotion area and the stock of the store the worksheet works on, read with
    // that store's figures.
    if (emLugar)
        AreaPromocao(f_).Preencher(lidas[*emLugar](Parte::Familia));
    else
        TFormPrincipal::chamar(f_.acoes.PreencherAreaPromocao);
    MostrarPercentuais();
}

void ResumoLoja::ColherVendas(const Leitor &ler)
{
    f_.MostrarStatus(QStringLiteral("Rodapé.... Colhendo informações de Vendas"));
    f_.MostrarStatus(QStringLiteral("Rodapé.... Colhendo informações de Vendas nos últimos %1 dias").arg(DiasMaisLongo));
    const auto linhas = ler(Parte::Vendas);
    f_.MostrarStatus(QStringLiteral("Rodapé.... Mostrando valores"));

    const QDate hoje = QDate::currentDate();
    for (const Registro &r : linhas) {
        const int codigo = r.value(QStringLiteral("codigo")).toInt();
        const int dias = r.value(QStringLiteral("dias")).toInt();
        const bool transferencia = r.value(QStringLiteral("tipo")).toString() == QLatin1String("TRANSFERENCIA");
        const int pagamento = r.value(QStringLiteral("pag")).toInt();
        const double quant = r.value(QStringLiteral("quant")).toDouble();
        const int coluna = colunaDaTabela(codigo);

        // Transfers go to their own row without regard to age, limited only by the statement's 366
        // days, and stay out of the quantities of the periods.
        if (transferencia) {
            if (coluna >= 0)
                somar(Transferencias.celulas[std::size_t(coluna)], quant, 0);
        } else {
            for (const Linha &p : Periodos)
                if (dias <= p.dias) {
                    if (coluna >= 0)
                        somar(p.celulas[std::size_t(coluna)], quant, 0);
                    // Cash sales are counted even when the code has no table column, so this test
                    // stands apart from the one above.
                    if (pagamento == 1)
                        somar(p.celulas[ColunaAVista], quant, 0);
                }
        }

        // Totals of the table columns; the cash column is a part of them, not an addition.
        for (const Linha &p : Periodos) {
            double total = 0;
            for (int c = 0; c < ColunasTabela; ++c)
                total += valorCelula(p.celulas[std::size_t(c)]);
            f_.rotulo(p.celulas[ColunaTotal]).setCaption(FormatoNumero::formatar(total, 0, true));
        }
        double transferido = 0;
        for (int c = 0; c <= ColunaAVista; ++c)
            transferido += valorCelula(Transferencias.celulas[std::size_t(c)]);
        f_.rotulo(Transferencias.celulas[ColunaTotal]).setCaption(FormatoNumero::formatar(transferido, 0, true));

        // Sales and profit of every kind of order, by the age on the local calendar.
        const int idade = int(r.value(QStringLiteral("data")).toDate().daysTo(hoje));
        for (const Linha &p : Periodos)
            if (idade <= p.dias) {
                somar(p.celulas[ColunaVendas], r.value(QStringLiteral("vendas")).toDouble(), 2);
                somar(p.celulas[ColunaLucro], r.value(QStringLiteral("lucro")).toDouble(), 2);
            }
    }
}

void ResumoLoja::NaLoja(const QString &loja, const std::function<void()> &ler)
{
    // Back on the store it found before any error of the reads is reported. A connection
    // open on that store's database already (the load's own summary) reads where it is.
    const QString destino = f_.locais.daLoja(loja);
    std::optional<TrocaTemporaria> troca;
    // A closed connection goes through the switch even when it already points at the store, since
    // the switch is what opens it.
    if (!f_.AIBZEK.conectado() || destino != f_.AIBZEK.local()) {
        troca.emplace(f_.AIBZEK, destino);
        // Checked after the switch, because the store's name is read from the database just
        // opened. If it refuses, leaving the function destroys troca, which goes back.
        conferirLoja(f_.AIBZEK, loja, destino);
    }
    ler();
    if (troca)
        troca->voltar();
}

void ResumoLoja::conferirLoja(Conexao &conexao, const QString &loja, const QString &local)
{
    // A database that names another store does not give this store's figures.
    ParConsulta q(conexao, QStringLiteral("Qry_Geral"));
    // An empty text means the database is accepted for this store.
    const QString recusa = Esquema::recusaLoja(loja, local, Esquema::lojaDoBanco(q));
    if (!recusa.isEmpty())
        throw EDatabaseError(recusa);
}

void ResumoLoja::MostrarSemChegada()
{
    f_.rotulo(Campo::Label12).setCaption(QString());
    f_.rotulo(Campo::Label13).setCaption(QString());
    f_.rotulo(Campo::LblUltimaChegada).setCaption(QStringLiteral("Não houve lançamentos desse código"));
}

bool ResumoLoja::ColherChegadas(const Leitor &ler, DataEntrada dataEntrada)
{
    f_.MostrarStatus(QStringLiteral("Rodapé... Última Chegada e estoque"));
    const auto linhas = ler(Parte::UltimaChegada);
    // False leaves every cell untouched, so that in the grand total a store without arrivals does
    // not wipe out what another one showed.
    if (linhas.empty() || linhas.front().isEmpty())
        return false;
    const Registro &r = linhas.front();
    const QDate dia = r.value(QStringLiteral("data")).toDate();
    f_.rotulo(Campo::Label12).setCaption(data(dia));
    // Only the summary of a single store moves the entry date; the grand total leaves the field as
    // it is.
    if (dataEntrada == DataEntrada::Mover)
        f_.data(Campo::eDataEntrada).setData(dia);
    f_.rotulo(Campo::Label13).setCaption(QString::number(r.value(QStringLiteral("estoque_anterior")).toInt()));
    const QString fornecedor = r.value(QStringLiteral("fornecedor")).toString();
    // The remark stands in for a supplier that is missing or blank.
    f_.rotulo(Campo::LblUltimaChegada)
        .setCaption(fornecedor.trimmed().isEmpty() ? r.value(QStringLiteral("obs")).toString() : fornecedor);
    f_.rotulo(Campo::Label17).setCaption(quantidade(r.value(QStringLiteral("quant"))));
    return true;
}

void ResumoLoja::ColherChegadasAnteriores(const Leitor &ler)
{
    const auto linhas = ler(Parte::ChegadasAnteriores);
    // The most recent is the last arrival shown above; the next two are the earlier ones.
    const NomeCampo celulas[2][2] = {{Campo::Label44, Campo::Label48}, {Campo::Label56, Campo::Label58}};
    for (std::size_t i = 0; i < 2; ++i) {
        // Row 0 is skipped, so with two rows only the first pair of cells is filled and the second
        // is emptied.
        const bool ha = linhas.size() > i + 1;
        f_.rotulo(celulas[i][0]).setCaption(ha ? data(linhas[i + 1].value(QStringLiteral("data"))) : QString());
        f_.rotulo(celulas[i][1]).setCaption(ha ? quantidade(linhas[i + 1].value(QStringLiteral("quant"))) : QString());
    }
}

void ResumoLoja::CopiarParaSecao(const SecaoGeral &s)
{
    const auto copiar = [&](const QString &componente, const QString &texto) {
        f_.obterPorTexto<Rotulo>(TFormPrincipal::nomeNaSecao(s, componente)).setCaption(texto);
    };
    // A section holds labels named after the footer's controls, so each value is copied by its
    // control's name; even the number fields of the promotion area become label text there.
    for (NomeCampo c : TFormPrincipal::celulasChegada())
        copiar(c, f_.rotulo(c).caption());
    for (int r = 0; r < Linhas; ++r)
        for (int c = 0; c < ColunaPercentual; ++c)
            if (NomeCampo celula = linha(r).celulas[std::size_t(c)])
                copiar(u(celula), f_.rotulo(celula).caption());
    for (NomeCampo c : TFormPrincipal::rotulosCodigoVinculado())
        copiar(c, f_.rotulo(c).caption());
    for (NomeCampo c : TFormPrincipal::camposAreaPromocao())
        copiar(c, f_.edit(c).texto());
    for (const Linha &p : Periodos) {
        const double vendas = valorCelula(p.celulas[ColunaVendas]);
        const double lucro = valorCelula(p.celulas[ColunaLucro]);
        copiar(u(p.celulas[ColunaPercentual]),
               vendas != 0 && lucro != 0 ? percentual(lucro, vendas) : QStringLiteral("0,0"));
    }
}

void ResumoLoja::MostrarPercentuais()
{
    for (const Linha &p : Periodos) {
        const double vendas = valorCelula(p.celulas[ColunaVendas]);
        const double lucro = valorCelula(p.celulas[ColunaLucro]);
        // A profit of exactly 0 also shows "0,0", without a division.
        f_.rotulo(p.celulas[ColunaPercentual])
            .setCaption(vendas != 0 && lucro != 0 ? percentual(lucro, vendas) : QStringLiteral("0,0"));
    }
}

void ResumoLoja::AtualizarPercentuais()
{
    // All the cells are reset first, so a period without sales keeps "0" rather than an outdated
    // percentage. Unlike in MostrarPercentuais, a profit of 0 is still calculated here.
    for (const Linha &p : Periodos)
        f_.rotulo(p.celulas[ColunaPercentual]).setCaption(QStringLiteral("0"));
    for (const Linha &p : Periodos) {
        const double vendas = valorCelula(p.celulas[ColunaVendas]);
        const double lucro = valorCelula(p.celulas[ColunaLucro]);
        if (vendas != 0)
            f_.rotulo(p.celulas[ColunaPercentual]).setCaption(percentual(lucro, vendas));
    }
}

void ResumoLoja::RodapeGeral()
{
    if (!codigoValido())
        return;
    Ampulheta ampulheta(f_);
    TFormPrincipal::chamar(f_.acoes.LimparRodape);
    // The sections start empty, so a store that fails leaves no figures of an earlier run.
    for (const SecaoGeral &s : TFormPrincipal::secoesGerais())
        LimparSecao(s);
    Painel &compras = f_.painel(Campo::panCompras);
    // Shown before the loop, because ResumirLoja copies into the sections only while this panel is
    // visible.
    compras.setVisible(true);
    std::vector<QString> lojas;
    for (const char *nome : LojasGerais)
        lojas.push_back(u(nome));
    // An unreadable reference code fails at the first store, as the summary of one does.
    std::vector<Leitor> lidas;
    // When lidas stays empty, ResumirLoja gets a null pointer and reads each store through the
    // shared connection.
    if (FormatoNumero::inteiroPositivo(f_.rotulo(Campo::lblCodigo).caption().trimmed()))
        lidas = lerLojas(lojas, referenciaCarregada(),
                         {Parte::Vendas, Parte::UltimaChegada, Parte::ChegadasAnteriores, Parte::Familia}, false);
    for (std::size_t i = 0; i < lojas.size(); ++i) {
        f_.caixa(Lojas::porNome(lojas[i])->radio).setChecked(true);
        // Each round clears the footer, fills it and copies it to the store's section, so the
        // footer ends up with the last store's figures. An error stops the run here: earlier
        // sections keep their figures and later ones stay empty.
        ResumirLoja(lojas[i], lidas.empty() ? nullptr : &lidas[i]);
    }
    f_.notificar(compras);
    f_.processarMensagens();
}

void ResumoLoja::LimparRodape()
{
    for (NomeCampo c : TFormPrincipal::celulasChegada())
        f_.rotulo(c).setCaption(QString());
    // The cells get "0" and not an empty text; either would read as 0 for somar, but a cell
    // without sales should still show a number.
    for (int r = 0; r < Linhas; ++r)
        for (NomeCampo c : linha(r).celulas)
            if (c)
                f_.rotulo(c).setCaption(QStringLiteral("0"));
}

void ResumoLoja::LimparSecao(const SecaoGeral &s)
{
    const auto limpar = [&](const QString &componente, const QString &texto) {
        f_.obterPorTexto<Rotulo>(TFormPrincipal::nomeNaSecao(s, componente)).setCaption(texto);
    };
    for (NomeCampo c : TFormPrincipal::celulasChegada())
        limpar(c, QString());
    for (int r = 0; r < Linhas; ++r)
        for (NomeCampo c : linha(r).celulas)
            if (c)
                limpar(u(c), QStringLiteral("0"));
    for (NomeCampo c : TFormPrincipal::rotulosCodigoVinculado())
        limpar(c, QString());
    // In a section these are labels, so they are emptied instead of being set to 0 as
    // AreaPromocao::Limpar does with the number fields.
    for (NomeCampo c : TFormPrincipal::camposAreaPromocao())
        limpar(c, QString());
}

void ResumoLoja::somar(NomeCampo celula, double valor, int decimais)
{
    Rotulo &r = f_.rotulo(celula);
    // The sum is rounded before it is written, so the next addition starts from the rounded
    // figure: "1.234,50" plus 10.25 becomes 1244.75 at two decimals.
    r.setCaption(FormatoNumero::formatar(FormatoNumero::arredondar(lerCelula(r.caption()) + valor, decimais),
                                         decimais, true));
}

double ResumoLoja::valorCelula(NomeCampo celula) const { return lerCelula(f_.rotulo(celula).caption()); }
