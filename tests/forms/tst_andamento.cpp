// A long operation's progress without a screen: how often it asks to be shown whatever
// the number of steps, its text, a stop armed by a scripted session, and what it gives
// back when it ends.
#include "forms/andamento.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"

#include <QtTest>

namespace {

struct Janela {
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Form form{app, QStringLiteral("Teste")};
    Botao &parar = form.criar<Botao>(QStringLiteral("btParar"));
    qint64 agora = 0; // the operation's clock, in milliseconds
    Andamento::Relogio relogio() { return [this] { return agora; }; }
};

} // namespace

class TstAndamento : public QObject {
    Q_OBJECT

private slots:
    void atualizacoesPorSegundo_data();
    void atualizacoesPorSegundo();
    void textoComDecorridoERestante();
    void pararArmadoPeloRoteiro();
    void fimDevolveOBotaoEAEntrada();
};

void TstAndamento::atualizacoesPorSegundo_data()
{
    QTest::addColumn<int>("passos");
    QTest::addColumn<int>("milissegundos"); // the whole operation
    QTest::addColumn<int>("maximo");        // updates asked for

    QTest::newRow("20000 linhas em 1 s") << 20000 << 1000 << 11;
    QTest::newRow("20000 itens em 60 s") << 20000 << 60000 << 601;
    QTest::newRow("3 passos lentos") << 3 << 3000 << 3;
    // Done before the first update is due: nothing to show but the end.
    QTest::newRow("300 linhas em 15 ms") << 300 << 15 << 0;
}

void TstAndamento::atualizacoesPorSegundo()
{
    QFETCH(int, passos);
    QFETCH(int, milissegundos);
    QFETCH(int, maximo);
    Janela j;
    Andamento a(j.parar, {&j.form}, j.relogio());
    int atualizacoes = 0;
    bool ultima = false;
    for (int i = 1; i <= passos; ++i) {
        j.agora = qint64(milissegundos) * i / passos;
        ultima = a.avancar(i, passos);
        atualizacoes += ultima;
    }
    QVERIFY2(atualizacoes <= maximo, qPrintable(QString::number(atualizacoes)));
    // At least once a second, and always at the last step of an operation that showed.
    QVERIFY(atualizacoes >= milissegundos / 1000);
    QCOMPARE(ultima, milissegundos >= Andamento::Intervalo);
}

void TstAndamento::textoComDecorridoERestante()
{
    Janela j;
    Andamento a(j.parar, {&j.form}, j.relogio());
    QCOMPARE(a.texto(QStringLiteral("Linha"), 2, 40), QString::fromUtf8("Linha 2 de 40 — 0:00"));
    j.agora = 10000;
    a.avancar(5, 20);
    QCOMPARE(a.texto(QStringLiteral("Item"), 5, 20, QString::fromUtf8("(código 1010101)")),
             QString::fromUtf8("Item 5 de 20 (código 1010101) — 0:10, faltam 0:30"));
    QCOMPARE(Andamento::duracao(3725000), QStringLiteral("1:02:05"));
}

void TstAndamento::pararArmadoPeloRoteiro()
{
    Janela j;
    j.app.pararApos = 3;
    Andamento a(j.parar, {&j.form}, j.relogio());
    a.avancar(2, 10);
    QVERIFY(!a.parado());
    a.avancar(3, 10);
    QVERIFY(a.parado());
    // Armed for one operation only.
    QCOMPARE(j.app.pararApos, 0);
}

void TstAndamento::fimDevolveOBotaoEAEntrada()
{
    Janela j;
    QStringList log;
    j.parar.onClick = [&] { log << QStringLiteral("clique de antes"); };
    j.parar.setVisible(false);
    {
        Andamento a(j.parar, {&j.form}, j.relogio());
        QVERIFY(j.parar.visible());
        QCOMPARE(j.app.entradaRestrita(), &j.parar);
        QVERIFY(j.dialogos.cursorEsperaAtivo());
        j.form.clicar(j.parar);
        QVERIFY(a.parado());
        QVERIFY(log.isEmpty());
    }
    QVERIFY(!j.parar.visible());
    QCOMPARE(j.app.entradaRestrita(), nullptr);
    QVERIFY(!j.dialogos.cursorEsperaAtivo());
    j.parar.setVisible(true);
    j.form.clicar(j.parar);
    QCOMPARE(log, QStringList{QStringLiteral("clique de antes")});
}

QTEST_GUILESS_MAIN(TstAndamento)
#include "tst_andamento.moc"
