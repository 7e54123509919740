// The batch run in a scripted session of the built host on the demo chain, with no one
// at the screen: the list built in the batch window (codes, grid cells), a preview that
// leaves the store database as it was, then the real run in calculate mode, the result
// window read, and the rows it wrote found in the database.
#include "bancosteste.h"
#include "batch/arquivolista.h"
#include "hostteste.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

class TstSessaoExecucao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void simulacaoEDepoisModoCalculo();

private:
    QMap<QString, QStringList> executar(const QString &roteiro);
    QTemporaryDir pasta_;
    QString host_;
};

void TstSessaoExecucao::initTestCase()
{
    QVERIFY(pasta_.isValid());
    QProcess construtor;
    construtor.start(QStringLiteral(CALCULOS_CONSTRUIR_DEMO), {pasta_.path(), BancosTeste::diretorioModelos()});
    QVERIFY(construtor.waitForFinished(60000));
    QVERIFY2(construtor.exitStatus() == QProcess::NormalExit && construtor.exitCode() == 0,
             construtor.readAllStandardError().constData());
    host_ = pasta_.filePath(QStringLiteral("calculos-host"));
    QVERIFY(QFile::copy(QStringLiteral(CALCULOS_HOST), host_));
    QVERIFY(QFile::copy(QStringLiteral(CALCULOS_PLUGIN), pasta_.filePath(QStringLiteral("libcalculos.so"))));
    QFile::setPermissions(host_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("CALCULOS_PASTA_LISTA", pasta_.filePath(QStringLiteral("ListaCalculo")).toUtf8());
}

// What each "## " part of the session printed.
QMap<QString, QStringList> TstSessaoExecucao::executar(const QString &roteiro)
{
    const QString arquivo = pasta_.filePath(QStringLiteral("roteiro.txt"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(roteiro.toUtf8());
    f.close();
    const ExecucaoHost r = executarHost(host_,
                                        {QStringLiteral("--banco"), pasta_.filePath(QStringLiteral("dunmir.fdb")),
                                         QStringLiteral("--usuario"), QStringLiteral("DEMO"), QStringLiteral("--roteiro"),
                                         arquivo, QStringLiteral("--sem-janela")},
                                        QStringLiteral("senha-demo"), false, 120000);
    QMap<QString, QStringList> secoes;
    QString atual = QStringLiteral("inicio");
    for (const QString &l : r.saida.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("## ")))
            atual = l.mid(3);
        else
            secoes[atual] << l;
    }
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
        QSqlDatabase db = BancosTeste::abrir(banco);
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
    QSqlDatabase db = BancosTeste::abrir(banco);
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

QTEST_GUILESS_MAIN(TstSessaoExecucao)
#include "tst_sessaoexecucao.moc"
