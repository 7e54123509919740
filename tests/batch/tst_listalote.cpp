// The batch list and its file: typed values with their sizes and display texts, the exact
// XML of a small list and of an empty one, the exact round trip of floats, and files
// that are not list files leaving the list as it was.
#include "batch/arquivolista.h"
#include "batch/listalote.h"
#include "common/erros.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Lote;

// Exercises the batch list as a Qt item model and as an XML file written and read back by
// ArquivoLista. Test functions run in declaration order, and each one ending in _data fills the
// table whose rows the function of the same name then runs through. The tests build their own
// lists, so no item passes from one to another. What they do share is the temporary folder, where
// files and subfolders left by one test are still there for the next.
class TstListaLote : public QObject {
    Q_OBJECT

private slots:
    void valoresEExibicao_data();
    void valoresEExibicao();
    void textoDigitadoNaCelula_data();
    void textoDigitadoNaCelula();
    void filtroMostraSoOsItensQueDeixaPassar();
    void adiamentoAvisaAsViewsEmLotes();
    void arquivoDeUmaListaPequena();
    void arquivoDeUmaListaVazia();
    void realVoltaIgualAteOUltimoDigito();
    void naoEListaDeixaAListaComoEstava_data();
    void naoEListaDeixaAListaComoEstava();
    void gravarSubstituiInteiroSemSobras();
    void pastaPorVariavelDeAmbiente();
    void arquivosSoDoDono();
    void limitesDosArquivos_data();
    void limitesDosArquivos();

private:
    // A file of the test folder holding these bytes.
    QString arquivoCom(const QByteArray &conteudo)
    {
        // The name is fixed and the file is truncated, so each data row replaces the content of
        // the row before it. A failed write ends the whole run through qFatal, since the QVERIFY
        // macros need a function returning void.
        const QString arquivo = pasta_.filePath(QStringLiteral("lido.xml"));
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            qFatal("arquivo não gravado");
        return arquivo;
    }

    // Qt deletes the folder with the test object, after the last test, so paths under it stay
    // valid for the whole run.
    QTemporaryDir pasta_;
};

// Covers the deferral object: while it lives, inserts and posts are silent, avisarAdiados
// announces the pending rows in one go, and its destruction ends the batch with a single reset and
// a single aposPostar.
void TstListaLote::adiamentoAvisaAsViewsEmLotes()
{
    ListaLote l;
    l.acrescentar();
    // This row is added and posted before the spies exist, so the views already know one row and
    // none of the counts below include it.
    l.postar(0);
    int posts = 0;
    l.aposPostar = [&] { ++posts; };
    QSignalSpy inseridas(&l, &QAbstractItemModel::rowsInserted), mudadas(&l, &QAbstractItemModel::dataChanged),
        refeitas(&l, &QAbstractItemModel::modelReset);
    {
        ListaLote::Adiamento adiar(l);
        for (int i = 0; i < 1000; ++i) {
            const int linha = l.acrescentar();
            l.definir(linha, Codigo, 1000 + i);
            l.postar(linha);
        }
        // The views still see the rows they were told of, and nothing was said one by one.
        QCOMPARE(l.rowCount(), 1);
        // The sum is zero only if both counts are, so neither an insertion nor a change was
        // signalled during the 1000 rounds.
        QCOMPARE(inseridas.count() + mudadas.count(), 0);
        l.avisarAdiados();
        // One rowsInserted covers all 1000 rows, and only now does rowCount go from 1 to 1001.
        QCOMPARE(inseridas.count(), 1);
        QCOMPARE(l.rowCount(), 1001);
        // Row 0 is the item added before the deferral, so round i fills row i + 1. Row 1000
        // therefore comes from i = 999 and holds 1000 + 999 = 1999.
        QCOMPARE(l.inteiro(1000, Codigo), 1999);
        QCOMPARE(posts, 0);
    }
    // The closing brace above destroyed the deferral. The 1000 posts made inside it reach
    // aposPostar as one call, after the reset that makes the views read the list again.
    QCOMPARE(refeitas.count(), 1);
    QCOMPARE(posts, 1);
    QCOMPARE(l.rowCount(), 1001);
    // Afterwards each change is told again.
    l.postar(3);
    // A count of exactly 1 also shows that the end of the deferral sent no dataChanged of its own,
    // only the reset.
    QCOMPARE(mudadas.count(), 1);
}

void TstListaLote::valoresEExibicao_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<QString>("exibido");

    // Texts longer than the field are cut without an error: the field keeps one character, so
    // "SIM" is stored as "S".
    QTest::newRow("Tabela corta SIM em S") << int(Tabela) << QVariant("SIM") << QVariant("S") << "S";
    QTest::newRow("Calculado cabe em 3") << int(Calculado) << QVariant("NÃO") << QVariant("NÃO") << "NÃO";
    QTest::newRow("Quantidade em 6") << int(Quantidade) << QVariant("1234567") << QVariant("123456") << "123456";
    QTest::newRow("Produto em 60") << int(Produto) << QVariant(QString(70, 'x')) << QVariant(QString(60, 'x'))
                                   << QString(60, 'x');
    QTest::newRow("NovoPreco1 com 0.00") << int(NovoPreco1) << QVariant(55.0) << QVariant(55.0) << "55,00";
    // Rounding belongs to the display alone. The stored value stays -3.456 while the cell shows
    // two decimals, -3,46.
    QTest::newRow("Lucro negativo") << int(Lucro) << QVariant(-3.456) << QVariant(-3.456) << "-3,46";
    // Without a display format the number shows just the digits it needs, 9,9 here and 10 in the
    // next row, still with the decimal comma.
    QTest::newRow("PrecoMinimo sem formato") << int(PrecoMinimo) << QVariant(9.9) << QVariant(9.9) << "9,9";
    QTest::newRow("PrecoMinimo2 sem formato") << int(PrecoMinimo2) << QVariant(10.0) << QVariant(10.0) << "10";
    QTest::newRow("inteiro") << int(Codigo) << QVariant(1010101) << QVariant(1010101) << "1010101";
    QTest::newRow("inteiro de um real inteiro") << int(Flag6) << QVariant(3.0) << QVariant(3) << "3";
    // An invalid QVariant leaves the field empty, which differs from zero: vazio answers true and
    // the display text is empty.
    QTest::newRow("vazio") << int(Valor) << QVariant() << QVariant() << "";
}

void TstListaLote::valoresEExibicao()
{
    QFETCH(int, campo);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, guardado);
    QFETCH(QString, exibido);
    ListaLote l;
    const int i = l.acrescentar();
    l.definir(i, Campo(campo), valor);
    QCOMPARE(l.valor(i, Campo(campo)), guardado);
    QCOMPARE(l.vazio(i, Campo(campo)), guardado.isNull());
    QCOMPARE(l.textoExibicao(i, Campo(campo)), exibido);
}

void TstListaLote::textoDigitadoNaCelula_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("exibido"); // "erro": refused, the value stays

    QTest::newRow("vírgula decimal") << int(NovoPreco2) << "12,5" << "12,50";
    // In typed text the point groups thousands and the comma marks the decimals, so 1.234,5 is
    // read as 1234.5. The display does not put the grouping back.
    QTest::newRow("milhares") << int(NovoPreco2) << "1.234,5" << "1234,50";
    QTest::newRow("apagar esvazia") << int(NovoPreco2) << "" << "";
    QTest::newRow("letras num real") << int(NovoPreco2) << "abc" << "erro";
    QTest::newRow("inteiro") << int(Origem) << "2" << "2";
    QTest::newRow("decimal num inteiro") << int(Origem) << "2,5" << "erro";
    QTest::newRow("texto cortado") << int(ABC) << "AB" << "A";
}

void TstListaLote::textoDigitadoNaCelula()
{
    QFETCH(int, campo);
    QFETCH(QString, texto);
    QFETCH(QString, exibido);
    ListaLote l;
    const int i = l.acrescentar();
    // The cell starts with a value no row types in, so a refused text can be told from an accepted
    // one and from a cleared cell.
    l.definir(i, Campo(campo), Campo(campo) == ABC ? QVariant("Z") : QVariant(7));
    const QString antes = l.textoExibicao(i, Campo(campo));
    int postados = 0;
    l.aposPostar = [&] { ++postados; };
    const bool aceito = l.setData(l.index(i, campo), texto, Qt::EditRole);
    QCOMPARE(aceito, exibido != QLatin1String("erro"));
    QCOMPARE(l.textoExibicao(i, Campo(campo)), aceito ? exibido : antes);
    // An accepted edit posts the item by itself, once. A refused one must not reach aposPostar, or
    // listeners would react to a change that never happened.
    QCOMPARE(postados, aceito ? 1 : 0);
}

void TstListaLote::filtroMostraSoOsItensQueDeixaPassar()
{
    ListaLote l;
    for (const char *c : {"SIM", "NÃO", "NÃO"}) {
        const int i = l.acrescentar();
        l.definir(i, Calculado, QString::fromUtf8(c));
        l.definir(i, Codigo, i + 1);
    }
    // Codes 1, 2 and 3 carry SIM, NÃO and NÃO, so the filter hides code 1. From here row numbers
    // count only the items shown: row 0 is code 2.
    l.setFiltro([](const ListaLote::Item &it) { return it[Calculado].toString() == QString::fromUtf8("NÃO"); });
    QCOMPARE(l.quantidade(), 2);
    QCOMPARE(l.rowCount(), 2);
    QCOMPARE(l.inteiro(0, Codigo), 2);
    // The visible row 0 is mapped to its item, so code 2 goes and the hidden code 1 stays. That
    // leaves two items in total, with code 3 as the first one shown.
    l.excluir(0);
    QCOMPARE(l.total(), 2);
    QCOMPARE(l.inteiro(0, Codigo), 3);
    // The file keeps every item, whatever the filter shows.
    const QString arquivo = pasta_.filePath(QStringLiteral("filtrada.xml"));
    ArquivoLista::gravar(l, arquivo);
    ListaLote lida;
    ArquivoLista::ler(lida, arquivo);
    // Only code 3 was visible when the list was saved, so reading back two items shows that the
    // hidden code 1 was written too.
    QCOMPARE(lida.quantidade(), 2);
    l.setFiltro({});
    QCOMPARE(l.quantidade(), 2);
    QCOMPARE(l.inteiro(0, Codigo), 1);
    // A run takes every item over, whatever the filter shows, and the views see none left.
    l.setFiltro([](const ListaLote::Item &it) { return it[Codigo].toInt() == 3; });
    // The spy is created after setFiltro so that it counts only the reset caused by tomarItens.
    QSignalSpy reinicio(&l, &QAbstractItemModel::modelReset);
    const std::vector<ListaLote::Item> tomados = l.tomarItens();
    QCOMPARE(int(tomados.size()), 2);
    QCOMPARE(tomados[0][Codigo].toInt(), 1);
    QCOMPARE(l.total(), 0);
    QCOMPARE(l.rowCount(), 0);
    QCOMPARE(reinicio.size(), 1);
}

namespace {
// A file that cannot be opened gives an empty string, which makes the caller's comparison fail.
QString lerTexto(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Builds the expected field section from campos(), so the XML comparisons follow the field
// definitions when these change. The first arg call fills %1 with the name and the second fills
// the remaining %2 with the type. Only text fields carry a WIDTH.
QString camposXml()
{
    QString r;
    for (const DefinicaoCampo &d : campos()) {
        r += QStringLiteral("<FIELD attrname=\"%1\" fieldtype=\"%2\"").arg(QLatin1String(d.nome));
        r = r.arg(d.tipo == Tipo::Inteiro ? "i4" : d.tipo == Tipo::Real ? "r8" : "string");
        if (d.tipo == Tipo::Texto)
            r += QStringLiteral(" WIDTH=\"%1\"").arg(d.tamanho);
        r += QStringLiteral("/>");
    }
    return r;
}
} // namespace

void TstListaLote::arquivoDeUmaListaPequena()
{
    ListaLote l;
    int i = l.acrescentar();
    l.definir(i, Codigo, 1010101);
    l.definir(i, Produto, QStringLiteral("PASTILHA \"DIANTEIRA\" & CIA"));
    l.definir(i, NovoPreco1, 12.5);
    l.definir(i, Calculado, QStringLiteral("NÃO"));
    i = l.acrescentar();
    l.definir(i, Codigo, 5010101);
    l.definir(i, Lucro, -0.1);
    const QString arquivo = pasta_.filePath(QStringLiteral("pequena.xml"));
    ArquivoLista::gravar(l, arquivo);

    // The exact text fixes several rules at once: empty fields are left out of a row, attributes
    // follow the field order, reals use a decimal point whatever the display shows, and quotes and
    // ampersands are escaped.
    QCOMPARE(lerTexto(arquivo),
             QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>")
                 + camposXml()
                 + QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>"
                                  "<ROW Codigo=\"1010101\" Produto=\"PASTILHA &quot;DIANTEIRA&quot; &amp; CIA\" "
                                  "NovoPreco1=\"12.5\" Calculado=\"NÃO\"/>"
                                  "<ROW Codigo=\"5010101\" Lucro=\"-0.1\"/></ROWDATA></DATAPACKET>\n"));
    ListaLote lida;
    ArquivoLista::ler(lida, arquivo);
    QCOMPARE(lida.itens(), l.itens());
}

void TstListaLote::arquivoDeUmaListaVazia()
{
    ListaLote l;
    const QString arquivo = pasta_.filePath(QStringLiteral("vazia.xml"));
    ArquivoLista::gravar(l, arquivo, {{QStringLiteral("Previa"), QStringLiteral("S")}});
    QCOMPARE(lerTexto(arquivo), QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">"
                                               "<METADATA><FIELDS>")
                                    + camposXml()
                                    + QStringLiteral("</FIELDS><PARAMS Previa=\"S\"/></METADATA><ROWDATA/>"
                                                     "</DATAPACKET>\n"));
    ListaLote lida;
    // This item must disappear: reading a valid file with no rows empties the list instead of
    // adding to it.
    lida.acrescentar();
    const auto parametros = ArquivoLista::ler(lida, arquivo);
    QCOMPARE(lida.total(), 0);
    QCOMPARE(parametros.value(QStringLiteral("Previa")), QStringLiteral("S"));
}

void TstListaLote::realVoltaIgualAteOUltimoDigito()
{
    // The values sit where a decimal round trip tends to fail: 0.1 + 0.2 needs 17 significant
    // digits, 5e-324 is the smallest positive double, the next is the largest finite one, and -0.0
    // has a sign to lose.
    const double valores[] = {0.1 + 0.2, 1.0 / 3.0, 123456789.123456789, 5e-324, 1.7976931348623157e308,
                              -0.0, 2.675, 1e21};
    ListaLote l;
    for (double v : valores)
        l.definir(l.acrescentar(), NovoPreco3, v);
    const QString arquivo = pasta_.filePath(QStringLiteral("reais.xml"));
    ArquivoLista::gravar(l, arquivo);
    ListaLote lida;
    ArquivoLista::ler(lida, arquivo);
    QCOMPARE(lida.total(), int(std::size(valores)));
    for (int i = 0; i < lida.total(); ++i) {
        const double v = lida.real(i, NovoPreco3);
        // The bytes are compared because QCOMPARE accepts doubles that are merely close, and ==
        // holds between -0.0 and 0.0.
        QVERIFY2(std::memcmp(&v, &valores[i], sizeof v) == 0, qPrintable(QString::number(valores[i], 'g', 17)));
    }
}

void TstListaLote::naoEListaDeixaAListaComoEstava_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::newRow("texto qualquer") << QByteArray("Codigo;Produto\n1;x\n");
    QTest::newRow("vazio") << QByteArray();
    QTest::newRow("outro xml") << QByteArray("<?xml version=\"1.0\"?><planilha><linha/></planilha>");
    QTest::newRow("sem ROWDATA") << QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                               "<FIELD attrname=\"Codigo\" fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>");
    // The field name is known but declared as text, while the list holds it as an integer. The
    // type must match even though there are no rows to convert.
    QTest::newRow("tipo trocado") << QByteArray("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"Codigo\" "
                                                "fieldtype=\"string\" WIDTH=\"9\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>");
    QTest::newRow("valor ilegível") << QByteArray("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"Codigo\" "
                                                  "fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW Codigo=\"abc\"/>"
                                                  "</ROWDATA></DATAPACKET>");
    // The one row is complete before the text breaks off. Items read up to an error must therefore
    // not replace the old ones.
    QTest::newRow("xml cortado") << QByteArray("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"Codigo\" "
                                               "fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW Codigo=\"1\"/>");
}

void TstListaLote::naoEListaDeixaAListaComoEstava()
{
    QFETCH(QByteArray, conteudo);
    const QString arquivo = arquivoCom(conteudo);
    ListaLote l;
    l.definir(l.acrescentar(), Codigo, 42);
    try {
        ArquivoLista::ler(l, arquivo);
        QFAIL("a file that is not a list was read");
    } catch (const EArquivoLista &e) {
        // The message has to name the file, and the checks below make sure that the item with code
        // 42 outlived the failed read.
        QVERIFY2(e.mensagem().contains(arquivo), qPrintable(e.mensagem()));
    }
    QCOMPARE(l.total(), 1);
    QCOMPARE(l.inteiro(0, Codigo), 42);
}

void TstListaLote::gravarSubstituiInteiroSemSobras()
{
    const QString pasta = pasta_.filePath(QStringLiteral("nova/sub"));
    const QString arquivo = pasta + QStringLiteral("/CalcTemp.xml");
    ListaLote l;
    for (int i = 0; i < 3; ++i)
        l.definir(l.acrescentar(), Codigo, i);
    ArquivoLista::gravar(l, arquivo); // creates the folder with its parents
    l.limpar();
    l.definir(l.acrescentar(), Codigo, 9);
    ArquivoLista::gravar(l, arquivo);
    ListaLote lida;
    ArquivoLista::ler(lida, arquivo);
    QCOMPARE(lida.total(), 1);
    // The second save, one item over three, must leave a single entry in the listing, under the
    // final name.
    QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("CalcTemp.xml")});
}

void TstListaLote::pastaPorVariavelDeAmbiente()
{
    qputenv("CALCULOS_PASTA_LISTA", pasta_.path().toUtf8());
    QCOMPARE(ArquivoLista::arquivoPadrao(), pasta_.filePath(QStringLiteral("CalcTemp.xml")));
    // With the variable unset the folder falls back to ListaCalculo in the user's home. Only the
    // path is compared, so nothing is written there.
    qunsetenv("CALCULOS_PASTA_LISTA");
    QCOMPARE(ArquivoLista::pasta(), QDir::home().filePath(QStringLiteral("ListaCalculo")));
}

void TstListaLote::limitesDosArquivos_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("mensagem"); // a fragment of the refusal; empty: read
    const QByteArray campos = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"Codigo\" fieldtype=\"i4\"/>"
                              "</FIELDS>";
    const auto lista = [&campos](const QByteArray &params, const QByteArray &linhas) {
        return campos + "<PARAMS" + params + "/></METADATA><ROWDATA>" + linhas + "</ROWDATA></DATAPACKET>";
    };
    // Gives n distinct attributes, a0, a1 and so on, each with a leading space so that the result
    // can follow the element name directly.
    const auto atributos = [](int n, const QByteArray &valor = "x") {
        QByteArray a;
        for (int i = 0; i < n; ++i)
            a += " a" + QByteArray::number(i) + "=\"" + valor + "\"";
        return a;
    };
    QTest::newRow("lista no limite") << lista(atributos(255), QByteArray("<ROW Codigo=\"1\"/>").repeated(1000)) << QString();
    QTest::newRow("PARAMS com atributos demais") << lista(atributos(80000), "") << "mais de 256 atributos";
    // One row more than the 65536 named in the message, so the refusal has to come at the first
    // item past the bound.
    QTest::newRow("linhas demais") << lista("", QByteArray("<ROW Codigo=\"1\"/>").repeated(65537)) << "mais de 65536 itens";
    QTest::newRow("atributo grande demais") << lista(atributos(1, QByteArray(2 << 20, 'x')), "") << "passa de";
    // 1048576 spaces where the rows would be: text that carries no data still counts towards the
    // limit.
    QTest::newRow("texto grande demais") << lista("", QByteArray(1 << 20, ' ')) << "texto";
    // The elements are never closed, so the file is malformed as well. Expecting the nesting
    // message means the depth is checked while reading, before the mismatched end tag is reached.
    QTest::newRow("aninhado demais") << lista("", QByteArray("<x>").repeated(100)) << "aninhados";
    QTest::newRow("DOCTYPE") << "<!DOCTYPE DATAPACKET [<!ENTITY e \"x\">]>" + lista("", "") << QString::fromUtf8("declaração");
}

void TstListaLote::limitesDosArquivos()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, mensagem);
    const QString arquivo = arquivoCom(conteudo);
    ListaLote l;
    try {
        ArquivoLista::ler(l, arquivo);
        // An empty expected message means the file must be read. For the other rows, getting here
        // without an exception is the failure.
        QVERIFY2(mensagem.isEmpty(), "read");
    } catch (const ErroModulo &e) {
        QVERIFY2(!mensagem.isEmpty() && e.mensagem().contains(mensagem) && e.mensagem().contains(arquivo), qPrintable(e.mensagem()));
    }
}

// The list holds the database location and prices: under the usual umask it is still the
// owner's only, and so is the folder the module creates.
void TstListaLote::arquivosSoDoDono()
{
    // Under this mask files and folders created with the usual modes would come out as 0644 and
    // 0755, so the stricter modes below can only be set on purpose. The mask belongs to the whole
    // process, hence the restore before the comparisons, which return early when they fail.
    const mode_t anterior = ::umask(022);
    const QString pasta = pasta_.filePath(QStringLiteral("nova/ListaCalculo"));
    const QString lista = pasta + QStringLiteral("/CalcTemp.xml");
    ListaLote l;
    ArquivoLista::gravar(l, lista);
    ArquivoLista::gravar(l, lista); // over an existing file too
    ::umask(anterior);
    const auto modo = [](const QString &c) {
        struct stat s{};
        // Masks out the file type bits and keeps the permissions. A path that cannot be read gives
        // -1, which equals no expected mode.
        return ::stat(QFile::encodeName(c).constData(), &s) == 0 ? int(s.st_mode & 0777) : -1;
    };
    QCOMPARE(modo(lista), 0600);
    QCOMPARE(modo(pasta), 0700);
    // Parent folders created along the way are closed to others too. In a full run this one
    // already exists, made by the save in gravarSubstituiInteiroSemSobras.
    QCOMPARE(modo(pasta_.filePath(QStringLiteral("nova"))), 0700);
}

// Runs on a QCoreApplication, so no display is needed; the models and their signals work without
// one.
QTEST_GUILESS_MAIN(TstListaLote)
#include "tst_listalote.moc"
