// The template databases: the tables and columns the module's statements name, with the
// types they bind, an index for every growing table they read, the keys the upserts match
// on, the head store's stored procedure, the family join of the product load, and
// accented texts.
#include "bancosteste.h"
#include "stores/firebird.h"
#include "migrador.h"
#include "planos.h"
#include "batch/diariolote.h"
#include "batch/gravadoreslote.h"
#include "batch/importacaoplanilha.h"
#include "batch/precoslote.h"
#include "batch/remocaotabela.h"
#include "batch/tfrmlote.h"
#include "persist/escritapromocao.h"
#include "persist/flagsproduto.h"
#include "persist/historicoprecos.h"
#include "persist/linhaproduto.h"
#include "persist/quantidadespromocao.h"
#include "pricing/eventoscalculo.h"
#include "pricing/precosfamilia.h"
#include "stores/esquema.h"
#include "stores/faixascodigo.h"
#include "stores/permissoes.h"
#include "stores/precospadrao.h"
#include "summary/areapromocao.h"
#include "summary/resumoloja.h"
#include "worksheet/carregamentoproduto.h"

#include <QDir>
#include <QTemporaryDir>

#include <QtTest>

namespace {

// "Name kind, Name kind, ..." into upper-cased "NAME kind" entries.
QStringList lista(const QString &definicao)
{
    // Turns a definition such as "Codigo integer, Nome text" into "CODIGO integer" and "NOME
    // text". Only the name is upper-cased, so the kind has to be written exactly as
    // BancosTeste::colunas spells it, because the caller compares whole entries.
    QStringList resultado;
    for (const QString &parte : definicao.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Entries after a comma begin with a space. simplified() drops it; without that, " Nome
        // text" would split into an empty string, "Nome" and "text", and the name would come out
        // empty.
        const QStringList nomeTipo = parte.simplified().split(QLatin1Char(' '));
        // value() gives an empty string for a missing part where an index would assert, so an
        // entry written without a kind becomes "NAME " and then fails the comparison by name.
        resultado << nomeTipo.value(0).toUpper() + QLatin1Char(' ') + nomeTipo.value(1);
    }
    return resultado;
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot it is named after once for
// each row. The class has no fields: a test passes nothing to the next, and each one creates the
// database files it works on, so the tests can run alone or in any order.
class TstEsquema : public QObject {
    Q_OBJECT

private slots:
    void tabelasTemAsColunasDosComandos_data();
    void tabelasTemAsColunasDosComandos();
    void comandosDoModuloSaoAceitos_data();
    void comandosDoModuloSaoAceitos();
    void semOsIndicesAsLeiturasSaoNaturais();
    void upsertSubstituiALinha_data();
    void upsertSubstituiALinha();
    void procedimentoDeQuantidadesSoNaMatriz_data();
    void procedimentoDeQuantidadesSoNaMatriz();
    void familiaLidaNumaJuncao_data();
    void familiaLidaNumaJuncao();
    void textosAcentuadosVoltamIguais_data();
    void textosAcentuadosVoltamIguais();
    void cadaCopiaEhUmBancoNovo();
};

// Rows pair a table with the columns it must at least have. A column that exists in the template
// but is not listed here goes unnoticed, so a statement that starts using a new column needs it
// added to the list. The suporte flag picks the database: false for a store, true for the support
// one.
void TstEsquema::tabelasTemAsColunasDosComandos_data()
{
    QTest::addColumn<bool>("suporte");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("definicao");

    // The adjacent literals join into one string with no space between them, so the comma closing
    // each piece is what separates its last column from the first of the next piece.
    QTest::newRow("Produtos") << false << "Produtos"
        << "Codigo integer, Codigo_Referencia integer, Nome text, Tipo text, Cor text,"
           "Fabricante text, Cor_id integer, Classe_id integer, Fabricante_id integer,"
           "Classe text, Filo text, Unidade text, EAN text, Cest text, NCM text, Tabela text,"
           "Origem_Produto integer, Estoque_Atual float, Estoque_Maximo integer,"
           "Embalagem integer, Obs text, Novidades text, Ultima_Chegada date,"
           "cfop_dentro_uf integer, cfop_fora_uf integer, icms_fuf_cpf float,"
           "icms_fuf_cnpj float, icms_duf_cpf float, icms_duf_cnpj float,"
           "Dunmir1 float, Dunmir2 float, Dunmir3 float, Dunmir4 float, Dunmir5 float,"
           "Dunmir6 float, DunmirAnt1 float, DunmirAnt2 float, DunmirAnt3 float,"
           "DunmirAnt4 float, Pradolino1 float, Pradolino2 float, Pradolino3 float,"
           "Pradolino4 float, Quant1 integer, Quant2 integer, Quant3 integer, Quant4 integer,"
           "Custo_Saida float, Custo_Filial float, Preco_Fabrica float, Despesa float,"
           "Cat float, Desconto float, Comissao float, ipi float, pis float, cofins float,"
           "cst_icms text, cst_ipi text, cst_pis text, cst_cofins text, Dolar_Entrada float,"
           "Dolar_Entrada_Calculado float, Calc_Auto text, Site text";
    QTest::newRow("Tabela") << false << "Tabela"
        << "Codigo integer, Promocao text, CodRef integer, loja text, Valor1 float,"
           "Valor2 float, Valor3 float, Valor4 float, Quant1 integer, Quant2 integer,"
           "Quant3 integer, Quant4 integer, classe text, nome text, filo text, titulo text";
    QTest::newRow("n_promocao") << false << "n_promocao"
        << "produto integer, flag1 integer, flag2 integer, flag3 integer, flag4 integer,"
           "flag5 integer, flag6 integer, flag_abc text";
    // flag1 to flag3 are text here, while n_promocao has integers under the same names; the kind
    // belongs to the table and cannot be copied from one row to the other.
    QTest::newRow("n_compras") << false << "n_compras"
        << "produto integer, flag1 text, flag2 text, flag3 text, observacao text";
    QTest::newRow("preco_anterior") << false << "preco_anterior"
        << "Data date, produto integer, codigo_promocional integer, tabela text,"
           "promocao_n integer, preco1 float, preco2 float, preco3 float, preco4 float,"
           "preco5 float, preco6 float, custo_saida float, custo_filial float,"
           "preco_fabrica float, estoque float";
    QTest::newRow("produtos_preco_minimo") << false << "produtos_preco_minimo"
        << "produto integer, valor float, valor2 float";
    QTest::newRow("log_calculo") << false << "log_calculo"
        << "codigo integer, usuario text, data_hora timestamp";
    QTest::newRow("pedidos_mestre") << false << "pedidos_mestre"
        << "pedido integer, data date, tipo_pedido text";
    QTest::newRow("pedidos_produtos") << false << "pedidos_produtos"
        << "cod_pedido integer, codigo integer, codigo_referencia integer, quantidade float,"
           "valor_unitario float, custo float, tipo_pagamento integer";
    QTest::newRow("entradas") << false << "entradas"
        << "id integer, codpro integer, data date, quant float, obs text, fornecedor text,"
           "cod_fornecedor integer";
    QTest::newRow("entradaresumo") << false << "entradaresumo"
        << "id integer, data date, quantidade float, estoque_anterior integer";
    QTest::newRow("identidade_loja") << false << "identidade_loja" << "loja text";
    QTest::newRow("diario_lote") << false << "diario_lote"
        << "id integer, loja text, local_banco text, usuario text, planilha text, lista text, itens_lista integer,"
           "inicio timestamp, desfeito_em timestamp";
    QTest::newRow("diario_lote_item") << false << "diario_lote_item"
        << "lote integer, linha integer, codigo integer, referencia integer, hora timestamp, desfeito text";
    QTest::newRow("diario_lote_valor") << false << "diario_lote_valor"
        << "lote integer, linha integer, ordem integer, tabela text, mudanca text, coluna text, tipo text,"
           "antes text, depois text";
    QTest::newRow("diario_lote_registro") << false << "diario_lote_registro"
        << "lote integer, linha integer, ordem integer, tabela text, mudanca text, valores text";
    QTest::newRow("Propriedade") << true << "Propriedade" << "ID integer, NOME text, VALOR text";
    QTest::newRow("VALORES_PADRAO") << true << "VALORES_PADRAO" << "VALOR float";
}

// Compares the listed columns with the ones the template reports, then reads the table. The first
// missing column ends the row, so later ones show up only after that one is settled.
void TstEsquema::tabelasTemAsColunasDosComandos()
{
    QFETCH(bool, suporte);
    QFETCH(QString, tabela);
    QFETCH(QString, definicao);
    // A user other than the owner: embedded access still checks the grants.
    BancoTeste db = BancosTeste::abrir(suporte ? BancosTeste::novoSuporte() : BancosTeste::novaLoja(),
                                         {}, QStringLiteral("ANA"));
    // An entry holds name and kind together, so a column of the right name and the wrong kind is
    // simply not found; this is why the message below covers both cases.
    const QStringList existentes = BancosTeste::colunas(db, tabela);
    for (const QString &coluna : lista(definicao))
        QVERIFY2(existentes.contains(coluna), qPrintable(coluna + QStringLiteral(" missing or of another type")));
    // Finding the columns does not prove that ANA may read the table. The SELECT does, and the
    // catch turns a refusal into a failure of this row that carries the database's own message.
    try {
        BancosTeste::linhas(db, QStringLiteral("SELECT * FROM ") + tabela);
    } catch (const FalhaBancoTeste &e) {
        QFAIL(e.what());
    }
}

// The statements of the module, in the shape each operation runs them, prepared on the
// template they address: the database resolves every table and column at that point.
enum class Banco { Loja, Matriz, Suporte };
// QTest::addColumn and QFETCH handle values through Qt's meta-type system, which has to know the
// enum. The macro must stay outside any function and ahead of the first use of Banco as a column.
Q_DECLARE_METATYPE(Banco)

void TstEsquema::comandosDoModuloSaoAceitos_data()
{
    QTest::addColumn<Banco>("banco");
    QTest::addColumn<QString>("sql");

    // Each part of the module names the statements it runs; the head store's database has
    // every table of a store and the procedure of the quantities. The product row and the
    // history row are written from their column tables; their statements are tried on the
    // template by the tests of those tables.
    const auto doModulo = [](Banco banco, const char *parte, const QStringList &comandos) {
        // Rows are numbered from 1, so "EscritaProduto 3" is comandos()[2]. Inserting a statement
        // in the middle of a module's list shifts the names of the rows after it.
        for (int i = 0; i < comandos.size(); ++i)
            QTest::addRow("%s %d", parte, i + 1) << banco << comandos[i];
    };
    doModulo(Banco::Matriz, "CarregamentoProduto", CarregamentoProduto::comandos());
    doModulo(Banco::Loja, "EscritaProduto", EscritaProduto::comandos());
    doModulo(Banco::Loja, "EscritaPromocao", EscritaPromocao::comandos());
    doModulo(Banco::Loja, "FlagsProduto", FlagsProduto::comandos());
    doModulo(Banco::Matriz, "QuantidadesPromocao", QuantidadesPromocao::comandos());
    doModulo(Banco::Loja, "EventosCalculo", EventosCalculo::comandos());
    doModulo(Banco::Loja, "PrecosFamilia", PrecosFamilia::comandos());
    doModulo(Banco::Loja, "AreaPromocao", AreaPromocao::comandos());
    doModulo(Banco::Suporte, "PrecosPadrao", PrecosPadrao::comandos());
    doModulo(Banco::Suporte, "Permissoes", Permissoes::comandos());
    // This call carries its values in the text and has no parameters. It needs the head store's
    // template, since the other stores have no such procedure and the prepare would fail there.
    QTest::newRow("quantity tiers, head store, literal") << Banco::Matriz
        << "execute procedure produtos_atualiza_quant(5000001, 10, 20, 30, 40)";
    // The batch's direct writers (each with every column it may write), its price-only
    // prices, an item added by its code.
    doModulo(Banco::Loja, "GravadoresLote", GravadoresLote::comandos());
    doModulo(Banco::Loja, "PrecosLote", PrecosLote::comandos());
    doModulo(Banco::Loja, "TFrmLote", TFrmLote::comandos());
    // The import's statement is built from a column mapping, so it is tried with prices turned on
    // in every table of the mapping. The loop takes each entry by reference; a copy would leave
    // the mapping as it was.
    MapeamentoColunas todasAsTabelas;
    for (TTabela &t : todasAsTabelas.Tabelas)
        t.TemPrecos = true;
    QTest::newRow("spreadsheet import") << Banco::Loja << ImportacaoPlanilha::sqlProdutos(todasAsTabelas);
    // Each choice of the removal builds its own statement, and the caption in the row name tells
    // which one failed. A choice added to escolhas() is tried here with no change to this test.
    for (const RemocaoTabela::Escolha &e : RemocaoTabela::escolhas())
        QTest::addRow("removal from %s", e.caption) << Banco::Loja << RemocaoTabela::sqlRemocao(e);
    QTest::newRow("footer sales") << Banco::Loja << QString::fromLatin1(ResumoLoja::SqlVendas);
    QTest::newRow("footer last arrival") << Banco::Loja << QString::fromLatin1(ResumoLoja::SqlUltimaChegada);
    QTest::newRow("footer earlier arrivals") << Banco::Loja << QString::fromLatin1(ResumoLoja::SqlChegadasAnteriores);
    QTest::newRow("store identity") << Banco::Loja << QString::fromLatin1(Esquema::SqlIdentidadeLoja);
    QTest::newRow("price history of a period") << Banco::Loja << QString::fromLatin1(HistoricoPrecos::ConsultaPeriodo);
    QTest::newRow("price history row") << Banco::Matriz << HistoricoPrecos::insercao(2);
    QTest::newRow("price history present") << Banco::Loja << QString::fromLatin1(HistoricoPrecos::ConsultaExiste);
    QTest::newRow("price history rows of a save") << Banco::Loja << HistoricoPrecos::insercao(6);
    // The batch's journal and its undo.
    doModulo(Banco::Loja, "DiarioLote", DiarioLote::comandos());
}

// Checks a statement in two steps: it is prepared as ANA, which resolves names and grants, and
// then its plan is searched for full reads. Nothing is executed, so the empty tables of the
// template are enough and deletes need no data.
void TstEsquema::comandosDoModuloSaoAceitos()
{
    QFETCH(Banco, banco);
    QFETCH(QString, sql);
    // Only the Matriz rows ask novaLoja for the head store; Loja rows get an ordinary store, so a
    // statement that needs the head store's procedure fails if it is listed under Loja.
    const QString caminho = banco == Banco::Suporte ? BancosTeste::novoSuporte()
                                                    : BancosTeste::novaLoja(banco == Banco::Matriz);
    {
        BancoTeste db = BancosTeste::abrir(caminho, {}, QStringLiteral("ANA"));
        // Firebird prepares a statement inside a transaction, so one has to be open before
        // preparar. The rollback further down ends it, as there is nothing to keep.
        QVERIFY(db.transaction());
        try {
            db.anexo().preparar(sql);
        } catch (const EDatabaseError &e) {
            QFAIL(qPrintable(e.mensagem()));
        }
        db.rollback();
        // The connection is closed and its block left before the plan is asked for, because
        // Planos::plano works from the file's path and not from this connection.
        BancosTeste::fechar(db);
    }
    // No growing table is read from end to end (an insert or a procedure has no plan).
    const QString plano = Planos::plano(caminho, sql);
    // A failure to get the plan comes back as text starting with "ERRO". It is tested first
    // because such a text may name no natural read and would then pass the next check as if it
    // were a good plan.
    QVERIFY2(!plano.startsWith(QLatin1String("ERRO")), qPrintable(plano));
    // leiturasNaturais returns the names of the tables read from end to end, so an empty list is
    // the pass. The whole plan is printed on failure, to show which access path was chosen.
    QVERIFY2(Planos::leiturasNaturais(sql, plano).isEmpty(), qPrintable(plano));
}

// A store database at schema version 1, before the indexes of migration 002: the check
// above sees the reads it would make from end to end.
void TstEsquema::semOsIndicesAsLeiturasSaoNaturais()
{
    // The old database lives in a temporary folder that is deleted, file included, when the test
    // returns. It is built by the migrator because novaLoja hands out the current schema.
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString antigo = QDir(pasta.path()).filePath(QStringLiteral("versao1.fdb"));
    Migrador::Opcoes o;
    o.pastaScripts = QStringLiteral(CALCULOS_MIGRACOES_DIR);
    o.isql = QStringLiteral(CALCULOS_ISQL);
    o.usuario = QStringLiteral("SYSDBA");
    // The second argument stops the migration at version 1, so the indexes under test do not exist
    // yet in this file.
    Migrador(o, TipoBanco::Loja).criar(antigo, 1);

    // With no index on promocao, the delete has to visit the whole table, and the check must
    // report it. The expected name is in capitals because Firebird stores unquoted names that way,
    // although the statement says "Tabela".
    const QString limpeza = QStringLiteral("Delete From Tabela Where promocao in ('NULO')");
    QCOMPARE(Planos::leiturasNaturais(limpeza, Planos::plano(antigo, limpeza)), QStringList{QStringLiteral("TABELA")});
    // This query shows the missing index in another way: to find the latest row of a code, version
    // 1 must sort that code's rows by data_hora. In a current store an index already delivers them
    // in that order, so SORT must be gone from the plan.
    const QString usuario = QStringLiteral(
        "select first 1 usuario, data_hora from log_calculo where codigo = :codigo order by data_hora desc");
    QVERIFY(Planos::plano(antigo, usuario).contains(QLatin1String("SORT")));
    QVERIFY(!Planos::plano(BancosTeste::novaLoja(), usuario).contains(QLatin1String("SORT")));
}

// The keys are QVariant so that a row can choose the type bound as well as the value. Both keys of
// a row stand for the same code; if they differed, the second upsert would add a line and the test
// would fail.
void TstEsquema::upsertSubstituiALinha_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QVariant>("primeiraChave");
    QTest::addColumn<QVariant>("segundaChave");
    QTest::addColumn<QString>("coluna");

    QTest::newRow("Calculo by codigo") << "Calculo" << "codigo" << QVariant(1000001) << QVariant(1000001) << "lucro";
    QTest::newRow("Tabela by Codigo") << "Tabela" << "Codigo" << QVariant(5000001) << QVariant(5000001) << "valor1";
    // The flags dialog binds the reference code as text, the batch as an integer.
    QTest::newRow("n_promocao, text then integer")
        << "n_promocao" << "produto" << QVariant(QStringLiteral("1000001")) << QVariant(1000001) << "flag2";
    QTest::newRow("n_compras by produto") << "n_compras" << "produto" << QVariant(1000001) << QVariant(1000001) << "observacao";
    QTest::newRow("preco_anterior by codigo_promocional")
        << "preco_anterior" << "codigo_promocional" << QVariant(5000001) << QVariant(5000001) << "preco1";
}

// Runs the same upsert twice, with 10 and then 20. The first finds no match and inserts; the
// second must match that line and update it, leaving one line with 20. A match that missed would
// leave two lines or be refused by the key.
void TstEsquema::upsertSubstituiALinha()
{
    QFETCH(QString, tabela);
    QFETCH(QString, chave);
    QFETCH(QVariant, primeiraChave);
    QFETCH(QVariant, segundaChave);
    QFETCH(QString, coluna);
    BancoTeste db = BancosTeste::abrir(BancosTeste::novaLoja());
    // Table and column names cannot be bound as parameters, so they are put into the text, while
    // key and value stay bound. The key's name, %2, fills both the column list and MATCHING.
    const QString upsert = QStringLiteral("UPDATE OR INSERT INTO %1 (%2, %3) VALUES (:chave, :valor) MATCHING (%2)")
                               .arg(tabela, chave, coluna);

    BancosTeste::executar(db, upsert, {{QStringLiteral("chave"), primeiraChave}, {QStringLiteral("valor"), 10}});
    BancosTeste::executar(db, upsert, {{QStringLiteral("chave"), segundaChave}, {QStringLiteral("valor"), 20}});

    // The alias gives the result one name, VALOR, whichever column the row tests. toInt then lets
    // one comparison serve integer, float and text columns, such as observacao, where 20 comes
    // back as text.
    const auto linhas = BancosTeste::linhas(db, QStringLiteral("SELECT %1 AS valor FROM %2").arg(coluna, tabela));
    // The size is compared before first() is called: a failed QCOMPARE leaves the function, so
    // first() never runs on an empty list.
    QCOMPARE(linhas.size(), 1);
    QCOMPARE(linhas.first().value(QStringLiteral("VALOR")).toInt(), 20);
    // The matching column is a real key: a plain insert of the same code is refused.
    QVERIFY_THROWS_EXCEPTION(FalhaBancoTeste,
                             BancosTeste::inserir(db, tabela, {{chave, segundaChave}}));
}

void TstEsquema::procedimentoDeQuantidadesSoNaMatriz_data()
{
    QTest::addColumn<bool>("matriz");
    QTest::newRow("head store") << true;
    QTest::newRow("other store") << false;
}

// Covers both sides of the rule: in the head store the call must change the four quantities of one
// product, and in another store the procedure must not exist. ANA is not the owner, so the call
// also proves the right to execute it.
void TstEsquema::procedimentoDeQuantidadesSoNaMatriz()
{
    QFETCH(bool, matriz);
    BancoTeste db = BancosTeste::abrir(BancosTeste::novaLoja(matriz), {}, QStringLiteral("ANA"));
    BancosTeste::inserirProduto(db, 5000001, 1000001);
    // The second product is there to show that the procedure changes only the code it is given.
    BancosTeste::inserirProduto(db, 5000002, 1000002);
    // Built as literal text, the way the head store's quantity update calls it.
    const QString chamada = QStringLiteral("execute procedure produtos_atualiza_quant(5000001, 10, 20, 30, 40)");

    if (!matriz) {
        // RDB$SYSTEM_FLAG = 0 keeps the procedures defined by users, so the count says that an
        // ordinary store has none at all, not just that this one is absent.
        QCOMPARE(BancosTeste::contar(db, QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0")), 0);
        QVERIFY_THROWS_EXCEPTION(FalhaBancoTeste, BancosTeste::executar(db, chamada));
        return;
    }
    BancosTeste::executar(db, chamada);
    const QString tiers = QStringLiteral("SELECT quant1, quant2, quant3, quant4 FROM Produtos WHERE codigo = :c");
    const QVariantMap alterado = BancosTeste::linha(db, tiers, {{QStringLiteral("c"), 5000001}});
    QCOMPARE(alterado.value(QStringLiteral("QUANT1")).toInt(), 10);
    QCOMPARE(alterado.value(QStringLiteral("QUANT2")).toInt(), 20);
    QCOMPARE(alterado.value(QStringLiteral("QUANT3")).toInt(), 30);
    QCOMPARE(alterado.value(QStringLiteral("QUANT4")).toInt(), 40);
    // Product 5000002 must still have 1 in QUANT4. A procedure that ignored the code would have
    // put 40 there.
    const QVariantMap outro = BancosTeste::linha(db, tiers, {{QStringLiteral("c"), 5000002}});
    QCOMPARE(outro.value(QStringLiteral("QUANT4")).toInt(), 1);
}

// vinculados lists the family's codes in the order COD50, COD60, COD70, COD80, COD90, with "-" for
// a null one. The first two rows expect the same result from different codes, since the family is
// the same whichever member is loaded.
void TstEsquema::familiaLidaNumaJuncao_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("vinculados");
    QTest::addColumn<double>("precoMinimo");
    QTest::addColumn<int>("flag2");

    QTest::newRow("regular product, member in every table")
        << 1000001 << "5000001 6000001 7000001 8000001 9000001" << 10.0 << 20;
    QTest::newRow("promotion member of that family")
        << 7000001 << "5000001 6000001 7000001 8000001 9000001" << 10.0 << 20;
    // With no line in the flags or minimum price tables, the query must still return the product.
    // The nulls it gives there convert to 0.0 and 0, which are the values expected here.
    QTest::newRow("family with two members, no flags or minimum")
        << 1000002 << "5000002 - 7000002 - -" << 0.0 << 0;
}

void TstEsquema::familiaLidaNumaJuncao()
{
    QFETCH(int, codigo);
    QFETCH(QString, vinculados);
    QFETCH(double, precoMinimo);
    QFETCH(int, flag2);

    BancoTeste db = BancosTeste::abrir(BancosTeste::novaLoja());
    // The last argument is the reference code, shared by the six products, and it is what makes
    // them a family. The second loop builds a smaller one, with members only in the 50 and 70
    // positions.
    for (int c : {1000001, 5000001, 6000001, 7000001, 8000001, 9000001})
        BancosTeste::inserirProduto(db, c, 1000001);
    for (int c : {1000002, 5000002, 7000002})
        BancosTeste::inserirProduto(db, c, 1000002);
    // Flags and minimum price are stored under the reference code 1000001 alone. Loading 7000001
    // must still find 20 and 10.0, so the query has to go through the reference and not the code
    // asked for.
    BancosTeste::inserir(db, QStringLiteral("n_promocao"),
                         {{QStringLiteral("produto"), 1000001}, {QStringLiteral("flag2"), 20}});
    // valor and valor2 differ on purpose of the check: PRECO_MINIMO must be 10.0, and reading the
    // other column would give 12.0.
    BancosTeste::inserir(db, QStringLiteral("produtos_preco_minimo"),
                         {{QStringLiteral("produto"), 1000001}, {QStringLiteral("valor"), 10.0},
                          {QStringLiteral("valor2"), 12.0}});
    BancosTeste::inserir(db, QStringLiteral("Calculo"),
                         {{QStringLiteral("codigo"), 1000001}, {QStringLiteral("dola_pago"), 5.1}});

    QVariantMap parametros{{QStringLiteral("Codigo"), codigo}};
    // The query takes the limits of the promotion code ranges as named parameters. They come from
    // FaixasCodigo, so the test follows the ranges the module defines and does not repeat them.
    for (const auto &[nome, valor] : FaixasCodigo::limitesPromocao())
        parametros.insert(nome, valor);
    const auto linhas = BancosTeste::linhas(db, QString::fromLatin1(CarregamentoProduto::SqlProduto), parametros);

    // The linked codes must come as columns of a single line. A join that returned one line per
    // member would give several for the first family and fail here.
    QCOMPARE(linhas.size(), 1);
    const QVariantMap &l = linhas.first();
    QStringList obtidos;
    // The order of these names must match the order in vinculados, as the codes are compared as
    // one joined string: "5000002 - 7000002 - -" for the second family.
    for (const char *cod : {"COD50", "COD60", "COD70", "COD80", "COD90"})
        obtidos << (l.value(QLatin1String(cod)).isNull() ? QStringLiteral("-") : l.value(QLatin1String(cod)).toString());
    QCOMPARE(obtidos.join(QLatin1Char(' ')), vinculados);
    QCOMPARE(l.value(QStringLiteral("PRECO_MINIMO")).toDouble(), precoMinimo);
    QCOMPARE(l.value(QStringLiteral("FLAG2")).toInt(), flag2);
}

// The texts mix accents with a quote, an ampersand and an en dash, which Latin-1 does not have.
// The full-width row repeats Ç, which takes two bytes in UTF-8: 100 characters are 200 bytes, so a
// width counted in bytes would refuse them.
void TstEsquema::textosAcentuadosVoltamIguais_data()
{
    QTest::addColumn<bool>("suporte");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("texto");

    QTest::newRow("product name") << false << "Produtos" << "Codigo" << "Nome"
                                  << QStringLiteral("CÂMARA DE AR 18\" – JOÃO & CIA, AÇÚCAR É ÓTIMO");
    // The width counts characters, not bytes.
    QTest::newRow("product name, full width") << false << "Produtos" << "Codigo" << "Nome"
                                              << QString(100, QChar(0x00C7));
    QTest::newRow("user of a calculation") << false << "Calculo" << "codigo" << "Usuario"
                                           << QStringLiteral("JOSÉ CONCEIÇÃO");
    QTest::newRow("right holders") << true << "Propriedade" << "ID" << "VALOR"
                                   << QStringLiteral("ANA;JOSÉ;GONÇALO");
}

// Writes the text through one connection and reads it through another opened later, so what is
// compared has been stored in the file and converted both ways.
void TstEsquema::textosAcentuadosVoltamIguais()
{
    QFETCH(bool, suporte);
    QFETCH(QString, tabela);
    QFETCH(QString, chave);
    QFETCH(QString, coluna);
    QFETCH(QString, texto);
    const QString caminho = suporte ? BancosTeste::novoSuporte() : BancosTeste::novaLoja();
    {
        BancoTeste db = BancosTeste::abrir(caminho, QStringLiteral("escrita"));
        BancosTeste::inserir(db, tabela, {{chave, 1000001}, {coluna, texto}});
        // Closing comes before the second opening, so the reading connection depends on nothing
        // held by the writing one.
        BancosTeste::fechar(db);
    }

    BancoTeste db = BancosTeste::abrir(caminho);
    // There is no WHERE, which relies on the inserted line being the one the table holds in a new
    // copy. The alias makes the result TEXTO for whichever column is tested.
    const QVariantMap l = BancosTeste::linha(db, QStringLiteral("SELECT %1 AS texto FROM %2").arg(coluna, tabela));
    QCOMPARE(l.value(QStringLiteral("TEXTO")).toString(), texto);
}

// The other tests count lines and reuse the same codes, which works only if a database from
// novaLoja never carries another's data. Here a product is written to the first before the second
// is created, so a shared file or a changed template would show up as a count of 1 where 0 is
// expected.
void TstEsquema::cadaCopiaEhUmBancoNovo()
{
    const QString primeira = BancosTeste::novaLoja();
    BancoTeste db = BancosTeste::abrir(primeira);
    BancosTeste::inserirProduto(db, 1000001, 1000001);

    const QString segunda = BancosTeste::novaLoja();
    QVERIFY(segunda != primeira);
    BancoTeste outro = BancosTeste::abrir(segunda);
    QCOMPARE(BancosTeste::contar(outro, QStringLiteral("Produtos")), 0);
    // The first database is counted again to show that creating and opening the second did not
    // replace or empty it.
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("Produtos")), 1);
}

// The tests need an event-capable application object but no window system, so this main also runs
// on a machine without a display. The .moc include after it is required because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
