#include "persist/tabelapromocao.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "persist/guardatela.h"
#include "worksheet/formprincipal.h"

#include <memory>
#include <stdexcept>

namespace {

QString loja(const TFormPrincipal &f) { return f.lista(QStringLiteral("eLojas")).texto(); }

int codigoReferencia(const TFormPrincipal &f)
{
    return FormatoNumero::paraInteiro(f.rotulo(QStringLiteral("lblCodigo")).caption().trimmed());
}

// The end of the status text of a box's save; only the first table writes its name with a point.
QLatin1String sufixoStatus(const PainelPromocao &p)
{
    static const char *const sufixos[] = {" da tabela 50.000", " da tabela 60 000", " da tabela 70 000",
                                          " da tabela 80 000", " da tabela 90 000"};
    return QLatin1String(sufixos[&p - TFormPrincipal::paineisPromocao().data()]);
}

} // namespace

const std::array<PainelPromocao, 5> &TabelaPromocao::Paineis() { return TFormPrincipal::paineisPromocao(); }

const PainelPromocao &TabelaPromocao::painel(const QString &tabela)
{
    for (const PainelPromocao &p : Paineis())
        if (tabela == QLatin1String(p.tabela))
            return p;
    throw std::logic_error("no promotion table " + tabela.toStdString());
}

void TabelaPromocao::instalar(TFormPrincipal &f)
{
    auto t = std::make_shared<TabelaPromocao>(f);
    const std::array<void (TabelaPromocao::*)(), 5> cliques{
        &TabelaPromocao::cb50000Click, &TabelaPromocao::cb60000Click, &TabelaPromocao::cb70000Click,
        &TabelaPromocao::cb80000Click, &TabelaPromocao::cb90000Click};
    const std::array<void (TabelaPromocao::*)(), 5> descidas{
        &TabelaPromocao::cb50000MouseDown, &TabelaPromocao::cb60000MouseDown, &TabelaPromocao::cb70000MouseDown,
        &TabelaPromocao::cb80000MouseDown, &TabelaPromocao::cb90000MouseDown};
    for (int i = 0; i < 5; ++i) {
        CaixaMarcacao &cb = f.caixa(QLatin1String(Paineis()[i].caixa));
        cb.onClick = [t, m = cliques[i]] { ((*t).*m)(); };
        cb.onMouseDown = [t, m = descidas[i]] { ((*t).*m)(); };
    }
    f.lista(QStringLiteral("eAutomatico")).onClick = [t] { t->eAutomaticoClick(); };
}

void TabelaPromocao::armar() { f_.PromocaoArmada = true; }

void TabelaPromocao::habilitarCampos(const PainelPromocao &p, bool habilitar)
{
    for (const auto *campos : {&p.valores, &p.quantidades})
        for (const char *campo : *campos)
            f_.obter<Controle>(QLatin1String(campo)).setEnabled(habilitar);
}

void TabelaPromocao::clicar(const PainelPromocao &p)
{
    if (!f_.PromocaoArmada)
        return;
    GuardaTela guarda(f_);
    CaixaMarcacao &cb = f_.caixa(QLatin1String(p.caixa));
    const bool tabela80 = p.tabela == Paineis()[3].tabela;
    if (tabela80 && cb.checked()
        && f_.num(QStringLiteral("eVlr50")).valor() > f_.num(QStringLiteral("eVlr80")).valor()) {
        // Both fields hold two decimals, so their values are already whole cents.
        f_.dialogs().mensagem(TipoMensagem::Erro, QStringLiteral("O valor da 80.000 não pode ser inferior ao valor da 50.000"));
        cb.setChecked(false); // runs this handler again, on the unchecked path
        return;
    }
    f_.MostrarStatus(QStringLiteral("Gravando dados na loja ") + loja(f_) + sufixoStatus(p));
    const QString codigo = f_.rotulo(QLatin1String(p.rotulo)).caption();
    if (cb.checked() && temCodigoVinculado(codigo))
        inserir(p, codigo);
    else
        excluir(p, codigo);
    f_.painel(QStringLiteral("Panel1")).setVisible(false);
}

void TabelaPromocao::inserir(const PainelPromocao &p, const QString &codigo)
{
    const int cod = FormatoNumero::paraInteiro(codigo);
    const QSqlRecord r = f_.Qry_Geral.primeira(
        QStringLiteral("Select codigo, Dunmir1, Dunmir2, Dunmir3, Dunmir4, quant1, quant2, quant3, quant4, "
                       "Codigo_Referencia From Produtos Where Codigo = :Codigo"),
        {{QStringLiteral("Codigo"), cod}});
    f_.Qry_Geral.executar(
        QStringLiteral("Insert Into Tabela (Quant1, Quant2, Quant3, Quant4, Valor1, Valor2, Valor3, Valor4, "
                       "Codigo, Promocao, CodRef, loja) Values (:Quant1, :Quant2, :Quant3, :Quant4, :Valor1, "
                       ":Valor2, :Valor3, :Valor4, :Codigo, :Promocao, :CodRef, 'QUILMAR')"),
        {{QStringLiteral("Quant1"), r.value(QStringLiteral("quant1"))},
         {QStringLiteral("Quant2"), r.value(QStringLiteral("quant2"))},
         {QStringLiteral("Quant3"), r.value(QStringLiteral("quant3"))},
         {QStringLiteral("Quant4"), r.value(QStringLiteral("quant4"))},
         {QStringLiteral("Valor1"), r.value(QStringLiteral("Dunmir1"))},
         {QStringLiteral("Valor2"), r.value(QStringLiteral("Dunmir2"))},
         {QStringLiteral("Valor3"), r.value(QStringLiteral("Dunmir3"))},
         {QStringLiteral("Valor4"), r.value(QStringLiteral("Dunmir4"))},
         {QStringLiteral("Codigo"), cod},
         {QStringLiteral("Promocao"), QString::fromLatin1(p.tabela)},
         {QStringLiteral("CodRef"), r.value(QStringLiteral("Codigo_Referencia"))}});
    habilitarCampos(p, true);
    if (&p == &Paineis()[0])
        f_.rotulo(QLatin1String(p.rotulo)).setEnabled(true);
}

void TabelaPromocao::excluir(const PainelPromocao &p, const QString &codigo)
{
    // Leaving a table has nothing to report: a label that is not a number or a refused
    // delete leaves the fields disabled all the same.
    const bool com80 = &p == &Paineis()[1] && temCodigoVinculado(f_.rotulo(QStringLiteral("Label118")).caption());
    try {
        const int cod = FormatoNumero::paraInteiro(codigo);
        if (com80)
            f_.Qry_Geral.executar(QStringLiteral("Delete From Tabela Where Codigo = :Codigo or Codigo = :Cod80"),
                                  {{QStringLiteral("Codigo"), cod},
                                   {QStringLiteral("Cod80"),
                                    FormatoNumero::paraInteiro(f_.rotulo(QStringLiteral("Label118")).caption())}});
        else
            f_.Qry_Geral.executar(QStringLiteral("Delete From Tabela Where Codigo = :Codigo"),
                                  {{QStringLiteral("Codigo"), cod}});
    } catch (const std::exception &) {
    }
    if (com80)
        f_.caixa(QStringLiteral("cb80000")).setChecked(false);
    habilitarCampos(p, false);
}

void TabelaPromocao::GravarTabelaPromocao(const QString &tabela, int codigo, int quant1, int quant2, int quant3,
                                          int quant4, double p1, double p2, double p3, double p4)
{
    f_.qryGeral.executar(
        QStringLiteral("Update or insert into tabela (promocao, loja, valor1, valor2, valor3, valor4, quant1, "
                       "quant2, quant3, quant4, codigo, classe, nome, filo, codref) Values (:promocao, :loja, "
                       ":valor1, :valor2, :valor3, :valor4, :quant1, :quant2, :quant3, :quant4, :codigo, "
                       ":classe, :nome, :filo, :codref) matching (codigo)"),
        {{QStringLiteral("promocao"), tabela},
         {QStringLiteral("loja"), QStringLiteral("QUILMAR")},
         {QStringLiteral("valor1"), p1},
         {QStringLiteral("valor2"), p2},
         {QStringLiteral("valor3"), p3},
         {QStringLiteral("valor4"), p4},
         {QStringLiteral("quant1"), quant1},
         {QStringLiteral("quant2"), quant2},
         {QStringLiteral("quant3"), quant3},
         {QStringLiteral("quant4"), quant4},
         {QStringLiteral("codigo"), codigo},
         {QStringLiteral("classe"), f_.produto.Classe},
         {QStringLiteral("nome"), f_.produto.Nome},
         {QStringLiteral("filo"), f_.produto.Filo},
         {QStringLiteral("codref"), codigoReferencia(f_)}});
}

void TabelaPromocao::eAutomaticoClick()
{
    GuardaTela guarda(f_);
    f_.MostrarStatus(QStringLiteral("Gravando informação na loja ") + loja(f_));
    const QString escolha = f_.lista(QStringLiteral("eAutomatico")).texto();
    f_.qryGeral.executar(
        QStringLiteral("Update Produtos Set Calc_Auto = :calc_auto Where Codigo_Referencia = :codigo"),
        {{QStringLiteral("calc_auto"), escolha}, {QStringLiteral("codigo"), codigoReferencia(f_)}});

    if (escolha == QLatin1String("SIM")) {
        f_.PromocaoArmada = false;
        for (const PainelPromocao &p : Paineis()) {
            f_.caixa(QLatin1String(p.caixa)).setEnabled(true);
            f_.rotulo(QLatin1String(p.rotulo)).setEnabled(true);
            habilitarCampos(p, true);
        }
    } else {
        // Armed, so that every handler run deletes the row of its linked code.
        f_.PromocaoArmada = true;
        for (const PainelPromocao &p : Paineis()) {
            CaixaMarcacao &cb = f_.caixa(QLatin1String(p.caixa));
            cb.setChecked(false);
            clicar(p);
            cb.setEnabled(false);
            f_.rotulo(QLatin1String(p.rotulo)).setEnabled(false);
        }
        for (const PainelPromocao &p : Paineis())
            habilitarCampos(p, false);
    }
    f_.setFocus(f_.obter<Controle>(QStringLiteral("eDataEntrada")));
    f_.painel(QStringLiteral("Panel1")).setVisible(false);
}
