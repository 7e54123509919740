/*
 * Builds a folder of demonstration databases, plus the settings file, price workbook and column
 * mapping that go with them. For each store, LojaDemo first works out every family in memory by
 * driving the real pricing engine on a windowless worksheet, and Gravador then writes the result
 * in one transaction. Each database is filled under a temporary name and takes its final name only
 * after the commit. A store's draws share one seeded generator, so adding, removing or moving a
 * draw changes the data that follow it. Failures found here go through falhar, which throws with
 * the name of the step.
 */
#include "construtordemo.h"
#include "catalogo.h"
#include "common/workbookwriter.h"
#include "forms/formatonumero.h"
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "persist/gravadorproduto.h"
#include "persist/precospromocao.h"
#include "pricing/calculadora.h"
#include "stores/faixascodigo.h"
#include "stores/firebird.h"
#include "stores/lojas.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"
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

// Being noreturn, it can end a lookup function that has no value to give back. Both texts go
// through one arg call, which replaces the two marks in a single pass, so a percent mark in the
// step's name is not taken for a placeholder.
[[noreturn]] void falhar(const QString &etapa, const QString &mensagem)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(etapa, mensagem).toStdString());
}

// std::mt19937 gives the same numbers everywhere; the standard distributions do not, so
// the draws are made here from its raw output.
class Sorteio {
public:
    // The same seed starts the same sequence, so the seed in a store's profile is what makes its
    // figures differ from the other stores' draws.
    explicit Sorteio(unsigned semente) : gerador_(semente) {}
    // Both ends are included: for 1 to 3 a raw value of 7 gives 7 % 3 = 1 and so 2. The upper end
    // must not be below the lower one, since an upper end just one below would make the divisor
    // zero.
    int inteiro(int de, int ate) { return de + int(gerador_() % unsigned(ate - de + 1)); }
    // Dividing the 32-bit raw value by 2^32 gives a fraction from 0 up to but not including 1,
    // which is then stretched over the range. One raw value is used per call.
    double real(double de, double ate) { return de + (ate - de) * (double(gerador_()) / 4294967296.0); }
    // Uses up one raw value whatever the outcome. A probability of 0 never succeeds and one of 1
    // does every time, because the fraction stays below 1.
    bool chance(double p) { return real(0, 1) < p; }

private:
    // Each draw advances this state, so the figures depend on how many draws came before them.
    std::mt19937 gerador_;
};

// The module's own rules, so the demo data agree with what the worksheet computes: the
// field rounding, the margin, the commission of a save.
double arredondar(double x, int casas) { return FormatoNumero::arredondar(x, casas); }
// Shared by the promotion members and the price history, so their margins follow the engine's
// definition rather than a formula repeated here.
double margem(double preco, double custo) { return Calculadora::CalcularMargem(preco, custo); }

// Finds a row of a catalogue table by its id and returns a reference into the table, without a
// copy. The array size is deduced, so one function serves makers, classes, colours and suppliers.
template <class T, std::size_t N>
const T &porCodigo(const T (&tabela)[N], int id)
{
    for (const T &t : tabela)
        if (t.id == id)
            return t;
    // An id missing from the catalogue stops the build here, so callers can read fields of the
    // result without testing it.
    falhar(QStringLiteral("catálogo"), QStringLiteral("código %1 ausente").arg(id));
}

// Finds the store's profile by its exact key. LojaDemo keeps the returned reference as a member,
// which works because it points into the Perfis table and not at a temporary.
const PerfilLoja &perfilDe(const QString &chave)
{
    for (const PerfilLoja &p : Perfis)
        if (chave == QLatin1String(p.chave))
            return p;
    // A store in Lojas::Tabela needs a row in Perfis too; without one its database cannot be
    // built.
    falhar(QStringLiteral("catálogo"), QStringLiteral("a loja %1 não tem perfil").arg(chave));
}

// Tells whether a store key is in a semicolon-separated list.
bool naLista(const char *lista, const QString &chave)
{
    // An empty list means every store, so a row without restriction needs no keys at all.
    if (!*lista)
        return true;
    // The pieces are compared exactly and are not trimmed: "A;B" contains B, but "A; B" contains "
    // B" instead.
    return QString::fromUtf8(lista).split(QLatin1Char(';')).contains(chave);
}

// ---------------------------------------------------------------------------------------
// Price table of a code: 1 for the regular range, 5 to 9 for the promotion tables.
int tabelaDoCodigo(int codigo) { return codigo >= 5000000 ? codigo / 1000000 : 1; }

// Puts the table number in the millions place and keeps the family's last six digits: family
// 1001234 in table 7 becomes 7001234. familiaDe goes the other way by comparing those six digits.
int codigoMembro(int familia, int t) { return t * 1000000 + familia % 1000000; }

// The worksheet caption and the attributes derived from the name both use this text, so the two
// cannot disagree.
QString legendaDe(const Familia &f)
{
    return QString::fromUtf8(f.nome) + QLatin1Char(' ') + QLatin1String(porCodigo(Fabricantes, f.fabricante).nome);
}

// Origin 1 is what counts as imported throughout: it decides the IPI, the interstate ICMS rate and
// whether dollar quotes are written.
bool importado(const Familia &f) { return f.origem == 1; }
// A cstPis of "01" brings the full PIS and COFINS rates, 1.65 and 7.6, on the purchase side and in
// the product row. With another value both are zero.
bool pisCheio(const Familia &f) { return std::strcmp(f.cstPis, "01") == 0; }
// The sale-side IPI of the product row, which the load hands to the worksheet.
double ipiProduto(const Familia &f) { return importado(f) ? 15.0 : 0.0; }

// The attributes a load gives the product.
AtributosProduto atributosDe(const Familia &f)
{
    // The worksheet and the family record both get their attributes from here, so the engine
    // computes with the same data that later decide stock, expense and quantities sold.
    AtributosProduto a;
    a.ProdutoOrigem = f.origem;
    a.ProdutoFilo = QString::fromUtf8(f.filo);
    a.CstIcms = QString::fromUtf8(f.cstIcms);
    a.CstPis = QString::fromUtf8(f.cstPis);
    a.IpiSaidaProduto = ipiProduto(f);
    // The flags read later, such as FlagBicicleta and FlagLubrificante, are not assigned above, so
    // whatever they hold beyond their defaults comes from this call.
    a.derivarDoNome(QString::fromUtf8(f.nome), legendaDe(f), f.classe);
    return a;
}

// Commission rate a save writes for a code of the family.
double comissao(int codigo, const Familia &f)
{
    // The code is the product's own, so a promotion member is rated by its member code while name
    // and class stay the family's.
    return GravadorProduto::CalcularComissao(codigo, QString::fromUtf8(f.nome),
                                             QLatin1String(porCodigo(Classes, f.classe).nome));
}

// The standard prices of the support database, which the worksheet snaps to.
std::vector<double> listaPrecosPadrao()
{
    // Expands each range into its single prices. Nothing is sorted or merged, so the list follows
    // the order of FaixasPrecoPadrao.
    std::vector<double> lista;
    for (const FaixaPrecoPadrao &f : FaixasPrecoPadrao)
        for (int i = 0;; ++i) {
            // Each value is computed from the start of the range rather than from the value before
            // it, so rounding errors do not build up. The step must be positive or the loop would
            // not end.
            const double v = arredondar(f.de + i * f.passo, 2);
            // The small tolerance keeps the upper bound itself in the list despite binary
            // fractions. A range from 10 to 12 in steps of 0.5 gives 10, 10.5, 11, 11.5 and 12,
            // then stops at 12.5.
            if (v > f.ate + 0.001)
                break;
            lista.push_back(v);
        }
    return lista;
}

// ---------------------------------------------------------------------------------------
// An earlier calculation as the worksheet left it: the purchase side of a family, and the
// sale side at one price.
struct Compra {
    // A rate and its amount go in pairs, the amount carrying a leading v: ipi with vIpi, st with
    // vSt. There is one record per family, and its promotion members reuse it.
    double nf = 0, pedido = 0, ipi = 0, vIpi = 0, st = 0, vSt = 0, pis = 0, vPis = 0;
    double cofins = 0, vCofins = 0, frete = 0, vFrete = 0, icms = 0, vIcms = 0, valorFabrica = 0;
};

struct Venda {
    // The defaults only matter until calcular fills the record from the worksheet, which
    // overwrites every field.
    double cat = 100;
    double icms = 0, vIcms = 0, ipi = 0, vIpi = 0, pis = 0, vPis = 0, cofins = 0, vCofins = 0;
    double irpj = 0, vIrpj = 0, csll = 0, vCsll = 0, prev = 0, vPrev = 0, fgts = 0, vFgts = 0;
    double vDespesa = 0, custo = 0, filial = 0, lucro = 0;
};

// A worksheet without a window, with only the calculation on it: every demo price, cost
// and margin is what the engine and a save give for the product, so a rule changed there
// moves the demo with it.
class PlanilhaDemo {
public:
    PlanilhaDemo()
    {
        // The list and the checkbox are set once, before any calculation. carregar touches
        // neither, so they hold for each store and family this worksheet is used for.
        f_.ListaPrecosPadrao = listaPrecosPadrao();
        f_.caixa(Campo::chPrecoPadrao).setChecked(true);
    }

    // The product as a load leaves it: store, code, caption, attributes and the purchase
    // rates of the family.
    void carregar(const Loja &loja, int codigo, const Familia &f, const Comercial &c)
    {
        ListaSuspensa &lojas = f_.lista(Campo::eLojas);
        // The selection goes by the text of the store's name, so the list must carry the name
        // exactly as Lojas::nome gives it; a name it lacks yields index -1.
        lojas.setItemIndex(lojas.itens().indexOf(Lojas::nome(loja)));
        f_.FlagLojaBike = loja.bike;
        f_.edit(Campo::eCodigo).setTexto(QString::number(codigo));
        f_.rotulo(Campo::lblProduto).setCaption(legendaDe(f));
        f_.atributos = atributosDe(f);
        w(Campo::eNF, c.valorNota);
        // The catalogue holds the order as a fraction of the invoice: an invoice value of 200 with
        // a fraction of 0.5 puts 100 in the order field.
        w(Campo::ePedido, c.valorNota * c.pedido);
        w(Campo::eIPI_Entrada, c.ipi);
        w(Campo::eSubstituicao, c.st);
        w(Campo::eFrete, c.frete);
        w(Campo::eICMS_Entrada, c.icms);
        // The zeros have to be written too. The same worksheet serves one family after another,
        // and a rate left from the previous product would otherwise enter this one's cost.
        w(Campo::ePIS_Entrada, pisCheio(f) ? 1.65 : 0);
        w(Campo::eCofins_Entrada, pisCheio(f) ? 7.6 : 0);
    }

    // The cash price that leaves the margin aimed at: the cost is linear in the price.
    double precoParaMargem(double margemAlvo)
    {
        // Two calculations, at 100 and at 1100, fix the straight line of the cost. Costs of 130
        // and 430 give 0.3 per unit of price and a fixed part of 100; a margin of 20 then leaves 1
        // - 0.3 - 0.2 = 0.5, and the price is 200. The worksheet is left at 1100, so the caller
        // must set its own price before reading any.
        const double custo100 = calcular(100).custo;
        const double porReal = (calcular(1100).custo - custo100) / 1000;
        const double fixo = custo100 - 100 * porReal;
        const double resto = 1 - porReal - margemAlvo / 100;
        // When taxes and margin use up nearly the whole price, the division would give a huge or
        // negative figure. At 0.05 or less the price falls back to one and a half times the fixed
        // part.
        return resto > 0.05 ? fixo / resto : fixo * 1.5;
    }

    // The six prices the ladder gives from a cash price.
    void escada(double preco, double precos[6])
    {
        // The first price is read back from the ladder and not copied from the argument, so
        // callers should use precos[0] as the cash price. The worksheet keeps these prices
        // afterwards, and precosPromocao works from them.
        w(Campo::VlCalculado1, preco);
        Calculadora(f_).CalcularPrazos();
        for (int i = 0; i < 6; ++i)
            precos[i] = v(CamposPlanilha::Escada[std::size_t(i)].calculado);
    }

    // The store's formula at the cash price.
    Venda calcular(double preco)
    {
        // Runs the whole formula, not just the ladder, and copies the sale side out at once,
        // because the next calculation overwrites the same fields.
        w(Campo::VlCalculado1, preco);
        Calculadora(f_).Calcular();
        using namespace Campo;
        Venda r;
        r.cat = v(eCAT);
        r.icms = v(eICMS_Saida), r.vIcms = v(vICMS_Saida), r.ipi = v(eIPI_Saida), r.vIpi = v(vIPI_Saida);
        r.pis = v(ePIS_Saida), r.vPis = v(vPIS_Saida), r.cofins = v(eCofins_Saida), r.vCofins = v(vCofins_Saida);
        r.irpj = v(eIRPJ), r.vIrpj = v(vIRPJ), r.csll = v(eCSLL), r.vCsll = v(vCSLL);
        r.prev = v(ePREVIDENCIA), r.vPrev = v(vPrevidencia), r.fgts = v(eFGTS), r.vFgts = v(vFGTS);
        r.vDespesa = v(vDespesas), r.custo = v(eCusto), r.filial = v(eFilial), r.lucro = v(eLucro);
        return r;
    }

    // The purchase side of the last calculation.
    Compra compra() const
    {
        using namespace Campo;
        // Computes nothing: it reads what the last calculation left. It has to be called after
        // calcular and before another product is loaded.
        Compra k;
        k.nf = v(eNF), k.pedido = v(ePedido), k.ipi = v(eIPI_Entrada), k.vIpi = v(vIPI_Entrada);
        k.st = v(eSubstituicao), k.vSt = v(vSubstituicao), k.pis = v(ePIS_Entrada), k.vPis = v(vPIS_Entrada);
        k.cofins = v(eCofins_Entrada), k.vCofins = v(vCofins_Entrada), k.frete = v(eFrete), k.vFrete = v(vFrete);
        k.icms = v(eICMS_Entrada), k.vIcms = v(vICMS_Entrada), k.valorFabrica = v(eValorFabrica);
        return k;
    }

    // The four out-of-state prices from the 30-day one.
    void precosFora(double preco2, double fora[4])
    {
        // The 30-day price goes in as the second field and the engine derives from it; all four
        // are then read back, the second included. Ladder prices are not written here.
        w(Campo::vlrFora2, preco2);
        Calculadora(f_).DerivarPrecosFora();
        const NomeCampo campos[] = {Campo::vlrFora1, Campo::vlrFora2, Campo::vlrFora3, Campo::vlrFora4};
        for (int i = 0; i < 4; ++i)
            fora[i] = v(campos[i]);
    }

    // The prices and the cost a save gives a promotion table from the worksheet as it stands.
    PrecosPromocao precosPromocao() { return PrecosPromocao(f_); }

private:
    double v(NomeCampo campo) const { return f_.num(campo).valor(); }
    void w(NomeCampo campo, double valor) { f_.num(campo).setValor(valor); }

    // The declaration order matters: the application takes the dialogs and the form takes the
    // application, so each must be built before its user and is destroyed after it.
    DialogosRoteiro dialogos_;
    Aplicacao app_{dialogos_};
    TFormPrincipal f_{app_, AmbientePrincipal{QString(), [](TFormPrincipal &, const std::exception &e) {
                                                  // The form hands its errors to this function, which
                                                  // throws instead of asking a user, so a calculation
                                                  // that fails this way ends the build with the
                                                  // engine's message.
                                                  falhar(QStringLiteral("cálculo"), mensagemErro(e));
                                              }}};
};

// ---------------------------------------------------------------------------------------
// One database, filled in one transaction. Statements are prepared once per column set and
// reused, which is what keeps the whole chain within seconds.
using Linha = std::vector<std::pair<const char *, QVariant>>;

// Turns rows given as column and value pairs into inserts, counts them by table, and reports
// database errors with the step's name. Work not confirmed is dropped when the object goes away.
class Gravador {
public:
    Gravador(const QString &caminho, const QString &etapa) : etapa_(etapa)
    {
        try {
            // Connection and write transaction are both opened here. If either fails the
            // constructor throws, so an existing object can take inserts at once.
            anexo_ = std::make_unique<AnexoFirebird>(caminho, QStringLiteral("SYSDBA"), QString());
            anexo_->iniciar(AnexoFirebird::Modo::Escrita);
        } catch (const EDatabaseError &e) {
            falhar(etapa_, QStringLiteral("não foi possível abrir %1: %2").arg(caminho, e.mensagem()));
        }
    }

    void inserir(const char *tabela, const Linha &colunas)
    {
        // The column name serves three times: in the column list, as the marker in the statement
        // and as the name of the bound value. That keeps the three in step whatever the order of
        // the pairs.
        QStringList nomes, marcas;
        Parametros valores;
        for (const auto &c : colunas) {
            nomes << QLatin1String(c.first);
            marcas << QLatin1Char(':') + QLatin1String(c.first);
            valores.emplace_back(QLatin1String(c.first), c.second);
        }
        // Only table and column names enter the text, and the values are bound. Rows with the same
        // columns in the same order therefore give identical text, which is what lets a prepared
        // statement be reused.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(tabela), nomes.join(QStringLiteral(", ")),
                                     marcas.join(QStringLiteral(", ")));
        try {
            anexo_->executar(sql, valores);
        } catch (const EDatabaseError &e) {
            falhar(etapa_, QStringLiteral("%1 em %2").arg(e.mensagem(), QLatin1String(tabela)));
        }
        // Counted after the insert has succeeded. The key is the table name as spelled by the
        // caller, so linhas must be asked with the same capitals.
        ++linhas_[QLatin1String(tabela)];
    }

    int linhas(const char *tabela) const
    {
        // Looks up with find so that asking for a table without rows gives 0 and adds no entry.
        const auto it = linhas_.find(QLatin1String(tabela));
        return it == linhas_.end() ? 0 : it->second;
    }

    void confirmar()
    {
        // The counts live in this object and not in the transaction, so they can still be read
        // after the commit.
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

// A null that still carries its column type, unlike a default QVariant, which has none.
QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }
// A null pointer becomes a database null, while any other text, even one of length zero, stays
// text.
QVariant texto(const char *t) { return t ? QVariant(QString::fromUtf8(t)) : nulo(QMetaType::QString); }
// A family without arrivals has an invalid date, which is stored as null.
QVariant data(const QDate &d) { return d.isValid() ? QVariant(d) : nulo(QMetaType::QDate); }
// There is no check for an invalid date here, so callers pass real ones. Without a time the moment
// is midnight.
QVariant dataHora(const QDate &d, const QTime &t = QTime(0, 0)) { return QVariant(QDateTime(d, t)); }

QString ean(int fabricante, int codigo)
{
    // The prefix, four digits of the maker and the last five of the code make twelve digits. Maker
    // 12 and code 1001234 give 789001201234.
    QString digitos = QStringLiteral("789%1%2").arg(fabricante, 4, 10, QLatin1Char('0')).arg(codigo % 100000, 5, 10, QLatin1Char('0'));
    int soma = 0;
    // Weights 1 and 3 alternate from the left. For 789001201234 the sum is 67.
    for (int i = 0; i < digitos.size(); ++i)
        soma += digitos[i].digitValue() * (i % 2 ? 3 : 1);
    // The check digit brings the sum up to a multiple of ten: 67 needs 3. The outer remainder
    // turns a 10 into 0 when the sum already is such a multiple.
    return digitos + QString::number((10 - soma % 10) % 10);
}

// ---------------------------------------------------------------------------------------
// A store's catalogue: every product of every family with its prices and calculation.
struct Produto {
    // One sellable code, either the regular product or a promotion member. Its six prices are the
    // ladder or the table's derived prices, while earlier and out-of-state prices come in fours.
    int codigo = 0;
    int tabela = 1;
    double precos[6] = {};
    double anteriores[4] = {};
    double fora[4] = {};
    // A regular product keeps one unit for each price; novoProduto replaces these numbers for the
    // promotion tables.
    int quant[4] = {1, 1, 1, 1};
    double despesa = 0; // the rate a save writes for the code's table
    double custo = 0, lucro = 0;
    // Decides whether the product gets calculation, log and history rows. Without it only the
    // product row is written.
    bool calculado = false;
};

struct Entrada {
    QDate data;
    double quant = 0;
    QString obs;
    QString fornecedor;
    // Kept as a variant because stock counts and assembled bicycles have no supplier, which is
    // stored as a null id.
    QVariant codFornecedor;
};

struct FamiliaLoja {
    // Both pointers refer to rows of the catalogue tables and own nothing. montarFamilia sets them
    // first, since its helpers read through them.
    const Familia *familia = nullptr;
    const Comercial *comercial = nullptr;
    AtributosProduto atributos;
    Compra compra;
    // Usually equal to vendaRegular.cat. It differs for the families cat80 names, where the
    // product rows get 80 and the calculation rows keep what the engine used.
    double cat = 100; // as the product rows keep it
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

// Applies to one store only; for the others the answer is no whatever the family.
bool cat80(const QString &chave, int familia)
{
    if (chave != QLatin1String("MIRTO"))
        return false;
    return std::find(std::begin(FamiliasCat80Mirto), std::end(FamiliasCat80Mirto), familia)
           != std::end(FamiliasCat80Mirto);
}

// The factor multiplies the cash price before the ladder is run, so all the prices of the family
// follow it. A family without an entry for the store gets 1 and keeps its price.
double fatorLiquidacao(const QString &chave, int familia)
{
    for (const Liquidacao &l : Liquidacoes)
        if (chave == QLatin1String(l.loja) && l.codigo == familia)
            return l.fator;
    return 1;
}

// The constructor computes the whole catalogue without touching a database, and gravar then writes
// it. gravar also draws the sales from the same generator, so a second call would continue the
// sequence and give different orders.
class LojaDemo {
public:
    LojaDemo(int indice, const QDate &hoje)
        : indice_(indice), loja_(Lojas::Tabela[indice]), chave_(Lojas::chave(loja_)), perfil_(perfilDe(chave_)), hoje_(hoje), sorteio_(perfil_.semente)
    {
        // The two tables are walked side by side: row i of one describes the same family as row i
        // of the other. montarFamilia checks the codes.
        for (std::size_t i = 0; i < std::size(Familias); ++i)
            familias_.push_back(montarFamilia(Familias[i], Comerciais[i]));
    }

    void gravar(Gravador &g)
    {
        // Product rows go first and the tables built from them follow. Sales come last and are the
        // one part of writing that draws random numbers.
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
        // The tables are matched by position, so an insertion in just one of them would give
        // families each other's costs. Comparing the codes stops the build instead.
        if (f.codigo != c.codigo)
            falhar(QStringLiteral("catálogo"), QStringLiteral("família %1 fora de ordem").arg(f.codigo));
        FamiliaLoja fl;
        fl.familia = &f;
        fl.comercial = &c;
        fl.atributos = atributosDe(f);

        // The chain prices from the head store's margin; each store moves a little from it,
        // and its own taxes decide the margin that is left.
        planilha_.carregar(*Lojas::porNome(QLatin1String(Lojas::Matriz)), f.codigo, f, c);
        // The worksheet is loaded with the head store at this point, so the base price is the same
        // for every store before its own factors apply.
        double p1 = planilha_.precoParaMargem(c.margem);
        // The profile's factor, up to 1.5 percent either way, and any clearance factor are
        // multiplied in. A base of 200 with factors 1.02, 1.01 and 1 becomes 206.04.
        p1 *= perfil_.fatorPreco * sorteio_.real(0.985, 1.015) * fatorLiquidacao(chave_, f.codigo);
        // Each product's earlier prices lie a little below its current ones.
        std::vector<double> baixas;
        // The loop includes the terminator's position to get one factor more than there are
        // tables. For "57", entry 0 is for the regular product, entry 1 for table 5 and entry 2
        // for table 7.
        for (std::size_t i = 0; i <= std::strlen(c.promocoes); ++i)
            baixas.push_back(sorteio_.real(0.9, 0.97));

        // Loads the family again for the store being built, so that the prices and costs from here
        // on use its own formula.
        planilha_.carregar(loja_, f.codigo, f, c);
        Produto regular = novoProduto(fl, f.codigo);
        // The earlier prices, first: they are the ladder and the tables at a lower price.
        planilha_.escada(p1, regular.precos);
        // The cash price as the ladder returned it, which may have been snapped. The lower prices
        // and the calculation below start from it and not from p1.
        const double v1 = regular.precos[0];
        double anteriores[6];
        planilha_.escada(v1 * baixas[0], anteriores);
        std::copy(anteriores, anteriores + 4, regular.anteriores);
        std::vector<Produto> membros;
        // Each character is the digit of a promotion table, so '7' yields 7 and a member code in
        // the seven millions.
        for (const char *t = c.promocoes; *t; ++t) {
            const int tabela = *t - '0';
            Produto m = novoProduto(fl, codigoMembro(f.codigo, tabela));
            planilha_.escada(v1 * baixas[std::size_t(t - c.promocoes) + 1], anteriores);
            // Built after the ladder was run at the lowered price, because it takes its prices
            // from the worksheet as it stands.
            PrecosPromocao antes = planilha_.precosPromocao();
            if (tabela == 7)
                antes.PrecoUnico60000();
            const auto p = antes.PrecosDaTabela(FaixasCodigo::tabelaDe(m.codigo));
            std::copy(p.begin(), p.begin() + 4, m.anteriores);
            membros.push_back(m);
        }

        // The calculation at the cash price, and what a save derives from it.
        planilha_.escada(p1, regular.precos);
        // The loop left the worksheet at a lowered price, so the ladder is restored just above
        // before the full calculation. The purchase side must be read next, from this same
        // calculation.
        fl.vendaRegular = planilha_.calcular(v1);
        fl.compra = planilha_.compra();
        fl.cat = cat80(chave_, f.codigo) ? 80 : fl.vendaRegular.cat;
        regular.custo = fl.vendaRegular.custo;
        regular.lucro = fl.vendaRegular.lucro;
        fl.produtos.push_back(regular);
        // Taken once, after the calculation at the current price, so the members derive their
        // prices and cost from the regular product's final state.
        PrecosPromocao promocao = planilha_.precosPromocao();
        for (Produto &m : membros) {
            const PrecosDerivados d = promocao.DerivarPrecosPromocao(FaixasCodigo::tabelaDe(m.codigo));
            std::copy(d.p.begin(), d.p.end(), m.precos);
            m.custo = d.custo;
            // The margin is recomputed from the member's own cash price and cost; the regular
            // product's would not fit them.
            m.lucro = margem(m.precos[0], m.custo);
            // Members are added after the regular product, which must stay at index 0 for
            // gravarVendas.
            fl.produtos.push_back(m);
        }
        // Out-of-state prices start 6 percent above each product's 30-day price: 152.90 gives
        // 162.07. This comes after the promotion prices were derived, since it writes to the
        // worksheet.
        for (Produto &p : fl.produtos) {
            double fora[4];
            planilha_.precosFora(arredondar(p.precos[1] * 1.06, 2), fora);
            std::copy(fora, fora + 4, p.fora);
        }

        // A used bicycle is a single piece. For other families the ceiling grows with sales: a
        // weight of 5 allows 0 to 26 units.
        fl.estoque = fl.atributos.FlagBicicletaUsada ? 1 : sorteio_.inteiro(0, c.vendas * 4 + 6);
        // Must run before the calculation date is chosen, since it sets the last arrival. The date
        // is then capped at today: goods that came 2 days ago with a draw of 6 give today. Without
        // arrivals the date lies 20 to 150 days back.
        montarEntradas(fl);
        // A price is recalculated a few days after the goods arrive.
        fl.dataCalculo = fl.ultimaChegada.isValid()
                             ? std::min(hoje_, fl.ultimaChegada.addDays(sorteio_.inteiro(0, 6)))
                             : hoje_.addDays(-sorteio_.inteiro(20, 150));
        fl.usuario = QString::fromUtf8(Usuarios[sorteio_.inteiro(0, int(std::size(Usuarios)) - 1)]);
        fl.horaCalculo = QTime(sorteio_.inteiro(8, 17), sorteio_.inteiro(0, 59), sorteio_.inteiro(0, 59));
        // About four calculations in five are marked as new.
        fl.novoCalculo = sorteio_.chance(0.8);
        fl.calculoLote = std::find(std::begin(FamiliasCalculoLote), std::end(FamiliasCalculoLote), f.codigo)
                         != std::end(FamiliasCalculoLote);
        return fl;
    }

    // A product of the family without its prices yet.
    Produto novoProduto(const FamiliaLoja &fl, int codigo) const
    {
        Produto p;
        p.codigo = codigo;
        p.tabela = tabelaDoCodigo(codigo);
        // Row 0 of the quantities belongs to table 5, so table 7 reads row 2. tabelaDoCodigo gives
        // either 1 or at least 5, so the index does not go below zero.
        if (p.tabela != 1)
            std::copy(QuantidadesPromocao[p.tabela - 5], QuantidadesPromocao[p.tabela - 5] + 4, p.quant);
        p.despesa = GravadorProduto::PercentualDespesa(FaixasCodigo::tabelaDe(codigo), fl.atributos);
        // Two things can leave a product uncalculated: the whole family is marked so in the
        // catalogue, or this is the one code in MembroSemCalculo.
        p.calculado = fl.comercial->calculada && codigo != MembroSemCalculo;
        return p;
    }

    void gravarProduto(Gravador &g, const FamiliaLoja &fl, const Produto &p)
    {
        const Familia &f = *fl.familia;
        // The ICMS code "60" stands for tax already collected by substitution. It selects the
        // other pair of CFOP codes and sets the in-state rates to zero.
        const bool st = std::strcmp(f.cstIcms, "60") == 0;
        // The qualified name is needed because the local variable hides the function from its own
        // initializer onwards.
        const bool importado = demo::importado(f);
        const bool pisCheio = demo::pisCheio(f);
        // Members share the family's stock, barcode, taxes and purchase data. What differs by row
        // is the code, the table, the cost, the expense, the commission and the prices appended
        // below. The barcode uses the family code, so it is the same for all members.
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
            {"Tabela", QLatin1String(FaixasCodigo::faixaDe(p.codigo)->sigla)},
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
            {"Custo_Saida", p.custo},
            {"Custo_Filial", fl.vendaRegular.filial},
            {"Preco_Fabrica", fl.compra.valorFabrica},
            {"Despesa", p.despesa},
            {"Cat", fl.cat},
            {"Desconto", 0.0},
            {"Comissao", comissao(p.codigo, f)},
            {"ipi", ipiProduto(f)},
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
        // Position i in each array of names goes with position i of the product's values. The row
        // stores the pointers only, and string literals last as long as the program.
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
        // Purchase amounts are taken from the calculation made for this store, not from the head
        // store's loading.
        const Compra &k = fl.compra;
        // The purchase and sale-side data are the family's: a save repeats them in the rows
        // of the promotion members; prices, cost and expense are each product's own.
        const Venda &v = fl.vendaRegular;
        const bool importado = demo::importado(f);
        // A family without arrivals still needs an entry date, so one a week before the
        // calculation is used.
        const QDate entrada = fl.ultimaChegada.isValid() ? fl.ultimaChegada : fl.dataCalculo.addDays(-7);
        // Domestic products get this fixed date, not a null, for the four quotes, together with a
        // rate of zero.
        const QDate semCotacao(1900, 1, 1);
        // Positions 0 to 3 of the quote table are the negotiated, calculated, paid and
        // recalculated dollar, in the order of the columns below.
        auto cotacao = [&](int i) { return importado ? CotacoesImportado[i].taxa : 0.0; };
        auto dataCotacao = [&](int i) {
            return dataHora(importado ? hoje_.addDays(-CotacoesImportado[i].diasAtras) : semCotacao);
        };
        // Substitution can be marked as paid only where the purchase has some; among those
        // families the odd codes are marked, which gives the demo both cases.
        const bool stPago = k.st > 0 && f.codigo % 2 == 1;
        // Expense, cost, margin and the six prices come from the product; the rates and amounts
        // around them come from the family. The store column holds the same text in each store's
        // database.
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
            {"CAT", v.cat},
            {"ICM_Saida", v.icms},
            {"Despesa", p.despesa},
            {"Vlr_Despesa", v.vDespesa},
            {"Custo_Saida", p.custo},
            {"Lucro", p.lucro},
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
        // Products get none, one or two earlier entries depending on the code: 1001234 / 7 is
        // 143033, which leaves 2. They fall 90 and 45 days before the calculation and are written
        // oldest first, ahead of the calculation's own entry.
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
        // Only codes listed in Historicos have a history; the rest leave without writing.
        if (h == std::end(Historicos))
            return;
        // Prices fall by 0.8 percent for each step back, with a wave of up to 1.5 percent on top.
        // Ten steps back the trend alone is about 0.923. The code shifts the wave so that products
        // do not move together.
        const auto fator = [&](int i) { return std::pow(0.992, i) * (1 + 0.015 * std::sin(i * 1.7 + p.codigo % 11)); };
        // The cost follows a slightly slower trend and a wave of its own, so the margin varies
        // along the history.
        const auto fatorCusto = [&](int i) { return std::pow(0.993, i) * (1 + 0.01 * std::cos(i * 2.3)); };
        // The moment and the price level i are separate arguments. That is what lets an undo row
        // carry an older level at a later time.
        const auto linha = [&](const QDateTime &quando, int i, const QString &origem, const QString &usuario) {
            // Level 0 must repeat the calculation's own prices. The formula would not give exactly
            // 1 there because of its wave, so it is bypassed.
            const double f = i == 0 ? 1 : fator(i);
            const double custo = arredondar(p.custo * (i == 0 ? 1 : fatorCusto(i)), 4);
            double precos[6];
            for (int n = 0; n < 6; ++n)
                precos[n] = arredondar(p.precos[n] * f, 2);
            // The margin is computed from the rounded price and cost of this row, so the row
            // agrees with itself. Only batch rows name a workbook.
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
        // Counts down from the oldest point to 0, so rows are inserted in order of time. The
        // number of points excludes the undo row.
        for (int i = h->pontos - 1; i >= 0; --i) {
            const QString usuario = QString::fromUtf8(Usuarios[(p.codigo + i) % int(std::size(Usuarios))]);
            // The newest row takes date, time and user from the calculation, so it matches the
            // Calculo row and the last log entry.
            if (i == 0) {
                linha(calculo, 0, fl.calculoLote ? QStringLiteral("lote") : QStringLiteral("planilha"), fl.usuario);
                break;
            }
            // The extra 0 to 5 days vary the gap between neighbours, which is 32 days or, when the
            // remainder wraps, 26. It is never negative, so the order holds. Hours run from 9 to
            // 16, so an undo two hours later stays on the same day.
            const QDateTime quando(fl.dataCalculo.addDays(-31 * i - (p.codigo + i) % 6), QTime(9 + i % 8, (7 * i) % 60));
            // Levels 3, 8, 13 and so on are batches. The undone one is the highest with an older
            // level behind it: with 12 points, (12 - 5) / 5 is 1 and level 8 is undone by a row at
            // level 9. With 4 points level 3 has nothing before it, so none is undone.
            const bool lote = i % 5 == 3;
            linha(quando, i, lote ? QStringLiteral("lote") : QStringLiteral("planilha"), usuario);
            // One batch of a history of five rows or more was undone two hours later.
            if (lote && i + 1 < h->pontos && i == 3 + 5 * ((h->pontos - 5) / 5))
                linha(quando.addSecs(2 * 3600), i + 1, QStringLiteral("desfazer"), usuario);
        }
    }

    // Searches by full code, so a member is found as itself and not as its family. Gives null when
    // the store has no such product.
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
        // Only the last six digits are compared, so 7001234 leads to family 1001234. Families must
        // therefore differ in those digits.
        for (const FamiliaLoja &fl : familias_)
            if (fl.familia->codigo % 1000000 == codigo % 1000000)
                return fl;
        falhar(QStringLiteral("catálogo"), QStringLiteral("código %1 sem família").arg(codigo));
    }

    void gravarFlags(Gravador &g)
    {
        // Flags and purchase notes come straight from the catalogue and are the same in every
        // store.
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
        // Minimums are fractions of this store's own prices, the first of the cash price and the
        // second of the 30-day one: 0.9 of 200 is 180. A second fraction of zero writes 0 and no
        // minimum is computed from it.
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
            // The same list of members serves all stores, and each row names the stores it belongs
            // to.
            if (!naLista(m.lojas, chave_))
                continue;
            // The member needs a product of its own, created from the family's promotion digits. A
            // member listed without that digit ends the build.
            const Produto *p = produto(m.codigo);
            if (!p)
                falhar(QStringLiteral("catálogo"), QStringLiteral("membro %1 sem produto").arg(m.codigo));
            const Familia &f = *familiaDe(m.codigo).familia;
            // Only rows of the INDICAR promotion carry a title; the others store a null there.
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
        // Class 300 is counted in single pieces and not in packages, and gets an extra assembly
        // entry further down.
        const bool bicicleta = fl.familia->classe == 300;
        // The first arrival about a year ago, the last one within the last two months.
        const int ultima = sorteio_.inteiro(2, 60);
        // Spreads the arrivals evenly between about 340 days ago and the last one. A single
        // arrival has no interval, and the test avoids dividing by zero.
        const int passo = c.chegadas > 1 ? (340 - ultima) / (c.chegadas - 1) : 0;
        for (int j = 0; j < c.chegadas; ++j) {
            // With four arrivals and the last 40 days ago the step is 100. The days back are then
            // 340 to 350, 240 to 250, 140 to 150, and 40. The scatter of ten days is too small to
            // put an earlier arrival after the last one.
            const int dias = j == c.chegadas - 1 ? ultima : 350 - j * passo - sorteio_.inteiro(0, 10);
            // Other goods come in whole packages: with 10 in a package the lot is between 10 and
            // 60 units.
            const int lote = bicicleta ? sorteio_.inteiro(1, 4) : sorteio_.inteiro(1, 6) * c.embalagem;
            fl.entradas.push_back({hoje_.addDays(-std::max(dias, 2)), double(lote),
                                   QStringLiteral("LANCAMENTO NF %1").arg(sorteio_.inteiro(10000, 99999)),
                                   QString::fromUtf8(fornecedor.nome), fornecedor.id});
        }
        // A family without arrivals gets no stock count or assembly either, and its last arrival
        // stays invalid, which later code tests for.
        if (fl.entradas.empty())
            return;
        // Taken while the list holds invoices only. Once the entries below are added and sorted,
        // the last element could no longer be relied on for this.
        fl.ultimaEntrada = fl.entradas.back();
        fl.ultimaChegada = fl.ultimaEntrada.data;
        // Every fourth code, by remainder, also has a stock count 200 days ago, with a blank
        // supplier name and a null id.
        if (fl.familia->codigo % 4 == 1)
            fl.entradas.push_back({hoje_.addDays(-200), double(sorteio_.inteiro(1, 3)), QStringLiteral("BALANCO"),
                                   QStringLiteral(""), nulo(QMetaType::Int)});
        if (bicicleta)
            fl.entradas.push_back({fl.ultimaChegada.addDays(-20), 1.0, QStringLiteral("MONTAGEM - ENTRADA"),
                                   QStringLiteral(""), nulo(QMetaType::Int)});
        // The added entries are out of order until this sort. Being stable, it keeps entries of
        // the same day in the order they were added, so the ids given later are settled.
        std::stable_sort(fl.entradas.begin(), fl.entradas.end(),
                         [](const Entrada &a, const Entrada &b) { return a.data < b.data; });
    }

    // Ids grow with the date, so "the most recent first" is the highest id; the last
    // invoice arrival of a family is its entradaresumo row.
    void gravarEntradas(Gravador &g)
    {
        // One sequence runs through all families. Ids grow with the date inside a family, but not
        // from one family to the next.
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
            // Only families with an invoice arrival have a summary. The earlier stock is the
            // present one less the last lot, never below zero: 26 less 12 gives 14, and 5 less 12
            // gives 0.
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
        // Families with a weight of zero are left out of the draw. The pointers stay valid because
        // familias_ no longer changes. At least one family must have sales, since the draw below
        // needs a positive total.
        std::vector<const FamiliaLoja *> sorteaveis;
        int pesoTotal = 0;
        for (const FamiliaLoja &fl : familias_)
            if (fl.comercial->vendas > 0) {
                sorteaveis.push_back(&fl);
                pesoTotal += fl.comercial->vendas;
            }
        // The first store starts at 100001 and the second at 200001, which leaves room for 99999
        // orders in each before the numbers would meet.
        int pedido = (indice_ + 1) * 100000; // order numbers of their own in each store
        // Advances the order number before writing, and gravarItem uses the current number. Items
        // must therefore be written right after their own order.
        auto gravarPedido = [&](const QDate &dia, const QString &tipo) {
            g.inserir("pedidos_mestre", {{"pedido", ++pedido}, {"data", dia}, {"tipo_pedido", tipo}});
        };
        auto gravarItem = [&](const Produto &p, double quantidade, int pagamento) {
            // Payment 0 is a transfer, valued at cost. Payments 1 to 4 pick one of the first four
            // prices, so 2 takes the 30-day price; numbers outside that are brought to the nearest
            // end.
            const double valor = pagamento == 0 ? p.custo : p.precos[std::clamp(pagamento, 1, 4) - 1];
            g.inserir("pedidos_produtos", {{"cod_pedido", pedido},
                                           {"codigo", p.codigo},
                                           {"codigo_referencia", familiaDe(p.codigo).familia->codigo},
                                           {"quantidade", quantidade},
                                           {"valor_unitario", valor},
                                           {"custo", p.custo},
                                           {"tipo_pagamento", pagamento}});
        };

        // Transfers are about 6 percent of the orders. They skip the payment draw, so they use one
        // raw value fewer than a sale.
        for (int n = 0; n < perfil_.pedidosPorAno; ++n) {
            const QDate dia = hoje_.addDays(-sorteio_.inteiro(0, 365));
            const bool transferencia = sorteio_.chance(0.06);
            const int pagamento = transferencia ? 0 : sorteio_.inteiro(1, 4);
            gravarPedido(dia, transferencia ? QStringLiteral("TRANSFERENCIA") : QStringLiteral("VENDA"));
            const int itens = sorteio_.inteiro(1, 3);
            for (int i = 0; i < itens; ++i) {
                // A weighted choice: the number drawn is reduced by each weight until it falls
                // inside one. With weights 5, 3 and 2, a draw of 6 passes the first, leaves 1, and
                // lands on the second.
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
                // A family with promotion members sells one of them in about three cases of ten,
                // each equally likely. With the regular product alone, neither draw is made.
                const Produto &p = membros > 1 && sorteio_.chance(0.3)
                                       ? fl->produtos[std::size_t(sorteio_.inteiro(1, int(membros) - 1))]
                                       : fl->produtos.front();
                // The largest quantity on a line is one bicycle, six lubricants or three of
                // anything else.
                const int maximo = fl->atributos.FlagBicicleta ? 1 : (fl->atributos.FlagLubrificante ? 6 : 3);
                gravarItem(p, sorteio_.inteiro(1, maximo), pagamento);
            }
        }
        // The parameter is generic so that tables of different lengths can be passed. These sales
        // use no draws: their date is a fixed distance from the reference day.
        auto gravarFixas = [&](const auto &vendas) {
            for (const VendaFixa &v : vendas) {
                gravarPedido(hoje_.addDays(-v.diasAtras), QString::fromUtf8(v.tipo));
                gravarItem(*produto(v.codigo), v.quantidade, v.pagamento);
            }
        };
        // The head store gets its own fixed sales before the ones shared by all stores. Both come
        // after the random orders and so have the highest numbers.
        if (Lojas::nome(loja_) == QLatin1String(Lojas::Matriz))
            gravarFixas(VendasFixasMatriz);
        gravarFixas(VendasFixasLojas);
    }

    // The order of these members is the order of their construction: the profile is found by the
    // key, and the generator is seeded from the profile.
    int indice_;
    const Loja &loja_;
    QString chave_;
    const PerfilLoja &perfil_;
    QDate hoje_;
    Sorteio sorteio_;
    // One worksheet serves all families of the store in turn, which is why carregar has to
    // overwrite the product's fields each time.
    PlanilhaDemo planilha_;
    std::vector<FamiliaLoja> familias_;
};

} // namespace

// ---------------------------------------------------------------------------------------

ConstrutorDemo::ConstrutorDemo(QString destino, QString modelos, QDate hoje)
    : destino_(QDir(destino).absolutePath()), modelos_(std::move(modelos)), hoje_(hoje)
{
}

// Both the build and the settings file take the name from here, so the two agree: MIRTO gives
// mirto.fdb.
QString ConstrutorDemo::arquivoDaLoja(const QString &chave)
{
    return chave.toLower() + QStringLiteral(".fdb");
}

void ConstrutorDemo::construir()
{
    // Starts a new report, so a second run on the same object does not repeat the lines of the
    // first.
    relatorio_.clear();
    if (!QDir().mkpath(destino_))
        falhar(QStringLiteral("pasta de destino"), QStringLiteral("não foi possível criar %1").arg(destino_));
    // A failure throws out of the loop. Stores already published stay in place, and the settings
    // file is not rewritten until all the databases exist.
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
    // The working copy sits in the destination folder, so the final step is a rename within one
    // folder and not another copy.
    const QString temporario = QDir(destino_).filePath(arquivo + QStringLiteral(".construindo"));
    // Clears what an interrupted run may have left, because QFile::copy refuses to overwrite an
    // existing file.
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario))
        falhar(QStringLiteral("modelo %1").arg(modelo),
               QStringLiteral("não foi possível copiar %1 para %2").arg(origem, temporario));
    // The copy takes over the template's permissions. A read-only template would give a database
    // that cannot be written.
    QFile::setPermissions(temporario, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return temporario;
}

void ConstrutorDemo::publicar(const QString &temporario, const QString &arquivo)
{
    const QString final = QDir(destino_).filePath(arquivo);
    // QFile::rename does not replace an existing file, so the previous database has to be removed
    // first.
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
    // The head store starts from a template of its own; the other stores share one.
    const QString temporario = copiarModelo(matriz ? QStringLiteral("matriz") : QStringLiteral("loja"), arquivo);
    // Declared outside the block so that the counts outlive the writer they are read from.
    int produtos = 0, calculos = 0, pedidos = 0, entradas = 0;
    {
        // The catalogue is computed before the database is opened, so the transaction covers
        // writing and a failed calculation leaves only the working copy behind.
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
    // Placed after the block on purpose: the writer has been destroyed by then and no longer holds
    // the file when it is renamed.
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
    // This is the same list the demo worksheet snaps to, so the prices in the store databases
    // agree with the standard prices stored here.
    const std::vector<double> padrao = listaPrecosPadrao();
    {
        // The inner block again ends the writer's life before the file is published.
        Gravador g(temporario, QStringLiteral("SUPORTE"));
        for (const Direito &d : Direitos)
            g.inserir("Propriedade", {{"ID", d.id}, {"NOME", texto(d.nome)}, {"VALOR", texto(d.valor)}});
        for (double v : padrao)
            g.inserir("VALORES_PADRAO", {{"VALOR", v}});
        g.confirmar();
    }
    publicar(temporario, arquivo);
    relatorio_ << QStringLiteral("%1 %2: %3 direitos, %4 preços padrão")
                      .arg(QStringLiteral("SUPORTE"), -11)
                      .arg(QDir(destino_).filePath(arquivo))
                      .arg(int(std::size(Direitos)))
                      .arg(int(padrao.size()));
}

void ConstrutorDemo::escreverDbConfig()
{
    const QDir pasta(destino_);
    QString texto = QStringLiteral("; Bases de demonstração (caminhos locais, abertos sem servidor)\n[DB]\n");
    // Keys come from Lojas and the paths are absolute, because destino_ was made absolute in the
    // constructor.
    texto += QStringLiteral("%1=%2\n").arg(QLatin1String(Lojas::ChaveSuporte), pasta.filePath(arquivoSuporte()));
    for (const Loja &l : Lojas::Tabela)
        texto += QStringLiteral("%1=%2\n").arg(Lojas::chave(l), pasta.filePath(arquivoDaLoja(Lojas::chave(l))));
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an earlier settings file as it was.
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
    // Shared with the callback by reference, so it remembers the position between rows.
    size_t i = 0;
    try {
        // The writer asks the callback for one row at a time, so the column order of each row must
        // match the headings given here.
        WorkbookWriter::gravar(planilha, {QStringLiteral("CODIGO"), QStringLiteral("EMPRESA"), QStringLiteral("PRECO 1")},
                               [&](QStringList &linha) {
                                   // Returning false ends the sheet. The test comes before the
                                   // table is read, so the position never goes past its last
                                   // entry.
                                   if (i == std::size(PrecosPlanilha))
                                       return false;
                                   const PrecoPlanilha &p = PrecosPlanilha[i++];
                                   linha = QStringList{QString::number(p.codigo), QStringLiteral("DUNMIR"),
                                                       FormatoNumero::formatar(p.preco1, 2, false)};
                                   return true;
                               });
    } catch (const std::exception &e) {
        // Errors of the workbook writer are passed on with the file's name as the step, like the
        // other failures of the build.
        falhar(QLatin1String(PlanilhaPrecos), QString::fromUtf8(e.what()));
    }
    relatorio_ << QStringLiteral("%1 %2").arg(QLatin1String(PlanilhaPrecos), -11).arg(planilha);
    // The mapping is written only once the workbook has succeeded, with the same replace-on-commit
    // as the settings file.
    QSaveFile f(pasta.filePath(QStringLiteral("config_columns.ini")));
    if (!f.open(QIODevice::WriteOnly) || f.write(MapeamentoPlanilha) < 0 || !f.commit())
        falhar(QStringLiteral("config_columns.ini"), f.errorString());
    relatorio_ << QStringLiteral("%1 %2").arg(QStringLiteral("config_columns.ini"), -11).arg(f.fileName());
}

} // namespace demo
