// The batch window in a scripted session of the built host on the demo chain: codes
// added by hand (one unknown), new prices typed into the grid, "Todos" with 10 %,
// "Fechar" writing the list file, "Abrir" showing the same list again, and the mapping
// dialog writing config_columns.ini in its key order.
#include "bancosteste.h"
#include "batch/arquivolista.h"
#include "hostteste.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

using namespace Lote;

// Runs one scripted session of the host and checks it from two sides: the text it printed and the
// files it left in the folder. Qt Test calls initTestCase first, which fills pasta_ and host_ for
// the test slot. The "eco ##" lines of the script cut the output into the named sections that the
// checks look up. The list file links the steps: the first batch window writes it, the second
// opens it, and the test then reads it itself.
class TstSessaoLote : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listaDigitadaAbertaDeNovoEMapeamento();

private:
    QTemporaryDir pasta_;
    QString host_;
};

void TstSessaoLote::initTestCase()
{
    QVERIFY(pasta_.isValid());
    const QString erro = prepararSessaoDemo(pasta_.path(), host_);
    // A failure here keeps Qt Test from running the test slot, so no session starts on a
    // half-prepared folder.
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // The mapping dialog here writes a new config_columns.ini, not the demo workbook's.
    QVERIFY(QFile::remove(pasta_.filePath(QStringLiteral("config_columns.ini"))));
}

void TstSessaoLote::listaDigitadaAbertaDeNovoEMapeamento()
{
    const QString lista = pasta_.filePath(QStringLiteral("ListaCalculo/CalcTemp.xml"));
    // Each "responder" line stands before the click whose dialog it answers; "modal roteiro" lets
    // the script's next lines act inside the window that opens. Grid rows count from 1 here, so
    // DBGrid1[1] is row 0 of the ListaLote read below.
    const QString roteiro = QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
dialogos
responder modal roteiro
clicar Button5
eco ## digitada
clicar Button8
digitar 1010101
tecla Enter
digitar 1234
tecla Enter
digitar 1010202
tecla Enter
tecla Esc
foco DBGrid1[1].NovoPreco1
digitar 45,90
tecla Enter
foco TFrmLote.DBGrid1[2].NovoPreco3
digitar 61,5
tecla Enter
foco eValor
digitar 10
clicar Button1111
mostrar eQtd DBGrid1 btCalcular
dialogos
clicar btFechar
eco ## aberta
responder arquivo %1
responder modal roteiro
clicar Button5
clicar Button4
mostrar FrmLote.eQtd FrmLote.DBGrid1
eco ## mapeamento
responder modal roteiro
clicar Button1
foco eCodigo
digitar a
foco eNrPreco1
digitar k
foco e50Preco1
digitar ab
foco eCabecalho
digitar 2
foco eAba
digitar 1
clicar btOk
fechar
dialogos
mostrar janela
)")
                                .arg(lista);
    const ExecucaoHost r = executarRoteiroDemo(host_, pasta_.path(), roteiro, 60000);
    QCOMPARE(r.codigo, 0);
    // Script errors are looked for in the output as well as in the exit code; on failure only the
    // offending lines are printed.
    QVERIFY2(!r.saida.contains(QLatin1String("erro na linha")),
             qPrintable(r.saida.split(QLatin1Char('\n')).filter(QStringLiteral("erro na linha")).join(QLatin1Char('\n'))));

    // What each part of the session printed.
    const QMap<QString, QStringList> secoes = secoesDaSaida(r.saida);
    const QStringList digitada = secoes.value(QStringLiteral("digitada"));
    QVERIFY2(digitada.contains(QStringLiteral("eQtd = Qtd.: 2")), qPrintable(digitada.join('\n')));
    QVERIFY(digitada.contains(QStringLiteral("btCalcular = Executar [desabilitado]"))); // "Todos" disables it
    QVERIFY(digitada.contains(QStringLiteral("erro: Código não encontrado")));
    QVERIFY(digitada.contains(QStringLiteral("DBGrid1 = 2 linhas, atual 1")));
    // The brackets leave out the summary line "DBGrid1 = 2 linhas, atual 1"; a single \d matches
    // rows 1 to 9 only.
    const QStringList linhas = digitada.filter(QRegularExpression(QStringLiteral("^DBGrid1\\[\\d\\] = ")));
    // A mismatch returns from the test, so linhas[0] and linhas[1] exist below.
    QCOMPARE(linhas.size(), 2);
    // The closing semicolon makes the whole value count: "Perc=10;" does not match "Perc=100;".
    for (const char *celula : {"Codigo=1010101;", "Empresa=DUNMIR;", "Perc=10;", "NovoPreco1=45,90;", "NovoPreco2=0,00;"})
        QVERIFY2(linhas[0].contains(QLatin1String(celula)), qPrintable(linhas[0]));
    // "NovoPreco1=;" demands an empty cell, which is not the same as the 0,00 expected in the
    // first row.
    for (const char *celula : {"Codigo=1010202;", "NovoPreco1=;", "NovoPreco3=61,50;"})
        QVERIFY2(linhas[1].contains(QLatin1String(celula)), qPrintable(linhas[1]));

    // "Abrir" on the file "Fechar" wrote shows the same list.
    const QStringList aberta = secoes.value(QStringLiteral("aberta"));
    QVERIFY(aberta.contains(QStringLiteral("eQtd = Qtd.: 2")));
    // Compares the complete row texts in order, so a column lost or changed between writing and
    // opening fails here.
    QCOMPARE(aberta.filter(QRegularExpression(QStringLiteral("^DBGrid1\\[\\d\\] = "))), linhas);

    // The list file holds the items as typed (the session that opened it closed it again).
    ListaLote l;
    ArquivoLista::ler(l, lista);
    QCOMPARE(l.total(), 2);
    QCOMPARE(l.inteiro(0, Codigo), 1010101);
    QCOMPARE(l.real(0, NovoPreco1), 45.9);
    QCOMPARE(l.real(1, NovoPreco3), 61.5);
    QCOMPARE(l.texto(1, Empresa), QStringLiteral("DUNMIR"));

    // The mapping dialog wrote every key, in the file's order.
    const QStringList mapeamento = secoes.value(QStringLiteral("mapeamento"));
    QVERIFY2(mapeamento.contains(QStringLiteral("modal: FormConfig -> OK")), qPrintable(mapeamento.join('\n')));
    QVERIFY(mapeamento.contains(QStringLiteral("janela = Cálculos de Produtos [visível]")));
    QFile ini(pasta_.filePath(QStringLiteral("config_columns.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QStringList chaves;
    QString secao;
    // Each key is prefixed with the last header seen, giving entries such as "[LINHA]Cabecalho=2",
    // because names like Preco1 recur in several sections. Trimming also drops a carriage return.
    for (QString linha : QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.startsWith(QLatin1Char('[')))
            secao = linha;
        else if (!linha.isEmpty())
            chaves << secao + linha;
    }
    // The script typed "a", yet "A" is expected: column letters are stored in upper case. Fields
    // left alone still appear, with nothing after the equals sign.
    QStringList esperadas{"[LINHA]Cabecalho=2", "[ABA]Aba=1", "[COLUNA]Codigo=A", "[COLUNA]Empresa=", "[COLUNA]Origem="};
    for (int i = 1; i <= 6; ++i)
        esperadas << QStringLiteral("[COLUNA]Flag%1=").arg(i);
    esperadas << "[COLUNA]ABC=" << "[COMPRAS]COMPRAS1=" << "[COMPRAS]COMPRAS2=" << "[COMPRAS]COMPRAS3=" << "[COMPRAS]OBS=";
    for (const char *t : {"NORMAL", "50000", "60000", "70000", "80000", "90000"}) {
        const QString s = QStringLiteral("[%1]").arg(QLatin1String(t));
        for (int i = 1; i <= 6; ++i) {
            QString letra;
            if (s == QLatin1String("[NORMAL]") && i == 1)
                letra = QStringLiteral("K");
            if (s == QLatin1String("[50000]") && i == 1)
                letra = QStringLiteral("AB");
            esperadas << s + QStringLiteral("Preco%1=").arg(i) + letra;
        }
        // The sections differ in their keys: NORMAL has neither of these two, 90000 has only
        // EntraSaiTabela, the others have both.
        if (s != QLatin1String("[NORMAL]") && s != QLatin1String("[90000]"))
            esperadas << s + QStringLiteral("Quantidade=");
        if (s != QLatin1String("[NORMAL]"))
            esperadas << s + QStringLiteral("EntraSaiTabela=");
        const bool desabilitada = s == QLatin1String("[60000]") || s == QLatin1String("[90000]");
        esperadas << s + QStringLiteral("RegraPrecoCalculo=%1").arg(desabilitada ? -1 : 0);
    }
    // List equality covers order too, so a missing, extra or moved key fails.
    QCOMPARE(chaves, esperadas);
}

QTEST_GUILESS_MAIN(TstSessaoLote)
#include "tst_sessaolote.moc"
