// The store registry walked row by row: every store has what the module needs of it (a
// formula, its rates, its key, a default location, a radio button of the summary or
// none, a profile in the demo data), so a store added incompletely fails here.
#include "catalogo.h"
#include "pricing/formulas.h"
#include "stores/lojas.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <cmath>

class TstLojas : public QObject {
    Q_OBJECT

private slots:
    void cadaLoja_data();
    void cadaLoja();
    void nomesChavesELocaisUnicos();
};

void TstLojas::cadaLoja_data()
{
    QTest::addColumn<int>("indice");
    for (int i = 0; i < Lojas::Quantidade; ++i)
        QTest::newRow(Lojas::Tabela[i].nome) << i;
}

void TstLojas::cadaLoja()
{
    QFETCH(int, indice);
    const Loja &l = Lojas::Tabela[indice];

    QVERIFY2(Formulas::porId(l.formula), "a loja não tem fórmula");
    for (double taxa : {l.taxas.fgts, l.taxas.irpj, l.taxas.csll, l.taxas.previdencia})
        QVERIFY2(std::isfinite(taxa) && taxa >= 0 && taxa < 100, qPrintable(QString::number(taxa)));

    // The key is what dbconfig.ini holds: plain ASCII, no blanks.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9-]+$")).match(Lojas::chave(l)).hasMatch());
    QVERIFY(l.localPadrao && *l.localPadrao);
    if (l.radio)
        QVERIFY2(QRegularExpression(QStringLiteral("^c[A-Za-z0-9]+$")).match(QLatin1String(l.radio)).hasMatch(), l.radio);
    QCOMPARE(Lojas::porNome(Lojas::nome(l)), &l);

    bool temPerfil = false;
    for (const demo::PerfilLoja &p : demo::Perfis)
        temPerfil = temPerfil || Lojas::chave(l) == QLatin1String(p.chave);
    QVERIFY2(temPerfil, "a loja não tem perfil nos dados de demonstração");
}

void TstLojas::nomesChavesELocaisUnicos()
{
    QSet<QString> nomes, chaves, radios, locais;
    for (const Loja &l : Lojas::Tabela) {
        nomes << Lojas::nome(l);
        chaves << Lojas::chave(l);
        locais << QString::fromUtf8(l.localPadrao);
        if (l.radio)
            QVERIFY2(!radios.contains(QLatin1String(l.radio)), l.radio);
        if (l.radio)
            radios << QLatin1String(l.radio);
    }
    QCOMPARE(nomes.size(), Lojas::Quantidade);
    QCOMPARE(chaves.size(), Lojas::Quantidade);
    QCOMPARE(locais.size(), Lojas::Quantidade);
    QVERIFY(nomes.contains(QString::fromUtf8(Lojas::Matriz)));
    QVERIFY(!chaves.contains(QLatin1String(Lojas::ChaveSuporte)));
}

QTEST_GUILESS_MAIN(TstLojas)
#include "tst_lojas.moc"
