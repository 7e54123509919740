// "Importar Excel" on an embedded store database, through the batch window: families with
// promotion members, rows of another store, unknown codes, the blank code row that ends
// the walk, the header line, previous prices, minimum prices, bad cells, and cancelling.
#include "bancosteste.h"
#include "batch/arquivolista.h"
#include "batch/importacaoplanilha.h"
#include "batch/tfrmlote.h"
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "planilhaslote.h"
#include "stores/conexao.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Lote;

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

// Columns: A code, B store, C/D NORMAL prices 1/2, E/F 50000 prices 1/2, G 50000 S/N,
// H 50000 quantity, I origin, J flag 1, K class letter, L observation, M flag 6,
// N 70000 price 1.
const QStringList MapeamentoBase{
    "LINHA/Cabecalho=1",     "ABA/Aba=1",          "COLUNA/Codigo=A",        "COLUNA/Empresa=B",
    "COLUNA/Origem=I",       "COLUNA/Flag1=J",     "COLUNA/Flag6=M",         "COLUNA/ABC=K",
    "COMPRAS/OBS=L",         "NORMAL/Preco1=C",    "NORMAL/Preco2=D",        "NORMAL/RegraPrecoCalculo=0",
    "50000/Preco1=E",        "50000/Preco2=F",     "50000/Quantidade=H",     "50000/EntraSaiTabela=G",
    "50000/RegraPrecoCalculo=1", "70000/Preco1=N", "70000/RegraPrecoCalculo=0",
};

const QVariant N; // a cell left out

struct Janela {
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Conexao conexao{QStringLiteral("importacao_teste")};
    EstadoLote estado;
    std::unique_ptr<TFrmLote> lote;
    QStringList erros;
    QString loja = BancosTeste::novaLoja();
    QString planilha = pasta.filePath(QStringLiteral("precos.xlsx"));

    explicit Janela(const QStringList &mapeamento = MapeamentoBase)
    {
        app.setTratadorErros([this](const std::exception &e) { erros << mensagemErro(e); });
        BancoTeste db = BancosTeste::abrir(loja);
        const auto produto = [&](int codigo, int ref, double base) {
            BancosTeste::inserirProduto(db, codigo, ref,
                                        {{"Nome", "PASTILHA"}, {"Tipo", "DIANT"}, {"Cor", QString::number(codigo)},
                                         {"Dunmir1", base}, {"Dunmir2", base + 1}, {"Dunmir6", base + 5}});
        };
        for (int c : {1000001, 5000001, 6000001, 7000001})
            produto(c, 1000001, 20);
        for (int c : {1000003, 5000003, 1000004, 5000004})
            produto(c, c % 1000000 + 1000000, 30);
        BancosTeste::inserir(db, QStringLiteral("produtos_preco_minimo"), {{"produto", 1000001}, {"valor", 10.0}, {"valor2", 10.0}});
        BancosTeste::inserir(db, QStringLiteral("preco_anterior"),
                             {{"codigo_promocional", 1000001}, {"preco1", 11.0}, {"preco2", 0.0}, {"preco3", 33.0}});
        BancosTeste::inserir(db, QStringLiteral("preco_anterior"), {{"codigo_promocional", 5000001}, {"preco1", 99.0}});
        BancosTeste::fechar(db);
        BancosTeste::conectar(conexao, loja);
        qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
        gravarMapeamentoLote(pasta.path(), mapeamento);
        lote = std::make_unique<TFrmLote>(app, estado, conexao, pasta.path());
        lote->LojaLote = QStringLiteral("FERVANTO");
        lote->mostrar();
    }
    TFrmLote &f() { return *lote; }
    ListaLote &lista() { return lote->csDados; }
    // The mapping dialog confirmed, the workbook chosen, "Importar Excel".
    void importar(const QList<QVariantList> &linhas)
    {
        gravarPlanilhaLote(planilha, linhas);
        dialogos.responderModal(ResultadoModal::Ok);
        dialogos.responderArquivo(planilha);
        f().clicar(*f().controle(QStringLiteral("Button1")));
    }
    // The row of a product code in the list.
    int linhaDe(int codigo)
    {
        for (int i = 0; i < lista().quantidade(); ++i)
            if (lista().inteiro(i, Codigo) == codigo)
                return i;
        return -1;
    }
    QList<int> codigos()
    {
        QList<int> r;
        for (int i = 0; i < lista().quantidade(); ++i)
            r << lista().inteiro(i, Codigo);
        return r;
    }
};

QVariantList cabecalho() { return {"Código", "Empresa", "P1", "P2", "P50-1", "P50-2", "S/N", "Qtd", "Origem", "F1", "ABC", "OBS", "F6", "P70-1"}; }

} // namespace

class TstImportacao : public QObject {
    Q_OBJECT

private slots:
    void familiasLojasECodigos();
    void linhaDoCabecalho_data();
    void linhaDoCabecalho();
    void precoAnterior();
    void valorMinimo_data();
    void valorMinimo();
    void celulaRuim_data();
    void celulaRuim();
    void cancelarOuArquivoRuim();
    void progresso();
    void maisItensQueUmaListaComporta();
    void codigoDaCelula_data();
    void codigoDaCelula();
    void precoEmTexto_data();
    void precoEmTexto();
    void numeroEmCampoDeTexto();
    void codigoForaDaFaixa();
};

void TstImportacao::familiasLojasECodigos()
{
    Janela j;
    // An item of an earlier list, and a control the import resets.
    j.lista().definir(j.lista().acrescentar(), Codigo, 1234);
    j.f().caixa(QStringLiteral("eSalvarPrecos")).setChecked(true);
    j.f().obter<EditNumero>(QStringLiteral("eValor")).setTexto(QStringLiteral("5"));
    j.importar({
        cabecalho(),
        {1000001, " fervanto ", 100, 0, 90, 85.5, " sim ", 6, 2, "S", " a ", "obs", N, 70},
        {1000001, "DUNMIR", 1, 1},                       // another store
        {1234567, "FERVANTO", 10},                       // unknown code
        {"1000003", "FERVANTO", N, N, 44},               // only the 50000 product has a value
        {1000004, "FERVANTO", N, N, N, N, N, 3, 1},      // a quantity and an origin alone
        {N, "FERVANTO"},                                 // the blank code row, looked up as 0
        {1000003, "FERVANTO", 5},                        // after the end
    });
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QCOMPARE(j.codigos(), (QList<int>{1000001, 5000001, 7000001, 5000003}));
    QStringList mensagens;
    for (const RegistroDialogo &d : j.dialogos.registros())
        if (d.tipo == QLatin1String("erro"))
            mensagens << d.texto;
    QCOMPARE(mensagens, (QStringList{u("Código 1234567 não encontrado"), u("Código 0 não encontrado")}));
    // One message sums the import up (the blank row that ends it is no data row) and offers
    // the rows not taken, written beside the list with their cells.
    const QString rejeitados = j.pasta.filePath(QStringLiteral("ListaCalculo/CalcTemp-rejeitados.xlsx"));
    QCOMPARE(j.dialogos.registros().back().tipo, QStringLiteral("pergunta"));
    QCOMPARE(j.dialogos.registros().back().texto,
             u("5 linhas lidas: 2 na lista, 1 código não encontrado, 0 abaixo do preço mínimo, 1 de outra loja, "
               "1 sem valores a gravar\rAbrir as linhas não importadas (%1)?").arg(rejeitados));
    {
        WorkbookReader r(rejeitados);
        r.selecionarPlanilha(1);
        QCOMPARE(r.linhasNaPlanilha(), 4);
        const QStringList esperado{"Linha", u("Código"), "Motivo", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"};
        for (int c = 0; c < esperado.size(); ++c)
            QCOMPARE(r.celula(1, c + 1).texto, esperado[c]);
        const QList<QStringList> linhas{{"3", "1000001", "de outra loja", "1000001", "DUNMIR", "1", "1"},
                                        {"4", "1234567", u("código não encontrado"), "1234567", "FERVANTO", "10"},
                                        {"6", "1000004", "sem valores a gravar", "1000004", "FERVANTO", "", "", "", "", "", "3", "1"}};
        for (int l = 0; l < linhas.size(); ++l) {
            QCOMPARE(r.celula(l + 2, 1).numero, linhas[l][0].toDouble());
            for (int c = 1; c < linhas[l].size(); ++c)
                QCOMPARE(ImportacaoPlanilha::textoCelula(r.celula(l + 2, c + 1)), linhas[l][c]);
        }
    }

    ListaLote &l = j.lista();
    const int r = j.linhaDe(1000001), p50 = j.linhaDe(5000001), p70 = j.linhaDe(7000001), p53 = j.linhaDe(5000003);
    QCOMPARE(l.inteiro(r, CodRef), 1000001);
    QCOMPARE(l.texto(r, Produto), QStringLiteral("PASTILHA DIANT 1000001"));
    QCOMPARE(l.real(r, Preco1), 20.0);
    QCOMPARE(l.real(r, Preco6), 25.0);
    QCOMPARE(l.real(r, NovoPreco1), 100.0);
    QCOMPARE(l.real(r, NovoPreco2), 0.0); // a 0 cell is blank
    QCOMPARE(l.real(r, PrecoMinimo), 10.0);
    QCOMPARE(l.inteiro(r, Perc), 5);
    QCOMPARE(l.texto(r, Empresa), QStringLiteral("FERVANTO"));
    QCOMPARE(l.inteiro(r, Origem), 2);
    QCOMPARE(l.texto(r, Flag1), QStringLiteral("S"));
    QVERIFY(l.vazio(r, Flag6) && l.vazio(r, Tabela) && l.vazio(r, Quantidade) && l.vazio(r, Calculado));
    QCOMPARE(l.texto(r, ABC), QStringLiteral("A"));
    QCOMPARE(l.texto(r, Obs), QStringLiteral("OBS"));
    QCOMPARE(l.inteiro(r, RegraPrecoCalculo), 0);
    // The promotion product: its table's prices, membership and quantity; no family values.
    QCOMPARE(l.inteiro(p50, CodRef), 1000001);
    QCOMPARE(l.real(p50, NovoPreco1), 90.0);
    QCOMPARE(l.real(p50, NovoPreco2), 85.5);
    QCOMPARE(l.texto(p50, Tabela), QStringLiteral("S"));
    QCOMPARE(l.texto(p50, Quantidade), QStringLiteral("6"));
    QCOMPARE(l.inteiro(p50, RegraPrecoCalculo), 1);
    QVERIFY(l.vazio(p50, Origem) && l.vazio(p50, Flag1));
    QCOMPARE(l.texto(p50, ABC), QStringLiteral("-"));
    QCOMPARE(l.texto(p50, Obs), QStringLiteral("-"));
    QCOMPARE(l.real(p70, NovoPreco1), 70.0);
    QVERIFY(l.vazio(p70, Tabela) && l.vazio(p70, Quantidade));
    QCOMPARE(l.real(p53, NovoPreco1), 44.0);
    QCOMPARE(l.inteiro(p53, CodRef), 1000003);

    // The window around it.
    QCOMPARE(j.estado.UltimaPlanilha, j.planilha);
    QVERIFY(j.estado.ListaComPrecos);
    QVERIFY(j.f().botao(QStringLiteral("btCalcular")).enabled());
    QVERIFY(j.f().caixa(QStringLiteral("eNaoCalcular")).enabled());
    QVERIFY(!j.f().caixa(QStringLiteral("eSalvarPrecos")).checked());
    QCOMPARE(j.f().obter<Rotulo>(QStringLiteral("eQtd")).caption(), QStringLiteral("Qtd.: 4"));
    QVERIFY(!j.f().controle(QStringLiteral("pbImportacao"))->visible());
    QVERIFY(j.f().DBGrid1().colunaVisivel(4)); // Perc, for the percentage of 5
}

void TstImportacao::linhaDoCabecalho_data()
{
    QTest::addColumn<int>("cabecalho");
    QTest::addColumn<QList<int>>("codigos");
    // Header line 0: the first row is data; line 1: it is the header (a text code that
    // would fail as data).
    QTest::newRow("0") << 0 << QList<int>{1000003, 5000003, 1000004};
    QTest::newRow("1") << 1 << QList<int>{1000004};
}

void TstImportacao::linhaDoCabecalho()
{
    QFETCH(int, cabecalho);
    QFETCH(QList<int>, codigos);
    QStringList m = MapeamentoBase;
    m[0] = QStringLiteral("LINHA/Cabecalho=%1").arg(cabecalho);
    Janela j(m);
    const QVariant primeira = cabecalho == 0 ? QVariant(1000003) : QVariant(QStringLiteral("Código"));
    j.importar({{primeira, "FERVANTO", 7, N, 8}, {1000004, "FERVANTO", 9}});
    QCOMPARE(j.codigos(), codigos);
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
}

void TstImportacao::precoAnterior()
{
    // NORMAL on "Preço Anterior" without price letters; 50000 has a price letter.
    QStringList m = MapeamentoBase;
    m.removeAll(QStringLiteral("NORMAL/Preco1=C"));
    m.removeAll(QStringLiteral("NORMAL/Preco2=D"));
    m.replace(m.indexOf(QStringLiteral("NORMAL/RegraPrecoCalculo=0")), QStringLiteral("NORMAL/RegraPrecoCalculo=2"));
    m.removeAll(QStringLiteral("50000/EntraSaiTabela=G"));
    Janela j(m);
    MapeamentoColunas lido;
    LerConfiguracaoColunas(lido, j.pasta.path());
    const QString sql = ImportacaoPlanilha::sqlProdutos(lido);
    QVERIFY(sql.contains(QLatin1String("\nor p.tabela = '50' \nor p.tabela = '70' \n) order by 1")));
    QVERIFY(!sql.contains(QLatin1String("'60'")));

    j.importar({cabecalho(), {1000001, "FERVANTO", 100, 100, 90, 90, N, N, N, N, N, N, N, 70}});
    // The regular product takes the previous prices above 0; the promotion products with
    // price letters get no new prices, and with nothing else to write, no item.
    QCOMPARE(j.codigos(), QList<int>{1000001});
    QCOMPARE(j.lista().real(0, NovoPreco1), 11.0);
    QCOMPARE(j.lista().real(0, NovoPreco2), 0.0);
    QCOMPARE(j.lista().real(0, NovoPreco3), 33.0);
    QCOMPARE(j.lista().inteiro(0, RegraPrecoCalculo), 2);
    QVERIFY(j.estado.ListaComPrecos);
}

void TstImportacao::valorMinimo_data()
{
    QTest::addColumn<bool>("obedecer");
    QTest::addColumn<QStringList>("calculado");
    QTest::addColumn<QString>("relatorio");
    QTest::newRow("obedecido") << true << QStringList{"", u("NÃO"), u("NÃO")}
                               << u("1 linha lida: 0 na lista, 0 códigos não encontrados, 1 abaixo do preço mínimo, 0 de outra loja");
    QTest::newRow("ignorado") << false << QStringList{"", "", ""}
                              << u("1 linha lida: 1 na lista, 0 códigos não encontrados, 0 abaixo do preço mínimo, 0 de outra loja");
}

void TstImportacao::valorMinimo()
{
    QFETCH(bool, obedecer);
    QFETCH(QStringList, calculado);
    QFETCH(QString, relatorio);
    Janela j;
    j.f().caixa(QStringLiteral("eValorMinimo")).setChecked(obedecer);
    // Minimum prices 10.00: 10.00 itself passes, 9.99 in the 50000 product rejects it and
    // the 70000 product after it, whose own price is fine.
    j.importar({cabecalho(), {1000001, "FERVANTO", 10, 12, 20, 9.99, N, N, N, N, N, N, N, 20}});
    QCOMPARE(j.codigos(), (QList<int>{1000001, 5000001, 7000001}));
    QStringList r;
    for (int i = 0; i < 3; ++i)
        r << j.lista().texto(i, Calculado);
    QCOMPARE(r, calculado);
    QVERIFY2(j.dialogos.registros().back().texto.startsWith(relatorio), qPrintable(j.dialogos.registros().back().texto));
}

void TstImportacao::celulaRuim_data()
{
    QTest::addColumn<QVariantList>("linha");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("código") << QVariantList{"10a3", "FERVANTO", 5} << "Erro: '10a3' is not a valid integer value";
    QTest::newRow("preço") << QVariantList{1000003, "FERVANTO", "abc"}
                           << u("Erro: Linha 3, coluna C: o preço 'abc' não é um número (use vírgula nos centavos: 1.234,50)");
    QTest::newRow("origem") << QVariantList{1000003, "FERVANTO", 5, N, N, N, N, N, "x"}
                            << "Erro: 'x' is not a valid value for field 'Origem'";
    QTest::newRow("flag 6") << QVariantList{1000003, "FERVANTO", 5, N, N, N, N, N, N, N, N, N, 1.5}
                            << "Erro: '1,5' is not a valid value for field 'Flag6'";
}

void TstImportacao::celulaRuim()
{
    QFETCH(QVariantList, linha);
    QFETCH(QString, mensagem);
    Janela j;
    j.f().botao(QStringLiteral("btCalcular")).setEnabled(false);
    j.importar({cabecalho(), {1000004, "FERVANTO", 15}, linha, {1000001, "FERVANTO", 15}});
    QCOMPARE(j.erros, QStringList{mensagem});
    // The items before it stay; the bad row leaves no half item; "Executar" as it was.
    QCOMPARE(j.codigos(), QList<int>{1000004});
    QVERIFY(!j.f().botao(QStringLiteral("btCalcular")).enabled());
    QCOMPARE(j.f().obter<Rotulo>(QStringLiteral("eQtd")).caption(), QStringLiteral("Qtd.: 1"));
    QVERIFY(!j.f().controle(QStringLiteral("pbImportacao"))->visible());
}

void TstImportacao::cancelarOuArquivoRuim()
{
    Janela j;
    const int antiga = j.lista().acrescentar();
    j.lista().definir(antiga, Codigo, 1234);
    j.f().caixa(QStringLiteral("eSalvarPrecos")).setChecked(true);
    // The mapping dialog cancelled: nothing changes, no file is asked for.
    j.f().clicar(*j.f().controle(QStringLiteral("Button1")));
    QVERIFY(j.f().caixa(QStringLiteral("eSalvarPrecos")).checked());
    QCOMPARE(j.dialogos.registros().size(), size_t(1));
    // The file dialog cancelled: only the mapping's controls change.
    j.dialogos.responderModal(ResultadoModal::Ok);
    j.f().clicar(*j.f().controle(QStringLiteral("Button1")));
    QVERIFY(!j.f().caixa(QStringLiteral("eSalvarPrecos")).checked());
    QCOMPARE(j.dialogos.registros().back().tipo, QStringLiteral("abrir"));
    QVERIFY(j.estado.UltimaPlanilha.isEmpty());
    // A file that is no workbook: the reader's error, the list as it was.
    QFile texto(j.planilha);
    QVERIFY(texto.open(QIODevice::WriteOnly));
    texto.write("Código;Empresa\n1000001;FERVANTO\n");
    texto.close();
    j.dialogos.responderModal(ResultadoModal::Ok);
    j.dialogos.responderArquivo(j.planilha);
    j.f().clicar(*j.f().controle(QStringLiteral("Button1")));
    QCOMPARE(j.erros.size(), 1);
    QVERIFY(!j.erros[0].startsWith(QLatin1String("Erro: ")));
    QCOMPARE(j.codigos(), QList<int>{1234});
    QCOMPARE(j.estado.UltimaPlanilha, j.planilha);
}

// A list the import builds must read back from its file: a workbook with more items than
// the list file's bound ends the import with a message.
void TstImportacao::maisItensQueUmaListaComporta()
{
    Janela j;
    QList<QVariantList> linhas{cabecalho()};
    for (int i = 0; i <= ArquivoLista::MaximoItens; ++i)
        linhas.append(QVariantList{1000001, "FERVANTO", 100});
    j.importar(linhas);
    QCOMPARE(j.erros.size(), 1);
    QVERIFY2(j.erros[0].startsWith(QLatin1String("Erro: ")) && j.erros[0].contains(QString::number(ArquivoLista::MaximoItens)),
             qPrintable(j.erros[0]));
}

void TstImportacao::progresso()
{
    // Without the window: the row read and the rows of the sheet, after each row.
    Janela j;
    gravarPlanilhaLote(j.planilha, {cabecalho(), {1000001, "FERVANTO", 5}, {1000003, "DUNMIR", 5}, {N, N, N, N, 1}});
    MapeamentoColunas m;
    LerConfiguracaoColunas(m, j.pasta.path());
    ImportacaoPlanilha importacao(j.lista(), j.f().Qry_Geral, j.dialogos, m);
    importacao.LojaLote = QStringLiteral("FERVANTO");
    QList<QPair<int, int>> passos;
    importacao.progresso = [&](int linha, int linhas) { passos.append({linha, linhas}); };
    importacao.importar(j.planilha);
    QCOMPARE(passos, (QList<QPair<int, int>>{{2, 4}, {3, 4}, {4, 4}}));
    QCOMPARE(j.codigos(), QList<int>{1000001});
}

void TstImportacao::codigoDaCelula_data()
{
    QTest::addColumn<QVariant>("celula");
    QTest::addColumn<int>("codigo");
    QTest::newRow("número") << QVariant(1000001.0) << 1000001;
    QTest::newRow("meio para o par abaixo") << QVariant(1000002.5) << 1000002;
    QTest::newRow("meio para o par acima") << QVariant(1000001.5) << 1000002;
    QTest::newRow("texto") << QVariant(QStringLiteral(" 1000003 ")) << 1000003;
    QTest::newRow("zero") << QVariant(0.0) << 0;
    QTest::newRow("texto vazio") << QVariant(QString()) << 0;
    QTest::newRow("vazia") << QVariant() << 0;
}

void TstImportacao::codigoDaCelula()
{
    QFETCH(QVariant, celula);
    QFETCH(int, codigo);
    CelulaPlanilha c;
    if (celula.typeId() == QMetaType::Double)
        c = CelulaPlanilha::deNumero(celula.toDouble());
    else if (celula.typeId() == QMetaType::QString)
        c = CelulaPlanilha::deTexto(celula.toString());
    QCOMPARE(ImportacaoPlanilha::codigoCelula(c).value_or(-1), codigo);
}

void TstImportacao::precoEmTexto_data()
{
    // A text price cell is read by the pt-BR rules or refused; refused: null.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("preco");
    QTest::newRow("milhar") << "1.234" << QVariant(1234.0);
    QTest::newRow("milhar e centavos") << "1.234,50" << QVariant(1234.5);
    QTest::newRow("vírgula") << " 12,5 " << QVariant(12.5);
    QTest::newRow("ponto decimal") << "12.50" << QVariant();
    QTest::newRow("grupos errados") << "1.2.3" << QVariant();
    QTest::newRow("traço") << "-" << QVariant();
    QTest::newRow("letras") << "abc" << QVariant();
}

void TstImportacao::precoEmTexto()
{
    QFETCH(QString, texto);
    QFETCH(QVariant, preco);
    Janela j;
    j.importar({cabecalho(), {1000004, "FERVANTO", 15}, {1000003, "FERVANTO", 5, texto}});
    if (preco.isNull()) {
        QCOMPARE(j.erros, QStringList{u("Erro: Linha 3, coluna D: o preço '%1' não é um número (use vírgula nos centavos: 1.234,50)").arg(texto)});
        QCOMPARE(j.codigos(), QList<int>{1000004});
    } else {
        QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
        QCOMPARE(j.lista().real(j.linhaDe(1000003), NovoPreco2), preco.toDouble());
    }
}

void TstImportacao::numeroEmCampoDeTexto()
{
    // Numbers read into text fields are never written with an exponent.
    Janela j;
    j.importar({cabecalho(), {1000001, "FERVANTO", 10, N, 9, N, N, 100000.0, 1.0, N, N, 0.0000015, 100000.0}});
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    ListaLote &l = j.lista();
    const int r = j.linhaDe(1000001), p50 = j.linhaDe(5000001);
    QCOMPARE(l.inteiro(r, Flag6), 100000);
    QCOMPARE(l.texto(r, Obs), QStringLiteral("0,0000015"));
    QCOMPARE(l.inteiro(r, Origem), 1);
    QCOMPARE(l.texto(p50, Quantidade), QStringLiteral("100000"));
}

void TstImportacao::codigoForaDaFaixa()
{
    // Beyond the INTEGER column a code is not found, as a text or a number; the walk goes on.
    Janela j;
    j.importar({cabecalho(), {"4295967297", "FERVANTO", 5}, {4295967297.0, "FERVANTO", 5}, {1e20, "FERVANTO", 5},
                {1000004, "FERVANTO", 15}});
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QStringList mensagens;
    for (const RegistroDialogo &d : j.dialogos.registros())
        if (d.tipo == QLatin1String("erro"))
            mensagens << d.texto;
    QCOMPARE(mensagens, (QStringList{u("Código 4295967297 não encontrado"), u("Código 4295967297 não encontrado"),
                                     u("Código 100000000000000000000 não encontrado")}));
    QCOMPARE(j.codigos(), QList<int>{1000004});
}

QTEST_GUILESS_MAIN(TstImportacao)
#include "tst_importacao.moc"
