// Scripted sessions across windows: a modal window that stays open while the lines
// after the one that opened it act on it, names qualified by window, grid rows and
// cells, and how such a window closes.
#include "forms/aplicacao.h"
#include "worksheet/camposplanilha.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "forms/montador.h"
#include "plugin/roteiro.h"

#include <QtTest>

namespace {

// Runs scripts against three windows built in memory and checks two records: the text the script
// returns and the log the window handlers write. Each test builds a fresh Sessao, whose
// constructor wires controls and handlers, then passes the script to rodar, which starts a Roteiro
// on the main window. The output shows what the script saw; the log shows which handlers ran, in
// what order, and the result each logged modal call returned. The list window's grid sits on the
// small two-column table model below, so cells typed by a script end up in its rows.
class Tabela : public QAbstractTableModel {
public:
    // Each row must hold two strings: columnCount is fixed at 2 and data indexes the row without
    // checking.
    QList<QStringList> linhas{{"1", "A"}, {"2", "B"}};
    int rowCount(const QModelIndex & = {}) const override { return int(linhas.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 2; }
    QVariant data(const QModelIndex &i, int p) const override
    {
        return p == Qt::DisplayRole || p == Qt::EditRole ? QVariant(linhas[i.row()][i.column()]) : QVariant();
    }
    QVariant headerData(int s, Qt::Orientation, int p) const override
    {
        // Column names are served under Qt::UserRole, not the display role, and equal the first
        // name of each column passed to grade in Sessao.
        return p == Qt::UserRole ? QVariant(s ? "Nome" : "Codigo") : QVariant();
    }
    bool setData(const QModelIndex &i, const QVariant &v, int) override
    {
        linhas[i.row()][i.column()] = v.toString();
        return true;
    }
};

// A worksheet with an edit and a button opening the list window, which holds the
// same edit name, a grid, a button closing it and one opening a third window.
struct Sessao {
    // Declaration order matters: app takes a reference to dialogos, and the forms take app, so
    // each must be constructed before its user and destroyed after it.
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Form principal{app, QStringLiteral("FormPrincipal")};
    Form lista{app, QStringLiteral("FrmLista")};
    Form terceira{app, QStringLiteral("FrmTerceira")};
    Tabela tabela;
    QStringList log;
    // Read when btOk is clicked, not when the handler is installed, so a test may set it after
    // construction.
    bool okFalha = false;

    Sessao()
    {
        Montador p(principal);
        p.texto(Campo::eCodigo, nullptr, 0, 0, 80);
        // Exists in the main window alone, so a script inside the list can check that an
        // unqualified name missing there is found in the main window.
        p.texto(QStringLiteral("eSo"), nullptr, 0, 30, 80);
        p.botao(QStringLiteral("btLista"), nullptr, 0, 60, 80, QStringLiteral("Lista")).onClick = [this] {
            // The line is added after executarModal returns, so it follows whatever the list's own
            // handlers logged. The number is the modal result: 1 after Ok, 2 after a close without
            // it.
            log << QStringLiteral("lista fechou: %1").arg(app.dialogs().executarModal(lista));
        };
        p.botao(QStringLiteral("btTerceira"), nullptr, 90, 60, 80, QStringLiteral("Terceira")).onClick = [this] {
            log << QStringLiteral("terceira fechou: %1").arg(app.dialogs().executarModal(terceira));
        };
        // Exceptions thrown by handlers land in the log, while mistakes in the script itself
        // appear in its output as "erro na linha N".
        app.setTratadorErros([this](const std::exception &e) { log << QStringLiteral("erro: ") + QString::fromUtf8(e.what()); });
        lista.setCaption(QStringLiteral("Lista"));
        Montador l(lista);
        l.texto(Campo::eCodigo, nullptr, 0, 0, 80);
        l.lista(QStringLiteral("eRegra"), nullptr, 90, 0, 80, {QStringLiteral("Cálculo"), QStringLiteral("Preço Anterior")})
            .onChange = [this] { log << QStringLiteral("regra ") + lista.obter<ListaSuspensa>(QStringLiteral("eRegra")).texto(); };
        // The first flag separates the columns: Codigo has it and is reported as "[somente
        // leitura]", so typing 9 there leaves 1, while Nome accepts Beta.
        l.grade(QStringLiteral("Grade1"), nullptr, 0, 30, 200, 100,
                {{QStringLiteral("Codigo"), QStringLiteral("Código"), true, true, 50},
                 {QStringLiteral("Nome"), QStringLiteral("Nome"), false, true, 50}})
            .setModelo(&tabela);
        auto &ok = l.botao(QStringLiteral("btOk"), nullptr, 0, 140, 80, QStringLiteral("Ok"));
        // With this result set, a click runs onClick first and then closes the window with 1, even
        // when the handler throws.
        ok.resultadoModal = ResultadoModal::Ok;
        ok.onClick = [this] {
            log << QStringLiteral("btOkClick");
            if (okFalha)
                throw std::runtime_error("valor inválido");
        };
        // The result is not logged here, so opening the third window this way leaves no trace in
        // the log.
        l.botao(QStringLiteral("btMais"), nullptr, 90, 140, 80, QStringLiteral("Mais")).onClick = [this] {
            app.dialogs().executarModal(terceira);
        };
        // Logged when the list closes through "fechar" or the end of the script, but not through
        // btOk; the expected logs tell the two paths apart by it.
        lista.onClose = [this] { log << QStringLiteral("onClose"); };
        terceira.setCaption(QStringLiteral("Terceira"));
    }
    QString rodar(const QString &roteiro) { return Roteiro(principal, dialogos).executar(roteiro); }
};

} // namespace

class TstRoteiroJanelas : public QObject {
    Q_OBJECT

private slots:
    void modalComRoteiro();
    void fecharEFimDoRoteiro_data();
    void fecharEFimDoRoteiro();
    void gradeLinhasECelulas();
    void respostaOkApertaOBotaoOk_data();
    void respostaOkApertaOBotaoOk();
};

void TstRoteiroJanelas::modalComRoteiro()
{
    Sessao s;
    const QString saida = s.rodar(QStringLiteral("responder modal roteiro\n"
                                                 "clicar btLista\n"
                                                 "mostrar janela\n"
                                                 "foco?\n"
                                                 "foco eCodigo\n"
                                                 "digitar 12\n"
                                                 "foco FormPrincipal.eCodigo\n"
                                                 "digitar 3\n"
                                                 "foco eSo\n"
                                                 "mostrar TFrmLista.eCodigo FormPrincipal.eCodigo eSo\n"
                                                 "mostrar FrmOutra.eCodigo\n"
                                                 "responder modal roteiro\n"
                                                 "clicar btMais\n"
                                                 "mostrar janela\n"
                                                 "fechar\n"
                                                 "mostrar janela\n"
                                                 "clicar btOk\n"
                                                 "mostrar janela\n"
                                                 "fechar\n"));
    QCOMPARE(saida, QStringLiteral("janela = Lista [visível]\n"
                                   "foco = eCodigo\n"
                                   "eCodigo = 123\n"
                                   "eCodigo = \n"
                                   "eSo = \n"
                                   "erro na linha 11: componente desconhecido: FrmOutra.eCodigo\n"
                                   "janela = Terceira [visível]\n"
                                   "janela = Lista [visível]\n"
                                   "janela =  [oculta]\n"
                                   "erro na linha 19: nenhuma janela modal aberta para fechar\n"));
    // A qualified focus move reaches the worksheet, but typing goes to the window the
    // script is in: the list.
    QCOMPARE(s.principal.obter<EditTexto>(Campo::eCodigo).texto(), QString());
    QCOMPARE(s.log, (QStringList{QStringLiteral("btOkClick"), QStringLiteral("lista fechou: 1")}));
}

void TstRoteiroJanelas::fecharEFimDoRoteiro_data()
{
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("fechar") << "fechar\neco depois" << QStringList{"onClose", "lista fechou: 2"};
    // A script that ends with the list still open closes it just as "fechar" does, after its last
    // line has run.
    QTest::newRow("fim do roteiro") << "eco depois" << QStringList{"onClose", "lista fechou: 2"};
    QTest::newRow("botão Ok") << "clicar btOk\neco depois" << QStringList{"btOkClick", "lista fechou: 1"};
}

void TstRoteiroJanelas::fecharEFimDoRoteiro()
{
    QFETCH(QString, fim);
    QFETCH(QStringList, log);
    Sessao s;
    const QString saida = s.rodar(QStringLiteral("responder modal roteiro\nclicar btLista\n") + fim);
    // The output is the same for every row, so only the log distinguishes how the window closed.
    QCOMPARE(saida, QStringLiteral("depois\n"));
    QCOMPARE(s.log, log);
    QVERIFY(!s.lista.visible());
}

void TstRoteiroJanelas::gradeLinhasECelulas()
{
    Sessao s;
    const QString saida = s.rodar(QStringLiteral("responder modal roteiro\n"
                                                 "clicar btLista\n"
                                                 "mostrar Grade1\n"
                                                 "foco FrmLista.Grade1[2].Nome\n"
                                                 "digitar Beta\n"
                                                 "tecla Enter\n"
                                                 "foco Grade1[1].Codigo\n"
                                                 "digitar 9\n"
                                                 "tecla Enter\n"
                                                 "mostrar Grade1[2] Grade1[1].Codigo Grade1[2].nome\n"
                                                 "mostrar Grade1[3] Grade1[1].Preco eCodigo[1]\n"
                                                 "foco?\n"
                                                 "escolher eRegra Preço Anterior\n"
                                                 "escolher eRegra Nenhum\n"
                                                 "escolher eCodigo A\n"
                                                 "foco?\n"));
    // Only the first entry is compared, because closing the list at the end of the script adds
    // more.
    QCOMPARE(s.log.value(0), QStringLiteral("regra Preço Anterior"));
    QCOMPARE(saida, QStringLiteral("Grade1 = 2 linhas, atual 1\n"
                                   "Grade1[1] = Codigo=1; Nome=A\n"
                                   "Grade1[2] = Codigo=2; Nome=B\n"
                                   "Grade1[2] = Codigo=2; Nome=Beta\n"
                                   "Grade1[1].Codigo = 1 [somente leitura]\n"
                                   "Grade1[2].Nome = Beta\n"
                                   "erro na linha 11: a grade Grade1 não tem a linha 3\n"
                                   "foco = Grade1\n"
                                   "erro na linha 14: eRegra não tem o item Nenhum\n"
                                   "erro na linha 15: eCodigo não é uma lista\n"
                                   "foco = eRegra\n"));
}

// "responder modal ok" closes a window as its Ok button does: the button's handler runs
// and the window closes with Ok as the user's click closes it; an Ok that cannot be
// pressed leaves the window to be closed as by its title bar. A window without an Ok
// button just returns Ok.
void TstRoteiroJanelas::respostaOkApertaOBotaoOk_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<bool>("okFalha");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("o Ok fecha") << "btLista" << false << QStringList{"btOkClick", "lista fechou: 1"};
    QTest::newRow("o Ok falha, e fecha como o do usuário")
        << "btLista" << true << QStringList{"btOkClick", QString::fromUtf8("erro: valor inválido"), "lista fechou: 1"};
    // The " desabilitado" suffix is a marker for the test body, which strips it before building
    // the script.
    QTest::newRow("Ok desabilitado") << "btLista desabilitado" << false << QStringList{"onClose", "lista fechou: 2"};
    QTest::newRow("janela sem Ok") << "btTerceira" << false << QStringList{"terceira fechou: 1"};
}

void TstRoteiroJanelas::respostaOkApertaOBotaoOk()
{
    QFETCH(QString, botao);
    QFETCH(bool, okFalha);
    QFETCH(QStringList, log);
    Sessao s;
    s.okFalha = okFalha;
    // Turns "btLista desabilitado" into "btLista" and disables btOk before the script runs, since
    // the answer is given as soon as the window opens.
    if (botao.endsWith(QLatin1String(" desabilitado"))) {
        s.lista.obter<Botao>(QStringLiteral("btOk")).setEnabled(false);
        botao = botao.section(QLatin1Char(' '), 0, 0);
    }
    // Even when the Ok handler throws, the output is just "depois", because that error goes to the
    // log.
    QCOMPARE(s.rodar(QStringLiteral("responder modal ok\nclicar ") + botao + QStringLiteral("\neco depois")),
             QStringLiteral("depois\n"));
    QCOMPARE(s.log, log);
    // Rows open either the list or the third window, so both are checked.
    QVERIFY(!s.lista.visible() && !s.terceira.visible());
}

QTEST_GUILESS_MAIN(TstRoteiroJanelas)
#include "tst_roteirojanelas.moc"
