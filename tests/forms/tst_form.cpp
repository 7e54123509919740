// The form toolkit without a screen: focus moves and their handlers, tab order, keyboard
// preview, typing into text and number fields, clicks, the dispatcher, the scripted dialogs.
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/calendario.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "forms/formatonumero.h"

#include <QtTest>
#include <cmath>
#include <stdexcept>

namespace {

// A small window whose handlers write what ran into a log.
struct Janela {
    // Members are built in the order written here, so the dialogs must come before the application
    // that is given them, and the application before the form.
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Form form{app, QStringLiteral("Teste")};
    QStringList log;

    // With no parent the field sits directly on the form; with one it also depends on the state of
    // that parent, as the hidden and disabled panel cases show.
    EditTexto &texto(const QString &nome, Controle *pai = nullptr)
    {
        auto &e = form.criar<EditTexto>(nome, pai);
        registrar(e);
        return e;
    }
    EditNumero &numero(const QString &nome, int decimais, bool milhares = false, Controle *pai = nullptr)
    {
        auto &e = form.criar<EditNumero>(nome, decimais, milhares, pai);
        registrar(e);
        return e;
    }
    // The handlers hold references to this window and to the control, so neither may be moved or
    // go away while events can still run. A test that assigns its own onEnter or onExit replaces
    // the one set here and has to write to the log itself.
    void registrar(Controle &c)
    {
        c.onEnter = [this, &c] { log << "entra " + c.nome(); };
        c.onExit = [this, &c] { log << "sai " + c.nome(); };
    }
};

} // namespace

class TstForm : public QObject {
    Q_OBJECT

private slots:
    void focoSaiAntesDeEntrar();
    void focoRecusado_data();
    void focoRecusado();
    void saidaQueDesviaOFoco();
    void saidaVeCampoFormatado();
    void ocultarTiraFocoSemEventos();
    void ordemTab_data();
    void ordemTab();
    void ordemTabDefinida();
    void mostrarFocaOPrimeiro();
    void previaTeclado();
    void previaDesligada();
    void teclaConsumidaPeloForm();
    void tabMoveFoco();
    void digitarTexto();
    void digitarNumero_data();
    void digitarNumero();
    void valorArredondadoNaEscrita();
    void valorSegueOTexto();
    void escritasAlternadas();
    void escritasEmCiclo();
    void hojeComoOQt_data();
    void hojeComoOQt();
    void inteiroComMilhares();
    void textoIlegivel();
    void cliques();
    void botoesDeOpcao();
    void listaEData();
    void errosVaoAoTratador();
    void dialogosRoteiro();
    void ativacaoAposDialogo();
    void concluirEdicao();
};

void TstForm::focoSaiAntesDeEntrar()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &b = j.texto(QStringLiteral("b"));
    // Nothing has the focus yet, so this first move logs an entry and no exit.
    QVERIFY(j.form.setFocus(a));
    QVERIFY(j.form.setFocus(b));
    QCOMPARE(j.log, QStringList({"entra a", "sai a", "entra b"}));
    QVERIFY(b.temFoco());

    // Moving to the control that has the focus runs nothing.
    j.log.clear();
    // The call still answers true, because the control asked for does have the focus.
    QVERIFY(j.form.setFocus(b));
    QVERIFY(j.log.isEmpty());
}

void TstForm::focoRecusado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("label") << "rotulo";
    QTest::newRow("disabled") << "desabilitado";
    QTest::newRow("hidden") << "oculto";
    // In this row and the next the target itself stays visible and enabled. Only its parent is
    // changed, so the refusal has to come from looking up the chain of parents.
    QTest::newRow("in a hidden panel") << "painelOculto";
    QTest::newRow("in a disabled panel") << "painelDesabilitado";
}

// The refusal must be decided before anything is left. If the exit of the current control ran
// first, its handler would fire for a move that never happens, and the log would not stay empty.
void TstForm::focoRecusado()
{
    QFETCH(QString, caso);
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &painel = j.form.criar<Painel>(QStringLiteral("painel"));
    Controle *alvo = nullptr;
    if (caso == "rotulo") {
        alvo = &j.form.criar<Rotulo>(QStringLiteral("alvo"));
        // The label does not come from texto(), so it is registered by hand; otherwise a wrong
        // entry into it would leave no trace in the log.
        j.registrar(*alvo);
    } else {
        // The two panel cases share a prefix, which is what puts the target inside the panel. In
        // the other cases the parent is null and the panel plays no part.
        auto &e = j.texto(QStringLiteral("alvo"), caso.startsWith("painel") ? &painel : nullptr);
        alvo = &e;
        if (caso == "desabilitado")
            e.setEnabled(false);
        else if (caso == "oculto")
            e.setVisible(false);
        else if (caso == "painelOculto")
            painel.setVisible(false);
        else
            painel.setEnabled(false);
    }
    j.form.setFocus(a);
    // Drops the "entra a" of the preparation, so whatever is logged from here on comes from the
    // refused move.
    j.log.clear();
    QVERIFY(!j.form.setFocus(alvo));
    QCOMPARE(j.form.foco(), &a);
    QVERIFY(j.log.isEmpty());
}

void TstForm::saidaQueDesviaOFoco()
{
    // An exit handler that sends the focus elsewhere wins; the intended target never enters.
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &b = j.texto(QStringLiteral("b"));
    auto &c = j.texto(QStringLiteral("c"));
    j.form.setFocus(a);
    // This replaces the logging handler and starts a second move while the first one, towards b,
    // is still under way.
    a.onExit = [&] {
        j.log << "sai a";
        j.form.setFocus(c);
    };
    j.log.clear();
    // The answer is false because the focus ended on c and not on b. Although two moves leave a,
    // its exit runs once: the nested move must not run it again.
    QVERIFY(!j.form.setFocus(b));
    QCOMPARE(j.form.foco(), &c);
    QCOMPARE(j.log, QStringList({"sai a", "entra c"}));
}

void TstForm::saidaVeCampoFormatado()
{
    // Leaving a number field formats it before its exit handler reads it.
    Janela j;
    auto &n = j.numero(QStringLiteral("n"), 2);
    auto &b = j.texto(QStringLiteral("b"));
    QString visto;
    n.onExit = [&] { visto = n.texto(); };
    j.form.setFocus(n);
    // The keys replace the text selected on entry, and the field shows them exactly as typed while
    // it keeps the focus: "12,5", not yet "12,50".
    j.form.digitar(QStringLiteral("12,5"));
    QCOMPARE(n.texto(), QStringLiteral("12,5"));
    // The order on leaving is format, then exit handler. Were it reversed, the handler would have
    // seen "12,5".
    j.form.setFocus(b);
    QCOMPARE(visto, QStringLiteral("12,50"));
    QCOMPARE(n.texto(), QStringLiteral("12,50"));
}

void TstForm::ocultarTiraFocoSemEventos()
{
    Janela j;
    auto &painel = j.form.criar<Painel>(QStringLiteral("painel"));
    auto &a = j.texto(QStringLiteral("a"), &painel);
    j.form.setFocus(a);
    j.log.clear();
    // Hiding the parent takes the focus from the child inside it. The focus becomes null instead
    // of passing to another control, and the exit handler does not run.
    painel.setVisible(false);
    QCOMPARE(j.form.foco(), nullptr);
    QVERIFY(j.log.isEmpty());

    painel.setVisible(true);
    j.form.setFocus(a);
    j.log.clear();
    // Disabling the focused control itself has the same effect as hiding its parent: no focus and
    // no events.
    a.setEnabled(false);
    QCOMPARE(j.form.foco(), nullptr);
    QVERIFY(j.log.isEmpty());
}

void TstForm::ordemTab_data()
{
    // An empty starting name means that no control is the starting point.
    QTest::addColumn<QString>("de");
    QTest::addColumn<bool>("avancar");
    QTest::addColumn<QString>("esperado");

    // Order of creation: a, semTab, desab, oculto (in a hidden panel), rotulo, e.
    QTest::newRow("forward skips what takes no keyboard focus") << "a" << true << "e";
    // Going forward from e reaches the end of the order and starts again at a; going backward from
    // a does the reverse.
    QTest::newRow("forward wraps") << "e" << true << "a";
    QTest::newRow("backward skips too") << "e" << false << "a";
    QTest::newRow("backward wraps") << "a" << false << "e";
    QTest::newRow("from nothing forward") << "" << true << "a";
    QTest::newRow("from nothing backward") << "" << false << "e";
    // A control without a tab stop still keeps its place in the order, so the search goes on from
    // there and finds e. Starting over from the beginning would give a.
    QTest::newRow("from a control out of the order") << "semTab" << true << "e";
}

void TstForm::ordemTab()
{
    QFETCH(QString, de);
    QFETCH(bool, avancar);
    QFETCH(QString, esperado);
    Janela j;
    j.texto(QStringLiteral("a"));
    // From here to the label, each control is skipped for a different reason: no tab stop,
    // disabled, hidden through its parent, and a kind that takes no keyboard focus. Only a and e
    // remain as stops.
    j.texto(QStringLiteral("semTab")).setTabStop(false);
    j.texto(QStringLiteral("desab")).setEnabled(false);
    auto &painel = j.form.criar<Painel>(QStringLiteral("painel"));
    painel.setVisible(false);
    j.texto(QStringLiteral("oculto"), &painel);
    j.form.criar<Rotulo>(QStringLiteral("rotulo"));
    j.texto(QStringLiteral("e"));
    // The starting control is looked up by name, and an empty name becomes a null pointer, which
    // asks for the first or the last stop depending on the direction.
    Controle *r = j.form.proximo(de.isEmpty() ? nullptr : j.form.controle(de), avancar);
    QVERIFY(r);
    QCOMPARE(r->nome(), esperado);
}

void TstForm::ordemTabDefinida()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &b = j.texto(QStringLiteral("b"));
    auto &c = j.texto(QStringLiteral("c"));
    // The explicit order c, a, b replaces the order of creation. After c comes a, after b it wraps
    // to c, and backward from c it wraps to b.
    j.form.definirOrdemTab({&c, &a, &b});
    QCOMPARE(j.form.proximo(&c), &a);
    QCOMPARE(j.form.proximo(&b), &c);
    QCOMPARE(j.form.proximo(&c, false), &b);

    // Only one control can take the focus: there is nowhere else to go.
    a.setEnabled(false);
    b.setEnabled(false);
    // The search answers null instead of returning the starting control, so callers have to be
    // ready for no result.
    QCOMPARE(j.form.proximo(&c), nullptr);
}

// A window opens with the focus on the first control of its tab order that takes it,
// unless the focus was already put somewhere.
void TstForm::mostrarFocaOPrimeiro()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &b = j.texto(QStringLiteral("b"));
    auto &c = j.texto(QStringLiteral("c"));
    j.form.definirOrdemTab({&c, &a, &b});
    // The first control in the tab order cannot take the focus, so the opening has to pass over it
    // to a. The log shows that c was never entered along the way.
    c.setEnabled(false);
    j.form.mostrar();
    QCOMPARE(j.form.foco(), &a);
    QCOMPARE(j.log, QStringList{"entra a"});

    Janela k;
    k.texto(QStringLiteral("a"));
    auto &y = k.texto(QStringLiteral("y"));
    // The focus is placed before the window is shown, on a control that is not the first, so an
    // opening that ignored it would end on "a".
    k.form.setFocus(y);
    k.form.mostrar();
    QCOMPARE(k.form.foco(), &y);
}

void TstForm::previaTeclado()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    j.form.setFocus(a);
    j.log.clear();
    // The preview is on without being set here, so a form has it by default; the next test turns
    // it off.
    j.form.onKeyDown = [&](Tecla &) { j.log << "form down"; };
    j.form.onKeyPress = [&](Tecla &) { j.log << "form press"; };
    a.onKeyDown = [&](Tecla &) { j.log << "a down"; };
    // The key is passed by reference, so a handler can change what the field will receive: x
    // becomes y, and z becomes the null character.
    a.onKeyPress = [&](Tecla &t) {
        j.log << "a press";
        if (t.caractere == QLatin1Char('x'))
            t.caractere = QLatin1Char('y');
        else if (t.caractere == QLatin1Char('z'))
            t.caractere = QChar();
    };
    // The first argument is the key code and the second the character it types. The form sees both
    // the key down and the key press before the control does.
    j.form.teclar('X', QLatin1Char('x'));
    QCOMPARE(j.log, QStringList({"form down", "a down", "form press", "a press"}));
    QCOMPARE(a.texto(), QStringLiteral("y"));

    // A null character discards the key; a key without a character has no key press.
    j.log.clear();
    // Had the z gone through, it would have been appended and the text would be "yz".
    j.form.teclar('Z', QLatin1Char('z'));
    QCOMPARE(a.texto(), QStringLiteral("y"));
    j.log.clear();
    j.form.teclar(Qt::Key_F5);
    QCOMPARE(j.log, QStringList({"form down", "a down"}));
}

void TstForm::previaDesligada()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    j.form.setFocus(a);
    j.log.clear();
    // Without the preview the form's handler is skipped, while the focused control still receives
    // the key.
    j.form.keyPreview = false;
    j.form.onKeyDown = [&](Tecla &) { j.log << "form down"; };
    a.onKeyDown = [&](Tecla &) { j.log << "a down"; };
    j.form.teclar(Qt::Key_F5);
    QCOMPARE(j.log, QStringList({"a down"}));
}

void TstForm::teclaConsumidaPeloForm()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    j.form.setFocus(a);
    bool controleViu = false;
    // Consuming the key at the form's key down ends its whole path: no key down or key press for
    // the control, and no character in the field.
    j.form.onKeyDown = [](Tecla &t) { t.consumida = true; };
    a.onKeyDown = [&](Tecla &) { controleViu = true; };
    a.onKeyPress = [&](Tecla &) { controleViu = true; };
    j.form.teclar('1', QLatin1Char('1'));
    QVERIFY(!controleViu);
    QCOMPARE(a.texto(), QString());
}

void TstForm::tabMoveFoco()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &b = j.texto(QStringLiteral("b"));
    j.form.setFocus(a);
    j.form.teclar(Qt::Key_Tab);
    QCOMPARE(j.form.foco(), &b);
    j.form.teclar(Qt::Key_Backtab);
    QCOMPARE(j.form.foco(), &a);
    // Tab and Backtab only move the focus; neither may leave a character in the field.
    QCOMPARE(a.texto(), QString());
}

void TstForm::digitarTexto()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &b = j.texto(QStringLiteral("b"));
    a.setTexto(QStringLiteral("antigo"));
    // The counter starts after the first text is set, so it counts only what happens from the
    // typing on.
    int mudancas = 0;
    a.onChange = [&] { ++mudancas; };

    // Entering a field selects its text: the first key replaces it, the next ones append.
    j.form.setFocus(a);
    QVERIFY(a.tudoSelecionado());
    j.form.digitar(QStringLiteral("no"));
    QCOMPARE(a.texto(), QStringLiteral("no"));
    // Two keys give two changes. The first replaces "antigo" with "n" in a single change, not one
    // for the removal and another for the insertion.
    QCOMPARE(mudancas, 2);
    j.form.teclar(Qt::Key_Backspace);
    QCOMPARE(a.texto(), QStringLiteral("n"));

    // The limit and the capitals apply to what is typed from now on. The lower-case n stays as it
    // was, x and y come in as capitals, and z is dropped because the text already has three
    // characters.
    a.maxLength = 3;
    a.maiusculas = true;
    j.form.digitar(QStringLiteral("xyz"));
    QCOMPARE(a.texto(), QStringLiteral("nXY"));

    // Writing the same text again is no change.
    mudancas = 0;
    a.setTexto(QStringLiteral("nXY"));
    QCOMPARE(mudancas, 0);

    b.setTexto(QStringLiteral("fixo"));
    // The text is set before the field becomes read-only. After that neither a character nor
    // Backspace may alter it.
    b.setReadOnly(true);
    j.form.setFocus(b);
    j.form.digitar(QStringLiteral("x"));
    j.form.teclar(Qt::Key_Backspace);
    QCOMPARE(b.texto(), QStringLiteral("fixo"));
}

void TstForm::digitarNumero_data()
{
    // The expected texts are those of a field still being edited, before leaving it adds any
    // decimals.
    QTest::addColumn<int>("decimais");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("texto");

    QTest::newRow("digits and comma") << 2 << "12,5" << "12,5";
    // The letter and the point are both dropped, leaving 1, 2 and 5. A typed point does not stand
    // in for the comma.
    QTest::newRow("letters and points are dropped") << 2 << "1a2.5" << "125";
    QTest::newRow("a second comma is dropped") << 2 << "1,2,3" << "1,23";
    QTest::newRow("sign") << 2 << "-4" << "-4";
    QTest::newRow("a sign after the first character is dropped") << 2 << "12-5-" << "125";
    QTest::newRow("a second sign is dropped") << 2 << "--4" << "-4";
    // With zero decimals the comma is dropped and the digits around it join, so 1,5 becomes 15.
    QTest::newRow("no comma in a whole-number field") << 0 << "1,5" << "15";
}

void TstForm::digitarNumero()
{
    QFETCH(int, decimais);
    QFETCH(QString, teclas);
    QFETCH(QString, texto);
    Janela j;
    auto &n = j.numero(QStringLiteral("n"), decimais);
    j.form.setFocus(n);
    j.form.digitar(teclas);
    // The text is read while the field has the focus; leaving it first would turn "12,5" into
    // "12,50".
    QCOMPARE(n.texto(), texto);
}

void TstForm::valorArredondadoNaEscrita()
{
    Janela j;
    auto &v = j.numero(QStringLiteral("v"), 4);
    auto &p = j.numero(QStringLiteral("p"), 2, true);
    // A new number field starts at zero, already shown with its decimals.
    QCOMPARE(v.texto(), QStringLiteral("0,0000"));
    v.setValor(1.23456);
    QCOMPARE(v.texto(), QStringLiteral("1,2346"));
    // The field keeps the rounded value, not the one written to it. The exact comparison is
    // deliberate, since QCOMPARE accepts doubles that are merely close.
    QVERIFY(v.valor() == 1.2346);
    p.setValor(2.675);
    QCOMPARE(p.texto(), QStringLiteral("2,68"));
    p.setValor(1234.56);
    QCOMPARE(p.texto(), QStringLiteral("1.234,56"));
    QVERIFY(p.valor() == 1234.56);
    // The whole part is cut towards zero: -12.75 gives -12, where rounding would give -13.
    p.setValor(-12.75);
    QCOMPARE(p.inteiro(), -12);
}

void TstForm::valorSegueOTexto()
{
    // A field reads its text's value however the text last changed, and writing a value
    // again over a typed text shows it again.
    Janela j;
    auto &p = j.numero(QStringLiteral("p"), 2, true);
    int mudancas = 0;
    p.onChange = [&mudancas] { ++mudancas; };
    p.setValor(1234.5);
    QVERIFY(p.valor() == 1234.5);
    p.setTexto(QStringLiteral("7,25"));
    QVERIFY(p.valor() == 7.25);
    mudancas = 0;
    p.setValor(1234.5);
    QCOMPARE(p.texto(), QStringLiteral("1.234,50"));
    QCOMPARE(mudancas, 1);
    QVERIFY(p.valor() == 1234.5);
    p.setValor(1234.5);
    QCOMPARE(mudancas, 1);
    p.setTexto(QStringLiteral("abc"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, p.valor());
    p.setValor(-0.004);
    QCOMPARE(p.texto(), QStringLiteral("0,00"));
    QVERIFY(p.valor() == 0.0 && !std::signbit(p.valor()));
}

void TstForm::escritasAlternadas()
{
    // Writes that come back to a value written shortly before (a zero, then the result, then
    // the zero again) show that value's text and read its value, and change the text, with
    // its handler, exactly when the text differs.
    Janela j;
    auto &p = j.numero(QStringLiteral("p"), 2, true);
    int mudancas = 0;
    p.onChange = [&mudancas] { ++mudancas; };
    const double valores[] = {0, 1234.005, 0, 1234.005, -0.0, 0, 2.675, 1234.005, 2.675, -0.004, 2.675};
    QString antes = p.texto();
    int esperadas = 0;
    for (double v : valores) {
        p.setValor(v);
        const QString texto = FormatoNumero::formatar(v, 2, true);
        esperadas += texto != antes;
        antes = texto;
        QCOMPARE(p.texto(), texto);
        QVERIFY(p.valor() == FormatoNumero::ler(QString(texto).remove(QLatin1Char('.'))));
        QCOMPARE(mudancas, esperadas);
    }
    // A typed text between two writes of the same value: the write shows the value again.
    p.setValor(0);
    p.setValor(2.675);
    p.setTexto(QStringLiteral("7,25"));
    QVERIFY(p.valor() == 7.25);
    p.setValor(0);
    QCOMPARE(p.texto(), QStringLiteral("0,00"));
    QVERIFY(p.valor() == 0);
    p.setValor(2.675);
    QCOMPARE(p.texto(), QStringLiteral("2,68"));
    QVERIFY(p.valor() == 2.68);
}

void TstForm::escritasEmCiclo()
{
    // Values coming back after one, two, three, four and five others (more than a field
    // keeps): each write shows its own value's text and reads back that value.
    Janela j;
    auto &p = j.numero(QStringLiteral("p"), 2, true);
    const double valores[] = {1, 2, 1, 3, 2, 1, 4, 3, 2, 1, 5, 4, 3, 2, 1, 6, 5, 4, 3, 2, 1, 6, 1, 6, 2, 5};
    for (double v : valores) {
        p.setValor(v * 1000.125);
        const QString texto = FormatoNumero::formatar(v * 1000.125, 2, true);
        QCOMPARE(p.texto(), texto);
        QVERIFY(p.valor() == FormatoNumero::ler(QString(texto).remove(QLatin1Char('.'))));
    }
}

void TstForm::hojeComoOQt_data()
{
    // Zones far enough apart that at any moment two of them are on different days.
    QTest::addColumn<QByteArray>("zona");
    QTest::newRow("UTC+14") << QByteArray("Pacific/Kiritimati");
    QTest::newRow("UTC-12") << QByteArray("Etc/GMT+12");
    QTest::newRow("São Paulo") << QByteArray("America/Sao_Paulo");
    QTest::newRow("UTC") << QByteArray("UTC");
}

void TstForm::hojeComoOQt()
{
    QFETCH(QByteArray, zona);
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", zona);
    const QDate a = QDate::currentDate();
    const QDate hoje = Calendario::hoje();
    const QDate b = QDate::currentDate();
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    QDate::currentDate();
    // Midnight may pass between the readings.
    QVERIFY2(hoje == a || hoje == b, qPrintable(hoje.toString(Qt::ISODate) + " / " + a.toString(Qt::ISODate)));
}

void TstForm::inteiroComMilhares()
{
    // "1.234" in a whole-number field with thousands is one thousand two hundred and thirty-four.
    Janela j;
    auto &n = j.numero(QStringLiteral("n"), 0, true);
    // A lone point is normally read as a decimal one, so this field has to treat its own points as
    // separators. Otherwise "1.234" would read as 1.234 and its whole part as 1.
    n.setValor(1234);
    QCOMPARE(n.texto(), QStringLiteral("1.234"));
    QVERIFY(n.valor() == 1234.0);
    QCOMPARE(n.inteiro(), 1234);
    n.setValor(1234567);
    QCOMPARE(n.inteiro(), 1234567);
    // Leaving the field formats what it reads, the thousands included.
    n.setValor(1234);
    // Reading the point as a decimal one here would shrink the text to "1" just by leaving the
    // field.
    n.reformatar();
    QCOMPARE(n.texto(), QStringLiteral("1.234"));
}

void TstForm::textoIlegivel()
{
    Janela j;
    auto &n = j.numero(QStringLiteral("n"), 2);
    // Text set from code does not go through the key filter, so letters can get in this way even
    // though they cannot be typed.
    n.setTexto(QStringLiteral("abc"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, n.valor());
    n.reformatar(); // left as it is; the next read reports it
    QCOMPARE(n.texto(), QStringLiteral("abc"));
    // A lone minus is what a field holds while a negative number is being typed, so it reads as
    // zero instead of failing.
    n.setTexto(QStringLiteral("-"));
    QVERIFY(n.valor() == 0.0);
    // A whole number too large for an integer is refused as a whole number.
    auto &q = j.numero(QStringLiteral("q"), 0);
    j.form.setFocus(q);
    // Every key here is a valid digit, so the typing is accepted. The failure comes only when the
    // value, far above 2147483647, is asked for as an integer.
    j.form.digitar(QStringLiteral("99999999999"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, q.inteiro());
}

void TstForm::cliques()
{
    Janela j;
    auto &caixa = j.form.criar<CaixaMarcacao>(QStringLiteral("caixa"));
    auto &botao = j.form.criar<Botao>(QStringLiteral("botao"));
    auto &rotulo = j.form.criar<Rotulo>(QStringLiteral("rotulo"));
    QStringList eventos;
    // Each handler records the state it sees: the press still finds the box unchecked, and the
    // click finds it already checked.
    caixa.onMouseDown = [&] { eventos << "down " + QString::number(caixa.checked()); };
    caixa.onClick = [&] { eventos << "click " + QString::number(caixa.checked()); };
    caixa.onMouseUp = [&] { eventos << "up"; };
    j.form.clicar(caixa);
    QCOMPARE(eventos, QStringList({"down 0", "click 1", "up"}));
    QCOMPARE(j.form.foco(), &caixa);

    // Setting the state from code reports it as a click; the same state reports nothing.
    eventos.clear();
    // The box was checked by the click above, so the first call changes it and the second finds
    // nothing to change.
    caixa.setChecked(false);
    caixa.setChecked(false);
    QCOMPARE(eventos, QStringList({"click 0"}));

    int cliquesRotulo = 0;
    rotulo.onClick = [&] { ++cliquesRotulo; };
    j.form.clicar(rotulo);
    QCOMPARE(cliquesRotulo, 1);
    // The label runs its click handler but takes no focus, so the focus stays on the check box.
    QCOMPARE(j.form.foco(), &caixa);

    int cliquesBotao = 0;
    botao.onClick = [&] { ++cliquesBotao; };
    // Clicking the button passes this result on to the form, which is how a dialog learns which
    // button closed it.
    botao.resultadoModal = ResultadoModal::Ok;
    j.form.clicar(botao);
    QCOMPARE(cliquesBotao, 1);
    QCOMPARE(j.form.resultadoModal(), ResultadoModal::Ok);

    // A disabled button ignores the click, so the count stays at one.
    botao.setEnabled(false);
    j.form.clicar(botao);
    QCOMPARE(cliquesBotao, 1);
}

void TstForm::botoesDeOpcao()
{
    Janela j;
    // The parent is what forms a group: a and b exclude each other inside g1, while c, alone in
    // g2, is untouched by them.
    auto &g1 = j.form.criar<Painel>(QStringLiteral("g1"));
    auto &g2 = j.form.criar<Painel>(QStringLiteral("g2"));
    auto &a = j.form.criar<BotaoOpcao>(QStringLiteral("a"), &g1);
    auto &b = j.form.criar<BotaoOpcao>(QStringLiteral("b"), &g1);
    auto &c = j.form.criar<BotaoOpcao>(QStringLiteral("c"), &g2);
    int cliquesA = 0;
    a.onClick = [&] { ++cliquesA; };
    j.form.clicar(a);
    j.form.clicar(c);
    QVERIFY(a.checked() && c.checked());
    j.form.clicar(b);
    QVERIFY(!a.checked() && b.checked() && c.checked());
    // Becoming unchecked is not a click; clicking a checked one is.
    QCOMPARE(cliquesA, 1);
    // A click on the option already chosen does not toggle it off, unlike a check box.
    j.form.clicar(b);
    QVERIFY(b.checked());
}

void TstForm::listaEData()
{
    Janela j;
    auto &l = j.form.criar<ListaSuspensa>(QStringLiteral("l"));
    QStringList eventos;
    l.onClick = [&] { eventos << "click"; };
    l.onChange = [&] { eventos << "change"; };
    l.setItens({QStringLiteral("SIM"), QStringLiteral("NAO")});
    // Filling the list chooses nothing: the index is -1 and the text is empty.
    QCOMPARE(l.itemIndex(), -1);
    QCOMPARE(l.texto(), QString());
    // Choosing by index from code is silent, whereas escolher() acts as the user does and reports
    // a click and then a change.
    l.setItemIndex(1);
    QCOMPARE(l.texto(), QStringLiteral("NAO"));
    QVERIFY(eventos.isEmpty());
    l.escolher(0);
    QCOMPARE(eventos, QStringList({"click", "change"}));
    // Only indexes 0 and 1 exist, so 7 clears the choice instead of raising an error or keeping
    // the old one.
    l.setItemIndex(7);
    QCOMPARE(l.itemIndex(), -1);

    auto &d = j.form.criar<SeletorData>(QStringLiteral("d"));
    QCOMPARE(d.data(), QDate::currentDate());
    int mudancas = 0;
    d.onChange = [&] { ++mudancas; };
    // The first call moves away from the current date and counts as a change; the second writes
    // the same date and does not.
    d.setData(QDate(2015, 4, 23));
    d.setData(QDate(2015, 4, 23));
    QCOMPARE(mudancas, 1);
}

void TstForm::errosVaoAoTratador()
{
    Janela j;
    auto &a = j.texto(QStringLiteral("a"));
    auto &b = j.texto(QStringLiteral("b"));
    a.onExit = [] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); };
    j.form.setFocus(a);

    // Without a handler the error reaches the caller.
    QVERIFY_THROWS_EXCEPTION(EConvertError, j.form.setFocus(b));

    QStringList erros;
    j.app.setTratadorErros([&](const std::exception &e) { erros << QString::fromUtf8(e.what()); });
    // The focus is put on a again so that the next move has an exit to run, this time with the
    // handler in place to receive the error.
    j.form.setFocus(a);
    j.form.setFocus(b);
    QCOMPARE(erros, QStringList({"'x' is not a valid integer value"}));

    b.onKeyPress = [](Tecla &) { throw std::runtime_error("tecla"); };
    // This key reaches b, so the failing exit of a did not hold the focus back once the error had
    // been handled. The handler also receives standard exceptions, not only the program's own.
    j.form.teclar('1', QLatin1Char('1'));
    QCOMPARE(erros.last(), QStringLiteral("tecla"));
}

void TstForm::dialogosRoteiro()
{
    DialogosRoteiro d;
    Aplicacao app(d);
    Form modal(app, QStringLiteral("Modal"));
    modal.setCaption(QStringLiteral("Flags"));
    auto &ok = modal.criar<Botao>(QStringLiteral("ok"));
    ok.resultadoModal = ResultadoModal::Ok;

    // Answers are queued ahead by kind of dialog and used up one at a time. A dialog that finds
    // none left gets the negative answer: No, an empty path or Cancelar.
    d.responderPergunta(true);
    d.responderArquivo(QStringLiteral("/tmp/lista.xlsx"));
    // The function receives the form being shown and acts as its user, here by clicking the button
    // found by name.
    d.responderModal([&](Form &f) {
        f.clicar(f.obter<Botao>(QStringLiteral("ok")));
        return ResultadoModal::Cancelar; // the button's result wins
    });
    int aposDialogo = 0;
    d.aposDialogo = [&] { ++aposDialogo; };

    QVERIFY(d.pergunta(QStringLiteral("Deseja?"), QStringLiteral("Confirmação"), true));
    QVERIFY(!d.pergunta(QStringLiteral("De novo?"), QStringLiteral("Confirmação"), false)); // nothing queued: No
    QCOMPARE(d.abrirArquivo(QStringLiteral("Abrir"), QStringLiteral("*.xlsx")), QStringLiteral("/tmp/lista.xlsx"));
    // The one file answer was used by the open dialog, so this one returns an empty path.
    QCOMPARE(d.salvarArquivo(QStringLiteral("Salvar"), QStringLiteral("*.xlsx"), QString()), QString());
    d.mensagem(TipoMensagem::Erro, QStringLiteral("Escolha uma loja"), QString());
    d.bip(TipoBip::Erro);
    QCOMPARE(d.executarModal(modal), ResultadoModal::Ok);
    // The form is hidden again once the modal run ends.
    QVERIFY(!modal.visible());
    QCOMPARE(d.executarModal(modal), ResultadoModal::Cancelar); // nothing queued
    // Every dialog but the beep hands the window back.
    QCOMPARE(aposDialogo, 7);

    // The texts cover questions, file dialogs and messages, with an empty entry for each file
    // dialog. The beep and the modal runs add none, so there are five texts for eight records.
    QCOMPARE(d.textos(), QStringList({"Deseja?", "De novo?", QString(), QString(), "Escolha uma loja"}));
    QStringList tipos;
    for (const RegistroDialogo &r : d.registros())
        tipos << r.tipo + ":" + r.resposta;
    // The records keep the order of the calls, each with its kind and the answer it was given.
    QCOMPARE(tipos, QStringList({"pergunta:Sim", "pergunta:Não", "abrir:/tmp/lista.xlsx", "salvar:",
                                 QString::fromUtf8("erro:OK"), "bip:", "modal:OK", "modal:Cancelar"}));
}

// Completing the edit being typed in runs its exit handler once, the focus staying,
// unless that handler moves it; nothing runs when nothing was typed.
void TstForm::concluirEdicao()
{
    DialogosRoteiro d;
    Aplicacao app(d);
    Form f(app, QStringLiteral("Principal"));
    auto &a = f.criar<EditNumero>(QStringLiteral("a"), 2, true);
    auto &b = f.criar<EditNumero>(QStringLiteral("b"), 2, true);
    QStringList log;
    bool mover = false;
    a.onExit = [&] {
        log << QStringLiteral("sai a ") + a.texto();
        if (mover)
            f.setFocus(b);
    };
    b.onEnter = [&] { log << QStringLiteral("entra b"); };
    f.setFocus(a);
    // The field has the focus but no key was typed, so there is no edit to complete and the exit
    // handler stays quiet.
    f.concluirEdicao();
    QCOMPARE(log, QStringList());
    f.digitar(QStringLiteral("12"));
    // The typed "12" is formatted first, so the handler reads "12,00". Completing it also clears
    // the pending edit, which is why the second call does nothing.
    f.concluirEdicao();
    f.concluirEdicao(); // nothing typed since
    QCOMPARE(log, QStringList{"sai a 12,00"});
    QCOMPARE(f.foco(), &a);
    log.clear();
    mover = true;
    // Completing the edit did not select the text again, so the 3 is appended to "12,00". Had the
    // text been selected, the log would show "3,00".
    f.digitar(QStringLiteral("3"));
    f.concluirEdicao();
    // "12,003" typed, reformatted to the field's decimals before the exit handler sees it.
    QCOMPARE(log, QStringList({"sai a 12,00", "entra b"}));
    // The handler moved the focus from inside its own run, and the log holds a single exit of a:
    // the move does not run that exit a second time.
    QCOMPARE(f.foco(), &b);
}

// A dialog closing activates the window again, except one the activation itself showed.
void TstForm::ativacaoAposDialogo()
{
    DialogosRoteiro d;
    Aplicacao app(d);
    Form f(app, QStringLiteral("Principal"));
    int ativacoes = 0;
    // The message shown here closes while the activation is still running, and its closing calls
    // ativar() again. That nested call must be ignored, or the two would call each other without
    // end.
    f.onActivate = [&] {
        ++ativacoes;
        d.mensagem(TipoMensagem::Erro, QStringLiteral("Banco indisponível"), QString());
    };
    d.aposDialogo = [&] { f.ativar(); };
    f.mostrar();
    QCOMPARE(ativacoes, 1);
    QVERIFY(!f.ativando());
    // This message closes outside any activation, so it does activate the window. The message
    // shown by that activation adds no third one.
    d.mensagem(TipoMensagem::Informacao, QStringLiteral("Código não encontrado"), QString());
    QCOMPARE(ativacoes, 2);
    // An activation that fails still ends.
    f.onActivate = [] { throw std::runtime_error("falhou"); };
    // No error handler is set on this application, so the exception reaches the caller. The
    // activating state has to be cleared on this path too, or the window would seem to be
    // activating for good.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.ativar());
    QVERIFY(!f.ativando());
}

// The guiless main starts no graphical application, so the tests run without a display. The class
// with Q_OBJECT is declared in a source file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TstForm)
#include "tst_form.moc"
