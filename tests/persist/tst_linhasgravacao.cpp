// The rows a save writes, from their column tables, against the schema of the store
// template: the history row is every column of Calculo in order, the product row and the
// columns no save writes are every column of Produtos. Then the statements, run on a
// template copy through a query object and plain values, without a window.
#include "bancosteste.h"

#include "persist/escritapromocao.h"
#include "persist/linhahistorico.h"
#include "persist/linhaproduto.h"
#include "pricing/precosfamilia.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"
#include "worksheet/camposplanilha.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

namespace {

// "NAME kind" of each column of a table, as BancosTeste::colunas reports the schema.
QStringList declaradas(const Colunas &colunas)
{
    QStringList r;
    for (const Coluna &c : colunas)
        r << c.nomeColuna().toUpper() + QLatin1Char(' ') + ColunasLinha::nomeTipo(c.tipo);
    return r;
}

// A row with a value of its own in every column: a write that puts a value into another
// column, or leaves one out, shows in the row read back.
ValoresLinha amostra(const Colunas &colunas, int codigo)
{
    ValoresLinha linha;
    char letra = 'A';
    for (int i = 0; i < int(colunas.size()); ++i) {
        const Coluna &c = colunas[i];
        if (qstrcmp(c.nome, "Codigo") == 0) {
            linha.push_back(codigo);
            continue;
        }
        switch (c.tipo) {
        case TipoColuna::Inteiro: linha.push_back(100 + i); break;
        case TipoColuna::Real: linha.push_back(i + 0.25); break;
        case TipoColuna::Texto: linha.push_back(QString(QLatin1Char(letra++))); break;
        case TipoColuna::Hora: linha.push_back(QTime(10, i % 60, 30)); break;
        case TipoColuna::DataHora: linha.push_back(QDateTime(QDate(2024, 1, 1).addDays(i), QTime(0, 0))); break;
        }
    }
    return linha;
}

// The columns of the row read back that differ from what was written.
QStringList diferentes(const Colunas &colunas, const ValoresLinha &escrita, const QVariantMap &lida)
{
    QStringList r;
    for (int i = 0; i < int(colunas.size()); ++i) {
        const QVariant v = lida.value(colunas[i].nomeColuna().toUpper());
        const QVariant &e = escrita[i];
        bool igual = false;
        switch (colunas[i].tipo) {
        case TipoColuna::Inteiro: igual = v.toInt() == e.toInt(); break;
        case TipoColuna::Real: igual = v.toDouble() == e.toDouble(); break;
        case TipoColuna::Texto: igual = v.toString() == e.toString(); break;
        case TipoColuna::Hora: igual = v.toTime() == e.toTime(); break;
        case TipoColuna::DataHora: igual = v.toDateTime() == e.toDateTime(); break;
        }
        if (!igual || v.isNull())
            r << colunas[i].nomeColuna();
    }
    return r;
}

// The module's side of a store database: a connection and one query pair on it.
struct BancoLoja {
    BancoLoja() : caminho(BancosTeste::novaLoja()), conexao(QStringLiteral("tst_linhas")), q(conexao, QStringLiteral("Qry"))
    {
        BancosTeste::conectar(conexao, caminho);
        db = BancosTeste::abrir(caminho);
    }
    ~BancoLoja() { BancosTeste::fechar(db); }

    QString caminho;
    Conexao conexao;
    ParConsulta q;
    BancoTeste db;
};

} // namespace

class TstLinhasGravacao : public QObject {
    Q_OBJECT

private slots:
    void historicoEhCadaColunaDeCalculo();
    void calculoVoltaAoCampoDeOndeVeio();
    void produtoECadaColunaDeProdutos();
    void escritaHistorico();
    void escritaProduto();
    void escritaPromocao();
    void precosFamilia();
};

void TstLinhasGravacao::historicoEhCadaColunaDeCalculo()
{
    BancoLoja l;
    QCOMPARE(LinhaHistorico::colunas().size(), std::size_t(64));
    QCOMPARE(BancosTeste::colunas(l.db, QStringLiteral("Calculo")), declaradas(LinhaHistorico::colunas()));
}

// The load puts the columns of the last calculation back into the fields the history row
// wrote them from: a column the save takes from one field and the load gives to another
// would move a value on every load and save.
void TstLinhasGravacao::calculoVoltaAoCampoDeOndeVeio()
{
    for (const CamposPlanilha::CampoCalculo &m : CamposPlanilha::Calculo) {
        const Coluna *escrita = nullptr;
        for (const Coluna &c : LinhaHistorico::colunas())
            if (c.nomeColuna().compare(QLatin1String(m.coluna), Qt::CaseInsensitive) == 0)
                escrita = &c;
        QVERIFY2(escrita, m.coluna);
        QVERIFY2(escrita->fonte == Fonte::Campo || escrita->fonte == Fonte::Meio4, m.coluna);
        QCOMPARE(escrita->origem.texto(), m.campo.texto());
    }
}

void TstLinhasGravacao::produtoECadaColunaDeProdutos()
{
    BancoLoja l;
    const QStringList esquema = BancosTeste::colunas(l.db, QStringLiteral("Produtos"));
    for (const QString &c : declaradas(LinhaProduto::colunas()))
        QVERIFY2(esquema.contains(c), qPrintable(c + QStringLiteral(" missing from Produtos or of another type")));

    // Every column of the table is either written or declared as left alone, not both.
    QSet<QString> gravadas, deixadas, todas;
    for (const Coluna &c : LinhaProduto::colunas())
        gravadas << c.nomeColuna().toUpper();
    for (const QString &c : LinhaProduto::naoGravadas())
        deixadas << c.toUpper();
    for (const QString &c : esquema)
        todas << c.section(QLatin1Char(' '), 0, 0);
    const auto ordenadas = [](const QSet<QString> &c) {
        QStringList r(c.begin(), c.end());
        r.sort();
        return r;
    };
    QCOMPARE(ordenadas(QSet<QString>(gravadas).intersect(deixadas)), QStringList{});
    QCOMPARE(ordenadas(todas - gravadas - deixadas), QStringList{});
    QCOMPARE(ordenadas(gravadas + deixadas - todas), QStringList{});
}

void TstLinhasGravacao::escritaHistorico()
{
    BancoLoja l;
    const Colunas &colunas = LinhaHistorico::colunas();
    EscritaHistorico escrita(l.q);
    ValoresLinha linha = amostra(colunas, 1000001);
    escrita.Gravar(linha);
    const QString sql = QStringLiteral("select * from Calculo where codigo = 1000001");
    QCOMPARE(diferentes(colunas, linha, BancosTeste::linha(l.db, sql)), QStringList{});

    // The same code again replaces the row; code 0 writes nothing.
    linha = amostra(colunas, 1000001);
    for (QVariant &v : linha)
        if (v.typeId() == QMetaType::Double)
            v = v.toDouble() + 1;
    escrita.Gravar(linha);
    escrita.Gravar(amostra(colunas, 0));
    QCOMPARE(BancosTeste::contar(l.db, QStringLiteral("Calculo")), 1);
    QCOMPARE(diferentes(colunas, linha, BancosTeste::linha(l.db, sql)), QStringList{});

    // A row that is not one of the table's is a fault of the caller, caught before any write.
    linha.pop_back();
    QVERIFY_THROWS_EXCEPTION(std::logic_error, escrita.Gravar(linha));
}

void TstLinhasGravacao::escritaProduto()
{
    BancoLoja l;
    BancosTeste::inserirProduto(l.db, 1000001, 1000001, {{QStringLiteral("NOME"), QStringLiteral("PARAFUSO")}});
    BancosTeste::inserirProduto(l.db, 5000001, 1000001);
    const Colunas &colunas = LinhaProduto::colunas();
    const ValoresLinha linha = amostra(colunas, 1000001);
    EscritaProduto escrita(l.q);
    escrita.Atualizar(linha);
    // A code without a row changes nothing.
    escrita.Atualizar(amostra(colunas, 1999999));

    const QVariantMap p = BancosTeste::linha(l.db, QStringLiteral("select * from Produtos where codigo = 1000001"));
    QCOMPARE(diferentes(colunas, linha, p), QStringList{});
    QCOMPARE(p.value(QStringLiteral("NOME")).toString(), QStringLiteral("PARAFUSO"));
    QCOMPARE(BancosTeste::contar(l.db, QStringLiteral("Produtos")), 2);
    QCOMPARE(BancosTeste::contar(l.db, QStringLiteral("select * from Produtos where dunmir1 = 0.25")), 1);

    // The family-wide columns.
    escrita.AtualizarCat(1000001, 87);
    escrita.AtualizarCalcAuto(1000001, QStringLiteral("NAO"));
    QCOMPARE(BancosTeste::contar(l.db, QStringLiteral("select * from Produtos where cat = 87 and calc_auto = 'NAO'")), 2);
}

void TstLinhasGravacao::escritaPromocao()
{
    BancoLoja l;
    BancosTeste::inserirProduto(l.db, 5000001, 1000001,
                                {{QStringLiteral("DUNMIR1"), 9.5}, {QStringLiteral("DUNMIR4"), 9.8},
                                 {QStringLiteral("QUANT1"), 3}, {QStringLiteral("QUANT4"), 6}});
    EscritaPromocao escrita(l.q);

    // A membership copies the linked product's prices, tiers and reference code.
    escrita.Inserir(5000001, QStringLiteral("50000"), escrita.LerMembro(5000001));
    QVariantMap t = BancosTeste::linha(l.db, QStringLiteral("select * from Tabela where codigo = 5000001"));
    QCOMPARE(t.value(QStringLiteral("PROMOCAO")).toString(), QStringLiteral("50000"));
    QCOMPARE(t.value(QStringLiteral("CODREF")).toInt(), 1000001);
    QCOMPARE(t.value(QStringLiteral("LOJA")).toString(), QStringLiteral("QUILMAR"));
    QCOMPARE(t.value(QStringLiteral("VALOR1")).toDouble(), 9.5);
    QCOMPARE(t.value(QStringLiteral("VALOR4")).toDouble(), 9.8);
    QCOMPARE(t.value(QStringLiteral("QUANT1")).toInt(), 3);
    QCOMPARE(t.value(QStringLiteral("QUANT4")).toInt(), 6);

    // The save's row replaces it, every column from the row given.
    const LinhaPromocao linha{QStringLiteral("70000"), 5000001, {1, 2, 3, 4}, {10.5, 11.5, 12.5, 13.5},
                              QStringLiteral("PECAS"), QStringLiteral("CORRENTE"), QStringLiteral("M"), 1000009};
    escrita.Gravar(linha);
    t = BancosTeste::linha(l.db, QStringLiteral("select * from Tabela where codigo = 5000001"));
    QCOMPARE(BancosTeste::contar(l.db, QStringLiteral("Tabela")), 1);
    QCOMPARE(t.value(QStringLiteral("PROMOCAO")).toString(), QStringLiteral("70000"));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(t.value(QStringLiteral("VALOR%1").arg(i + 1)).toDouble(), linha.valor[i]);
        QCOMPARE(t.value(QStringLiteral("QUANT%1").arg(i + 1)).toInt(), linha.quant[i]);
    }
    QCOMPARE(t.value(QStringLiteral("CLASSE")).toString(), QStringLiteral("PECAS"));
    QCOMPARE(t.value(QStringLiteral("NOME")).toString(), QStringLiteral("CORRENTE"));
    QCOMPARE(t.value(QStringLiteral("FILO")).toString(), QStringLiteral("M"));
    QCOMPARE(t.value(QStringLiteral("CODREF")).toInt(), 1000009);

    // Leaving: one code, or two at once.
    escrita.Gravar({QStringLiteral("80000"), 8000001, {}, {}, {}, {}, {}, 1000001});
    escrita.Gravar({QStringLiteral("60000"), 6000001, {}, {}, {}, {}, {}, 1000001});
    escrita.Excluir(5000001);
    QCOMPARE(BancosTeste::contar(l.db, QStringLiteral("Tabela")), 2);
    escrita.Excluir(6000001, 8000001);
    QCOMPARE(BancosTeste::contar(l.db, QStringLiteral("Tabela")), 0);
}

void TstLinhasGravacao::precosFamilia()
{
    BancoLoja l;
    for (int c : {1000001, 5000001}) {
        const double t = c / 1000000; // 1 or 5
        BancosTeste::inserirProduto(l.db, c, 1000001,
                                    {{QStringLiteral("DUNMIR1"), t}, {QStringLiteral("DUNMIR2"), t + 0.1},
                                     {QStringLiteral("PRADOLINO1"), t + 0.2}, {QStringLiteral("PRADOLINO2"), t + 0.3}});
    }
    BancosTeste::inserirProduto(l.db, 1000002, 1000002);
    PrecosFamilia leitura(l.q);
    const auto texto = [](const std::vector<PrecoFamilia> &membros) {
        QStringList r;
        for (const PrecoFamilia &m : membros)
            r << QStringLiteral("%1:%2/%3").arg(m.codigo).arg(m.preco1).arg(m.preco2);
        r.sort();
        return r;
    };
    QCOMPARE(texto(leitura.Regulares(1000001)), (QStringList{"1000001:1/1.1", "5000001:5/5.1"}));
    QCOMPARE(texto(leitura.ForaDoEstado(1000001)), (QStringList{"1000001:1.2/1.3", "5000001:5.2/5.3"}));
}

QTEST_GUILESS_MAIN(TstLinhasGravacao)
#include "tst_linhasgravacao.moc"
