/*
 * Keeps the promotion rows in step with the check boxes of five panels. A mouse press arms the
 * session, and the click that follows inserts or deletes the linked product's row and enables or
 * disables the panel's fields; a box changed by the program while the session is unarmed writes
 * nothing. The combo's handler uses the same path to take a family out of the tables, and
 * GravarTabelaPromocao writes the row for a save. Several steps find a panel by position, so the
 * order of Paineis() matters.
 */
#include "persist/tabelapromocao.h"
#include "worksheet/camposplanilha.h"
#include "common/arredondamento.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "persist/escritapromocao.h"
#include "persist/guardatela.h"
#include "persist/itemgravado.h"
#include "persist/linhaproduto.h"
#include "worksheet/formprincipal.h"

#include <memory>
#include <stdexcept>

namespace {

QString loja(const TFormPrincipal &f) { return f.lista(Campo::eLojas).texto(); }

int codigoReferencia(const TFormPrincipal &f)
{
    return FormatoNumero::paraInteiro(f.rotulo(Campo::lblCodigo).caption().trimmed());
}

// The end of the status text of a box's save; only the first table writes its name with a point.
QLatin1String sufixoStatus(const PainelPromocao &p)
{
    // Indexed by the panel's offset in the shared array, so p must refer to an element of that
    // array and not to a copy.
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
    // Entry i of both handler lists belongs to panel i, so they follow the order of Paineis().
    const std::array<void (TabelaPromocao::*)(), 5> cliques{
        &TabelaPromocao::cb50000Click, &TabelaPromocao::cb60000Click, &TabelaPromocao::cb70000Click,
        &TabelaPromocao::cb80000Click, &TabelaPromocao::cb90000Click};
    const std::array<void (TabelaPromocao::*)(), 5> descidas{
        &TabelaPromocao::cb50000MouseDown, &TabelaPromocao::cb60000MouseDown, &TabelaPromocao::cb70000MouseDown,
        &TabelaPromocao::cb80000MouseDown, &TabelaPromocao::cb90000MouseDown};
    for (int i = 0; i < 5; ++i) {
        CaixaMarcacao &cb = f.caixa(Paineis()[i].caixa);
        cb.onClick = [t, m = cliques[i]] { ((*t).*m)(); };
        cb.onMouseDown = [t, m = descidas[i]] { ((*t).*m)(); };
    }
    f.lista(Campo::eAutomatico).onClick = [t] { t->eAutomaticoClick(); };
}

void TabelaPromocao::armar() { f_.sessao.armarPromocao(); }

void TabelaPromocao::habilitarCampos(const PainelPromocao &p, bool habilitar)
{
    for (const auto *campos : {&p.valores, &p.quantidades})
        for (NomeCampo campo : *campos)
            f_.obter<Controle>(campo).setEnabled(habilitar);
}

void TabelaPromocao::clicar(const PainelPromocao &p)
{
    if (!f_.sessao.promocaoArmada())
        return;
    GuardaTela guarda(f_);
    CaixaMarcacao &cb = f_.caixa(p.caixa);
    const bool tabela80 = p.tabela == Paineis()[3].tabela;
    // Both prices are brought to two decimals first, so a difference far below a cent does not
    // refuse the box: 10.0001 against 10.00 passes, as equal prices do.
    const auto centavos = [this](NomeCampo campo) {
        return Arredondamento::binarioMeioParaPar(f_.num(campo).valor(), 2);
    };
    if (tabela80 && cb.checked() && centavos(Campo::eVlr50) > centavos(Campo::eVlr80)) {
        f_.dialogs().mensagem(TipoMensagem::Erro, QStringLiteral("O valor da 80.000 não pode ser inferior ao valor da 50.000"));
        cb.setChecked(false); // runs this handler again, on the unchecked path
        return;
    }
    f_.MostrarStatus(QStringLiteral("Gravando dados na loja ") + loja(f_) + sufixoStatus(p));
    const QString codigo = f_.rotulo(p.rotulo).caption();
    // A checked box whose label is not a seven-character code also takes the delete path, which
    // leaves the panel's fields disabled.
    if (cb.checked() && temCodigoVinculado(codigo))
        inserir(p, codigo);
    else
        excluir(p, codigo);
    f_.painel(Campo::Panel1).setVisible(false);
}

void TabelaPromocao::inserir(const PainelPromocao &p, const QString &codigo)
{
    const int cod = FormatoNumero::paraInteiro(codigo);
    EscritaPromocao escrita(f_.Qry_Geral);
    // The member is read before the insert, since its result is an argument of it.
    escrita.Inserir(cod, QString::fromLatin1(p.tabela), escrita.LerMembro(cod));
    habilitarCampos(p, true);
    if (&p == &Paineis()[0])
        f_.rotulo(p.rotulo).setEnabled(true);
}

void TabelaPromocao::excluir(const PainelPromocao &p, const QString &codigo)
{
    // Leaving a table has nothing to report: a label that is not a number or a refused
    // delete leaves the fields disabled all the same.
    const bool com80 = &p == &Paineis()[1] && temCodigoVinculado(f_.rotulo(Campo::Label118).caption());
    try {
        const int cod = FormatoNumero::paraInteiro(codigo);
        EscritaPromocao escrita(f_.Qry_Geral);
        // Leaving 60000 also takes out a linked 80000 product, with both codes going in one call.
        if (com80)
            escrita.Excluir(cod, FormatoNumero::paraInteiro(f_.rotulo(Campo::Label118).caption()));
        else
            escrita.Excluir(cod);
    } catch (const std::exception &) {
    }
    // Stands outside the try, so the 80000 box is cleared even if the delete failed; the change
    // runs that box's own handler.
    if (com80)
        f_.caixa(Campo::cb80000).setChecked(false);
    habilitarCampos(p, false);
}

void TabelaPromocao::GravarTabelaPromocao(const ItemGravado &item)
{
    LinhaPromocao linha;
    linha.tabela = item.tabela;
    linha.codigo = item.codigo;
    linha.quant = item.quant;
    for (int i = 0; i < 4; ++i)
        linha.valor[i] = item.precos.p[i];
    linha.classe = f_.produto.Classe;
    linha.nome = f_.produto.Nome;
    linha.filo = f_.produto.Filo;
    linha.codRef = codigoReferencia(f_);
    // The row goes through qryGeral, whereas the check boxes write through Qry_Geral.
    EscritaPromocao(f_.qryGeral).Gravar(linha);
}

// The choice is stored for the reference code before the panels change. A text other than SIM
// takes the closing branch.
void TabelaPromocao::eAutomaticoClick()
{
    GuardaTela guarda(f_);
    f_.MostrarStatus(QStringLiteral("Gravando informação na loja ") + loja(f_));
    const QString escolha = f_.lista(Campo::eAutomatico).texto();
    EscritaProduto(f_.qryGeral).AtualizarCalcAuto(codigoReferencia(f_), escolha);

    if (escolha == QLatin1String("SIM")) {
        // Once unarmed, the boxes ignore changes made by the program until the next mouse press.
        f_.sessao.desarmarPromocao();
        for (const PainelPromocao &p : Paineis()) {
            f_.caixa(p.caixa).setEnabled(true);
            f_.rotulo(p.rotulo).setEnabled(true);
            habilitarCampos(p, true);
        }
    } else {
        // Armed, so that every handler run deletes the row of its linked code.
        f_.sessao.armarPromocao();
        for (const PainelPromocao &p : Paineis()) {
            CaixaMarcacao &cb = f_.caixa(p.caixa);
            // Clearing a checked box already runs the handler, but a box that was clear before may
            // not; the direct call to clicar makes the delete run in both cases. The box is
            // disabled after that.
            cb.setChecked(false);
            clicar(p);
            cb.setEnabled(false);
            f_.rotulo(p.rotulo).setEnabled(false);
        }
        for (const PainelPromocao &p : Paineis())
            habilitarCampos(p, false);
    }
    f_.setFocus(f_.obter<Controle>(Campo::eDataEntrada));
    f_.painel(Campo::Panel1).setVisible(false);
}
