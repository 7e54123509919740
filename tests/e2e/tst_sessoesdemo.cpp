// Scripted sessions on the demo chain: the built demo builder writes the thirteen store
// databases once, the built host runs the built plug-in on them with a script per case,
// and each case checks what the window printed against the store databases and against
// values worked out by hand from the store formulas. The databases are read only after
// the host has ended (the embedded engine gives a file to one process at a time).
#include "bancosteste.h"
#include "stores/faixascodigo.h"
#include "stores/lojas.h"
#include "summary/graderodape.h"

#include "hostteste.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

namespace {

// The brake pad family: a regular product with a member in every promotion table.
constexpr int CodigoPastilha = 1010101;

using Execucao = ExecucaoHost;

// What the script printed, by the section names it echoed ("## nome"): for each section
// the fields shown, as the text shown without the state marks, and the other lines
// (dialogs, focus) as they came.
struct Secao {
    QMap<QString, QString> campos;
    QMap<QString, QString> marcas;
    QStringList linhas;
};

QMap<QString, Secao> secoes(const QString &saida)
{
    static const QRegularExpression campo(QStringLiteral("^(\\w+) = (.*?)((?: \\[[^\\]]+\\])*)$"));
    QMap<QString, Secao> r;
    QString atual;
    for (const QString &l : saida.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("## "))) {
            atual = l.mid(3);
            continue;
        }
        Secao &s = r[atual];
        s.linhas << l;
        const QRegularExpressionMatch m = campo.match(l);
        if (m.hasMatch()) {
            s.campos.insert(m.captured(1), m.captured(2));
            s.marcas.insert(m.captured(1), m.captured(3).trimmed());
        }
    }
    return r;
}

// "1.234,56" as shown on the worksheet.
double numero(QString texto)
{
    bool ok = false;
    const double v = texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : std::nan("");
}

QString comoPlanilha(double v, int casas = 2)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', casas);
}

// The margin of a price over a cost: two decimals, halves to the even neighbour.
double margem(double preco, double custo)
{
    return std::nearbyint((100 - custo * 100 / preco) / 0.01) * 0.01;
}

bool perto(double a, double b, double tolerancia)
{
    return std::fabs(a - b) <= tolerancia;
}

// A read-only look at one store database, closed again before the next host run.
class Leitura {
public:
    explicit Leitura(const QString &arquivo) : db_(BancosTeste::abrir(arquivo)) {}
    ~Leitura() { BancosTeste::fechar(db_); }
    QVariantMap linha(const QString &sql, const QVariantMap &p = {}) { return BancosTeste::linha(db_, sql, p); }
    QList<QVariantMap> linhas(const QString &sql, const QVariantMap &p = {})
    {
        return BancosTeste::linhas(db_, sql, p);
    }
    int contar(const QString &sql, const QVariantMap &p = {}) { return BancosTeste::contar(db_, sql, p); }

private:
    BancoTeste db_;
};

// Linked-code label of each promotion table, with the first digit of its codes.
struct Vinculo {
    const char *rotulo;
    int tabela;
};
constexpr Vinculo Vinculos[] = {{"Label84", 5}, {"Label90", 6}, {"Label106", 7}, {"Label118", 8}, {"Label121", 9}};

const char *const PrecosPlanilha[] = {"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                      "VlCalculado4", "VlBalcao5",    "VlBalcao6"};
const char *const PrecosAtuais[] = {"vlAtual1", "vlAtual2", "vlAtual3", "vlAtual4", "VlAtual5", "VlAtual6"};
const char *const PrecosMatriz[] = {"vlDunmir1", "vlDunmir2", "vlDunmir3", "vlDunmir4", "VlDunmir5", "VlDunmir6"};

} // namespace

class TstSessoesDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cargaEmCadaLoja_data();
    void cargaEmCadaLoja();
    void formulaDaLoja_data();
    void formulaDaLoja();
    void calculoDaDemo_data();
    void calculoDaDemo();
    void rodapeDaFamilia();
    // Before the saves that go through, while KALVERIN still has its 90000 row and
    // FERVANTO its void row, which a refused save must not remove.
    void gravacaoRecusada_data();
    void gravacaoRecusada();
    void gravacao_data();
    void gravacao();
    void senhaNuncaAparece();
    void sessaoDeDemonstracao();

private:
    Execucao rodar(const QString &roteiro, const QStringList &opcoes = {QStringLiteral("--sem-janela")},
                   const QString &banco = {}, const QString &usuario = QStringLiteral("DEMO"));
    QString arquivoDaLoja(const QString &loja) const;

    QTemporaryDir pasta_;
    QString host_;
    QString senha_;
    QMap<QString, QString> locais_; // dbconfig.ini key -> database file
};

void TstSessoesDemo::initTestCase()
{
    QVERIFY(pasta_.isValid());
    const QString erro = prepararSessaoDemo(pasta_.path(), host_);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));

    // The module reads the builder's dbconfig.ini beside the host executable.
    QFile ini(pasta_.filePath(QStringLiteral("dbconfig.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    for (const QString &l : QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'))) {
        const int igual = l.indexOf(QLatin1Char('='));
        if (igual > 0 && !l.startsWith(QLatin1Char(';')))
            locais_.insert(l.left(igual).trimmed(), l.mid(igual + 1).trimmed());
    }
    QCOMPARE(locais_.size(), Lojas::Quantidade + 1);
    senha_ = QStringLiteral("Demo-Senha-%1").arg(QDateTime::currentMSecsSinceEpoch());
}

QString TstSessoesDemo::arquivoDaLoja(const QString &loja) const
{
    const Loja *l = Lojas::porNome(loja);
    return l ? locais_.value(Lojas::chave(*l)) : QString();
}

// One host run on the head store's database as the session database; the password goes
// through the environment. Every run is checked for the password in what it printed.
Execucao TstSessoesDemo::rodar(const QString &roteiro, const QStringList &opcoes, const QString &banco,
                               const QString &usuario)
{
    const QString arquivo = pasta_.filePath(QStringLiteral("roteiro.txt"));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(roteiro.toUtf8());
    }
    return executarHost(
        host_,
        QStringList{QStringLiteral("--banco"), banco.isEmpty() ? arquivoDaLoja(QStringLiteral("DUNMIR")) : banco,
                    QStringLiteral("--usuario"), usuario, QStringLiteral("--roteiro"), arquivo}
            + opcoes,
        senha_, false, 60000);
}

// ---------------------------------------------------------------------------------------
// Each store: a product loads with the store's prices, the head store's prices, the
// family's members in the promotion area and a calculated cost and margin. Every session
// first loads the product in another store, so the connection has to move from one store
// to the next (and, for DUNMIR, back to the head store).

void TstSessoesDemo::cargaEmCadaLoja_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("origem"); // the origin notice after "ORIGEM DO PRODUTO", if any
    QTest::addColumn<bool>("comJanela");

    const QStringList lojas = Lojas::nomes();
    for (int i = 0; i < lojas.size(); ++i) {
        const QString &loja = lojas[i];
        // Both full families, 1010101 and 1010202, alternately.
        const int codigo = i % 2 ? 1010202 : CodigoPastilha;
        QString origem;
        if (loja == QLatin1String("DUNMIR"))
            origem = QStringLiteral(
                "Dentro UF - 0,00%\rN/NE - 3,00%\rS/SE - 3,50%\rImp.Direta - 3,50%\rImp.Nacional - 3,50%");
        else if (loja == QLatin1String("BERVINAG"))
            origem = QStringLiteral(
                "Dentro UF - 0,00%\rN/NE - 9,22%\rS/SE - 9,74%\rImp.Direta - 2,50%\rImp.Nacional - 10,06%");
        else if (loja == QLatin1String("MIRTO"))
            origem = QStringLiteral(
                "Dentro UF - 0,00%\rN/NE - 20,07%\rS/SE - 25,71%\rImp.Direta - 0,00%\rImp.Nacional - 28,71%");
        // One store with the real window on the off-screen display.
        const bool janela = loja == QLatin1String("GALDRINO");
        QTest::newRow(qPrintable(loja)) << lojas[(i + lojas.size() - 1) % lojas.size()] << loja << codigo << origem
                                        << janela;
    }
    // Members in 50000 and 60000 only; the 60000 member is a void ("NULO") row of Tabela in
    // this store, which is no membership.
    QTest::newRow("FERVANTO, família parcial")
        << QStringLiteral("KALVERIN") << QStringLiteral("FERVANTO") << 1010303 << QString() << false;
}

void TstSessoesDemo::cargaEmCadaLoja()
{
    QFETCH(QString, antes);
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QString, origem);
    QFETCH(bool, comJanela);

    struct Painel {
        const char *rotulo, *caixa;
        int tabela;
        QStringList precos, quantidades; // fields of the member's Dunmir1.., Quant1..
    };
    const Painel paineis[] = {
        {"Label84",
         "cb50000",
         5,
         {QStringLiteral("eVlr50")},
         {QStringLiteral("eQde501"), QStringLiteral("eQde502"), QStringLiteral("eQde503")}},
        {"Label90", "cb60000", 6, {QStringLiteral("eVlr60"), QStringLiteral("eVlr602")}, {QStringLiteral("eQde60")}},
        {"Label106",
         "cb70000",
         7,
         {QStringLiteral("eVlr70")},
         {QStringLiteral("eQde701"), QStringLiteral("eQde702"), QStringLiteral("eQde703"), QStringLiteral("eQde704")}},
        {"Label118", "cb80000", 8, {QStringLiteral("eVlr80")}, {QStringLiteral("eQde80")}},
        {"Label121", "cb90000", 9, {QStringLiteral("eVlr90")}, {}},
    };

    QStringList mostrar{QStringLiteral("eLojas"),           QStringLiteral("lblCodigo"),
                        QStringLiteral("lblProduto"),       QStringLiteral("Label57"),
                        QStringLiteral("LabelLucroDunmir"), QStringLiteral("chCalculado"),
                        QStringLiteral("eCusto"),           QStringLiteral("eLucro")};
    for (int i = 0; i < 6; ++i)
        mostrar << QLatin1String(PrecosPlanilha[i]) << QLatin1String(PrecosAtuais[i]) << QLatin1String(PrecosMatriz[i]);
    for (const Painel &p : paineis)
        mostrar << QLatin1String(p.rotulo) << QLatin1String(p.caixa) << p.precos << p.quantidades;

    const QString captura = pasta_.filePath(QStringLiteral("carga.png"));
    QFile::remove(captura);
    const Execucao r = rodar(QStringLiteral("loja %1\nfoco eCodigo\ndigitar %3\ntecla Enter\ndialogos\n"
                                            "loja %2\nfoco eCodigo\ndigitar %3\ntecla Enter\n"
                                            "eco ## carga\nfoco?\nmostrar %4\ndialogos\n")
                                 .arg(antes, loja)
                                 .arg(codigo)
                                 .arg(mostrar.join(QLatin1Char(' '))),
                             comJanela ? QStringList{QStringLiteral("--captura"), captura}
                                       : QStringList{QStringLiteral("--sem-janela")});
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY(!r.tudo().contains(senha_));
    QVERIFY2(!r.saida.contains(QRegularExpression(QStringLiteral("^erro"), QRegularExpression::MultilineOption)),
             qPrintable(r.saida));
    const Secao s = secoes(r.saida).value(QStringLiteral("carga"));
    QVERIFY2(s.linhas.contains(QStringLiteral("foco = eData")), qPrintable(r.saida));
    QCOMPARE(s.campos.value(QStringLiteral("eLojas")), loja);
    QCOMPARE(s.campos.value(QStringLiteral("lblCodigo")).trimmed(), QString::number(codigo));
    QVERIFY2(s.linhas.contains(origem.isEmpty()
                                   ? QStringLiteral("dialogos: nenhum")
                                   : QStringLiteral("informação: ORIGEM DO PRODUTO\\r\\r")
                                         + QString(origem).replace(QLatin1Char('\r'), QLatin1String("\\r"))),
             qPrintable(r.saida));

    QVariantMap precosLoja;
    {
        Leitura banco(arquivoDaLoja(loja));
        precosLoja = banco.linha(QStringLiteral("select Nome, Fabricante, Dunmir1, Dunmir2, Dunmir3, Dunmir4, Dunmir5, "
                                                "Dunmir6 from Produtos where Codigo = :c"),
                                 {{QStringLiteral("c"), codigo}});
        QVERIFY(!precosLoja.isEmpty());
        QCOMPARE(s.campos.value(QStringLiteral("lblProduto")),
                 precosLoja[QStringLiteral("NOME")].toString() + QLatin1Char(' ')
                     + precosLoja[QStringLiteral("FABRICANTE")].toString());
        for (int i = 0; i < 6; ++i) {
            const QString atual = QLatin1String(PrecosAtuais[i]);
            QVERIFY2(perto(numero(s.campos.value(atual)), precosLoja[QStringLiteral("DUNMIR%1").arg(i + 1)].toDouble(),
                           0.005),
                     qPrintable(atual + QLatin1String(" = ") + s.campos.value(atual)));
            // The load offers the current prices as the prices to calculate.
            QCOMPARE(s.campos.value(QLatin1String(PrecosPlanilha[i])), s.campos.value(atual));
        }

        // Each promotion panel: the family member whose code lies in the table's range, its
        // prices and quantity tiers, and whether Tabela lists it under a promotion code.
        for (const Painel &p : paineis) {
            const QVariantMap m =
                banco.linha(QStringLiteral("select Codigo, Dunmir1, Dunmir2, Quant1, Quant2, Quant3, Quant4 "
                                           "from Produtos where Codigo_Referencia = :r "
                                           "and Codigo between :de and :ate"),
                            {{QStringLiteral("r"), codigo},
                             {QStringLiteral("de"), p.tabela * 1000000},
                             {QStringLiteral("ate"), p.tabela * 1000000 + 999999}});
            const QString rotulo = s.campos.value(QLatin1String(p.rotulo));
            if (m.isEmpty()) {
                QVERIFY2(rotulo.isEmpty(), qPrintable(QLatin1String(p.rotulo) + QLatin1String(" = ") + rotulo));
                continue;
            }
            QCOMPARE(rotulo, m[QStringLiteral("CODIGO")].toString());
            for (int i = 0; i < p.precos.size(); ++i)
                QCOMPARE(s.campos.value(p.precos[i]),
                         comoPlanilha(m[QStringLiteral("DUNMIR%1").arg(i + 1)].toDouble()));
            for (int i = 0; i < p.quantidades.size(); ++i)
                QCOMPARE(s.campos.value(p.quantidades[i]), m[QStringLiteral("QUANT%1").arg(i + 1)].toString());
            const bool listado = banco.contar(QStringLiteral("select * from Tabela where Codigo = :c and Promocao in "
                                                             "('50000', '60000', '70000', '80000', '90000')"),
                                              {{QStringLiteral("c"), m[QStringLiteral("CODIGO")]}})
                                 > 0;
            QCOMPARE(s.marcas.value(QLatin1String(p.caixa)),
                     listado ? QStringLiteral("[marcado]") : QStringLiteral("[desmarcado]"));
        }

        const QVariantMap ultimo = banco.linha(
            QStringLiteral("select first 1 usuario from log_calculo where codigo = :c order by data_hora desc"),
            {{QStringLiteral("c"), codigo}});
        QVERIFY(s.campos.value(QStringLiteral("Label57"))
                    .startsWith(QStringLiteral("Último Cálculo: ")
                                + ultimo[QStringLiteral("USUARIO")].toString().trimmed() + QStringLiteral(" em ")));
    }
    {
        Leitura matriz(arquivoDaLoja(QStringLiteral("DUNMIR")));
        const QVariantMap p =
            matriz.linha(QStringLiteral("select p.Dunmir1, p.Dunmir2, p.Dunmir3, p.Dunmir4, p.Dunmir5, "
                                        "p.Dunmir6, c.Lucro from Produtos p join Calculo c on c.Codigo = "
                                        "p.Codigo where p.Codigo = :c"),
                         {{QStringLiteral("c"), codigo}});
        QVERIFY(!p.isEmpty());
        for (int i = 0; i < 6; ++i) {
            const QString campo = QLatin1String(PrecosMatriz[i]);
            QVERIFY2(perto(numero(s.campos.value(campo)), p[QStringLiteral("DUNMIR%1").arg(i + 1)].toDouble(), 0.005),
                     qPrintable(campo + QLatin1String(" = ") + s.campos.value(campo)));
        }
        QCOMPARE(s.campos.value(QStringLiteral("LabelLucroDunmir")),
                 QStringLiteral("Lucro Dunmir: ") + comoPlanilha(p[QStringLiteral("LUCRO")].toDouble()));
        // The demo prices each store apart from the head store, so a load that read the
        // wrong database would show.
        if (loja != QLatin1String("DUNMIR"))
            QVERIFY2(precosLoja[QStringLiteral("DUNMIR1")] != p[QStringLiteral("DUNMIR1")],
                     "a demonstração não distingue mais a loja da matriz");
    }

    // "Exibir calculado" is checked: the load ends with the store's calculation.
    QCOMPARE(s.marcas.value(QStringLiteral("chCalculado")), QStringLiteral("[marcado]"));
    const double custo = numero(s.campos.value(QStringLiteral("eCusto")));
    const double preco = numero(s.campos.value(QStringLiteral("VlCalculado1")));
    QVERIFY2(custo > 0 && preco > 0, qPrintable(r.saida));
    QVERIFY2(perto(numero(s.campos.value(QStringLiteral("eLucro"))), margem(preco, custo), 1e-9),
             qPrintable(s.campos.value(QStringLiteral("eLucro"))));

    if (comJanela) {
        const QImage imagem(captura);
        QVERIFY2(!imagem.isNull() && imagem.width() > 400 && imagem.height() > 300, qPrintable(r.tudo()));
    }
}

// ---------------------------------------------------------------------------------------
// The user types the purchase, the rates and a cash price; cost of sale, branch value and
// margin follow the store's formula. The expected values were worked out by hand from the
// store formulas, field by field with each field's rounding.
//
// Regular product 1010101 (line "M", not imported, CST 00, general expense category 17):
// the load shows IPI 5 and purchase ICMS 12, so typing 5,5 and 7 makes both typed rates
// win over the rules. Invoice 123,46, order 118,21, PIS 1,65, COFINS 7,6, freight 2,5,
// cash price 243,74 with "Preço Padrão" off give
//   vIPI_Entrada 6,7903, vPIS_Entrada 2,1491, vCofins_Entrada 9,8990, vFrete 3,1250,
//   vICMS_Entrada 9,1175, eValorFabrica 137,243 (variant C of LUÇENTRA: 149,291),
//   vDespesas 41,4358.

void TstSessoesDemo::formulaDaLoja_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QStringList>("digitados"); // "field=text" in the order typed
    QTest::addColumn<QStringList>("esperados"); // "field=text shown"

    const QStringList compra{
        QStringLiteral("eNF=123,46"),      QStringLiteral("ePedido=118,21"),    QStringLiteral("eIPI_Entrada=5,5"),
        QStringLiteral("eSubstituicao=0"), QStringLiteral("ePIS_Entrada=1,65"), QStringLiteral("eCofins_Entrada=7,6"),
        QStringLiteral("eFrete=2,5"),      QStringLiteral("eICMS_Entrada=7"),   QStringLiteral("VlCalculado1=243,74")};
    const auto esperados = [](const char *icmsSaida, const char *custo, const char *filial, const char *lucro) {
        return QStringList{
            QStringLiteral("eICMS_Entrada=7,00"), QStringLiteral("eICMS_Saida=") + QLatin1String(icmsSaida),
            QStringLiteral("eCusto=") + QLatin1String(custo), QStringLiteral("eFilial=") + QLatin1String(filial),
            QStringLiteral("eLucro=") + QLatin1String(lucro)};
    };

    // Sale ICMS 10 less the purchase ICMS: 15,2565; PIS 1,8726 and COFINS 8,6252 after the
    // purchase credits; IRPJ 4,3873, CSLL 2,9249, Previdência 5,1185, FGTS 1,3406.
    QTest::newRow("DUNMIR") << QStringLiteral("DUNMIR") << CodigoPastilha << compra
                            << esperados("10,00", "218,20", "163,10", "10,48");
    // ICMS 9 on the price: 21,9366; no other charge.
    QTest::newRow("KALVERIN") << QStringLiteral("KALVERIN") << CodigoPastilha << compra
                              << esperados("9,00", "200,62", "154,30", "17,69");
    // No ICMS; PIS 0,65 and COFINS 3 less the purchase values: -0,5648 and -2,5868.
    QTest::newRow("FERVANTO") << QStringLiteral("FERVANTO") << CodigoPastilha << compra
                              << esperados("0,00", "186,45", "147,22", "23,50");
    // Line "M", not imported: no ICMS; PIS/COFINS 1,65 / 7,6 with credit.
    QTest::newRow("BERVINAG") << QStringLiteral("BERVINAG") << CodigoPastilha << compra
                              << esperados("0,00", "198,32", "153,16", "18,63");
    // CAT 50: IRPJ 1,4624 and CSLL 1,3162 carry the factor twice (0,7312 and 0,6581).
    QTest::newRow("TARMELO") << QStringLiteral("TARMELO") << CodigoPastilha << compra
                             << (esperados("0,00", "180,07", "144,03", "26,12") << QStringLiteral("eCAT=50,00"));
    // ICMS 9,5 in PXM-1: 23,1553.
    QTest::newRow("PXM-1") << QStringLiteral("PXM-1") << CodigoPastilha << compra
                           << esperados("9,50", "201,83", "154,91", "17,19");
    // Variant C: the purchase PIS and COFINS are part of the purchase cost.
    QTest::newRow("LUÇENTRA") << QStringLiteral("LUÇENTRA") << CodigoPastilha << compra
                              << (esperados("0,00", "198,71", "159,38", "18,47")
                                  << QStringLiteral("eValorFabrica=149,291"));
    // ICMS 19 on the CAT half of the price: 23,1553.
    QTest::newRow("MIRTO") << QStringLiteral("MIRTO") << CodigoPastilha << compra
                           << (esperados("19,00", "201,83", "154,91", "17,19") << QStringLiteral("eCAT=50,00"));
    // ICMS 5, PIS/COFINS 1 / 2 with credit, IRPJ 4, CSLL 3, Previdência 5, FGTS 0,4.
    QTest::newRow("PXN-1") << QStringLiteral("PXN-1") << CodigoPastilha << compra
                           << esperados("5,00", "216,35", "162,17", "11,24");
    QTest::newRow("PX-BERVINA") << QStringLiteral("PX-BERVINA") << CodigoPastilha << compra
                                << esperados("10,70", "204,76", "156,38", "15,99");

    // A typed ST of 4,5 clears the purchase ICMS (the field is left alone) and the sale ICMS:
    // vSubstituicao 5,5557, PIS/COFINS base 135,8060, eValorFabrica 133,820.
    QStringList comST = compra;
    comST.removeAll(QStringLiteral("eICMS_Entrada=7"));
    comST.replaceInStrings(QStringLiteral("eSubstituicao=0"), QStringLiteral("eSubstituicao=4,5"));
    QTest::newRow("DUNMIR com ST") << QStringLiteral("DUNMIR") << CodigoPastilha << comST
                                   << QStringList{
                                          QStringLiteral("eICMS_Entrada=0,00"),    QStringLiteral("eICMS_Saida=0,00"),
                                          QStringLiteral("eValorFabrica=133,820"), QStringLiteral("eCusto=199,01"),
                                          QStringLiteral("eFilial=151,79"),        QStringLiteral("eLucro=18,35")};

    // Paint of line "O" (1010707): the head store turns the loaded purchase ICMS of 7 into
    // 3,5, and the paint rule of the sale ICMS holds for line "M" only, so the rate is 7,1.
    // Invoice 31,17, order 29,80, IPI 5 (as loaded), price 52,43: vICMS_Entrada 1,1455,
    // eValorFabrica 33,288, vICMS_Saida 2,5770.
    const QStringList tinta{QStringLiteral("eNF=31,17"),         QStringLiteral("ePedido=29,80"),
                            QStringLiteral("eIPI_Entrada=5"),    QStringLiteral("eSubstituicao=0"),
                            QStringLiteral("ePIS_Entrada=1,65"), QStringLiteral("eCofins_Entrada=7,6"),
                            QStringLiteral("eFrete=2,5"),        QStringLiteral("VlCalculado1=52,43")};
    QTest::newRow("DUNMIR tinta") << QStringLiteral("DUNMIR") << 1010707 << tinta
                                  << QStringList{
                                         QStringLiteral("eICMS_Entrada=3,50"),   QStringLiteral("eICMS_Saida=7,10"),
                                         QStringLiteral("eValorFabrica=33,288"), QStringLiteral("eCusto=49,56"),
                                         QStringLiteral("eFilial=38,28"),        QStringLiteral("eLucro=5,47")};
}

void TstSessoesDemo::formulaDaLoja()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QStringList, digitados);
    QFETCH(QStringList, esperados);

    // "Preço Padrão" off: the cash price stays as typed instead of moving to a standard price.
    QString roteiro =
        QStringLiteral("loja %1\nclicar chPrecoPadrao\nfoco eCodigo\ndigitar %2\ntecla Enter\n").arg(loja).arg(codigo);
    for (const QString &d : digitados) {
        const int igual = d.indexOf(QLatin1Char('='));
        roteiro += QStringLiteral("foco %1\ndigitar %2\n").arg(d.left(igual), d.mid(igual + 1));
    }
    // Enter leaves the cash price: the price ladder, then the calculation.
    roteiro += QStringLiteral("tecla Enter\neco ## calculo\nmostrar chPrecoPadrao VlCalculado1");
    for (const QString &e : esperados)
        roteiro += QLatin1Char(' ') + e.left(e.indexOf(QLatin1Char('=')));
    roteiro += QStringLiteral("\ndialogos\n");

    const Execucao r = rodar(roteiro);
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY(!r.tudo().contains(senha_));
    QVERIFY2(!r.saida.contains(QRegularExpression(QStringLiteral("^erro"), QRegularExpression::MultilineOption)),
             qPrintable(r.saida));
    const Secao s = secoes(r.saida).value(QStringLiteral("calculo"));
    QCOMPARE(s.marcas.value(QStringLiteral("chPrecoPadrao")), QStringLiteral("[desmarcado]"));
    QCOMPARE(s.campos.value(QStringLiteral("VlCalculado1")), digitados.last().section(QLatin1Char('='), 1));
    for (const QString &e : esperados) {
        const QString campo = e.section(QLatin1Char('='), 0, 0);
        QVERIFY2(s.campos.value(campo) == e.section(QLatin1Char('='), 1),
                 qPrintable(QStringLiteral("%1 mostra %2, esperado %3")
                                .arg(campo, s.campos.value(campo), e.section(QLatin1Char('='), 1))));
    }
}

// ---------------------------------------------------------------------------------------
// The demo's earlier calculation is the worksheet's own: leaving the loaded cash price runs
// the ladder and the store's formula again, and they land on the stored prices, cost and
// margin. A rule changed in the engine moves the demo with it and this still holds.

void TstSessoesDemo::calculoDaDemo_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");

    QTest::newRow("DUNMIR, ICMS credited, paint") << "DUNMIR" << 1010707;
    QTest::newRow("DUNMIR, used bicycle") << "DUNMIR" << 2020101;
    QTest::newRow("MIRTO, CAT 50, imported") << "MIRTO" << 3030101;
    QTest::newRow("PX-ARDEN, bicycle store counter prices") << "PX-ARDEN" << 2020202;
    QTest::newRow("TARMELO, tyre") << "TARMELO" << 1010303;
    QTest::newRow("LUÇENTRA, lubricant") << "LUÇENTRA" << 1010505;
    QTest::newRow("BERVINAG, hand cart") << "BERVINAG" << 4040101;
}

void TstSessoesDemo::calculoDaDemo()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);

    QStringList mostrar{QStringLiteral("eCusto"), QStringLiteral("eLucro")};
    for (const char *c : PrecosPlanilha)
        mostrar << QLatin1String(c);
    const Execucao r = rodar(QStringLiteral("loja %1\nfoco eCodigo\ndigitar %2\ntecla Enter\n"
                                            "foco VlCalculado1\ntecla Enter\neco ## recalculo\nmostrar %3\ndialogos\n")
                                 .arg(loja)
                                 .arg(codigo)
                                 .arg(mostrar.join(QLatin1Char(' '))));
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY2(!r.saida.contains(QRegularExpression(QStringLiteral("^erro"), QRegularExpression::MultilineOption)),
             qPrintable(r.saida));
    const Secao s = secoes(r.saida).value(QStringLiteral("recalculo"));

    Leitura banco(arquivoDaLoja(loja));
    const QVariantMap c = banco.linha(QStringLiteral("select Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, "
                                                     "Vlr_BALCAO2, Custo_Saida, Lucro from Calculo where Codigo = :c"),
                                      {{QStringLiteral("c"), codigo}});
    QVERIFY(!c.isEmpty());
    const char *const colunas[] = {"VLR_AVISTA", "VLR_30DD", "VLR_3060DD", "VLR_306090DD", "VLR_BALCAO1", "VLR_BALCAO2"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(s.campos.value(QLatin1String(PrecosPlanilha[i])), comoPlanilha(c[QLatin1String(colunas[i])].toDouble()));
    QCOMPARE(s.campos.value(QStringLiteral("eCusto")), comoPlanilha(c[QStringLiteral("CUSTO_SAIDA")].toDouble()));
    QCOMPARE(s.campos.value(QStringLiteral("eLucro")), comoPlanilha(c[QStringLiteral("LUCRO")].toDouble()));
}

// ---------------------------------------------------------------------------------------
// Saving: a new cash price ("Preço Padrão" on, so the ladder snaps to the standard prices
// x,90 of the demo), F5, and the store database holds the product row, its calculation
// row, the linked products with derived prices, the 70000 promotion row ("Entrar nas
// Promoções" shows "SIM") and no void or 90000 rows, except that PXM-1 keeps its 90000
// rows. The session database, the head store's, stays as it was.
//
// Worked out by hand (both families are ordinary products, group 2, code range
// 1000000 - 4999999; base = price - price x 0,07):
//
// 1010101 at 49,90, base 46,407:
//   ladder 49,90; 51,90 (51,44 snaps up); 54,90; 55,90 (54,63 raised to the floor 54,90,
//   which moves one step up); counters 57,90 and 59,90, or in a bicycle store
//   49,90 x 1,05 = 52,395 -> 51,90 and 51,90 x 1,13 = 58,647 -> 58,90;
//   50000: 45,0148 -> 44,90; 46,29 -> 45,90; 47,08 -> 46,90; 48,32 -> 47,90; 49,34 -> 48,90;
//          47,90 x 1,08 = 51,73 -> 51,90 (bicycle store: x 1,13 = 54,13 -> 53,90);
//   60000: 46,407 x 0,99 = 45,943 -> 45,90, all six;
//   70000: 46,407 over the floor 45,90 -> 46,90; each next price x 1,01 lands on the one
//          before and moves up: 47,90; 48,90; 49,90; 51,397 -> 50,90; 53,892 -> 53,90
//          (bicycle store: 56,387 -> 55,90);
//   80000: 45,01479 and x 1,01 each, unsnapped;
//   90000: the worksheet's prices, the fifth raised over the fourth in a bicycle store
//          (51,90 under the floor 55,90 -> 56,90).
//
// 1010808 at 29,90 (no 90000 member, no minimum prices), base 27,807:
//   ladder 29,90; 30,90; 32,90; 33,90; 34,90; 36,90;
//   50000: 26,90; 27,90; 28,90; 29,37 -> 28,90 = floor -> 29,90; 30,90; 31,90;
//   60000: 27,529 -> 27,90;
//   70000: 27,807 would snap to 27,90, the 60000 price of the same save, and so moves up
//          to 28,90; then 29,90; 30,90; 31,90; 32,90; 34,90;
//   80000: 26,97279 and x 1,01 each.

namespace {

using Precos = QList<double>;

// The output cost of a promotion product from the worksheet as shown, with the expense
// percentage of its table for an ordinary (group 2) product.
double custoPromocao(const QMap<QString, QString> &c, int tabela, double preco)
{
    const auto v = [&c](const char *campo) { return numero(c.value(QLatin1String(campo))); };
    const double despesas[] = {13, 14, 15, 16, 17};
    double f = 1;
    if (v("eCAT") < 100)
        f = v("ePedido") == v("eNF") ? 0.5 : v("eNF") * 1.4 / preco;
    const double ipi = v("vIPI_Saida") > 0 ? v("vIPI_Saida") * f : 0;
    double icms = 0;
    if (v("eICMS_Saida") > 0) {
        const double t = preco * v("eICMS_Saida") * 0.01;
        icms = t > 0 ? t * f - v("vICMS_Entrada") : t;
    }
    double pis = 0, cofins = 0;
    if (v("ePIS_Saida") > 0)
        pis = preco * v("ePIS_Saida") * 0.01 * f - (v("vPIS_Entrada") > 0 ? v("vPIS_Entrada") : 0);
    if (v("eCofins_Saida") > 0)
        cofins = preco * v("eCofins_Saida") * 0.01 * f - (v("vCofins_Entrada") > 0 ? v("vCofins_Entrada") : 0);
    const double irpj = v("eIRPJ") > 0 ? preco * v("eIRPJ") * 0.01 * f : 0;
    const double csll = v("eCSLL") > 0 ? preco * v("eCSLL") * 0.01 * f : 0;
    const double despesa = despesas[tabela - 5] * preco * 0.01;
    const double previdencia = v("ePREVIDENCIA") > 0 ? preco * v("ePREVIDENCIA") * 0.01 * f : 0;
    return v("eValorFabrica") + despesa + previdencia + irpj + csll + ipi + icms + pis + cofins;
}

} // namespace

void TstSessoesDemo::gravacao_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("preco");
    QTest::addColumn<Precos>("escada");
    QTest::addColumn<QList<Precos>>("derivados"); // tables 50000 .. 90000; empty: no member
    QTest::addColumn<bool>("mantem90000");

    const Precos p80{45.01479, 45.4649379, 45.919587279, 46.37878315179, 46.37878315179, 51.016661466969};
    const QList<Precos> derivados{{44.90, 45.90, 46.90, 47.90, 48.90, 51.90},
                                  {45.90, 45.90, 45.90, 45.90, 45.90, 45.90},
                                  {46.90, 47.90, 48.90, 49.90, 50.90, 53.90},
                                  p80,
                                  {49.90, 51.90, 54.90, 55.90, 57.90, 59.90}};
    const QList<Precos> derivadosBike{{44.90, 45.90, 46.90, 47.90, 48.90, 53.90},
                                      {45.90, 45.90, 45.90, 45.90, 45.90, 45.90},
                                      {46.90, 47.90, 48.90, 49.90, 50.90, 55.90},
                                      p80,
                                      {49.90, 51.90, 54.90, 55.90, 56.90, 58.90}};
    const Precos escada{49.90, 51.90, 54.90, 55.90, 57.90, 59.90};
    const Precos escadaBike{49.90, 51.90, 54.90, 55.90, 51.90, 58.90};

    QTest::newRow("KALVERIN (perde a linha 90000)")
        << QStringLiteral("KALVERIN") << CodigoPastilha << QStringLiteral("49,90") << escada << derivados << false;
    QTest::newRow("FERVANTO (perde a linha NULO)")
        << QStringLiteral("FERVANTO") << CodigoPastilha << QStringLiteral("49,90") << escada << derivados << false;
    QTest::newRow("PXM-1 (mantém a linha 90000)")
        << QStringLiteral("PXM-1") << CodigoPastilha << QStringLiteral("49,90") << escadaBike << derivadosBike << true;
    // CAT 50 in MIRTO (the family was loaded with 80): the promotion costs take half of the
    // sale charges (order equal to the invoice) and the new CAT goes to the whole family.
    QTest::newRow("MIRTO (CAT 50)") << QStringLiteral("MIRTO") << CodigoPastilha << QStringLiteral("49,90") << escada
                                    << derivados << false;
    QTest::newRow("GALDRINO, 70000 acima da 60000")
        << QStringLiteral("GALDRINO") << 1010808 << QStringLiteral("29,90")
        << Precos{29.90, 30.90, 32.90, 33.90, 34.90, 36.90}
        << QList<Precos>{{26.90, 27.90, 28.90, 29.90, 30.90, 31.90},
                         {27.90, 27.90, 27.90, 27.90, 27.90, 27.90},
                         {28.90, 29.90, 30.90, 31.90, 32.90, 34.90},
                         {26.97279, 27.2425179, 27.514943079, 27.79009250979, 27.79009250979, 30.569101760769},
                         {}}
        << false;
}

void TstSessoesDemo::gravacao()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QString, preco);
    QFETCH(Precos, escada);
    QFETCH(QList<Precos>, derivados);
    QFETCH(bool, mantem90000);
    const QString arquivo = arquivoDaLoja(loja);
    const int familia = codigo % 1000000;

    int linhas90000 = 0;
    QVariantMap antes50, antes80;
    QString nome;
    {
        Leitura banco(arquivo);
        linhas90000 = banco.contar(QStringLiteral("select * from Tabela where Promocao = '90000'"));
        // Without the batch's promotion-rows flag the save leaves these two rows alone.
        antes50 = banco.linha(QStringLiteral("select * from Tabela where Codigo = :c"),
                              {{QStringLiteral("c"), 5000000 + familia}});
        antes80 = banco.linha(QStringLiteral("select * from Tabela where Codigo = :c"),
                              {{QStringLiteral("c"), 8000000 + familia}});
        nome =
            banco.linha(QStringLiteral("select Nome from Produtos where Codigo = :c"), {{QStringLiteral("c"), codigo}})
                .value(QStringLiteral("NOME"))
                .toString();
        // The new prices must pass the family's minimum prices for the save to go on.
        const QVariantMap m =
            banco.linha(QStringLiteral("select valor, valor2 from produtos_preco_minimo where produto = :c"),
                        {{QStringLiteral("c"), codigo}});
        if (!m.isEmpty()) {
            const double m1 = m[QStringLiteral("VALOR")].toDouble();
            const double m2 = m[QStringLiteral("VALOR2")].toDouble() > 0 ? m[QStringLiteral("VALOR2")].toDouble() : m1;
            for (const Precos &p : {escada, derivados[0], derivados[2]})
                QVERIFY2(p[0] >= m1 && p[1] >= m2 && p[2] >= m2 && p[3] >= m2,
                         "os preços mínimos da demonstração mudaram");
        }
    }
    // The head store's database is the session's: a save in another store leaves it alone.
    const QString consultaMatriz =
        QStringLiteral("select p.Codigo, p.Dunmir1, p.Custo_Saida, c.Vlr_AVista, c.Data, c.Hora "
                       "from Produtos p left join Calculo c on c.Codigo = p.Codigo "
                       "where p.Codigo_Referencia = :c order by p.Codigo");
    QList<QVariantMap> matrizAntes;
    {
        Leitura matriz(arquivoDaLoja(QStringLiteral("DUNMIR")));
        matrizAntes = matriz.linhas(consultaMatriz, {{QStringLiteral("c"), codigo}});
    }
    QVERIFY(!matrizAntes.isEmpty());

    QStringList planilha;
    for (const char *p : PrecosPlanilha)
        planilha << QLatin1String(p);
    planilha << QStringLiteral("eCusto") << QStringLiteral("eLucro") << QStringLiteral("eValorFabrica")
             << QStringLiteral("eFilial") << QStringLiteral("eCAT") << QStringLiteral("eNF")
             << QStringLiteral("ePedido") << QStringLiteral("eICMS_Saida") << QStringLiteral("ePIS_Saida")
             << QStringLiteral("eCofins_Saida") << QStringLiteral("eIRPJ") << QStringLiteral("eCSLL")
             << QStringLiteral("ePREVIDENCIA") << QStringLiteral("vIPI_Saida") << QStringLiteral("vICMS_Entrada")
             << QStringLiteral("vPIS_Entrada") << QStringLiteral("vCofins_Entrada");
    // Enter leaves the cash price (ladder and calculation), the second Enter leaves the
    // 30-day price, which marks the worksheet as changed: only then does F5 save.
    const Execucao r = rodar(QStringLiteral("loja %1\nfoco eCodigo\ndigitar %2\ntecla Enter\n"
                                            "eco ## carga\nmostrar vlAtual1 vlAtual2 vlAtual3 vlAtual4 eAutomatico "
                                            "eQde701 eQde702 eQde703 eQde704\n"
                                            "foco VlCalculado1\ndigitar %3\ntecla Enter\ntecla Enter\n"
                                            "eco ## planilha\nmostrar %4\ndialogos\n"
                                            "tecla F5\neco ## gravado\ndialogos\nmostrar Panel1\nfoco?\n")
                                 .arg(loja)
                                 .arg(codigo)
                                 .arg(preco, planilha.join(QLatin1Char(' '))));
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY(!r.tudo().contains(senha_));
    QVERIFY2(!r.saida.contains(QRegularExpression(QStringLiteral("^erro"), QRegularExpression::MultilineOption)),
             qPrintable(r.saida));
    const QMap<QString, Secao> sec = secoes(r.saida);
    const Secao carga = sec.value(QStringLiteral("carga"));
    const Secao plan = sec.value(QStringLiteral("planilha"));
    const Secao gravado = sec.value(QStringLiteral("gravado"));
    QCOMPARE(carga.campos.value(QStringLiteral("eAutomatico")), QStringLiteral("SIM"));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(plan.campos.value(QLatin1String(PrecosPlanilha[i])), comoPlanilha(escada[i]));

    QVERIFY2(gravado.linhas.contains(QStringLiteral("bip: informação")), qPrintable(r.saida));
    QCOMPARE(gravado.campos.value(QStringLiteral("Panel1")), QStringLiteral("Final de Gravação: código %1").arg(codigo));
    QCOMPARE(gravado.marcas.value(QStringLiteral("Panel1")), QString());
    QVERIFY(gravado.linhas.contains(QStringLiteral("foco = eCodigo")));

    {
        Leitura matriz(arquivoDaLoja(QStringLiteral("DUNMIR")));
        QCOMPARE(matriz.linhas(consultaMatriz, {{QStringLiteral("c"), codigo}}), matrizAntes);
    }

    const double custo = numero(plan.campos.value(QStringLiteral("eCusto")));
    // What every calculation row of the save repeats from the worksheet.
    const auto compraDaPlanilha = [&plan](const QVariantMap &c) {
        return perto(c[QStringLiteral("NOTA_FISCAL")].toDouble(), numero(plan.campos.value(QStringLiteral("eNF"))),
                     1e-9)
               && perto(c[QStringLiteral("VALOR_FABRICA")].toDouble(),
                        numero(plan.campos.value(QStringLiteral("eValorFabrica"))), 1e-9)
               && perto(c[QStringLiteral("VLR_FILIAL")].toDouble(),
                        numero(plan.campos.value(QStringLiteral("eFilial"))), 1e-9);
    };
    Leitura banco(arquivo);
    const QVariantMap produto =
        banco.linha(QStringLiteral("select * from Produtos where Codigo = :c"), {{QStringLiteral("c"), codigo}});
    for (int i = 0; i < 6; ++i)
        QVERIFY2(perto(produto[QStringLiteral("DUNMIR%1").arg(i + 1)].toDouble(), escada[i], 1e-9),
                 qPrintable(QStringLiteral("Dunmir%1 = %2")
                                .arg(i + 1)
                                .arg(produto[QStringLiteral("DUNMIR%1").arg(i + 1)].toDouble())));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(perto(produto[QStringLiteral("DUNMIRANT%1").arg(i)].toDouble(),
                      numero(carga.campos.value(QStringLiteral("vlAtual%1").arg(i))), 1e-9));
    QVERIFY(perto(produto[QStringLiteral("CUSTO_SAIDA")].toDouble(), custo, 1e-9));
    QVERIFY(perto(produto[QStringLiteral("DESPESA")].toDouble(), 17, 1e-9));
    QVERIFY(perto(produto[QStringLiteral("COMISSAO")].toDouble(), 5, 1e-9));
    const int cat = int(numero(plan.campos.value(QStringLiteral("eCAT"))));
    QCOMPARE(banco.contar(QStringLiteral("select * from Produtos where Codigo_Referencia = :c and Cat <> :cat"),
                          {{QStringLiteral("c"), codigo}, {QStringLiteral("cat"), cat}}),
             0);

    const QVariantMap calculo =
        banco.linha(QStringLiteral("select * from Calculo where Codigo = :c"), {{QStringLiteral("c"), codigo}});
    QCOMPARE(calculo[QStringLiteral("CODIGO_REFERENCIA")].toInt(), codigo);
    QCOMPARE(calculo[QStringLiteral("USUARIO")].toString().trimmed(), QStringLiteral("DEMO"));
    QCOMPARE(calculo[QStringLiteral("DATA")].toDateTime().date(), QDate::currentDate());
    QCOMPARE(calculo[QStringLiteral("NOVO_CALCULO")].toString(), QStringLiteral("S"));
    QVERIFY(calculo[QStringLiteral("CALCULO_LOTE")].toString().isEmpty());
    QVERIFY(perto(calculo[QStringLiteral("VLR_AVISTA")].toDouble(), escada[0], 1e-9));
    QVERIFY(perto(calculo[QStringLiteral("VLR_306090DD")].toDouble(), escada[3], 1e-9));
    QVERIFY(perto(calculo[QStringLiteral("CUSTO_SAIDA")].toDouble(), custo, 1e-9));
    QVERIFY(perto(calculo[QStringLiteral("LUCRO")].toDouble(), margem(escada[0], custo), 1e-9));
    QVERIFY(perto(calculo[QStringLiteral("DESPESA")].toDouble(), 17, 1e-9));
    QVERIFY(compraDaPlanilha(calculo));

    // Each linked product: derived prices, its own cost, a calculation row of its table.
    // An ordinary product's commission by table: 1 (50000), 3 (60000, 70000), 5 (80000, 90000).
    const double comissoes[] = {1, 3, 3, 5, 5};
    for (int t = 5; t <= 9; ++t) {
        const int membro = t * 1000000 + familia;
        const Precos &precos = derivados[t - 5];
        if (precos.isEmpty()) {
            QCOMPARE(banco.contar(QStringLiteral("select * from Calculo where Codigo = :c"),
                                  {{QStringLiteral("c"), membro}}),
                     0);
            continue;
        }
        const double custoMembro = custoPromocao(plan.campos, t, t == 8 ? precos[1] : precos[0]);
        const QVariantMap p =
            banco.linha(QStringLiteral("select * from Produtos where Codigo = :c"), {{QStringLiteral("c"), membro}});
        for (int i = 0; i < 6; ++i) {
            const double gravado = p[QStringLiteral("DUNMIR%1").arg(i + 1)].toDouble();
            QVERIFY2(perto(gravado, precos[i], 0.005), qPrintable(QStringLiteral("%1 Dunmir%2 = %3, esperado %4")
                                                                      .arg(membro)
                                                                      .arg(i + 1)
                                                                      .arg(gravado)
                                                                      .arg(precos[i])));
        }
        QVERIFY2(perto(p[QStringLiteral("CUSTO_SAIDA")].toDouble(), custoMembro, 1e-4),
                 qPrintable(QStringLiteral("%1 Custo_Saida = %2, esperado %3")
                                .arg(membro)
                                .arg(p[QStringLiteral("CUSTO_SAIDA")].toDouble())
                                .arg(custoMembro)));
        QVERIFY(perto(p[QStringLiteral("DESPESA")].toDouble(), 8 + t, 1e-9)); // 13 .. 17
        QVERIFY(perto(p[QStringLiteral("COMISSAO")].toDouble(), comissoes[t - 5], 1e-9));
        const QVariantMap c =
            banco.linha(QStringLiteral("select * from Calculo where Codigo = :c"), {{QStringLiteral("c"), membro}});
        QCOMPARE(c[QStringLiteral("CODIGO_REFERENCIA")].toInt(), codigo);
        QVERIFY(perto(c[QStringLiteral("VLR_AVISTA")].toDouble(), precos[0], 0.005));
        QVERIFY(perto(c[QStringLiteral("CUSTO_SAIDA")].toDouble(), custoMembro, 1e-4));
        QVERIFY(perto(c[QStringLiteral("LUCRO")].toDouble(),
                      margem(c[QStringLiteral("VLR_AVISTA")].toDouble(), custoMembro), 1e-9));
        QVERIFY(perto(c[QStringLiteral("DESPESA")].toDouble(), 8 + t, 1e-9));
        QVERIFY(compraDaPlanilha(c));
    }

    // The 70000 row with the derived prices and the panel's quantities; the 50000 and
    // 80000 rows are left as they were; void rows are gone, 90000 rows too outside PXM-1.
    const QVariantMap t70 = banco.linha(QStringLiteral("select * from Tabela where Codigo = :c"),
                                        {{QStringLiteral("c"), 7000000 + familia}});
    QCOMPARE(t70[QStringLiteral("PROMOCAO")].toString().trimmed(), QStringLiteral("70000"));
    QCOMPARE(t70[QStringLiteral("CODREF")].toInt(), codigo);
    QCOMPARE(t70[QStringLiteral("NOME")].toString(), nome);
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(perto(t70[QStringLiteral("VALOR%1").arg(i)].toDouble(), derivados[2][i - 1], 1e-9));
        QCOMPARE(t70[QStringLiteral("QUANT%1").arg(i)].toString(),
                 carga.campos.value(QStringLiteral("eQde70%1").arg(i)));
    }
    QCOMPARE(banco.linha(QStringLiteral("select * from Tabela where Codigo = :c"),
                         {{QStringLiteral("c"), 5000000 + familia}}),
             antes50);
    QCOMPARE(banco.linha(QStringLiteral("select * from Tabela where Codigo = :c"),
                         {{QStringLiteral("c"), 8000000 + familia}}),
             antes80);
    QCOMPARE(banco.contar(QStringLiteral("select * from Tabela where Promocao = 'NULO'")), 0);
    QCOMPARE(banco.contar(QStringLiteral("select * from Tabela where Promocao = '90000'")),
             mantem90000 ? linhas90000 : 0);
    if (mantem90000)
        QVERIFY(linhas90000 > 0);
}

// A save that a gate stops writes nothing at all: not the family's rows, not the cleanup
// of the promotion rows. ANA may calculate but holds neither the 50000 right nor the
// negative-margin right; DEMO holds every right.

// ---------------------------------------------------------------------------------------
// The store summary footer on the demo chain: the brake pad family loaded in FERVANTO with
// the footer on, then DUNMIR and MIRTO picked in the footer, the general view and "TOTAL
// GERAL". Every figure is worked out again from the store databases with plain sums.

namespace {

// The figures of the family in one store, by footer cell: counts, sales and profit.
struct Figuras {
    QMap<QString, double> valores;
    int linhas = 0; // order lines read: each addition may round a money cell by half a cent
    QString ultimaChegada, estoqueAnterior, fornecedor;
};

Figuras figurasDaLoja(const QString &arquivo, int referencia)
{
    using namespace GradeRodape;
    const auto grade = [](int r, int c) { return QString::fromUtf8(linha(r).celulas[std::size_t(c)].c_str()); };
    // The grid's table columns: every code up to the regular band's end, then a band each.
    const auto faixa = [](int c) {
        const FaixaCodigo &t = FaixasCodigo::Todas[std::size_t(c)];
        return QVariantMap{{"de", c == 0 ? 0 : t.de}, {"ate", t.ate}};
    };
    Leitura l(arquivo);
    Figuras f;
    const QString base = QStringLiteral(
        "select coalesce(sum(p.quantidade), 0) as q, coalesce(sum(p.quantidade * p.valor_unitario), 0) as v,"
        " coalesce(sum(p.quantidade * (p.valor_unitario - p.custo)), 0) as l, count(*) as n"
        " from pedidos_mestre m join pedidos_produtos p on p.cod_pedido = m.pedido"
        " where p.codigo_referencia = :r and m.data >= current_date - cast(:d as integer) ");
    const auto soma = [&](const QString &filtro, int dias, const QVariantMap &extra = {}) {
        QVariantMap p{{"r", referencia}, {"d", dias}};
        p.insert(extra);
        return l.linha(base + filtro, p);
    };
    for (int r = 0; r < QuantidadePeriodos; ++r) {
        const int limite = Periodos[r].dias;
        double total = 0;
        for (int c = 0; c < ColunasTabela; ++c) {
            const double q = soma(QStringLiteral("and m.tipo_pedido <> 'TRANSFERENCIA' and p.codigo between :de and :ate"),
                                  limite, faixa(c))
                                 .value("Q").toDouble();
            f.valores[grade(r, c)] = q;
            total += q;
        }
        f.valores[grade(r, ColunaAVista)] =
            soma(QStringLiteral("and m.tipo_pedido <> 'TRANSFERENCIA' and p.tipo_pagamento = 1"), limite)
                .value("Q").toDouble();
        f.valores[grade(r, ColunaTotal)] = total;
        const QVariantMap todas = soma(QString(), limite);
        f.valores[grade(r, ColunaVendas)] = todas.value("V").toDouble();
        f.valores[grade(r, ColunaLucro)] = todas.value("L").toDouble();
        f.linhas = std::max(f.linhas, todas.value("N").toInt());
    }
    double transferido = 0;
    for (int c = 0; c < ColunasTabela; ++c) {
        const double q = soma(QStringLiteral("and m.tipo_pedido = 'TRANSFERENCIA' and p.codigo between :de and :ate"), DiasMaisLongo, faixa(c))
                             .value("Q").toDouble();
        f.valores[grade(QuantidadePeriodos, c)] = q;
        transferido += q;
    }
    f.valores[grade(QuantidadePeriodos, ColunaAVista)] = 0;
    f.valores[grade(QuantidadePeriodos, ColunaTotal)] = transferido;
    const QVariantMap c = l.linha(QStringLiteral("select er.data, er.estoque_anterior, e.fornecedor from entradaresumo er"
                                                 " join entradas e on e.codpro = er.id and e.data = er.data"
                                                 " and e.quant = er.quantidade where er.id = :r"),
                                  {{"r", referencia}});
    if (!c.isEmpty()) {
        f.ultimaChegada = c.value("DATA").toDate().toString(QStringLiteral("dd/MM/yyyy"));
        f.estoqueAnterior = QString::number(c.value("ESTOQUE_ANTERIOR").toInt());
        f.fornecedor = c.value("FORNECEDOR").toString();
    }
    return f;
}

// The sales and profit cells, the ones an addition rounds to the cent.
bool celulaDeDinheiro(const QString &nome)
{
    for (const GradeRodape::Linha &p : GradeRodape::Periodos)
        for (int c : {GradeRodape::ColunaVendas, GradeRodape::ColunaLucro})
            if (nome == QLatin1String(p.celulas[std::size_t(c)]))
                return true;
    return false;
}

// What a section (empty prefix: the footer) shows, against the figures; every cell kind
// of the brake pad family must show a figure in the demo.
void conferirFiguras(const Secao &s, const QString &prefixo, const Figuras &f)
{
    for (auto it = f.valores.begin(); it != f.valores.end(); ++it) {
        const QString nome = prefixo + it.key();
        const double mostrado = numero(s.campos.value(nome));
        const bool dinheiro = celulaDeDinheiro(it.key());
        const double tolerancia = dinheiro ? 0.005 * f.linhas + 0.005 : 0;
        QVERIFY2(perto(mostrado, it.value(), tolerancia),
                 qPrintable(QStringLiteral("%1 = %2, esperado %3").arg(nome, s.campos.value(nome)).arg(it.value())));
        if (it.key() != QLatin1String("Label20"))
            QVERIFY2(it.value() != 0, qPrintable(QStringLiteral("%1 vazio na demonstração").arg(nome)));
    }
    const char *const percentuais[3][3] = {
        {"Label45", "Label49", "Label55"}, {"Label46", "Label50", "Label54"}, {"Label47", "Label51", "Label52"}};
    for (const auto &p : percentuais) {
        const double esperado = f.valores.value(p[1]) / f.valores.value(p[0]) * 100;
        QVERIFY2(perto(numero(s.campos.value(prefixo + p[2])), esperado, 0.051),
                 qPrintable(prefixo + p[2] + " = " + s.campos.value(prefixo + p[2])));
    }
    QCOMPARE(s.campos.value(prefixo + "Label12"), f.ultimaChegada);
    QCOMPARE(s.campos.value(prefixo + "Label13"), f.estoqueAnterior);
    QCOMPARE(s.campos.value(prefixo + "LblUltimaChegada"), f.fornecedor);
    QVERIFY(!s.campos.value(prefixo + "Label44").isEmpty());
    QVERIFY(!s.campos.value(prefixo + "Label56").isEmpty());
}

QString camposDoRodape(const QString &prefixo = QString())
{
    QStringList r;
    for (int l = 0; l < GradeRodape::Linhas; ++l)
        for (const char *c : GradeRodape::linha(l).celulas)
            if (c)
                r << prefixo + QLatin1String(c);
    for (const char *c : {"Label12", "Label13", "Label17", "Label15", "LblUltimaChegada", "Label44", "Label48",
                          "Label56", "Label58", "Label84"})
        r << prefixo + QLatin1String(c);
    return r.join(QLatin1Char(' '));
}

} // namespace

void TstSessoesDemo::rodapeDaFamilia()
{
    const QString prefixosSecoes = QStringLiteral("gDunmir_ gLucentra_ gFervanto_ gBervina_ gMirto_");
    QString geral;
    for (const QString &p : prefixosSecoes.split(QLatin1Char(' ')))
        geral += QLatin1Char(' ') + camposDoRodape(p);
    const Execucao r = rodar(QStringLiteral("loja FERVANTO\nfoco eCodigo\ndigitar %1\ntecla Enter\n"
                                            "eco ## FERVANTO\nmostrar cFervanto eDataEntrada %2\ndialogos\n"
                                            "clicar cDunmir\neco ## DUNMIR\nmostrar %2\n"
                                            "clicar cMirto\neco ## MIRTO\nmostrar %2\n"
                                            "clicar Button7\neco ## geral\nmostrar panCompras cPXM1 %2%3\n"
                                            "clicar cTotal\neco ## total\nmostrar %2\nfoco?\ndialogos\n")
                                 .arg(CodigoPastilha)
                                 .arg(camposDoRodape(), geral));
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY2(!r.saida.contains(QRegularExpression(QStringLiteral("^erro"), QRegularExpression::MultilineOption)),
             qPrintable(r.saida));
    const QMap<QString, Secao> s = secoes(r.saida);
    QCOMPARE(s.value("FERVANTO").marcas.value("cFervanto"), QStringLiteral("[marcado]"));
    QVERIFY(s.value("FERVANTO").linhas.contains(QStringLiteral("dialogos: nenhum")));

    QMap<QString, Figuras> porLoja;
    for (const QString &loja : Lojas::nomes())
        porLoja.insert(loja, figurasDaLoja(arquivoDaLoja(loja), CodigoPastilha));
    for (const char *loja : {"FERVANTO", "DUNMIR", "MIRTO"}) {
        conferirFiguras(s.value(QLatin1String(loja)), QString(), porLoja.value(QLatin1String(loja)));
        if (QTest::currentTestFailed())
            QFAIL(loja);
    }
    QCOMPARE(s.value("FERVANTO").campos.value("eDataEntrada"), porLoja.value("FERVANTO").ultimaChegada);

    // The general view ends on PXM-1 and keeps its five stores.
    const Secao &g = s.value("geral");
    QVERIFY(!g.marcas.value("panCompras").contains(QLatin1String("oculto")));
    QCOMPARE(g.marcas.value("cPXM1"), QStringLiteral("[marcado]"));
    conferirFiguras(g, QString(), porLoja.value("PXM-1"));
    const QStringList lojasSecoes{"DUNMIR", "LUÇENTRA", "FERVANTO", "BERVINAG", "MIRTO"};
    const QStringList prefixos = prefixosSecoes.split(QLatin1Char(' '));
    for (int i = 0; i < prefixos.size(); ++i) {
        conferirFiguras(g, prefixos[i], porLoja.value(lojasSecoes[i]));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(lojasSecoes[i]));
        QCOMPARE(g.campos.value(prefixos[i] + "Label84"), QStringLiteral("5010101"));
    }

    // The grand total: the sums of the thirteen stores, the arrival of the last of them.
    Figuras total;
    for (const QString &loja : Lojas::nomes()) {
        const Figuras &f = porLoja.value(loja);
        for (auto it = f.valores.begin(); it != f.valores.end(); ++it)
            total.valores[it.key()] += it.value();
        total.linhas += f.linhas;
        if (!f.ultimaChegada.isEmpty()) {
            total.ultimaChegada = f.ultimaChegada;
            total.estoqueAnterior = f.estoqueAnterior;
            total.fornecedor = f.fornecedor;
        }
    }
    conferirFiguras(s.value("total"), QString(), total);
}

void TstSessoesDemo::gravacaoRecusada_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("preco");   // empty: the price is left as loaded
    QTest::addColumn<QString>("dialogo"); // %1: the family's minimum price 1 as shown
    QTest::addColumn<QString>("foco");

    // KALVERIN holds a 90000 row and FERVANTO a void row: the cleanup of a save would
    // remove them.
    QTest::newRow("sem direito à tabela 50000")
        << QStringLiteral("ANA") << QStringLiteral("KALVERIN") << 5010101 << QStringLiteral("42,90")
        << QStringLiteral("informação: Usuário não tem permissão para calcular essa tabela")
        << QStringLiteral("eCodigo");
    QTest::newRow("abaixo do preço mínimo")
        << QStringLiteral("DEMO") << QStringLiteral("TARMELO") << 1010303 << QStringLiteral("149,90")
        << QStringLiteral("mensagem: O preço 1 da tabela NORMAL não pode ser menor que o preço mínimo: 149,90 < %1")
        << QStringLiteral("VlCalculado3");
    // 15,90 leaves a cost of 17,05 in FERVANTO: margin -7,23.
    QTest::newRow("lucro negativo sem direito")
        << QStringLiteral("ANA") << QStringLiteral("FERVANTO") << 1010808 << QStringLiteral("15,90")
        << QStringLiteral("mensagem: Usuário não tem permissão para gravar cálculo com lucro negativo.")
        << QStringLiteral("VlCalculado2");
    // F5 right after the load, with the focus still on the date: nothing changed yet.
    QTest::newRow("nada alterado") << QStringLiteral("DEMO") << QStringLiteral("FERVANTO") << CodigoPastilha
                                   << QString() << QStringLiteral("dialogos: nenhum") << QStringLiteral("eData");
}

void TstSessoesDemo::gravacaoRecusada()
{
    QFETCH(QString, usuario);
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QString, preco);
    QFETCH(QString, dialogo);
    QFETCH(QString, foco);

    const auto fotografar = [&] {
        Leitura banco(arquivoDaLoja(loja));
        const QVariantMap ref = banco.linha(QStringLiteral("select Codigo_Referencia from Produtos where Codigo = :c"),
                                            {{QStringLiteral("c"), codigo}});
        const QVariantMap familia{{QStringLiteral("r"), ref.value(QStringLiteral("CODIGO_REFERENCIA"))}};
        return banco.linhas(QStringLiteral("select * from Produtos where Codigo_Referencia = :r order by Codigo"),
                            familia)
               + banco.linhas(QStringLiteral("select * from Calculo where Codigo_Referencia = :r order by Codigo"),
                              familia)
               + banco.linhas(QStringLiteral("select * from Tabela order by Codigo"));
    };
    const QList<QVariantMap> antes = fotografar();
    {
        Leitura banco(arquivoDaLoja(loja));
        const QVariantMap m = banco.linha(QStringLiteral("select valor from produtos_preco_minimo where produto = :c"),
                                          {{QStringLiteral("c"), codigo}});
        if (dialogo.contains(QLatin1String("%1")))
            dialogo = dialogo.arg(comoPlanilha(m[QStringLiteral("VALOR")].toDouble()));
    }

    QString roteiro =
        QStringLiteral("loja %1\nfoco eCodigo\ndigitar %2\ntecla Enter\ndialogos\n").arg(loja).arg(codigo);
    if (!preco.isEmpty())
        roteiro += QStringLiteral("foco VlCalculado1\ndigitar %1\ntecla Enter\ntecla Enter\n").arg(preco);
    roteiro += QStringLiteral("tecla F5\neco ## gravacao\ndialogos\nfoco?\n");
    const Execucao r = rodar(roteiro, {QStringLiteral("--sem-janela")}, {}, usuario);
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY(!r.tudo().contains(senha_));
    QVERIFY2(!r.saida.contains(QStringLiteral("\nerro na linha")), qPrintable(r.saida));
    const Secao s = secoes(r.saida).value(QStringLiteral("gravacao"));
    QVERIFY2(s.linhas.contains(dialogo), qPrintable(r.saida));
    QVERIFY2(!r.saida.contains(QStringLiteral("bip: informação")), qPrintable(r.saida));
    QVERIFY2(s.linhas.contains(QStringLiteral("foco = ") + foco), qPrintable(r.saida));
    QCOMPARE(fotografar(), antes);
}

// ---------------------------------------------------------------------------------------
// The session password never shows: every run above checks what the host printed; this
// one fails to open the session's database, so the failure goes to a dialog and to the
// error log, which by now holds whatever any session of this program logged.

void TstSessoesDemo::senhaNuncaAparece()
{
    const Execucao r = rodar(QStringLiteral("mostrar janela\ndialogos\nloja FERVANTO\ndialogos\n"),
                             {QStringLiteral("--sem-janela")}, pasta_.filePath(QStringLiteral("nao-existe.fdb")));
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY2(r.saida.contains(QStringLiteral("janela = Cálculos de Produtos [oculta]")), qPrintable(r.saida));
    QVERIFY2(r.saida.contains(QStringLiteral("nao-existe.fdb")), qPrintable(r.saida));
    QVERIFY(!r.tudo().contains(senha_));
    QFile log(pasta_.filePath(QStringLiteral("ZEKError.log")));
    QVERIFY2(log.open(QIODevice::ReadOnly), "o erro vai para o ZEKError.log");
    const QByteArray conteudo = log.readAll();
    QVERIFY(!conteudo.isEmpty());
    QVERIFY(!conteudo.contains(senha_.toLatin1()));
}

// The demo session of tools/demo, as scripts/demo.sh runs it, on a chain of its own (the
// saves above changed this one): every line runs without an error.
void TstSessoesDemo::sessaoDeDemonstracao()
{
    const QString pasta = pasta_.filePath(QStringLiteral("sessao-demo"));
    QString host;
    const QString erro = prepararSessaoDemo(pasta, host);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));

    const Execucao r = executarHost(host,
                                    {QStringLiteral("--banco"), QDir(pasta).filePath(QStringLiteral("dunmir.fdb")),
                                     QStringLiteral("--usuario"), QStringLiteral("DEMO"), QStringLiteral("--roteiro"),
                                     QStringLiteral(CALCULOS_SESSAO_DEMO), QStringLiteral("--sem-janela")},
                                    senha_, false, 60000);
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY2(!r.saida.isEmpty(), qPrintable(r.tudo()));
    QVERIFY2(!r.saida.contains(QStringLiteral("erro na linha")), qPrintable(r.saida));
}

QTEST_GUILESS_MAIN(TstSessoesDemo)
#include "tst_sessoesdemo.moc"
