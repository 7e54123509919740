// The batch run in a scripted session of the built host on the demo chain, with no one
// at the screen: the list built in the batch window (codes, grid cells), a preview that
// leaves the store database as it was, then the real run in calculate mode, the result
// window read, and the rows it wrote found in the database; and a list imported from a
// workbook, run in calculate mode and then in price-only mode.
#include "bancosteste.h"
#include "batch/arquivolista.h"
#include "hostteste.h"
#include "planilhaslote.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

namespace {

// "DBGrid1[n] = A=x; B=y; ..." as a map of field to text.
QMap<QString, QString> celulas(const QString &linha)
{
    QMap<QString, QString> r;
    for (const QString &c : linha.section(QStringLiteral(" = "), 1).split(QStringLiteral("; "))) {
        const int igual = c.indexOf(QLatin1Char('='));
        r[c.left(igual)] = c.mid(igual + 1).remove(QLatin1Char(';'));
    }
    return r;
}

// The grid rows a "mostrar DBGrid1" printed, by product code.
QMap<QString, QMap<QString, QString>> gradePorCodigo(const QStringList &secao)
{
    QMap<QString, QMap<QString, QString>> r;
    for (const QString &l : secao.filter(QRegularExpression(QStringLiteral("^DBGrid1\\[\\d+\\] = ")))) {
        const auto c = celulas(l);
        r[c.value(QStringLiteral("Codigo"))] = c;
    }
    return r;
}

QString dinheiro(const QVariant &v) { return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

} // namespace

class TstSessaoExecucao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void simulacaoEDepoisModoCalculo();
    void planilhaModoCalculoEDepoisSoPrecos();

private:
    QMap<QString, QStringList> executar(const QString &roteiro);
    QTemporaryDir pasta_;
    QString host_;
};

void TstSessaoExecucao::initTestCase()
{
    QVERIFY(pasta_.isValid());
    const QString erro = prepararSessaoDemo(pasta_.path(), host_);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

// What each "## " part of the session printed.
QMap<QString, QStringList> TstSessaoExecucao::executar(const QString &roteiro)
{
    const ExecucaoHost r = executarRoteiroDemo(host_, pasta_.path(), roteiro);
    QMap<QString, QStringList> secoes = secoesDaSaida(r.saida);
    secoes[QStringLiteral("inicio")] = secoes.take(QString());
    secoes[QStringLiteral("codigo")] << QString::number(r.codigo);
    if (qEnvironmentVariableIsSet("MOSTRAR_SESSAO"))
        qDebug().noquote() << r.saida;
    return secoes;
}

void TstSessaoExecucao::simulacaoEDepoisModoCalculo()
{
    // The list: the brake pad, its 50000 member put into its table, and a flags-only row.
    const QString lista = QStringLiteral(R"(foco eCodigo
digitar 1010101
tecla Enter
dialogos
responder modal roteiro
clicar Button5
clicar Button8
digitar 1010101
tecla Enter
digitar 5010101
tecla Enter
digitar 1010202
tecla Enter
tecla Esc
foco DBGrid1[1].NovoPreco1
digitar 45,90
tecla Enter
foco DBGrid1[1].CodRef
digitar 1010101
tecla Enter
foco DBGrid1[2].NovoPreco1
digitar 40
tecla Enter
foco DBGrid1[2].CodRef
digitar 1010101
tecla Enter
foco DBGrid1[2].Tabela
digitar S
tecla Enter
foco DBGrid1[3].Flag1
digitar 1
tecla Enter
)");
    const QString fim = QStringLiteral(R"(responder sim
responder modal roteiro
clicar btCalcular
eco ## resultado
mostrar DBGrid1 btCalcular
fechar
eco ## depois
dialogos
mostrar eRodape btGravar
foco?
)");
    const QString banco = pasta_.filePath(QStringLiteral("dunmir.fdb"));
    // The tables the run writes, whole.
    const auto tabelas = [&] {
        BancoTeste db = BancosTeste::abrir(banco);
        QStringList r;
        for (const char *t : {"produtos", "calculo", "tabela", "n_promocao", "n_compras", "preco_anterior"})
            for (const QVariantMap &l : BancosTeste::linhas(db, QStringLiteral("select * from %1").arg(QLatin1String(t)))) {
                QStringList campos;
                for (auto it = l.cbegin(); it != l.cend(); ++it)
                    campos << it.key() + QLatin1Char('=') + it.value().toString();
                r << QLatin1String(t) + QLatin1Char(':') + campos.join(QLatin1Char(';'));
            }
        BancosTeste::fechar(db);
        r.sort();
        return r;
    };
    BancoTeste db = BancosTeste::abrir(banco);
    const double precoAntes =
        BancosTeste::linha(db, QStringLiteral("select dunmir1 from produtos where codigo = 1010101")).value("DUNMIR1").toDouble();
    BancosTeste::fechar(db);
    const QStringList antes = tabelas();

    // The preview: every item as the run would go, nothing written.
    auto s = executar(QStringLiteral("loja DUNMIR\n") + lista + QStringLiteral("clicar eSimular\n") + fim);
    QCOMPARE(s.value("codigo"), QStringList{"0"});
    const QStringList previa = s.value("resultado");
    // The flags-only row ends "NÃO" in calculate mode, its flags written all the same.
    QVERIFY2(previa.filter(QStringLiteral("Calculado=SIM")).size() == 2, qPrintable(previa.join('\n') + s.value("depois").join('\n')));
    QVERIFY(previa.contains(QStringLiteral("btCalcular = Executar [desabilitado]")));
    QVERIFY2(s.value("depois").contains(QString::fromUtf8("modal (Calculo em Lote — Simulação: nada foi gravado): FrmLote -> Cancelar")),
             qPrintable(s.value("depois").join('\n')));
    QCOMPARE(tabelas(), antes);
    ListaLote l;
    QCOMPARE(ArquivoLista::ler(l, pasta_.filePath(QStringLiteral("ListaCalculo/CalcTemp.xml"))).value("Simulacao"),
             QStringLiteral("S"));

    // The real run.
    s = executar(QStringLiteral("loja DUNMIR\n") + lista + fim);
    const QStringList resultado = s.value("resultado");
    const QStringList linhas = resultado.filter(QRegularExpression(QStringLiteral("^DBGrid1\\[\\d\\] = ")));
    QCOMPARE(linhas.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(linhas[i].contains(i < 2 ? QStringLiteral("Calculado=SIM") : QString::fromUtf8("Calculado=NÃO")),
                 qPrintable(linhas[i]));
    QVERIFY2(linhas[0].contains(QRegularExpression(QStringLiteral("Lucro=-?\\d+,\\d\\d;"))), qPrintable(linhas[0]));
    QVERIFY2(linhas[0].contains(QRegularExpression(QStringLiteral("CustoSaida=\\d+,\\d\\d;"))),
             qPrintable(linhas[0]));
    const QStringList depois = s.value("depois");
    QVERIFY2(depois.contains(QString::fromUtf8("pergunta (Confirmação): Deseja calcular todos os 3 itens? -> Sim")),
             qPrintable(depois.join('\n')));
    QVERIFY(depois.contains(QStringLiteral("bip: erro")));
    QVERIFY(depois.contains(QStringLiteral("btGravar = Gravar (F5) [desabilitado]")));
    QVERIFY(depois.contains(QStringLiteral("foco = eCodigo")));

    db = BancosTeste::abrir(banco);
    QCOMPARE(BancosTeste::linha(db, QStringLiteral("select dunmir1 from produtos where codigo = 1010101")).value("DUNMIR1").toDouble(),
             45.9);
    QVERIFY(precoAntes != 45.9);
    // The member's own item saves last: its row holds the prices its history row records.
    QCOMPARE(BancosTeste::linha(db, QStringLiteral("select dunmir1 from produtos where codigo = 5010101")).value("DUNMIR1"),
             BancosTeste::linha(db, QStringLiteral("select vlr_avista from calculo where codigo = 5010101 and calculo_lote = 'S' "
                                                   "and data = current_date")).value("VLR_AVISTA"));
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("select * from calculo where calculo_lote = 'S' and codigo = 1010101 "
                                                      "and data = current_date and arquivo = ''")),
             1);
    QCOMPARE(BancosTeste::linha(db, QStringLiteral("select titulo from tabela where codigo = 5010101")).value("TITULO").toString(),
             QStringLiteral("CALCULO EM LOTE"));
    QCOMPARE(BancosTeste::linha(db, QStringLiteral("select flag1 from n_promocao where produto = 1010202")).value("FLAG1").toInt(), 1);
    BancosTeste::fechar(db);
}

void TstSessaoExecucao::planilhaModoCalculoEDepoisSoPrecos()
{
    // The helmet family (its 50000 and 70000 members put into their tables, a quantity for
    // the 70000 one) and a flags-only row for the inner tube. A code, B store, C NORMAL
    // price 1, D/E 50000 price 1 and S/N, F/G/H 70000 price 1, S/N and quantity, I flag 1,
    // J class letter.
    gravarMapeamentoLote(pasta_.path(), {"LINHA/Cabecalho=1", "ABA/Aba=1", "COLUNA/Codigo=A", "COLUNA/Empresa=B",
                                         "COLUNA/Flag1=I", "COLUNA/ABC=J", "NORMAL/Preco1=C", "50000/Preco1=D",
                                         "50000/EntraSaiTabela=E", "70000/Preco1=F", "70000/EntraSaiTabela=G",
                                         "70000/Quantidade=H"});
    const QString planilha = pasta_.filePath(QStringLiteral("reajuste capacetes.xlsx"));
    const QVariant N;
    gravarPlanilhaLote(planilha, {
        {"Código", "Loja", "P1", "P50-1", "S/N 50", "P70-1", "S/N 70", "Qtd 70", "Flag 1", "ABC"},
        {3030303, "DUNMIR", 400, 380, "S", 390, "S", 2},
        {1010404, "DUNMIR", N, N, N, N, N, N, 4, "c"},
    });
    const auto roteiro = [&](bool soPrecos) {
        return QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
dialogos
responder modal roteiro
clicar Button5
responder modal ok
responder arquivo %1
clicar TFrmLote.Button1
eco ## importada
mostrar eNaoCalcular btCalcular
dialogos
%2responder sim
responder modal roteiro
clicar btCalcular
eco ## resultado
mostrar DBGrid1
fechar
eco ## depois
dialogos
)")
            .arg(planilha, soPrecos ? QStringLiteral("clicar eNaoCalcular\n") : QString());
    };
    const QString banco = pasta_.filePath(QStringLiteral("dunmir.fdb"));
    const QStringList familia{"3030303", "5030303", "7030303"};

    // Calculate mode: each product of the family loaded, calculated and saved.
    auto s = executar(roteiro(false));
    QCOMPARE(s.value("codigo"), QStringList{"0"});
    QVERIFY2(s.value("importada").contains(QString::fromUtf8("eNaoCalcular = Não calcular [desmarcado]")),
             qPrintable(s.value("importada").join('\n')));
    QVERIFY(s.value("importada").contains(QStringLiteral("btCalcular = Executar")));
    QVERIFY2(s.value("depois").contains(QString::fromUtf8("pergunta (Confirmação): Deseja calcular todos os 4 itens? -> Sim")),
             qPrintable(s.value("depois").join('\n')));
    auto grade = gradePorCodigo(s.value("resultado"));
    QCOMPARE(grade.keys(), (QStringList{"1010404", "3030303", "5030303", "7030303"}));
    // Flags alone are not a calculation.
    QCOMPARE(grade["1010404"].value("Calculado"), QString::fromUtf8("NÃO"));

    BancoTeste db = BancosTeste::abrir(banco);
    // The price typed lands on the standard price the worksheet snaps it to.
    const QMap<QString, double> precoAVista{{"3030303", 399.9}, {"5030303", 379.9}, {"7030303", 389.9}};
    for (const QString &codigo : familia) {
        const auto &item = grade[codigo];
        QVERIFY2(item.value("Calculado") == QStringLiteral("SIM"), qPrintable(codigo));
        const QVariantMap calculo = BancosTeste::linha(
            db, QStringLiteral("select * from calculo where codigo = %1 and data = current_date").arg(codigo));
        QCOMPARE(calculo.value("CALCULO_LOTE").toString(), QStringLiteral("S"));
        QCOMPARE(calculo.value("ARQUIVO").toString(), planilha);
        // The result window shows the margin and cost the history row records.
        QCOMPARE(item.value("Lucro"), dinheiro(calculo.value("LUCRO")));
        QCOMPARE(item.value("CustoSaida"), dinheiro(calculo.value("CUSTO_SAIDA")));
        QVERIFY(calculo.value("LUCRO").toDouble() > 0);
        QCOMPARE(calculo.value("VLR_AVISTA").toDouble(), precoAVista[codigo]);
        QCOMPARE(BancosTeste::linha(db, QStringLiteral("select dunmir1 from produtos where codigo = %1").arg(codigo))
                     .value("DUNMIR1").toDouble(),
                 precoAVista[codigo]);
    }
    for (const char *membro : {"5030303", "7030303"}) {
        const QVariantMap t = BancosTeste::linha(db, QStringLiteral("select * from tabela where codigo = %1").arg(membro));
        QCOMPARE(t.value("CODREF").toInt(), 3030303);
        QCOMPARE(t.value("TITULO").toString(), QStringLiteral("CALCULO EM LOTE"));
        QCOMPARE(t.value("PROMOCAO").toString(), QString::fromLatin1(membro).left(1) + QStringLiteral("0000"));
    }
    // The 70000 member's promotion row carries its new price and the quantity of its row.
    const QVariantMap t70 = BancosTeste::linha(db, QStringLiteral("select * from tabela where codigo = 7030303"));
    QCOMPARE(t70.value("VALOR1").toDouble(), 389.9);
    QCOMPARE(t70.value("QUANT1").toInt(), 2);
    QCOMPARE(BancosTeste::linha(db, QStringLiteral("select quant1, quant4 from produtos where codigo = 7030303")),
             (QVariantMap{{"QUANT1", 2}, {"QUANT4", 2}}));
    QCOMPARE(BancosTeste::linha(db, QStringLiteral("select flag1, flag_abc from n_promocao where produto = 1010404")),
             (QVariantMap{{"FLAG1", 4}, {"FLAG_ABC", "C"}}));
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("select * from calculo where codigo = 1010404 and calculo_lote = 'S'")), 0);
    const QVariantMap tuboAntes = BancosTeste::linha(db, QStringLiteral("select * from produtos where codigo = 1010404"));
    BancosTeste::fechar(db);

    // The same workbook in price-only mode: the six prices derived from price 1 by the
    // band's table, each to the cent; no history row.
    s = executar(roteiro(true));
    QCOMPARE(s.value("codigo"), QStringList{"0"});
    QVERIFY2(s.value("depois").contains(
                 QString::fromUtf8("pergunta (Confirmação): Deseja apena atualizar os preços de todos os 4 itens? -> Sim")),
             qPrintable(s.value("depois").join('\n')));
    grade = gradePorCodigo(s.value("resultado"));
    QCOMPARE(grade.keys(), (QStringList{"1010404", "3030303", "5030303", "7030303"}));
    QCOMPARE(grade["1010404"].value("Calculado"), QString::fromUtf8("NÃO"));
    const QMap<QString, QList<double>> precos{
        {"3030303", {382.00, 400.00, 410.00, 420.00, 420.00, 441.00}},
        {"5030303", {368.60, 380.00, 385.79, 391.66, 391.66, 411.24}},
        {"7030303", {386.10, 390.00, 393.90, 397.84, 397.84, 417.73}},
    };
    db = BancosTeste::abrir(banco);
    for (const QString &codigo : familia) {
        QVERIFY2(grade[codigo].value("Calculado") == QStringLiteral("SIM"), qPrintable(codigo));
        const QVariantMap p = BancosTeste::linha(
            db, QStringLiteral("select dunmir1, dunmir2, dunmir3, dunmir4, dunmir5, dunmir6 from produtos where codigo = %1")
                    .arg(codigo));
        QList<double> gravados;
        for (int i = 1; i <= 6; ++i)
            gravados << p.value(QStringLiteral("DUNMIR%1").arg(i)).toDouble();
        QCOMPARE(gravados, precos[codigo]);
        QCOMPARE(BancosTeste::linha(db, QStringLiteral("select vlr_avista from calculo where codigo = %1").arg(codigo))
                     .value("VLR_AVISTA").toDouble(),
                 precoAVista[codigo]);
    }
    QCOMPARE(BancosTeste::linha(db, QStringLiteral("select * from produtos where codigo = 1010404")), tuboAntes);
    BancosTeste::fechar(db);
}

QTEST_GUILESS_MAIN(TstSessaoExecucao)
#include "tst_sessaoexecucao.moc"
