#include "plugin/modulo.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "plugin/registroerros.h"
#include "ui/dialogosqt.h"
#include "ui/vistaform.h"
#include "ui/vistaprincipal.h"
#include "worksheet/formprincipal.h"

#include "batch/operacaolote.h"
#include "persist/persistencia.h"
#include "pricing/calculadora.h"
#include "summary/areapromocao.h"
#include "summary/resumoloja.h"
#include "worksheet/carregamentoproduto.h"
#include "worksheet/selecaoloja.h"

#include <QApplication>
#include <QCoreApplication>

#include <stdexcept>

Modulo::Modulo(OpcoesModulo opcoes, QObject *pai) : QObject(pai), opcoes_(std::move(opcoes))
{
    if (opcoes_.roteiro || !opcoes_.comJanela) {
        auto roteiro = std::make_unique<DialogosRoteiro>();
        roteiro_ = roteiro.get();
        dialogos_ = std::move(roteiro);
    } else {
        dialogos_ = std::make_unique<DialogosQt>();
    }
    aplicacao_ = std::make_unique<Aplicacao>(*dialogos_);
    // Qt's own texts on the screen (file dialog, standard buttons) in Portuguese.
    if (opcoes_.comJanela)
        DialogosQt::instalarTraducoes();
}

Modulo::~Modulo()
{
    // The view observes the worksheet, so it goes first. Once the application is tearing
    // itself down (a module without an owner, freed with the application), widgets can no
    // longer be deleted: the view is only cut off from the worksheet and left to the exit.
    if (QCoreApplication::closingDown()) {
        if (form_)
            form_->setObservador(nullptr);
    } else {
        delete vista_.data();
    }
}

TFormPrincipal &Modulo::form() const
{
    if (!form_)
        throw std::logic_error("Modulo::form: the worksheet was not created");
    return *form_;
}

TFormPrincipal &Modulo::criarJanela()
{
    if (form_)
        throw std::logic_error("Modulo::criarJanela: the worksheet exists already");
    AmbientePrincipal ambiente{opcoes_.pastaExecutavel, &RegistroErros::RegistrarErro, &RegistroErros::RegistrarAviso};
    form_ = std::make_unique<TFormPrincipal>(*aplicacao_, std::move(ambiente));
    instalarSubsistemas(*form_);
    // Closing one of the module's dialogs makes the worksheet the active window again.
    // On a screen the view sees that activation; scripted dialogs announce it.
    if (roteiro_) {
        TFormPrincipal *f = form_.get();
        roteiro_->aposDialogo = [f] {
            if (f->visible())
                f->ativar();
        };
    }
    if (opcoes_.comJanela && roteiro_) {
        // A scripted session on a screen shows each modal window while the script is in it.
        roteiro_->janelaModal = [](Form &modal, bool aberta) {
            const auto vistas = QApplication::topLevelWidgets();
            for (QWidget *w : vistas)
                if (auto *v = qobject_cast<VistaForm *>(w); v && &v->form() == &modal)
                    delete v;
            if (aberta) {
                auto *v = new VistaForm(modal);
                v->setWindowTitle(DialogosQt::titulo(modal.caption()));
                v->show();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        };
    }
    if (opcoes_.comJanela) {
        auto *vista = new VistaPrincipal(*form_, opcoes_.dono);
        vista_ = vista;
        // Message boxes belong to the worksheet's window.
        if (auto *qt = dynamic_cast<DialogosQt *>(dialogos_.get()))
            qt->setJanela(vista);
    }
    return *form_;
}

void Modulo::instalarSubsistemas(TFormPrincipal &f)
{
    // The worksheet attached its own handlers in its constructor; each subsystem chains
    // onto what is there, so the order below is the order in which chained handlers run.
    SelecaoLoja::instalar(f);         // store switching; activation: dbconfig.ini, standard prices, rights
    CarregamentoProduto::instalar(f); // product load: eCodigo, eData
    Calculadora::instalar(f);         // formulas, ladder, calculation input events
    Persistencia::instalar(f);        // save, promotion tables, quantity tiers, flags
    // The footer before the promotion area, which chains its own clearing onto the
    // footer's (acoes.LimparRodape).
    ResumoLoja::instalar(f);          // store summary footer, general view, grand total
    AreaPromocao::instalar(f);        // family prices in the promotion area
    OperacaoLote::instalar(f);        // batch calculation (last: it drives all of the above)
}
