// Opening the module: the window on the session's database with DUNMIR selected and the
// focus on the product code; a connection that fails leaves the window created, not
// shown, with the database's message in a dialog; the window belongs to the host's owner.
#include "bancosteste.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/dialogosroteiro.h"
#include "modulotest.h"
#include "plugin/callproc.h"
#include "worksheet/formprincipal.h"

#include <QWidget>
#include "stores/parconsulta.h"
#include <QtTest>

namespace {

// A host folder whose dbconfig.ini names a support database and a DUNMIR database other
// than the session's.
struct PastaHost {
    // These members are initialised in the order written, before the constructor's body runs, so
    // the folder and both databases exist when the ini file is written.
    QString pasta = novaPastaTeste();
    QString dunmirConfigurado = BancosTeste::novaLoja(true);
    QString suporte = BancosTeste::novoSuporte();

    // No test can run without the ini file, so failing to create it throws and does not return a
    // half-made fixture. The QFile is closed by its destructor on the way out, which puts the
    // content on disk before a module reads it.
    PastaHost()
    {
        QFile ini(QDir(pasta).filePath(QStringLiteral("dbconfig.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            throw std::runtime_error("dbconfig.ini");
        ini.write(QStringLiteral("[DB]\r\nSUPORTE=%1\r\nDUNMIR=%2\r\n").arg(suporte, dunmirConfigurado).toUtf8());
    }

    // With roteiro on, dialogs are recorded and can be read through dialogosRoteiro(). comJanela
    // decides whether a real widget is asked for; dono is that widget's parent, given apart from
    // the Owner in the session.
    OpcoesModulo opcoes(bool comJanela, QWidget *dono = nullptr) const
    {
        OpcoesModulo o;
        o.pastaExecutavel = pasta;
        o.roteiro = true;
        o.comJanela = comJanela;
        o.dono = dono;
        return o;
    }
};

// Owner is a plain QObject here, so the tests without a window can pass one that is not a widget.
SessaoHost sessao(QObject *dono, const QString &banco, const QString &usuario = QStringLiteral("ANA"),
                  const QString &senha = QStringLiteral("x"))
{
    SessaoHost s;
    s.Caption = QStringLiteral("Cálculos de Produtos");
    s.Owner = dono;
    s.ValorHost = 7;
    s.Database = banco;
    s.User = usuario;
    s.Password = senha;
    return s;
}

// Asks the database engine which file is open through its monitoring table, so the answer does not
// rest on the location the connection object was given.
QString arquivoDoBanco(Conexao &c)
{
    ParConsulta q(c, QStringLiteral("teste"));
    return q.primeira(QStringLiteral("select mon$database_name from mon$database")).value(0).toString().trimmed();
}

// What the server answers to a connection with that password, as the database says it.
QString mensagemDoServidor(const QString &local, const QString &usuario, const QString &senha)
{
    // The connection has a name of its own, which keeps it apart from the one the module opens.
    Conexao c(QStringLiteral("tst_callproc_referencia"));
    c.setLocal(local);
    c.adicionarParametro(QStringLiteral("user_name=") + usuario);
    c.adicionarParametro(QStringLiteral("password=") + senha);
    try {
        c.conectar();
    } catch (const EDatabaseError &e) {
        return e.mensagem();
    }
    // An empty result means that the connection succeeded; the caller checks for it before using
    // the text as a reference.
    return QString();
}

} // namespace

class TstCallProc : public QObject {
    Q_OBJECT

private slots:
    void abreNaSessao();
    void falhaAoConectar_data();
    void falhaAoConectar();
    void janelaPertenceAoDono_data();
    void janelaPertenceAoDono();
    void semDonoFicaComAAplicacao();
};

// Checks the state left by a successful opening: session data on the form, connection, selected
// store, focus, layout, and the activation after a modal window.
void TstCallProc::abreNaSessao()
{
    PastaHost host;
    const QString banco = BancosTeste::novaLoja(true);
    QObject dono;
    // The module is destroyed along with dono; the QPointer turns null at that point and does not
    // dangle.
    QPointer<Modulo> m = EntradaModulo::CallProc(sessao(&dono, banco), host.opcoes(false));
    QVERIFY(m);
    TFormPrincipal &f = m->form();
    // Checked first because a failed connection still returns a module; the dialog's text is then
    // printed as the cause.
    QVERIFY2(m->dialogosRoteiro()->textos().isEmpty(), qPrintable(m->dialogosRoteiro()->textos().join(" | ")));

    QVERIFY(f.visible());
    QCOMPARE(f.caption(), QStringLiteral("Cálculos de Produtos"));
    QCOMPARE(f.rotulo(Campo::FCaption).caption(), QStringLiteral("Cálculos de Produtos"));
    QCOMPARE(f.ValorHost, 7);
    QCOMPARE(f.UsuarioSessao, QStringLiteral("ANA"));
    QCOMPARE(f.BancoSessao, banco);
    // The session's database, not the DUNMIR location of dbconfig.ini.
    QVERIFY(f.AIBZEK.conectado());
    QCOMPARE(f.AIBZEK.local(), banco);
    // Two different witnesses: local() is what the connection was told, arquivoDoBanco what is
    // really open.
    QCOMPARE(arquivoDoBanco(f.AIBZEK), banco);
    QCOMPARE(f.lista(Campo::eLojas).texto(), QStringLiteral("DUNMIR"));
    QCOMPARE(f.LojaSelecionada, QStringLiteral("DUNMIR"));
    QVERIFY(f.foco());
    QCOMPARE(f.foco()->nome(), QStringLiteral("eCodigo"));

    const Controle &grupo = f.painel(Campo::Grupo);
    // For a centred group, twice its left edge plus its width equals the width of the form.
    // Halving an odd remainder loses one: a form of 801 and a group of 400 give left 200, hence
    // 800 against 801.
    QVERIFY(qAbs(2 * grupo.left() + grupo.width() - f.width()) <= 1);
    const Controle &compras = f.painel(Campo::panCompras);
    QCOMPARE(QPoint(compras.left(), compras.top()), QPoint(7, 2));
    for (const char *nome : {Campo::Label57, Campo::Label8, Campo::LabelLucroDunmir})
        QVERIFY2(f.rotulo(QLatin1String(nome)).caption().isEmpty(), nome);
    QVERIFY(!f.sessao.emLote());
    QVERIFY(!f.sessao.itemLote());

    // Back from a modal window of the module, the worksheet is activated again.
    int ativacoes = 0;
    // Installed after the opening, so the activation that came with showing the window is not
    // counted.
    f.onActivate = [&] { ++ativacoes; };
    Form modal(m->aplicacao(), QStringLiteral("FormModal"));
    m->dialogs().executarModal(modal);
    QCOMPARE(ativacoes, 1);
}

// One failure comes from the path and the other from the login, so the handling cannot depend on
// one particular database message.
void TstCallProc::falhaAoConectar_data()
{
    QTest::addColumn<bool>("servidor");
    QTest::newRow("arquivo que não existe") << false;
    QTest::newRow("senha errada no servidor") << true;
}

// Compares the module's dialog with what a separate connection with the same data is told, so the
// test does not fix the wording of the database.
void TstCallProc::falhaAoConectar()
{
    QFETCH(bool, servidor);
    PastaHost host;
    QString local = QDir(host.pasta).filePath(QStringLiteral("nao-existe.fdb"));
    QString usuario = QStringLiteral("ANA");
    // The time makes the password distinctive, so finding it in the dialog's text could not be a
    // coincidence.
    const QString senha = QStringLiteral("senha-errada-%1").arg(QDateTime::currentMSecsSinceEpoch());
    if (servidor) {
        // Embedded access to Firebird does not check passwords; a wrong one is refused only by a
        // running server.
        if (!BancosTeste::servidorDisponivel())
            QSKIP("FIREBIRD_TEST_HOST/USER/PASSWORD not set (scripts/testar.sh starts the server)");
        QVERIFY(senha != qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
        // The host:path form makes the client go through the server instead of opening the file
        // directly.
        local = qEnvironmentVariable("FIREBIRD_TEST_HOST") + QLatin1Char(':') + BancosTeste::novaLoja(true);
        usuario = qEnvironmentVariable("FIREBIRD_TEST_USER");
    }
    const QString esperada = mensagemDoServidor(local, usuario, senha);
    QVERIFY(!esperada.isEmpty());

    QObject dono;
    QPointer<Modulo> m = EntradaModulo::CallProc(sessao(&dono, local, usuario, senha), host.opcoes(false));

    QVERIFY(m);
    TFormPrincipal &f = m->form();
    // One dialog with the bare message, without the footer the error handler adds; together with
    // the absence of ZEKError.log below, this shows that a failed opening does not pass through
    // that handler.
    QCOMPARE(m->dialogosRoteiro()->registros().size(), size_t(1));
    QCOMPARE(m->dialogosRoteiro()->registros()[0].tipo, QStringLiteral("informação"));
    QCOMPARE(m->dialogosRoteiro()->registros()[0].texto, esperada);
    QVERIFY(!esperada.contains(senha));
    // Created, stopped at the connection: captioned, never shown.
    QVERIFY(!f.visible());
    QCOMPARE(f.caption(), QStringLiteral("Cálculos de Produtos"));
    // The session's database is not recorded on the form when the connection fails.
    QVERIFY(f.BancoSessao.isEmpty());
    QVERIFY(!f.AIBZEK.conectado());
    QVERIFY(!QFile::exists(QDir(host.pasta).filePath(QStringLiteral("ZEKError.log"))));
}

void TstCallProc::janelaPertenceAoDono_data()
{
    QTest::addColumn<bool>("conecta");
    QTest::newRow("aberta") << true;
    QTest::newRow("conexão recusada") << false;
}

// Holds for an opened and for a refused connection alike: the widget exists in both cases and only
// its visibility differs.
void TstCallProc::janelaPertenceAoDono()
{
    QFETCH(bool, conecta);
    PastaHost host;
    const QString banco = conecta ? BancosTeste::novaLoja(true) : QDir(host.pasta).filePath(QStringLiteral("x.fdb"));
    // Created on the heap because the test deletes it halfway through.
    auto *dono = new QWidget;
    QPointer<Modulo> m = EntradaModulo::CallProc(sessao(dono, banco), host.opcoes(true, dono));
    QVERIFY(m);
    QPointer<QWidget> vista = m->vista();
    QVERIFY(vista);
    // A widget can have a parent and still be a window of its own; that is the relation wanted
    // here, not an embedded child.
    QVERIFY(vista->isWindow());
    QCOMPARE(vista->parentWidget(), dono);
    QCOMPARE(vista->isVisible(), conecta);
    QCOMPARE(vista->windowTitle(), QStringLiteral("Cálculos de Produtos"));

    // The owner frees the window and the module.
    delete dono;
    // Both are QPointers, which turn null on destruction; the module is freed as well as its
    // widget.
    QVERIFY(!vista);
    QVERIFY(!m);
}

// Without an owner the module becomes a child of the application object, so it still has something
// to free it, and its window has no parent.
void TstCallProc::semDonoFicaComAAplicacao()
{
    PastaHost host;
    Modulo *m = EntradaModulo::CallProc(sessao(nullptr, BancosTeste::novaLoja(true)), host.opcoes(true));
    QVERIFY(m);
    QCOMPARE(m->parent(), qApp);
    QVERIFY(m->vista());
    QVERIFY(m->vista()->isVisible());
    QVERIFY(!m->vista()->parentWidget());
    // Left open: the application frees it when the test program ends.
}

QTEST_MAIN(TstCallProc)
#include "tst_callproc.moc"
