/*
 * Builds a store worksheet for one test and drives it as a user would. The constructor installs
 * the parts the module lacks, creates the databases, points the form at them and grants the
 * rights. After that a test calls inserirFamilia, then carregar, then sets fields and saves. The
 * form works over AIBZEK, while inserirFamilia and linha use the bench's own connection db_, so a
 * test reads what a save committed and not what it still holds open.
 */
#include "bancadagravacao.h"
#include "worksheet/camposplanilha.h"
#include "bancosteste.h"
#include "modulotest.h"

#include "forms/dialogosroteiro.h"
#include "persist/persistencia.h"
#include "stores/lojas.h"
#include "summary/areapromocao.h"
#include "worksheet/carregamentoproduto.h"
#include "worksheet/formprincipal.h"

#include <QTest>
#include <stdexcept>

namespace {

// The position serves both as index into locais.BancoLoja and as item of the eLojas list. An
// unknown name throws here, since -1 must not reach either of them.
int indiceLoja(const QString &nome)
{
    const int i = Lojas::nomes().indexOf(nome);
    if (i < 0)
        throw std::logic_error("unknown store " + nome.toStdString());
    return i;
}

} // namespace

BancadaGravacao::BancadaGravacao(const QString &loja, Matriz matriz) : modulo_(montarModulo())
{
    TFormPrincipal &f = this->f();
    // Whatever the module does not install yet, the bench does.
    if (!f.acoes.GravarCalculo)
        Persistencia::instalar(f);
    if (!f.data(Campo::eData).onEnter)
        CarregamentoProduto::instalar(f);
    if (!f.acoes.PreencherAreaPromocao)
        AreaPromocao::instalar(f);

    banco_ = BancosTeste::novaLoja(matriz == Matriz::EstaLoja);
    matriz_ = matriz == Matriz::EstaLoja ? banco_ : BancosTeste::novaLoja(true);
    db_ = BancosTeste::abrir(banco_);

    // The head store goes in first: if loja is the head store itself, the next line overwrites
    // this entry with banco_, the database the form is connected to.
    f.locais.BancoLoja[indiceLoja(QLatin1String(Lojas::Matriz))] = matriz_;
    f.locais.BancoLoja[indiceLoja(loja)] = banco_;
    BancosTeste::conectar(f.AIBZEK, banco_);

    f.lista(Campo::eLojas).setItemIndex(indiceLoja(loja));
    f.LojaSelecionada = loja;
    f.FlagLojaBike = Lojas::porNome(loja)->bike;
    f.direitos.PermissaoCalculo = true;
    f.direitos.PermissaoCalculo50000 = true;
    f.direitos.PermissaoNegativo = true;
    f.direitos.PermissaoPromocoes = true;
    f.caixa(Campo::chPrecoPadrao).setChecked(false);
    f.caixa(Campo::ePrecoMinimo).setChecked(true);
    f.caixa(Campo::eRodape).setChecked(false);
    f.caixa(Campo::chCalculado).setChecked(true);
    for (const char *b : {Campo::btGravar, Campo::Button5, Campo::btRepetir})
        f.botao(QLatin1String(b)).setVisible(true);
    // What the set-up itself showed is no concern of the tests.
    d().limpar();
}

BancadaGravacao::~BancadaGravacao() { BancosTeste::fechar(db_); }

TFormPrincipal &BancadaGravacao::f() const { return modulo_->form(); }

DialogosRoteiro &BancadaGravacao::d() const { return *modulo_->dialogosRoteiro(); }

void BancadaGravacao::inserirFamilia(int referencia, std::initializer_list<int> membros, const QVariantMap &extra)
{
    // Prices 1 .. 6 unless given: the counter margins divide by the loaded prices.
    QVariantMap colunas;
    for (int i = 1; i <= 6; ++i)
        colunas.insert(QStringLiteral("DUNMIR%1").arg(i), double(i));
    // Extra columns go in last and in upper case, so an extra "dunmir1" replaces the default price
    // 1 instead of adding a second key.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        colunas.insert(it.key().toUpper(), it.value());
    BancosTeste::inserirProduto(db_, referencia, referencia, colunas);
    for (int m : membros)
        BancosTeste::inserirProduto(db_, m, referencia, colunas);
}

void BancadaGravacao::carregar(int codigo)
{
    TFormPrincipal &f = this->f();
    EditTexto &eCodigo = f.edit(Campo::eCodigo);
    // Entering the code field prepares a new product only when the focus comes from elsewhere.
    if (f.foco() == &eCodigo)
        f.setFocus(f.num(Campo::eNF));
    f.setFocus(eCodigo);
    eCodigo.setTexto(QString::number(codigo));
    f.teclar(Qt::Key_Return);
    // Throws instead of using QVERIFY, which would only return from this helper and let the test
    // go on with the wrong product.
    if (f.produto.Codigo != codigo)
        throw std::runtime_error("the load did not show product " + std::to_string(codigo) + ": "
                                 + d().textos().join(QStringLiteral(" | ")).toStdString());
    d().limpar();
}

void BancadaGravacao::zerarImpostosVenda(double valorFabrica)
{
    TFormPrincipal &f = this->f();
    for (const char *c : {Campo::eICMS_Saida, Campo::ePIS_Saida, Campo::eCofins_Saida, Campo::eIRPJ, Campo::eCSLL, Campo::ePREVIDENCIA, Campo::vIPI_Saida,
                          Campo::vICMS_Entrada, Campo::vPIS_Entrada, Campo::vCofins_Entrada})
        f.num(QLatin1String(c)).setValor(0);
    f.num(Campo::eCAT).setValor(100);
    // With 50 here, a price of 90.21 and an expense of 13%, the cost is 50 + 11.7273 = 61.7273.
    f.num(Campo::eValorFabrica).setValor(valorFabrica);
}

QVariantMap BancadaGravacao::linha(const QString &sql, const QVariantMap &params)
{
    return BancosTeste::linha(db_, sql, params);
}
