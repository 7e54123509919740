// The worksheet on the screen: every component of the window model has its widget under
// its name, the worksheet's keys work through the widgets, and the window's showing,
// activation and closing are the form's.
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "ui/dialogosqt.h"
#include "ui/vistaform.h"
#include "ui/vistaprincipal.h"
#include "worksheet/formprincipal.h"

#include <QtWidgets>
#include <QtTest>
#include <memory>

namespace {

struct Janela {
    DialogosQt dialogos;
    Aplicacao app{dialogos};
    QTemporaryDir pasta;
    QStringList erros;
    TFormPrincipal form{app, AmbientePrincipal{pasta.path(), [this](TFormPrincipal &, const std::exception &e) {
                                                   erros << QString::fromUtf8(e.what());
                                               }}};
    int ativacoes = 0;
    int fechamentos = 0;

    Janela()
    {
        form.setCaption(QString::fromUtf8("Cálculos de Produtos"));
        form.onActivate = [this] { ++ativacoes; };
        auto fechar = form.onClose;
        form.onClose = [this, fechar] {
            ++fechamentos;
            if (fechar)
                fechar();
        };
    }
};

const char *classeDe(TipoControle t)
{
    switch (t) {
    case TipoControle::Rotulo: return "QLabel";
    case TipoControle::Painel: return "QGroupBox";
    case TipoControle::Texto:
    case TipoControle::Numero: return "QLineEdit";
    case TipoControle::Caixa: return "QCheckBox";
    case TipoControle::Opcao: return "QRadioButton";
    case TipoControle::Lista: return "QComboBox";
    case TipoControle::Data: return "QDateEdit";
    case TipoControle::Botao: return "QPushButton";
    case TipoControle::Progresso: return "QProgressBar";
    }
    return "";
}

} // namespace

class TstVistaPrincipal : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Janela> j;
    std::unique_ptr<VistaPrincipal> v;

    void abrir()
    {
        j->form.mostrar();
        QVERIFY(v->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
    }
    // What the window manager does when the window above closes.
    void voltarAJanela()
    {
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
    }
    QWidget *w(const QString &nome) const { return v->vista().widget(nome); }

private slots:
    void init()
    {
        j = std::make_unique<Janela>();
        v = std::make_unique<VistaPrincipal>(j->form);
        j->dialogos.setJanela(v.get());
    }
    void cleanup()
    {
        v.reset();
        j.reset();
    }

    void cadaComponenteTemSeuWidget();
    void componentesDaPlanilha_data();
    void componentesDaPlanilha();
    void teclasDaPlanilha_data();
    void teclasDaPlanilha();
    void mostrarAtivarEFechar();
    void ativaDeNovoSoAoVoltarDeUmFormModal();
    void captura();
};

void TstVistaPrincipal::cadaComponenteTemSeuWidget()
{
    for (const Controle *c : j->form.controles()) {
        const QList<QWidget *> achados = v->findChildren<QWidget *>(c->nome());
        QVERIFY2(achados.size() == 1, qPrintable(c->nome()));
        QCOMPARE(achados.first()->metaObject()->className(), classeDe(c->tipo()));
        QCOMPARE(achados.first(), w(c->nome()));
    }
    QCOMPARE(qobject_cast<QComboBox *>(w(QStringLiteral("eLojas")))->itemText(2), QString::fromUtf8("LUÇENTRA"));
    QCOMPARE(qobject_cast<QLineEdit *>(w(QStringLiteral("eCodigo")))->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QVERIFY(w(QStringLiteral("eProgressBar"))->isHidden());
    QVERIFY(!w(QStringLiteral("eDolarEntrada"))->isEnabled());
    QVERIFY(qobject_cast<QLineEdit *>(w(QStringLiteral("vFrete")))->isReadOnly());
}

// Every component the worksheet is known by, as the other subsystems address it.
void TstVistaPrincipal::componentesDaPlanilha_data()
{
    QTest::addColumn<QString>("nome");
    const char *nomes[] = {
    "FCaption", "AdvPanel1", "Grupo", "eLojas", "eCodigo", "lblCodigo", "lblProduto", "lblItens",
    "eProgressBar", "eData", "eDataEntrada", "eNF", "ePedido", "eIPI_Entrada", "vIPI_Entrada",
    "eSubstituicao", "vSubstituicao", "ePIS_Entrada", "vPIS_Entrada", "eCofins_Entrada", "vCofins_Entrada",
    "eFrete", "vFrete", "eICMS_Entrada", "vICMS_Entrada", "eValorFabrica", "eCAT", "eIPI_Saida", "vIPI_Saida",
    "eICMS_Saida", "vICMS_Saida", "ePIS_Saida", "vPIS_Saida", "eCofins_Saida", "vCofins_Saida", "eIRPJ",
    "vIRPJ", "eCSLL", "vCSLL", "ePREVIDENCIA", "vPrevidencia", "eFGTS", "vFGTS", "eDespesas", "vDespesas",
    "eCusto", "eFilial", "eLucro", "VlCalculado1", "VlCalculado2", "VlCalculado3", "VlCalculado4",
    "VlBalcao5", "VlBalcao6", "vlAtual1", "vlAtual2", "vlAtual3", "vlAtual4", "VlAtual5", "VlAtual6",
    "vlDunmir1", "vlDunmir2", "vlDunmir3", "vlDunmir4", "VlDunmir5", "VlDunmir6", "eDifBalcao1",
    "eDifBalcao2", "vlrFora1", "vlrFora2", "vlrFora3", "vlrFora4", "eQuantMaxima", "eDolar",
    "eDolarNegociado", "eDtDolarNegociado", "eDolarCalculado", "eDtDolarCalculado", "eDolarPago",
    "eDtDolarPago", "eDolarRecalculado", "eDtDolarRecalculado", "eDolarEntrada", "eDolarEntradaCalculado",
    "ePromoComissao", "ePromoNumerica", "btFlags", "eAutomatico", "cb50000", "cb60000", "cb70000", "cb80000",
    "cb90000", "Label84", "Label90", "Label106", "Label118", "Label121", "eVlr50", "eVlr60", "eVlr602",
    "eVlr70", "eVlr80", "eVlr90", "eQde501", "eQde502", "eQde503", "eQde60", "eQde701", "eQde702", "eQde703",
    "eQde704", "eQde80", "chCalculado", "chPrecoPadrao", "ePrecoMinimo", "chFora", "eRodape", "eSTPago",
    "eIcmsPago", "btCalcular", "btGravar", "btRepetir", "Button5", "Button7", "Button1", "panEmbalagem",
    "eEmbalagem", "eEstoqueMinimo", "eEstoqueMaximo", "Panel2", "Button2", "Button8", "Label57", "Label30",
    "LabelLucroDunmir", "eBikeUsada", "Label15", "Panel1",
    };
    for (const char *n : nomes)
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TstVistaPrincipal::componentesDaPlanilha()
{
    QFETCH(QString, nome);
    const Controle *c = j->form.controle(nome);
    QVERIFY2(c, "missing in the model");
    QWidget *widget = w(nome);
    QVERIFY2(widget, "no widget");
    QCOMPARE(widget->objectName(), nome);
    QCOMPARE(widget->metaObject()->className(), classeDe(c->tipo()));
}

void TstVistaPrincipal::teclasDaPlanilha_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("foco");
    // vFrete is filled by the system and out of the tab order: Enter skips it.
    QTest::newRow("ponto e Enter") << "eFrete" << "12.5" << int(Qt::Key_Return) << "12,50" << "eICMS_Entrada";
    QTest::newRow("Backspace volta") << "ePedido" << "" << int(Qt::Key_Backspace) << "0,00" << "eNF";
    QTest::newRow("Esc ao código") << "VlCalculado1" << "3" << int(Qt::Key_Escape) << "3,00" << "eCodigo";
}

void TstVistaPrincipal::teclasDaPlanilha()
{
    QFETCH(QString, campo);
    QFETCH(QString, teclas);
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(QString, foco);
    abrir();
    j->form.setFocus(j->form.controle(campo));
    QTest::keyClicks(w(campo), teclas);
    QTest::keyClick(w(campo), Qt::Key(tecla));
    QCOMPARE(j->form.edit(campo).texto(), texto);
    QCOMPARE(qobject_cast<QLineEdit *>(w(campo))->text(), texto);
    QCOMPARE(j->form.foco()->nome(), foco);
    QCOMPARE(QApplication::focusWidget(), w(foco));
    QCOMPARE(j->erros, QStringList());
}

void TstVistaPrincipal::mostrarAtivarEFechar()
{
    QVERIFY(!v->isVisible());
    abrir();
    QCOMPARE(v->windowTitle(), QString::fromUtf8("Cálculos de Produtos"));
    QCOMPARE(j->ativacoes, 1);
    QVERIFY(v->close());
    QCOMPARE(j->fechamentos, 1);
    QVERIFY(!j->form.visible());
    // Hidden by the model, the window goes too.
    abrir();
    j->form.ocultar();
    QVERIFY(!v->isVisible());
    QCOMPARE(j->fechamentos, 1);
}

void TstVistaPrincipal::ativaDeNovoSoAoVoltarDeUmFormModal()
{
    abrir();
    QCOMPARE(j->ativacoes, 1);
    // A message box closing hands the window back without activating the form: a message
    // shown by the activation handler would otherwise start it again.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    j->dialogos.mensagem(TipoMensagem::Informacao, QStringLiteral("Aviso"));
    voltarAJanela();
    QCOMPARE(j->ativacoes, 1);
    // The return from one of the module's modal forms activates the worksheet again.
    Form flags(j->app, QStringLiteral("FormFlags"));
    flags.setTamanho(200, 80);
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QCOMPARE(j->dialogos.executarModal(flags), ResultadoModal::Cancelar);
    voltarAJanela();
    QCOMPARE(j->ativacoes, 2);
}

void TstVistaPrincipal::captura()
{
    // CALCULOS_CAPTURA names a file to keep the picture in (for a look at the layout).
    const QString destino = qEnvironmentVariable("CALCULOS_CAPTURA");
    const QString arquivo = destino.isEmpty() ? j->pasta.filePath(QStringLiteral("principal.png")) : destino;
    TFormPrincipal &f = j->form;
    f.rotulo(QStringLiteral("FCaption")).setCaption(QString::fromUtf8("Cálculos de Produtos"));
    f.edit(QStringLiteral("eCodigo")).setTexto(QStringLiteral("1234567"));
    f.rotulo(QStringLiteral("lblCodigo")).setCaption(QStringLiteral("1234560 "));
    f.rotulo(QStringLiteral("lblProduto")).setCaption(QString::fromUtf8("PNEU TRASEIRO 90/90-18 RODAFORTE"));
    f.rotulo(QStringLiteral("Label57")).setCaption(QString::fromUtf8("Último Cálculo: ANA em 05/03/2024 10:12:00"));
    f.num(QStringLiteral("eNF")).setValor(1234.5);
    f.num(QStringLiteral("eICMS_Entrada")).setValor(12);
    f.num(QStringLiteral("vICMS_Entrada")).setValor(148.14);
    f.num(QStringLiteral("VlCalculado1")).setValor(189.9);
    f.num(QStringLiteral("vlAtual1")).setValor(179.9);
    f.MostrarStatus(QString::fromUtf8("Final de Gravação"));
    f.mostrar();
    QVERIFY(QTest::qWaitForWindowExposed(v.get()));
    QVERIFY(v->vista().capturar(arquivo));
    const QImage imagem(arquivo);
    QCOMPARE(imagem.size() / imagem.devicePixelRatio(), QSize(f.width(), f.height()));
}

QTEST_MAIN(TstVistaPrincipal)
#include "tst_vistaprincipal.moc"
