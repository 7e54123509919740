// The check of an XML document's bounds before it is parsed: what it counts and what it
// must not count (quoted text, comments, CDATA, processing instructions), each bound, and
// the same answer however the bytes are cut into pieces.
#include "common/verificadorxml.h"

#include <QtTest>

// QtTest keeps the values of a data table in QVariant, so a column of LimitesXml needs the type
// known to the meta-type system.
Q_DECLARE_METATYPE(LimitesXml)

namespace {

// The braces fill LimitesXml by position, so these parameters must keep the order of its fields.
// Rows that pass only the first two get bounds of 1000 bytes, far above their short documents.
LimitesXml com(int profundidade, int atributos, qint64 marca = 1000, qint64 texto = 1000, qint64 elementos = -1)
{
    return {profundidade, atributos, marca, texto, elementos};
}

QString verificar(const QByteArray &doc, const LimitesXml &l, qsizetype pedaco)
{
    // One checker takes all the pieces, so what it knows of an open tag or comment carries over a
    // cut. Ten bytes in pieces of 4 go in as 4, 4 and 2; the first refusal ends the loop.
    VerificadorXml v(l);
    QString erro;
    for (qsizetype i = 0; i < doc.size() && erro.isEmpty(); i += pedaco)
        erro = v.verificar(doc.constData() + i, std::min(pedaco, doc.size() - i));
    return erro;
}

} // namespace

class TstVerificadorXml : public QObject {
    Q_OBJECT

private slots:
    void limites_data();
    void limites();
};

void TstVerificadorXml::limites_data()
{
    QTest::addColumn<QByteArray>("documento");
    QTest::addColumn<LimitesXml>("limites");
    QTest::addColumn<QString>("mensagem"); // a fragment of the refusal; empty: within the bounds

    QTest::newRow("quoted > and =") << QByteArray("<a b=\"x>y=z\" c='=>='/>") << com(1, 2) << QString();
    QTest::newRow("attributes in a comment") << QByteArray("<a><!-- <b c=\"1\" d=\"2\" e=\"3\"> --></a>") << com(1, 2) << QString();
    // Were <!--> taken for a complete comment, the three attributes of <b> would count against the
    // bound of 2.
    QTest::newRow("<!--> opens a comment only")
        << QByteArray("<a><!--><b c=\"1\" d=\"2\" e=\"3\">--></a>") << com(1, 2) << QString();
    QTest::newRow("attributes in CDATA") << QByteArray("<a><![CDATA[<b c=1 d=2 e=3>]]></a>") << com(1, 2) << QString();
    QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>") << com(1, 0) << QString();
    QTest::newRow("too many attributes") << QByteArray("<a b=\"1\" c=\"2\" d=\"3\"/>") << com(1, 2) << "mais de 2 atributos";
    // <r> is level 1, <b> 2 and <c> 3; the next row refuses the same document at 2.
    QTest::newRow("siblings and empty elements") << QByteArray("<r><a></a><a/><b><c/></b></r>") << com(3, 0) << QString();
    QTest::newRow("nesting") << QByteArray("<r><a></a><a/><b><c/></b></r>") << com(2, 0) << "aninhados além de 2";
    QTest::newRow("tag too long") << QByteArray("<a b=\"123456789\"/>") << com(1, 1, 10) << "passa de 10 bytes";
    // Eight characters in all, but the bound of 4 holds for one text at a time.
    QTest::newRow("texts at the bound") << QByteArray("<a>1234</a><a>1234</a>") << com(1, 0, 10, 4) << QString();
    QTest::newRow("text too long") << QByteArray("<a>12345</a>") << com(1, 0, 10, 4) << "texto";
    QTest::newRow("comment too long") << QByteArray("<a><!--12345--></a>") << com(1, 0, 10, 4) << "texto";
    QTest::newRow("too many elements") << QByteArray("<a><b/><c/></a>") << com(2, 0, 10, 4, 2) << "mais de 2 elementos";
    QTest::newRow("document type") << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>") << com(1, 0)
                                   << QString::fromUtf8("declaração");
}

void TstVerificadorXml::limites()
{
    QFETCH(QByteArray, documento);
    QFETCH(LimitesXml, limites);
    QFETCH(QString, mensagem);
    const QString inteiro = verificar(documento, limites, documento.size());
    QVERIFY2(mensagem.isEmpty() ? inteiro.isEmpty() : inteiro.contains(mensagem), qPrintable(inteiro));
    // Cuts fall inside marks such as <!-- and ]]> too, and the refusal must be word for word the
    // same.
    for (qsizetype pedaco = 1; pedaco < documento.size(); ++pedaco)
        QCOMPARE(verificar(documento, limites, pedaco), inteiro);
}

QTEST_GUILESS_MAIN(TstVerificadorXml)
#include "tst_verificadorxml.moc"
