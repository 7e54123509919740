#include "plugin/callproc.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/dialogs.h"
#include "plugin/automacao.h"
#include "worksheet/formprincipal.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <dlfcn.h>

namespace EntradaModulo {

OpcoesModulo opcoesDoHost(QObject *owner)
{
    OpcoesModulo o;
    QCoreApplication *app = QCoreApplication::instance();
    o.pastaExecutavel = QCoreApplication::applicationDirPath();
    o.roteiro = app->property("calculos.roteiro").toBool();
    // Widgets need a QApplication; a core-only host gets the worksheet without a window.
    const bool widgets = app->inherits("QApplication");
    o.comJanela = widgets && !app->property("calculos.semJanela").toBool();
    o.dono = o.comJanela ? qobject_cast<QWidget *>(owner) : nullptr;
    return o;
}

void NotificarHost(int valorHost)
{
    // The host exports SetLibOpen from its executable. glibc will not load a running
    // executable again by its path ("cannot dynamically load position-independent
    // executable"); the null name is the loader's handle on that same executable.
    void *host = dlopen(nullptr, RTLD_NOW | RTLD_LOCAL);
    if (!host)
        return;
    using SetLibOpen = void (*)(std::int32_t);
    if (auto f = reinterpret_cast<SetLibOpen>(dlsym(host, "SetLibOpen")))
        f(static_cast<std::int32_t>(valorHost));
    dlclose(host);
}

namespace {

void abrir(Modulo &m, const SessaoHost &s)
{
    // The worksheet (its creation handler installs the error handler) and its window.
    TFormPrincipal &f = m.criarJanela();
    f.ValorHost = s.ValorHost;
    // The host learns that the module is open.
    NotificarHost(s.ValorHost);
    f.setCaption(s.Caption);
    f.rotulo(Campo::FCaption).setCaption(s.Caption);
    f.UsuarioSessao = s.User;
    // The session's database, with the session's credentials.
    f.AIBZEK.desconectar();
    f.AIBZEK.setLocal(s.Database);
    f.AIBZEK.limparParametros();
    f.AIBZEK.adicionarParametro(QStringLiteral("user_name=") + s.User);
    f.AIBZEK.adicionarParametro(QStringLiteral("password=") + s.Password);
    f.AIBZEK.conectar();
    f.BancoSessao = s.Database;
    // Centred horizontally; both halves are whole numbers, truncated toward zero.
    Controle &grupo = f.painel(Campo::Grupo);
    grupo.setLeft(f.width() / 2 - grupo.width() / 2);
    // No batch run in progress, no store summary yet.
    f.sessao.limparLote();
    f.chamar(f.acoes.LimparRodape);
    for (NomeCampo nome : {Campo::Label57, Campo::Label8, Campo::LabelLucroDunmir})
        f.rotulo(nome).setCaption(QString());
    // DUNMIR selected; the connection stays on the session's database until the user
    // picks a store.
    ListaSuspensa &lojas = f.lista(Campo::eLojas);
    lojas.setItemIndex(0);
    f.setFocus(lojas);
    f.LojaSelecionada = lojas.texto();
    f.setFocus(f.edit(Campo::eCodigo));
    Controle &compras = f.painel(Campo::panCompras);
    compras.setTop(2);
    compras.setLeft(7);
    // Not modal: the call returns while the window stays open.
    f.mostrar();
}

} // namespace

Modulo *CallProc(const SessaoHost &sessao, const OpcoesModulo &opcoes)
{
    QObject *dono = sessao.Owner ? sessao.Owner : QCoreApplication::instance();
    auto *m = new Modulo(opcoes, dono);
    // Without an owner the application keeps the module; its window goes when the event
    // loop ends, while the widgets can still be torn down in order.
    if (!sessao.Owner)
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m, [m] { delete m; });
    if (opcoes.roteiro)
        Automacao::publicar(*m);
    try {
        abrir(*m, sessao);
    } catch (const std::exception &e) {
        m->dialogs().mensagem(TipoMensagem::Informacao, mensagemErro(e));
    }
    if (!m->temJanela()) {
        delete m;
        return nullptr;
    }
    return m;
}

} // namespace EntradaModulo
