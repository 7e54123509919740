#include "construtordemo.h"
#include "catalogo.h"
#include "common/workbookwriter.h"
#include "forms/formatonumero.h"
#include "persist/gravadorproduto.h"
#include "pricing/calculadora.h"
#include "pricing/fatorbalcao.h"
#include "pricing/formulas.h"
#include "stores/faixascodigo.h"
#include "stores/firebird.h"
#include "stores/lojas.h"
#include "worksheet/produto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace demo {
namespace {

[[noreturn]] void falhar(const QString &etapa, const QString &mensagem)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(etapa, mensagem).toStdString());
}

// std::mt19937 gives the same numbers everywhere; the standard distributions do not, so
// the draws are made here from its raw output.
class Sorteio {
public:
    explicit Sorteio(unsigned semente) : gerador_(semente) {}
    int inteiro(int de, int ate) { return de + int(gerador_() % unsigned(ate - de + 1)); }
    double real(double de, double ate) { return de + (ate - de) * (double(gerador_()) / 4294967296.0); }
    bool chance(double p) { return real(0, 1) < p; }

private:
    std::mt19937 gerador_;
};

// The module's own rules, so the demo data agree with what the worksheet computes: the
// field rounding, the margin, the commission of a save.
double arredondar(double x, int casas) { return FormatoNumero::arredondar(x, casas); }
double margem(double preco, double custo) { return Calculadora::CalcularMargem(preco, custo); }

template <class T, std::size_t N>
const T &porCodigo(const T (&tabela)[N], int id)
{
    for (const T &t : tabela)
        if (t.id == id)
            return t;
    falhar(QStringLiteral("catálogo"), QStringLiteral("código %1 ausente").arg(id));
}

// The registry row and the formula of a store: its sale-side rates come from there.
const Loja &registroDe(const char *chave)
{
    for (const Loja &l : Lojas::Tabela)
        if (std::strcmp(l.chave, chave) == 0)
            return l;
    falhar(QStringLiteral("catálogo"), QStringLiteral("o perfil %1 não é de uma loja").arg(QLatin1String(chave)));
}

const Formula &formulaDe(const Loja &l)
{
    if (const Formula *f = Formulas::porId(l.formula))
        return *f;
    falhar(QStringLiteral("catálogo"), QStringLiteral("a loja %1 não tem fórmula").arg(Lojas::nome(l)));
}

const PerfilLoja &perfilDe(const QString &chave)
{
    for (const PerfilLoja &p : Perfis)
        if (chave == QLatin1String(p.chave))
            return p;
    falhar(QStringLiteral("catálogo"), QStringLiteral("a loja %1 não tem perfil").arg(chave));
}

bool naLista(const char *lista, const QString &chave)
{
    if (!*lista)
        return true;
    return QString::fromUtf8(lista).split(QLatin1Char(';')).contains(chave);
}

// ---------------------------------------------------------------------------------------
// Price table of a code: 1 for the regular range, 5 to 9 for the promotion tables.
int tabelaDoCodigo(int codigo) { return codigo >= 5000000 ? codigo / 1000000 : 1; }

QString siglaTabela(int t)
{
    return t == 1 ? QStringLiteral("NR") : QString::number(t * 10);
}

int codigoMembro(int familia, int t) { return t * 1000000 + familia % 1000000; }

// The product attributes the worksheet derives from the name and the class.
struct Atributos {
    bool pneu = false, camara = false, lubrificante = false, bicicleta = false, usada = false, tinta = false;
    bool pneuCamara() const { return pneu || camara; }
    bool grupo1() const { return pneu || camara || lubrificante || bicicleta; }
};

Atributos atributosDe(const Familia &f)
{
    const QString nome = QString::fromUtf8(f.nome);
    const QString legenda = nome + QLatin1Char(' ') + QLatin1String(porCodigo(Fabricantes, f.fabricante).nome);
    Atributos a;
    a.pneu = nome.startsWith(QLatin1String("PNEU"));
    a.camara = nome.startsWith(QLatin1String("CAMARA"));
    a.lubrificante = legenda.contains(QLatin1String("GRAXA")) || legenda.contains(QLatin1String("OLEO"));
    a.bicicleta = legenda.contains(QLatin1String("BICICLETA")) || legenda.contains(QLatin1String("KIT MONT"));
    a.usada = f.classe == 1016;
    a.tinta = legenda.contains(QLatin1String("TINTA"));
    return a;
}

// Expense percentage a save writes for a table (1 regular, 5 .. 9 = 50000 .. 90000): the
// save's own rule.
double percentualDespesa(int t, const Atributos &a)
{
    AtributosProduto p;
    p.FlagPneu = a.pneu;
    p.FlagCamara = a.camara;
    p.FlagLubrificante = a.lubrificante;
    p.FlagBicicleta = a.bicicleta;
    p.FlagBicicletaUsada = a.usada;
    const FaixaCodigo &faixa = FaixasCodigo::Todas[std::size_t(t == 1 ? 0 : t - 4)];
    return GravadorProduto::PercentualDespesa(faixa.codigoTabela(), p);
}

// Commission rate a save writes for a code of the family.
double comissao(int codigo, const Familia &f)
{
    return GravadorProduto::CalcularComissao(codigo, QString::fromUtf8(f.nome),
                                             QLatin1String(porCodigo(Classes, f.classe).nome));
}

// ---------------------------------------------------------------------------------------
// Standard prices and the shelf prices snapped to them, as the worksheet's ladder does.
class PrecosPadrao {
public:
    PrecosPadrao()
    {
        for (const FaixaPrecoPadrao &f : FaixasPrecoPadrao)
            for (int i = 0;; ++i) {
                const double v = arredondar(f.de + i * f.passo, 2);
                if (v > f.ate + 0.001)
                    break;
                lista_.push_back(v);
            }
    }
    const std::vector<double> &lista() const { return lista_; }

    // The worksheet's snap, on the price as its field shows it.
    double ajustar(double p, double piso) const { return Calculadora::AjustarPrecoPadrao(lista_, arredondar(p, 2), piso); }

    // The six prices from the cash price, by the divisors of the code's range.
    void escada(double p1, int t, bool grupo1, bool bike, double precos[6]) const
    {
        const double p0 = ajustar(p1, 0);
        if (t == 6) {
            std::fill(precos, precos + 6, p0);
            return;
        }
        const bool faixaLeve = t == 5 || t == 8;
        const double d1 = grupo1 && faixaLeve ? 0.99 : 0.97;
        const double d2 = grupo1 ? (faixaLeve ? 0.985 : 0.975) : (faixaLeve ? 0.975 : 0.95);
        const double d3 = grupo1 && faixaLeve ? 0.98 : 0.95;
        precos[0] = p0;
        precos[1] = ajustar(p0 / d1, p0);
        precos[2] = ajustar(precos[1] / d2, precos[1]);
        precos[3] = ajustar(precos[1] / d3, precos[2]);
        precos[4] = ajustar(precos[3] * 1.03, precos[3]);
        precos[5] = ajustar(precos[3] * 1.08, precos[4]);
        if (bike) {
            const double fator = FatorBalcao::fator(p0, 0);
            precos[4] = ajustar(p0 * fator, grupo1 ? precos[3] : 0);
            precos[5] = ajustar((grupo1 ? precos[3] : precos[4]) * 1.13, precos[4]);
        }
    }

private:
    std::vector<double> lista_;
};

// ---------------------------------------------------------------------------------------
// An earlier calculation: the purchase side of a family, and the sale side at one price.
// It follows the shape of the stores' formulas so the rows read as real calculations; the
// worksheet recomputes everything from the purchase data when the product is loaded.
struct Compra {
    double nf = 0, pedido = 0, ipi = 0, vIpi = 0, st = 0, vSt = 0, pis = 0, vPis = 0;
    double cofins = 0, vCofins = 0, frete = 0, vFrete = 0, icms = 0, vIcms = 0, valorFabrica = 0;
};

Compra comprar(const Familia &f, const Comercial &c, const Atributos &a)
{
    Compra k;
    k.nf = c.valorNota;
    k.pedido = arredondar(c.valorNota * c.pedido, 2);
    if (!a.usada) {
        k.ipi = c.ipi;
        k.st = c.st;
        k.frete = c.frete;
        k.icms = c.st > 0 ? 0 : c.icms; // ST replaces the purchase ICMS
        if (std::strcmp(f.cstPis, "01") == 0) {
            k.pis = 1.65;
            k.cofins = 7.6;
        }
    }
    k.vIpi = arredondar(k.ipi / 100 * k.nf, 4);
    k.vSt = arredondar(k.st / 100 * k.nf, 4);
    const double base = k.nf + k.vIpi + k.vSt;
    k.vPis = arredondar(k.pis / 100 * base, 4);
    k.vCofins = arredondar(base * (k.cofins / 100), 4);
    k.vFrete = arredondar(k.frete / 100 * (k.pedido + k.vSt + k.vIpi), 4);
    k.vIcms = arredondar(k.icms / 100 * (k.nf + k.vIpi), 4);
    double fabrica = k.pedido + k.vIpi + k.vIcms + k.vSt + k.vFrete;
    if (f.origem == 1)
        fabrica += k.vPis + k.vCofins;
    k.valorFabrica = arredondar(fabrica, 3);
    return k;
}

struct Venda {
    double preco = 0;
    int cat = 100;
    double icms = 0, vIcms = 0, ipi = 0, vIpi = 0, pis = 0, vPis = 0, cofins = 0, vCofins = 0;
    double irpj = 0, vIrpj = 0, csll = 0, vCsll = 0, prev = 0, vPrev = 0, fgts = 0, vFgts = 0;
    double despesa = 0, vDespesa = 0, custo = 0, filial = 0, lucro = 0;
};

Venda vender(const PerfilLoja &l, const Familia &f, const Atributos &a, const Compra &k, int cat,
             double despesa, double preco)
{
    Venda v;
    v.preco = preco;
    v.cat = cat;
    const Loja &loja = registroDe(l.chave);
    const Formula &formula = formulaDe(loja);
    const bool moto = std::strcmp(f.filo, "M") == 0;
    v.icms = moto ? l.icmsMoto : l.icms;
    if (a.usada || k.st > 0 || a.pneuCamara() || a.lubrificante || std::strcmp(f.cstIcms, "60") == 0)
        v.icms = 0;
    if (v.icms > 0)
        v.vIcms = l.icmsNaParteCat ? cat / 100.0 * preco * (v.icms / 100)
                                   : preco / 100 * v.icms - (l.creditaIcms ? k.vIcms : 0);
    if (!a.pneuCamara() && !a.usada) {
        v.pis = formula.pis;
        v.cofins = formula.cofins;
    }
    if (v.pis > 0)
        v.vPis = preco / 100 * v.pis - k.vPis;
    if (v.cofins > 0)
        v.vCofins = preco / 100 * v.cofins - k.vCofins;
    v.irpj = a.usada ? 0 : loja.taxas.irpj;
    v.csll = a.usada ? 0 : loja.taxas.csll;
    v.prev = a.usada ? 0 : loja.taxas.previdencia;
    v.fgts = loja.taxas.fgts;
    v.vIrpj = cat * preco * 0.01 * v.irpj * 0.01;
    v.vCsll = cat * preco * 0.01 * v.csll * 0.01;
    v.vPrev = v.prev / 100 * preco;
    v.vFgts = cat * preco * 0.01 * v.fgts * 0.01;
    if (cat < 100)
        for (double *x : {&v.vIpi, &v.vPis, &v.vCofins, &v.vCsll, &v.vIrpj, &v.vPrev})
            if (*x > 0)
                *x *= cat / 100.0;
    v.despesa = despesa;
    v.vDespesa = despesa / 100 * preco;
    for (double *x : {&v.vIcms, &v.vIpi, &v.vPis, &v.vCofins, &v.vIrpj, &v.vCsll, &v.vPrev, &v.vFgts, &v.vDespesa})
        *x = arredondar(*x, 4);
    v.custo = arredondar(k.valorFabrica + v.vDespesa + v.vPrev + v.vIrpj + v.vCsll + v.vIpi + v.vIcms + v.vPis
                             + v.vCofins + v.vFgts,
                         2);
    const double encargos = v.vIpi + v.vPis + v.vCofins + v.vIcms + v.vPrev + v.vCsll + v.vFgts + v.vIrpj;
    v.filial = arredondar(k.valorFabrica + (preco * (f.origem == 1 ? 0.075 : 0.05) + encargos) / 2, 2);
    v.lucro = margem(preco, v.custo);
    return v;
}

// The cash price that leaves the margin aimed at: the cost is linear in the price.
double precoParaMargem(const PerfilLoja &l, const Familia &f, const Atributos &a, const Compra &k, int cat,
                       double despesa, double margemAlvo)
{
    const double fixo = vender(l, f, a, k, cat, despesa, 0).custo;
    const double porReal = (vender(l, f, a, k, cat, despesa, 1000).custo - fixo) / 1000;
    const double resto = 1 - porReal - margemAlvo / 100;
    return resto > 0.05 ? fixo / resto : fixo * 1.5;
}

// ---------------------------------------------------------------------------------------
// One database, filled in one transaction. Statements are prepared once per column set and
// reused, which is what keeps the whole chain within seconds.
using Linha = std::vector<std::pair<const char *, QVariant>>;

class Gravador {
public:
    Gravador(const QString &caminho, const QString &etapa) : etapa_(etapa)
    {
        try {
            anexo_ = std::make_unique<AnexoFirebird>(caminho, QStringLiteral("SYSDBA"), QString());
            anexo_->iniciar(AnexoFirebird::Modo::Escrita);
        } catch (const EDatabaseError &e) {
            falhar(etapa_, QStringLiteral("não foi possível abrir %1: %2").arg(caminho, e.mensagem()));
        }
    }

    void inserir(const char *tabela, const Linha &colunas)
    {
        QStringList nomes, marcas;
        Parametros valores;
        for (const auto &c : colunas) {
            nomes << QLatin1String(c.first);
            marcas << QLatin1Char(':') + QLatin1String(c.first);
            valores.emplace_back(QLatin1String(c.first), c.second);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(tabela), nomes.join(QStringLiteral(", ")),
                                     marcas.join(QStringLiteral(", ")));
        try {
            anexo_->executar(sql, valores);
        } catch (const EDatabaseError &e) {
            falhar(etapa_, QStringLiteral("%1 em %2").arg(e.mensagem(), QLatin1String(tabela)));
        }
        ++linhas_[QLatin1String(tabela)];
    }

    int linhas(const char *tabela) const
    {
        const auto it = linhas_.find(QLatin1String(tabela));
        return it == linhas_.end() ? 0 : it->second;
    }

    void confirmar()
    {
        try {
            anexo_->confirmar();
        } catch (const EDatabaseError &e) {
            falhar(etapa_, e.mensagem());
        }
    }

private:
    QString etapa_;
    // Rolls back what was not confirmed as it goes.
    std::unique_ptr<AnexoFirebird> anexo_;
    std::map<QString, int> linhas_;
};

QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }
QVariant texto(const char *t) { return t ? QVariant(QString::fromUtf8(t)) : nulo(QMetaType::QString); }
QVariant data(const QDate &d) { return d.isValid() ? QVariant(d) : nulo(QMetaType::QDate); }
QVariant dataHora(const QDate &d, const QTime &t = QTime(0, 0)) { return QVariant(QDateTime(d, t)); }

QString ean(int fabricante, int codigo)
{
    QString digitos = QStringLiteral("789%1%2").arg(fabricante, 4, 10, QLatin1Char('0')).arg(codigo % 100000, 5, 10, QLatin1Char('0'));
    int soma = 0;
    for (int i = 0; i < digitos.size(); ++i)
        soma += digitos[i].digitValue() * (i % 2 ? 3 : 1);
    return digitos + QString::number((10 - soma % 10) % 10);
}

// ---------------------------------------------------------------------------------------
// A store's catalogue: every product of every family with its prices and calculation.
struct Produto {
    int codigo = 0;
    int tabela = 1;
    double precos[6] = {};
    double anteriores[4] = {};
    double fora[4] = {};
    int quant[4] = {1, 1, 1, 1};
    double despesa = 0;
    Venda venda;
    bool calculado = false;
};

struct Entrada {
    QDate data;
    double quant = 0;
    QString obs;
    QString fornecedor;
    QVariant codFornecedor;
};

struct FamiliaLoja {
    const Familia *familia = nullptr;
    const Comercial *comercial = nullptr;
    Atributos atributos;
    Compra compra;
    int cat = 100;
    Venda vendaRegular;
    std::vector<Produto> produtos; // regular product first
    double estoque = 0;
    std::vector<Entrada> entradas; // in date order
    Entrada ultimaEntrada;         // the last invoice arrival
    QDate ultimaChegada;
    QDate dataCalculo;
    QTime horaCalculo;
    QString usuario;
    bool novoCalculo = true;
    bool calculoLote = false;
};

bool cat80(const QString &chave, int familia)
{
    if (chave != QLatin1String("MIRTO"))
        return false;
    return std::find(std::begin(FamiliasCat80Mirto), std::end(FamiliasCat80Mirto), familia)
           != std::end(FamiliasCat80Mirto);
}

double fatorLiquidacao(const QString &chave, int familia)
{
    for (const Liquidacao &l : Liquidacoes)
        if (chave == QLatin1String(l.loja) && l.codigo == familia)
            return l.fator;
    return 1;
}

class LojaDemo {
public:
    LojaDemo(int indice, const QDate &hoje)
        : indice_(indice), loja_(Lojas::Tabela[indice]), chave_(Lojas::chave(loja_)), perfil_(perfilDe(chave_)), hoje_(hoje), sorteio_(perfil_.semente)
    {
        for (std::size_t i = 0; i < std::size(Familias); ++i)
            familias_.push_back(montarFamilia(Familias[i], Comerciais[i]));
    }

    void gravar(Gravador &g)
    {
        for (const FamiliaLoja &fl : familias_)
            for (const Produto &p : fl.produtos) {
                gravarProduto(g, fl, p);
                if (p.calculado) {
                    gravarCalculo(g, fl, p);
                    gravarHistorico(g, fl, p);
                }
            }
        gravarFlags(g);
        gravarMembros(g);
        gravarEntradas(g);
        gravarVendas(g);
    }

private:
    FamiliaLoja montarFamilia(const Familia &f, const Comercial &c)
    {
        if (f.codigo != c.codigo)
            falhar(QStringLiteral("catálogo"), QStringLiteral("família %1 fora de ordem").arg(f.codigo));
        FamiliaLoja fl;
        fl.familia = &f;
        fl.comercial = &c;
        fl.atributos = atributosDe(f);
        fl.compra = comprar(f, c, fl.atributos);
        fl.cat = cat80(chave_, f.codigo) ? 80 : perfil_.cat;

        // The chain prices from the head store's margin; each store moves a little from it,
        // and its own taxes decide the margin that is left.
        const double despesaRegular = percentualDespesa(1, fl.atributos);
        const PerfilLoja &matriz = perfilDe(QLatin1String(Lojas::Matriz));
        double p1 = precoParaMargem(matriz, f, fl.atributos, fl.compra, matriz.cat, despesaRegular, c.margem);
        p1 *= perfil_.fatorPreco * sorteio_.real(0.985, 1.015) * fatorLiquidacao(chave_, f.codigo);
        fl.produtos.push_back(montarProduto(fl, f.codigo, p1));
        fl.vendaRegular = fl.produtos.front().venda;

        const double v1 = fl.produtos.front().precos[0];
        const double base = v1 - v1 * 0.07;
        for (const char *t = c.promocoes; *t; ++t) {
            const int tabela = *t - '0';
            const double precoMembro = tabela == 5 || tabela == 8 ? base - base * 0.03
                                       : tabela == 6              ? base * 0.99
                                       : tabela == 7              ? base
                                                                  : v1;
            fl.produtos.push_back(montarProduto(fl, codigoMembro(f.codigo, tabela), precoMembro));
        }

        fl.estoque = fl.atributos.usada ? 1 : sorteio_.inteiro(0, c.vendas * 4 + 6);
        montarEntradas(fl);
        // A price is recalculated a few days after the goods arrive.
        fl.dataCalculo = fl.ultimaChegada.isValid()
                             ? std::min(hoje_, fl.ultimaChegada.addDays(sorteio_.inteiro(0, 6)))
                             : hoje_.addDays(-sorteio_.inteiro(20, 150));
        fl.usuario = QString::fromUtf8(Usuarios[sorteio_.inteiro(0, int(std::size(Usuarios)) - 1)]);
        fl.horaCalculo = QTime(sorteio_.inteiro(8, 17), sorteio_.inteiro(0, 59), sorteio_.inteiro(0, 59));
        fl.novoCalculo = sorteio_.chance(0.8);
        fl.calculoLote = std::find(std::begin(FamiliasCalculoLote), std::end(FamiliasCalculoLote), f.codigo)
                         != std::end(FamiliasCalculoLote);
        return fl;
    }

    Produto montarProduto(const FamiliaLoja &fl, int codigo, double p1)
    {
        const Familia &f = *fl.familia;
        Produto p;
        p.codigo = codigo;
        p.tabela = tabelaDoCodigo(codigo);
        const bool grupo1 = fl.atributos.grupo1();
        padrao_.escada(p1, p.tabela, grupo1, loja_.bike, p.precos);
        double anteriores[6];
        padrao_.escada(p.precos[0] * sorteio_.real(0.9, 0.97), p.tabela, grupo1, loja_.bike, anteriores);
        std::copy(anteriores, anteriores + 4, p.anteriores);
        const double v2 = arredondar(p.precos[1] * 1.06, 2);
        p.fora[0] = arredondar(v2 - v2 * 4.5 / 100, 2);
        p.fora[1] = v2;
        p.fora[2] = arredondar(v2 * 2.5 / 100 + v2, 2);
        p.fora[3] = arredondar(v2 * 5 / 100 + v2, 2);
        if (p.tabela != 1)
            std::copy(QuantidadesPromocao[p.tabela - 5], QuantidadesPromocao[p.tabela - 5] + 4, p.quant);
        p.despesa = percentualDespesa(p.tabela, fl.atributos);
        p.venda = vender(perfil_, f, fl.atributos, fl.compra, fl.cat, p.despesa, p.precos[0]);
        p.calculado = fl.comercial->calculada && codigo != MembroSemCalculo;
        return p;
    }

    void gravarProduto(Gravador &g, const FamiliaLoja &fl, const Produto &p)
    {
        const Familia &f = *fl.familia;
        const bool st = std::strcmp(f.cstIcms, "60") == 0;
        const bool importado = f.origem == 1;
        const bool pisCheio = std::strcmp(f.cstPis, "01") == 0;
        Linha l{
            {"Codigo", p.codigo},
            {"Codigo_Referencia", f.codigo},
            {"Nome", texto(f.nome)},
            {"Tipo", texto(f.tipo)},
            {"Cor", texto(porCodigo(Cores, f.cor).nome)},
            {"Fabricante", texto(porCodigo(Fabricantes, f.fabricante).nome)},
            {"Cor_id", f.cor},
            {"Classe_id", f.classe},
            {"Fabricante_id", f.fabricante},
            {"Classe", texto(porCodigo(Classes, f.classe).nome)},
            {"Filo", texto(f.filo)},
            {"Unidade", texto(f.unidade)},
            {"EAN", ean(f.fabricante, f.codigo)},
            {"Cest", texto(f.cest)},
            {"NCM", texto(f.ncm)},
            {"Tabela", siglaTabela(p.tabela)},
            {"Origem_Produto", f.origem},
            {"Estoque_Atual", fl.estoque},
            {"Estoque_Maximo", fl.comercial->vendas * 3 + 5},
            {"Embalagem", fl.comercial->embalagem},
            {"Obs", texto(f.obs)},
            {"Novidades", texto(f.novidades)},
            {"Ultima_Chegada", data(fl.ultimaChegada)},
            {"cfop_dentro_uf", st ? 5405 : 5102},
            {"cfop_fora_uf", st ? 6404 : 6102},
            {"icms_fuf_cpf", 18.0},
            {"icms_fuf_cnpj", importado ? 4.0 : 12.0},
            {"icms_duf_cpf", st ? 0.0 : 18.0},
            {"icms_duf_cnpj", st ? 0.0 : 18.0},
            {"Custo_Saida", p.venda.custo},
            {"Custo_Filial", fl.vendaRegular.filial},
            {"Preco_Fabrica", fl.compra.valorFabrica},
            {"Despesa", p.despesa},
            {"Cat", double(fl.cat)},
            {"Desconto", 0.0},
            {"Comissao", comissao(p.codigo, f)},
            {"ipi", importado ? 15.0 : 0.0},
            {"pis", pisCheio ? 1.65 : 0.0},
            {"cofins", pisCheio ? 7.6 : 0.0},
            {"cst_icms", texto(f.cstIcms)},
            {"cst_ipi", importado ? QStringLiteral("50") : QStringLiteral("53")},
            {"cst_pis", texto(f.cstPis)},
            {"cst_cofins", texto(f.cstPis)},
            {"Dolar_Entrada", importado ? DolarEntrada : 0.0},
            {"Dolar_Entrada_Calculado", importado ? DolarEntradaCalculado : 0.0},
            {"Calc_Auto", texto(fl.comercial->calcAuto)},
            {"Site", f.codigo % 3 == 0 ? QStringLiteral("S") : QStringLiteral("N")},
        };
        static const char *const precos[] = {"Dunmir1", "Dunmir2", "Dunmir3", "Dunmir4", "Dunmir5", "Dunmir6"};
        static const char *const anteriores[] = {"DunmirAnt1", "DunmirAnt2", "DunmirAnt3", "DunmirAnt4"};
        static const char *const fora[] = {"Pradolino1", "Pradolino2", "Pradolino3", "Pradolino4"};
        static const char *const quant[] = {"Quant1", "Quant2", "Quant3", "Quant4"};
        for (int i = 0; i < 6; ++i)
            l.emplace_back(precos[i], p.precos[i]);
        for (int i = 0; i < 4; ++i) {
            l.emplace_back(anteriores[i], p.anteriores[i]);
            l.emplace_back(fora[i], p.fora[i]);
            l.emplace_back(quant[i], p.quant[i]);
        }
        g.inserir("Produtos", l);
    }

    void gravarCalculo(Gravador &g, const FamiliaLoja &fl, const Produto &p)
    {
        const Familia &f = *fl.familia;
        const Compra &k = fl.compra;
        // The purchase and sale-side data are the family's: a save repeats them in the rows
        // of the promotion members; prices, cost and expense are each product's own.
        const Venda &v = fl.vendaRegular;
        const bool importado = f.origem == 1;
        const QDate entrada = fl.ultimaChegada.isValid() ? fl.ultimaChegada : fl.dataCalculo.addDays(-7);
        const QDate semCotacao(1900, 1, 1);
        auto cotacao = [&](int i) { return importado ? CotacoesImportado[i].taxa : 0.0; };
        auto dataCotacao = [&](int i) {
            return dataHora(importado ? hoje_.addDays(-CotacoesImportado[i].diasAtras) : semCotacao);
        };
        const bool stPago = k.st > 0 && f.codigo % 2 == 1;
        g.inserir("Calculo", {
            {"Codigo_Referencia", f.codigo},
            {"Loja", QStringLiteral("QUILMAR")},
            {"Data", dataHora(fl.dataCalculo)},
            {"Hora", fl.horaCalculo},
            {"Usuario", fl.usuario},
            {"Dt_Entrada", dataHora(entrada)},
            {"Nota_Fiscal", k.nf},
            {"IPI", k.ipi},
            {"Frete", k.frete},
            {"Pedido", k.pedido},
            {"Vlr_Frete", k.vFrete},
            {"ICM_Entrada", k.icms},
            {"CAT", fl.cat},
            {"ICM_Saida", v.icms},
            {"Despesa", p.despesa},
            {"Vlr_Despesa", p.venda.vDespesa},
            {"Custo_Saida", p.venda.custo},
            {"Lucro", p.venda.lucro},
            {"Vlr_AVista", p.precos[0]},
            {"Vlr_30dd", p.precos[1]},
            {"Vlr_3060dd", p.precos[2]},
            {"Vlr_306090dd", p.precos[3]},
            {"Vlr_BALCAO1", p.precos[4]},
            {"Vlr_BALCAO2", p.precos[5]},
            {"Lancado", QStringLiteral("SIM")},
            {"Vlr_IPI", k.vIpi},
            {"Vlr_ICME", k.vIcms},
            {"Substituicao", k.st},
            {"Valor_Fabrica", k.valorFabrica},
            {"Vlr_Filial", v.filial},
            {"Vlr_ICMS", v.vIcms},
            {"Codigo", p.codigo},
            {"Vlr_Financeiro", k.vSt},
            {"IPI_Saida", v.ipi},
            {"Vlr_IPI_Saida", v.vIpi},
            {"dola_negociado", cotacao(0)},
            {"dola_calculado", cotacao(1)},
            {"dola_pago", cotacao(2)},
            {"dola_recalculado", cotacao(3)},
            {"dola_dt_negociado", dataCotacao(0)},
            {"dola_dt_calculado", dataCotacao(1)},
            {"dola_dt_pago", dataCotacao(2)},
            {"dola_dt_recalculado", dataCotacao(3)},
            {"novo_calculo", fl.novoCalculo ? QStringLiteral("S") : QStringLiteral("N")},
            // Empty texts, not nulls, as a save writes them.
            {"calculo_lote", fl.calculoLote ? QStringLiteral("S") : QStringLiteral("")},
            {"arquivo", fl.calculoLote ? QString::fromUtf8(PlanilhaLote) : QStringLiteral("")},
            {"irpj", v.irpj},
            {"vlr_irpj", v.vIrpj},
            {"csll", v.csll},
            {"vlr_csll", v.vCsll},
            {"previdencia", v.prev},
            {"vlr_previdencia", v.vPrev},
            {"Pis", k.pis},
            {"Vlr_PIS", k.vPis},
            {"Pis_Saida", v.pis},
            {"vlr_Pis_Saida", v.vPis},
            {"Cofins", k.cofins},
            {"Vlr_Cofins", k.vCofins},
            {"Cofins_Saida", v.cofins},
            {"Vlr_Cofins_Saida", v.vCofins},
            {"FGTS", v.fgts},
            {"Vlr_FGTS", v.vFgts},
            {"ST_Pago", stPago ? QStringLiteral("S") : QStringLiteral("N")},
            {"ICMS_Pago", QStringLiteral("N")},
        });
        // Who calculated it: the last entry is this calculation, earlier ones go back months.
        const int anteriores = (p.codigo / 7) % 3;
        for (int i = anteriores; i >= 1; --i) {
            const QString outro = QString::fromUtf8(Usuarios[(p.codigo + i) % int(std::size(Usuarios))]);
            g.inserir("log_calculo", {{"codigo", p.codigo},
                                      {"usuario", outro},
                                      {"data_hora", dataHora(fl.dataCalculo.addDays(-45 * i), QTime(10, 15 * i))}});
        }
        g.inserir("log_calculo", {{"codigo", p.codigo},
                                  {"usuario", fl.usuario},
                                  {"data_hora", dataHora(fl.dataCalculo, fl.horaCalculo)}});
    }

    // A price history that reads like a real one: the calculation is the newest row, each
    // earlier one a month or so before it with prices and cost a little lower, every few
    // rows a batch, one of them undone the same day (back to the prices before it).
    void gravarHistorico(Gravador &g, const FamiliaLoja &fl, const Produto &p)
    {
        const auto h = std::find_if(std::begin(Historicos), std::end(Historicos),
                                    [&](const HistoricoDemo &x) { return x.codigo == p.codigo; });
        if (h == std::end(Historicos))
            return;
        const auto fator = [&](int i) { return std::pow(0.992, i) * (1 + 0.015 * std::sin(i * 1.7 + p.codigo % 11)); };
        const auto fatorCusto = [&](int i) { return std::pow(0.993, i) * (1 + 0.01 * std::cos(i * 2.3)); };
        const auto linha = [&](const QDateTime &quando, int i, const QString &origem, const QString &usuario) {
            const double f = i == 0 ? 1 : fator(i);
            const double custo = arredondar(p.venda.custo * (i == 0 ? 1 : fatorCusto(i)), 4);
            double precos[6];
            for (int n = 0; n < 6; ++n)
                precos[n] = arredondar(p.precos[n] * f, 2);
            g.inserir("historico_precos", {{"codigo", p.codigo},
                                           {"data_hora", quando},
                                           {"usuario", usuario},
                                           {"loja", Lojas::nome(loja_)},
                                           {"origem", origem},
                                           {"preco1", precos[0]},
                                           {"preco2", precos[1]},
                                           {"preco3", precos[2]},
                                           {"preco4", precos[3]},
                                           {"preco5", precos[4]},
                                           {"preco6", precos[5]},
                                           {"custo_saida", custo},
                                           {"lucro", margem(precos[0], custo)},
                                           {"planilha", origem == QLatin1String("lote") ? QString::fromUtf8(PlanilhaReajuste) : QString()}});
        };
        const QDateTime calculo(fl.dataCalculo, fl.horaCalculo);
        for (int i = h->pontos - 1; i >= 0; --i) {
            const QString usuario = QString::fromUtf8(Usuarios[(p.codigo + i) % int(std::size(Usuarios))]);
            if (i == 0) {
                linha(calculo, 0, fl.calculoLote ? QStringLiteral("lote") : QStringLiteral("planilha"), fl.usuario);
                break;
            }
            const QDateTime quando(fl.dataCalculo.addDays(-31 * i - (p.codigo + i) % 6), QTime(9 + i % 8, (7 * i) % 60));
            const bool lote = i % 5 == 3;
            linha(quando, i, lote ? QStringLiteral("lote") : QStringLiteral("planilha"), usuario);
            // One batch of a history of five rows or more was undone two hours later.
            if (lote && i + 1 < h->pontos && i == 3 + 5 * ((h->pontos - 5) / 5))
                linha(quando.addSecs(2 * 3600), i + 1, QStringLiteral("desfazer"), usuario);
        }
    }

    const Produto *produto(int codigo) const
    {
        for (const FamiliaLoja &fl : familias_)
            for (const Produto &p : fl.produtos)
                if (p.codigo == codigo)
                    return &p;
        return nullptr;
    }

    const FamiliaLoja &familiaDe(int codigo) const
    {
        for (const FamiliaLoja &fl : familias_)
            if (fl.familia->codigo % 1000000 == codigo % 1000000)
                return fl;
        falhar(QStringLiteral("catálogo"), QStringLiteral("código %1 sem família").arg(codigo));
    }

    void gravarFlags(Gravador &g)
    {
        for (const Flags &f : FlagsFamilia)
            g.inserir("n_promocao", {{"produto", f.produto},
                                     {"flag1", f.flag[0]},
                                     {"flag2", f.flag[1]},
                                     {"flag3", f.flag[2]},
                                     {"flag4", f.flag[3]},
                                     {"flag5", f.flag[4]},
                                     {"flag6", f.flag[5]},
                                     {"flag_abc", texto(f.abc)}});
        for (const Compras &c : ComprasFamilia)
            g.inserir("n_compras", {{"produto", c.produto},
                                    {"flag1", texto(c.flag1)},
                                    {"flag2", texto(c.flag2)},
                                    {"flag3", texto(c.flag3)},
                                    {"observacao", texto(c.observacao)}});
        for (const PrecoMinimo &m : PrecosMinimos) {
            const Produto *p = produto(m.produto);
            g.inserir("produtos_preco_minimo",
                      {{"produto", m.produto},
                       {"valor", arredondar(p->precos[0] * m.fracao1, 2)},
                       {"valor2", m.fracao2 > 0 ? arredondar(p->precos[1] * m.fracao2, 2) : 0.0}});
        }
    }

    void gravarMembros(Gravador &g)
    {
        for (const Membro &m : Membros) {
            if (!naLista(m.lojas, chave_))
                continue;
            const Produto *p = produto(m.codigo);
            if (!p)
                falhar(QStringLiteral("catálogo"), QStringLiteral("membro %1 sem produto").arg(m.codigo));
            const Familia &f = *familiaDe(m.codigo).familia;
            const bool indicar = std::strcmp(m.promocao, "INDICAR") == 0;
            g.inserir("Tabela", {
                {"Codigo", p->codigo},
                {"Promocao", texto(m.promocao)},
                {"CodRef", f.codigo},
                {"loja", QStringLiteral("QUILMAR")},
                {"Valor1", p->precos[0]},
                {"Valor2", p->precos[1]},
                {"Valor3", p->precos[2]},
                {"Valor4", p->precos[3]},
                {"Quant1", p->quant[0]},
                {"Quant2", p->quant[1]},
                {"Quant3", p->quant[2]},
                {"Quant4", p->quant[3]},
                {"classe", texto(porCodigo(Classes, f.classe).nome)},
                {"nome", texto(f.nome)},
                {"filo", texto(f.filo)},
                {"titulo", indicar ? QVariant(QStringLiteral("CALCULO EM LOTE")) : nulo(QMetaType::QString)},
            });
        }
    }

    // Arrivals of the last year, by invoice; stock counts and assembled bicycles enter
    // without a supplier.
    void montarEntradas(FamiliaLoja &fl)
    {
        const Comercial &c = *fl.comercial;
        const Fornecedor &fornecedor = porCodigo(Fornecedores, c.fornecedor);
        const bool bicicleta = fl.familia->classe == 300;
        // The first arrival about a year ago, the last one within the last two months.
        const int ultima = sorteio_.inteiro(2, 60);
        const int passo = c.chegadas > 1 ? (340 - ultima) / (c.chegadas - 1) : 0;
        for (int j = 0; j < c.chegadas; ++j) {
            const int dias = j == c.chegadas - 1 ? ultima : 350 - j * passo - sorteio_.inteiro(0, 10);
            const int lote = bicicleta ? sorteio_.inteiro(1, 4) : sorteio_.inteiro(1, 6) * c.embalagem;
            fl.entradas.push_back({hoje_.addDays(-std::max(dias, 2)), double(lote),
                                   QStringLiteral("LANCAMENTO NF %1").arg(sorteio_.inteiro(10000, 99999)),
                                   QString::fromUtf8(fornecedor.nome), fornecedor.id});
        }
        if (fl.entradas.empty())
            return;
        fl.ultimaEntrada = fl.entradas.back();
        fl.ultimaChegada = fl.ultimaEntrada.data;
        if (fl.familia->codigo % 4 == 1)
            fl.entradas.push_back({hoje_.addDays(-200), double(sorteio_.inteiro(1, 3)), QStringLiteral("BALANCO"),
                                   QStringLiteral(""), nulo(QMetaType::Int)});
        if (bicicleta)
            fl.entradas.push_back({fl.ultimaChegada.addDays(-20), 1.0, QStringLiteral("MONTAGEM - ENTRADA"),
                                   QStringLiteral(""), nulo(QMetaType::Int)});
        std::stable_sort(fl.entradas.begin(), fl.entradas.end(),
                         [](const Entrada &a, const Entrada &b) { return a.data < b.data; });
    }

    // Ids grow with the date, so "the most recent first" is the highest id; the last
    // invoice arrival of a family is its entradaresumo row.
    void gravarEntradas(Gravador &g)
    {
        int id = 0;
        for (const FamiliaLoja &fl : familias_) {
            for (const Entrada &e : fl.entradas)
                g.inserir("entradas", {{"id", ++id},
                                       {"codpro", fl.familia->codigo},
                                       {"data", e.data},
                                       {"quant", e.quant},
                                       {"obs", e.obs},
                                       {"fornecedor", e.fornecedor},
                                       {"cod_fornecedor", e.codFornecedor}});
            if (fl.ultimaChegada.isValid())
                g.inserir("entradaresumo",
                          {{"id", fl.familia->codigo},
                           {"data", fl.ultimaChegada},
                           {"quantidade", fl.ultimaEntrada.quant},
                           {"estoque_anterior", std::max(0, int(fl.estoque - fl.ultimaEntrada.quant))}});
        }
    }

    // Sales orders of the last year, heavier for the families that sell more; a few
    // transfers between stores, valued at cost.
    void gravarVendas(Gravador &g)
    {
        std::vector<const FamiliaLoja *> sorteaveis;
        int pesoTotal = 0;
        for (const FamiliaLoja &fl : familias_)
            if (fl.comercial->vendas > 0) {
                sorteaveis.push_back(&fl);
                pesoTotal += fl.comercial->vendas;
            }
        int pedido = (indice_ + 1) * 100000; // order numbers of their own in each store
        auto gravarPedido = [&](const QDate &dia, const QString &tipo) {
            g.inserir("pedidos_mestre", {{"pedido", ++pedido}, {"data", dia}, {"tipo_pedido", tipo}});
        };
        auto gravarItem = [&](const Produto &p, double quantidade, int pagamento) {
            const double valor = pagamento == 0 ? p.venda.custo : p.precos[std::clamp(pagamento, 1, 4) - 1];
            g.inserir("pedidos_produtos", {{"cod_pedido", pedido},
                                           {"codigo", p.codigo},
                                           {"codigo_referencia", familiaDe(p.codigo).familia->codigo},
                                           {"quantidade", quantidade},
                                           {"valor_unitario", valor},
                                           {"custo", p.venda.custo},
                                           {"tipo_pagamento", pagamento}});
        };

        for (int n = 0; n < perfil_.pedidosPorAno; ++n) {
            const QDate dia = hoje_.addDays(-sorteio_.inteiro(0, 365));
            const bool transferencia = sorteio_.chance(0.06);
            const int pagamento = transferencia ? 0 : sorteio_.inteiro(1, 4);
            gravarPedido(dia, transferencia ? QStringLiteral("TRANSFERENCIA") : QStringLiteral("VENDA"));
            const int itens = sorteio_.inteiro(1, 3);
            for (int i = 0; i < itens; ++i) {
                int sorteado = sorteio_.inteiro(0, pesoTotal - 1);
                const FamiliaLoja *fl = sorteaveis.front();
                for (const FamiliaLoja *candidata : sorteaveis) {
                    if (sorteado < candidata->comercial->vendas) {
                        fl = candidata;
                        break;
                    }
                    sorteado -= candidata->comercial->vendas;
                }
                const std::size_t membros = fl->produtos.size();
                const Produto &p = membros > 1 && sorteio_.chance(0.3)
                                       ? fl->produtos[std::size_t(sorteio_.inteiro(1, int(membros) - 1))]
                                       : fl->produtos.front();
                const int maximo = fl->atributos.bicicleta ? 1 : (fl->atributos.lubrificante ? 6 : 3);
                gravarItem(p, sorteio_.inteiro(1, maximo), pagamento);
            }
        }
        auto gravarFixas = [&](const auto &vendas) {
            for (const VendaFixa &v : vendas) {
                gravarPedido(hoje_.addDays(-v.diasAtras), QString::fromUtf8(v.tipo));
                gravarItem(*produto(v.codigo), v.quantidade, v.pagamento);
            }
        };
        if (Lojas::nome(loja_) == QLatin1String(Lojas::Matriz))
            gravarFixas(VendasFixasMatriz);
        gravarFixas(VendasFixasLojas);
    }

    int indice_;
    const Loja &loja_;
    QString chave_;
    const PerfilLoja &perfil_;
    QDate hoje_;
    Sorteio sorteio_;
    PrecosPadrao padrao_;
    std::vector<FamiliaLoja> familias_;
};

} // namespace

// ---------------------------------------------------------------------------------------

ConstrutorDemo::ConstrutorDemo(QString destino, QString modelos, QDate hoje)
    : destino_(QDir(destino).absolutePath()), modelos_(std::move(modelos)), hoje_(hoje)
{
}

QString ConstrutorDemo::arquivoDaLoja(const QString &chave)
{
    return chave.toLower() + QStringLiteral(".fdb");
}

void ConstrutorDemo::construir()
{
    relatorio_.clear();
    if (!QDir().mkpath(destino_))
        falhar(QStringLiteral("pasta de destino"), QStringLiteral("não foi possível criar %1").arg(destino_));
    for (int i = 0; i < Lojas::Quantidade; ++i)
        construirLoja(i);
    construirSuporte();
    escreverDbConfig();
    escreverPlanilhaLote();
}

QString ConstrutorDemo::copiarModelo(const QString &modelo, const QString &arquivo)
{
    const QString origem = QDir(modelos_).filePath(modelo + QStringLiteral(".fdb"));
    if (!QFileInfo::exists(origem))
        falhar(QStringLiteral("modelo %1").arg(modelo),
               QStringLiteral("%1 não existe (construa o alvo calculos_templates)").arg(origem));
    const QString temporario = QDir(destino_).filePath(arquivo + QStringLiteral(".construindo"));
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario))
        falhar(QStringLiteral("modelo %1").arg(modelo),
               QStringLiteral("não foi possível copiar %1 para %2").arg(origem, temporario));
    QFile::setPermissions(temporario, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return temporario;
}

void ConstrutorDemo::publicar(const QString &temporario, const QString &arquivo)
{
    const QString final = QDir(destino_).filePath(arquivo);
    if (QFileInfo::exists(final) && !QFile::remove(final))
        falhar(arquivo, QStringLiteral("não foi possível substituir %1").arg(final));
    if (!QFile::rename(temporario, final))
        falhar(arquivo, QStringLiteral("não foi possível renomear %1").arg(temporario));
}

void ConstrutorDemo::construirLoja(int indice)
{
    const Loja &loja = Lojas::Tabela[indice];
    const QString chave = Lojas::chave(loja);
    const bool matriz = Lojas::nome(loja) == QLatin1String(Lojas::Matriz);
    const QString arquivo = arquivoDaLoja(chave);
    const QString temporario = copiarModelo(matriz ? QStringLiteral("matriz") : QStringLiteral("loja"), arquivo);
    int produtos = 0, calculos = 0, pedidos = 0, entradas = 0;
    {
        LojaDemo dados(indice, hoje_);
        Gravador g(temporario, Lojas::nome(loja));
        g.inserir("identidade_loja", {{"loja", Lojas::nome(loja)}});
        dados.gravar(g);
        g.confirmar();
        produtos = g.linhas("Produtos");
        calculos = g.linhas("Calculo");
        pedidos = g.linhas("pedidos_mestre");
        entradas = g.linhas("entradas");
    }
    publicar(temporario, arquivo);
    relatorio_ << QStringLiteral("%1 %2: %3 produtos, %4 cálculos, %5 pedidos, %6 entradas%7")
                      .arg(Lojas::nome(loja), -11)
                      .arg(QDir(destino_).filePath(arquivo))
                      .arg(produtos)
                      .arg(calculos)
                      .arg(pedidos)
                      .arg(entradas)
                      .arg(matriz ? QStringLiteral(" (matriz)") : QString());
}

void ConstrutorDemo::construirSuporte()
{
    const QString arquivo = arquivoSuporte();
    const QString temporario = copiarModelo(QStringLiteral("suporte"), arquivo);
    const PrecosPadrao padrao;
    {
        Gravador g(temporario, QStringLiteral("SUPORTE"));
        for (const Direito &d : Direitos)
            g.inserir("Propriedade", {{"ID", d.id}, {"NOME", texto(d.nome)}, {"VALOR", texto(d.valor)}});
        for (double v : padrao.lista())
            g.inserir("VALORES_PADRAO", {{"VALOR", v}});
        g.confirmar();
    }
    publicar(temporario, arquivo);
    relatorio_ << QStringLiteral("%1 %2: %3 direitos, %4 preços padrão")
                      .arg(QStringLiteral("SUPORTE"), -11)
                      .arg(QDir(destino_).filePath(arquivo))
                      .arg(int(std::size(Direitos)))
                      .arg(int(padrao.lista().size()));
}

void ConstrutorDemo::escreverDbConfig()
{
    const QDir pasta(destino_);
    QString texto = QStringLiteral("; Bases de demonstração (caminhos locais, abertos sem servidor)\n[DB]\n");
    texto += QStringLiteral("%1=%2\n").arg(QLatin1String(Lojas::ChaveSuporte), pasta.filePath(arquivoSuporte()));
    for (const Loja &l : Lojas::Tabela)
        texto += QStringLiteral("%1=%2\n").arg(Lojas::chave(l), pasta.filePath(arquivoDaLoja(Lojas::chave(l))));
    QSaveFile f(pasta.filePath(QStringLiteral("dbconfig.ini")));
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        falhar(QStringLiteral("dbconfig.ini"), f.errorString());
    relatorio_ << QStringLiteral("%1 %2").arg(QStringLiteral("dbconfig.ini"), -11).arg(f.fileName());
}

// The workbook and its column mapping for trying the batch import (the README's examples).
void ConstrutorDemo::escreverPlanilhaLote()
{
    const QDir pasta(destino_);
    const QString planilha = pasta.filePath(QLatin1String(PlanilhaPrecos));
    size_t i = 0;
    try {
        WorkbookWriter::gravar(planilha, {QStringLiteral("CODIGO"), QStringLiteral("EMPRESA"), QStringLiteral("PRECO 1")},
                               [&](QStringList &linha) {
                                   if (i == std::size(PrecosPlanilha))
                                       return false;
                                   const PrecoPlanilha &p = PrecosPlanilha[i++];
                                   linha = QStringList{QString::number(p.codigo), QStringLiteral("DUNMIR"),
                                                       FormatoNumero::formatar(p.preco1, 2, false)};
                                   return true;
                               });
    } catch (const std::exception &e) {
        falhar(QLatin1String(PlanilhaPrecos), QString::fromUtf8(e.what()));
    }
    relatorio_ << QStringLiteral("%1 %2").arg(QLatin1String(PlanilhaPrecos), -11).arg(planilha);
    QSaveFile f(pasta.filePath(QStringLiteral("config_columns.ini")));
    if (!f.open(QIODevice::WriteOnly) || f.write(MapeamentoPlanilha) < 0 || !f.commit())
        falhar(QStringLiteral("config_columns.ini"), f.errorString());
    relatorio_ << QStringLiteral("%1 %2").arg(QStringLiteral("config_columns.ini"), -11).arg(f.fileName());
}

} // namespace demo
