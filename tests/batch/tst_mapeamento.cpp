// The column mapping: loading config_columns.ini with its defaults, the dialog's rule
// handlers, clear buttons, keys, and what "Ok" writes (every key, in order), or leaves.
#include "batch/mapeamentocolunas.h"
#include "batch/tformconfig.h"
#include "common/erros.h"
#include "common/inifile.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Members are built in this order and destroyed in reverse: app takes dialogos, form takes app and
// the folder path, so moving a member up would hand it something not yet constructed. The
// temporary folder goes last, after the form that works on it.
struct Dialogo {
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    TFormConfig form{app, pasta.path()};
    QStringList erros;

    Dialogo()
    {
        // An exception that reaches the application's handler ends up as text in erros, so a test
        // can compare the message after a click. The lambda holds this, so it is valid only while
        // the fixture lives.
        app.setTratadorErros([this](const std::exception &e) { erros << mensagemErro(e); });
    }
    QString arquivo() const { return arquivoConfiguracaoColunas(pasta.path()); }
    void escreverArquivo(const QByteArray &conteudo) const
    {
        // Truncate makes each call replace the whole file. The local QFile closes on return, which
        // flushes the bytes before a later read.
        QFile f(arquivo());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
    }
    QString lerArquivo() const
    {
        QFile f(arquivo());
        // A file that cannot be opened reads as a null string, equal to an empty one in
        // comparisons. Without the Text flag any carriage returns survive, and the key order test
        // strips them itself.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    MapeamentoColunas ler() const
    {
        // Starts from a fresh mapping, so whatever the result holds came from the loader or from
        // the type's own defaults.
        MapeamentoColunas m;
        LerConfiguracaoColunas(m, pasta.path());
        return m;
    }
    QStringList precosVazios(int t) const
    {
        // Encodes state and text of the six price edits in one list: "A" is enabled with the
        // letter A, "-" is disabled and empty, "" is enabled and empty, and "-B" would be disabled
        // with its letter kept.
        QStringList r;
        // The form numbers price edits from 1 to 6, while the Preco array of the mapping runs from
        // 0 to 5.
        for (int i = 1; i <= 6; ++i)
            r << QStringLiteral("%1%2").arg(form.ePreco(t, i).enabled() ? "" : "-", form.ePreco(t, i).texto());
        return r;
    }
};

// Every price edit lettered, so a cleared one shows.
MapeamentoColunas comLetras()
{
    MapeamentoColunas m;
    m.Cabecalho = 1;
    m.Aba = 1;
    for (int t = 0; t < NumeroTabelas; ++t) {
        // Individual leaves the price edits of the usable tables enabled, so a later disabled edit
        // is the work of the rule a test picks. Index 0 to 5 gets A to F, which is why edit 2 is
        // expected to show B.
        m.Tabelas[size_t(t)].RegraPrecoCalculo = Regra::Individual;
        for (int i = 0; i < 6; ++i)
            m.Tabelas[size_t(t)].Preco[size_t(i)] = QString(QLatin1Char('A' + i));
    }
    return m;
}

} // namespace

// QtTest runs each private slot as a test of its own. Each one builds its own Dialogo, so neither
// the file nor the form state passes from one test to the next.
class TstMapeamento : public QObject {
    Q_OBJECT

private slots:
    void arquivoComSoOCodigo();
    void arquivoAusenteMantemOMapeamento();
    void regraNormalCalculo();
    void regraPrecoAnteriorEOk();
    void okEscreveTodasAsChavesNaOrdem();
    void limparMantemARegra();
    void caixaEntraTabelaAoAbrir();
    void regraForaDaFaixa();
    void conversaoFalhaDeixaAsChavesAnteriores();
    void teclas();
};

void TstMapeamento::arquivoComSoOCodigo()
{
    Dialogo d;
    // LINHA and ABA are left out on purpose: once the file exists, a missing header line or sheet
    // number loads as 1, not 0.
    d.escreverArquivo("[COLUNA]\nCodigo=A\n");
    const MapeamentoColunas m = d.ler();
    QCOMPARE(m.Cabecalho, 1);
    QCOMPARE(m.Aba, 1);
    QCOMPARE(m.Codigo, QStringLiteral("A"));
    QCOMPARE(m.Empresa, QString());
    // Without a price letter a table counts as having no prices, and then it does not enter the
    // price table either, even though its EntraSaiTabela is empty too.
    for (const TTabela &t : m.Tabelas) {
        QCOMPARE(t.RegraPrecoCalculo, 0);
        QVERIFY(!t.TemPrecos && !t.EntraTabela);
    }
}

void TstMapeamento::arquivoAusenteMantemOMapeamento()
{
    Dialogo d;
    MapeamentoColunas m;
    m.Codigo = QStringLiteral("K");
    // With no file the loader returns without touching the mapping: K survives and Cabecalho stays
    // 0, where an existing file without that key would have given 1.
    LerConfiguracaoColunas(m, d.pasta.path());
    QCOMPARE(m.Codigo, QStringLiteral("K"));
    QCOMPARE(m.Cabecalho, 0);
    // NORMAL never takes a "Tabela S/N" letter, whatever the file says; 90000 no quantity.
    d.escreverArquivo("[NORMAL]\nPreco1=B\nEntraSaiTabela=C\n[90000]\nQuantidade=D\n[50000]\nPreco2=E\n");
    // A fresh mapping replaces m here, so the K set above cannot leak into the checks that follow.
    m = d.ler();
    QCOMPARE(m.Tabelas[TabNormal].EntraSaiTabela, QString());
    QVERIFY(m.Tabelas[TabNormal].TemPrecos && !m.Tabelas[TabNormal].EntraTabela);
    QCOMPARE(m.Tabelas[Tab90].Quantidade, QString());
    // One price letter, even in the second slot alone, sets TemPrecos. With prices and no "Tabela
    // S/N" letter, EntraTabela becomes true; NORMAL also has a price but stays false.
    QVERIFY(m.Tabelas[Tab50].TemPrecos && m.Tabelas[Tab50].EntraTabela);
}

void TstMapeamento::regraNormalCalculo()
{
    Dialogo d;
    d.form.preencher(comLetras());
    // Choosing the calculation rule in NORMAL carries over to 70000, 50000 and 80000. In each,
    // price 1 keeps its letter and prices 2 to 6 are cleared and disabled, hence one "A" and five
    // "-".
    d.form.eRegra(TabNormal).escolher(Regra::Calculo);
    const QStringList calculo{"A", "-", "-", "-", "-", "-"};
    for (int t : {TabNormal, Tab70, Tab50, Tab80})
        QCOMPARE(d.precosVazios(t), calculo);
    QCOMPARE(d.form.eRegra(Tab80).itemIndex(), Regra::Calculo);
    // The disabled 60000 and 90000 columns are left alone.
    for (int t : {Tab60, Tab90}) {
        // The mapping asked for Individual here too, but the combos of these two tables stay
        // without a selection. Their letters are still filled in, and the rule chosen in NORMAL
        // does not clear them.
        QCOMPARE(d.form.eRegra(t).itemIndex(), -1);
        QCOMPARE(d.form.ePreco(t, 2).texto(), QStringLiteral("B"));
        QVERIFY(!d.form.ePreco(t, 2).enabled());
    }
}

void TstMapeamento::regraPrecoAnteriorEOk()
{
    Dialogo d;
    d.form.preencher(comLetras());
    // Unlike the calculation rule, this one clears and disables price 1 as well, and it is applied
    // to 50000 alone.
    d.form.eRegra(Tab50).escolher(Regra::PrecoAnterior);
    QCOMPARE(d.precosVazios(Tab50), QStringList({"-", "-", "-", "-", "-", "-"}));
    d.form.clicar(d.form.obter<Botao>(QStringLiteral("btOk")));
    QCOMPARE(d.form.resultadoModal(), ResultadoModal::Ok);
    const IniFile ini(d.arquivo());
    // The default "x" tells a key written empty from a key not written at all: a missing one would
    // come back as "x" and fail the comparison.
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(ini.lerTexto(QStringLiteral("50000"), QStringLiteral("Preco%1").arg(i), QStringLiteral("x")), QString());
    QCOMPARE(ini.lerInteiro(QStringLiteral("50000"), QStringLiteral("RegraPrecoCalculo"), 0), 2);
    // The disabled combos never got an item: -1, read back as -1.
    const MapeamentoColunas m = d.ler();
    QCOMPARE(m.Tabelas[Tab60].RegraPrecoCalculo, -1);
    QCOMPARE(m.Tabelas[Tab90].RegraPrecoCalculo, -1);
    QCOMPARE(m.Tabelas[Tab50].RegraPrecoCalculo, 2);
}

void TstMapeamento::okEscreveTodasAsChavesNaOrdem()
{
    Dialogo d;
    MapeamentoColunas m;
    m.Cabecalho = 2;
    m.Aba = 3;
    m.Codigo = QStringLiteral("A");
    m.Tabelas[TabNormal].Preco[0] = QStringLiteral("K");
    // Rule 0 is a valid choice and must be saved as 0. The disabled tables come out as -1 in the
    // same file, so the two values must not be mixed up.
    m.Tabelas[TabNormal].RegraPrecoCalculo = 0;
    m.Tabelas[Tab50].Quantidade = QStringLiteral("Q");
    d.form.preencher(m);
    d.form.btOkClick();
    QString esperado = QStringLiteral("[LINHA]\nCabecalho=2\n[ABA]\nAba=3\n[COLUNA]\nCodigo=A\nEmpresa=\nOrigem=\n"
                                      "Flag1=\nFlag2=\nFlag3=\nFlag4=\nFlag5=\nFlag6=\nABC=\n"
                                      "[COMPRAS]\nCOMPRAS1=\nCOMPRAS2=\nCOMPRAS3=\nOBS=\n"
                                      "[NORMAL]\nPreco1=K\nPreco2=\nPreco3=\nPreco4=\nPreco5=\nPreco6=\nRegraPrecoCalculo=0\n");
    // The numbered sections follow NORMAL in ascending order. 90000 has no Quantidade key, only
    // 50000 carries the Q set above, and the two disabled tables save rule -1 where the others
    // save 0.
    for (const char *s : {"50000", "60000", "70000", "80000", "90000"}) {
        const bool q = QLatin1String(s) != QLatin1String("90000");
        const bool desabilitada = QLatin1String(s) == QLatin1String("60000") || QLatin1String(s) == QLatin1String("90000");
        esperado += QStringLiteral("[%1]\nPreco1=\nPreco2=\nPreco3=\nPreco4=\nPreco5=\nPreco6=\n").arg(QLatin1String(s));
        if (q)
            esperado += QStringLiteral("Quantidade=%1\n").arg(QLatin1String(s) == QLatin1String("50000") ? "Q" : "");
        esperado += QStringLiteral("EntraSaiTabela=\nRegraPrecoCalculo=%1\n").arg(desabilitada ? -1 : 0);
    }
    QString arquivo = d.lerArquivo();
    // Drops carriage returns and folds the blank line between sections, so the comparison is
    // strict about sections, keys, values and their order but not about line endings or spacing.
    arquivo.remove(QLatin1Char('\r')).replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    QCOMPARE(arquivo, esperado);
}

void TstMapeamento::limparMantemARegra()
{
    Dialogo d;
    MapeamentoColunas m = comLetras();
    m.Tabelas[Tab70].RegraPrecoCalculo = Regra::Individual;
    m.Tabelas[Tab70].Quantidade = QStringLiteral("Q");
    m.Tabelas[Tab70].EntraSaiTabela = QStringLiteral("S");
    d.form.preencher(m);
    // Ticked by hand first, because otherwise the unticked box checked below would prove nothing
    // about the clear button.
    d.form.eEntraTabela(Tab70).setChecked(true);
    d.form.clicar(d.form.obter<Botao>(QStringLiteral("btLimpar70")));
    // Empty strings without a dash mean the edits were cleared but remain enabled, which agrees
    // with the Individual rule that the button leaves selected.
    QCOMPARE(d.precosVazios(Tab70), QStringList({"", "", "", "", "", ""}));
    QCOMPARE(d.form.eQuantidade(Tab70).texto(), QString());
    QCOMPARE(d.form.eEntraSaiTabela(Tab70).texto(), QString());
    QVERIFY(!d.form.eEntraTabela(Tab70).checked());
    QCOMPARE(d.form.eRegra(Tab70).itemIndex(), Regra::Individual);
}

void TstMapeamento::caixaEntraTabelaAoAbrir()
{
    Dialogo d;
    // Covers the three cases of the box: 50000 has a price and no letter, so it is ticked; 70000
    // has a price and the letter T, so it is not; 80000 has no price, so it is not.
    d.escreverArquivo("[50000]\nPreco1=B\n[70000]\nPreco1=B\nEntraSaiTabela=T\n");
    d.form.preencher(d.ler());
    QVERIFY(d.form.eEntraTabela(Tab50).checked());
    QVERIFY(!d.form.eEntraTabela(Tab70).checked());
    QVERIFY(!d.form.eEntraTabela(Tab80).checked());
}

void TstMapeamento::regraForaDaFaixa()
{
    Dialogo d;
    // Rule 7 matches no item, so the combo ends unselected and the edits of 50000 stay enabled.
    // Rule 2 is a real one, the previous price, and filling the form applies it at once: even
    // price 1 of NORMAL is disabled.
    d.escreverArquivo("[50000]\nRegraPrecoCalculo=7\n[NORMAL]\nRegraPrecoCalculo=2\n");
    d.form.preencher(d.ler());
    QCOMPARE(d.form.eRegra(Tab50).itemIndex(), -1);
    for (int i = 1; i <= 6; ++i)
        QVERIFY(d.form.ePreco(Tab50, i).enabled());
    QVERIFY(!d.form.ePreco(TabNormal, 1).enabled());
}

void TstMapeamento::conversaoFalhaDeixaAsChavesAnteriores()
{
    Dialogo d;
    d.escreverArquivo("[LINHA]\nCabecalho=5\n[ABA]\nAba=4\n");
    d.form.preencher(d.ler());
    d.form.edit(QStringLiteral("eAba")).setTexto(QStringLiteral("1.5"));
    d.form.edit(QStringLiteral("eCabecalho")).setTexto(QStringLiteral("7"));
    d.form.clicar(d.form.obter<Botao>(QStringLiteral("btOk")));
    QCOMPARE(d.erros, QStringList{QStringLiteral("'1.5' is not a valid integer value")});
    QCOMPARE(d.form.resultadoModal(), ResultadoModal::Ok); // still closes with the confirm result
    const IniFile ini(d.arquivo());
    QCOMPARE(ini.lerTexto(QStringLiteral("LINHA"), QStringLiteral("Cabecalho")), QStringLiteral("7"));
    QCOMPARE(ini.lerTexto(QStringLiteral("ABA"), QStringLiteral("Aba")), QStringLiteral("4"));
    QVERIFY(!d.lerArquivo().contains(QLatin1String("COLUNA")));

    // Cancel writes nothing.
    const QString antes = d.lerArquivo();
    // The answer has to be set before the modal call, which then returns it.
    d.dialogos.responderModal(ResultadoModal::Cancelar);
    QCOMPARE(d.dialogos.executarModal(d.form), ResultadoModal::Cancelar);
    QCOMPARE(d.lerArquivo(), antes);
}

void TstMapeamento::teclas()
{
    Dialogo d;
    d.form.preencher(comLetras());
    d.form.eRegra(Tab50).escolher(Regra::Calculo); // e50Preco2 disabled
    d.form.mostrar();
    // Only digits, Backspace and the full stop in the header line.
    d.form.setFocus(d.form.edit(QStringLiteral("eCabecalho")));
    // The letter and the minus sign are dropped one key at a time while the rest goes in, so
    // "2a.-9" leaves "2.9".
    d.form.digitar(QStringLiteral("2a.-9"));
    QCOMPARE(d.form.edit(QStringLiteral("eCabecalho")).texto(), QStringLiteral("2.9"));
    // Letters are upper case, four at most.
    d.form.setFocus(d.form.edit(QStringLiteral("eCodigo")));
    d.form.digitar(QStringLiteral("abcdef"));
    QCOMPARE(d.form.edit(QStringLiteral("eCodigo")).texto(), QStringLiteral("ABCD"));

    // Each pair is the field that has focus and the field expected after Enter. Equal names mean
    // that focus stays: e50Preco1 has no enabled next edit under the calculation rule, and eObs
    // keeps focus as well. The edits of 70000 still follow the Individual rule, so Enter moves
    // through them.
    const struct {
        const char *de, *para;
    } passos[] = {{"eCabecalho", "eAba"},   {"eFlag6", "eFlagAbc"},  {"eFlagAbc", "eRegraNr"},
                  {"eNrPreco6", "eRegra70"}, {"e70Preco1", "e70Preco2"}, {"e50Preco1", "e50Preco1"},
                  {"eCompras3", "eObs"},    {"eObs", "eObs"},        {"e90Preco1", "e90Preco1"},
                  {"eFlag2", "eFlag3"},     {"eNrPreco2", "eNrPreco3"}, {"e70Preco5", "e70Preco6"},
                  {"eCompras1", "eCompras2"}};
    for (const auto &p : passos) {
        d.form.setFocus(d.form.controle(QLatin1String(p.de)));
        if (d.form.foco()->nome() != QLatin1String(p.de))
            continue; // a disabled field cannot start a move
        d.form.teclar(Qt::Key_Return);
        QCOMPARE(d.form.foco()->nome(), QLatin1String(p.para));
    }
    d.form.teclar(Qt::Key_Escape);
    QCOMPARE(d.form.resultadoModal(), ResultadoModal::Cancelar);
}

QTEST_GUILESS_MAIN(TstMapeamento)
#include "tst_mapeamento.moc"
