#pragma once
// A worksheet with only the calculation installed and no database. A test puts the store,
// the product code, the caption and the attributes where a product load would leave them,
// types into the fields, and reads the results back as the window shows them. Errors that
// reach the window's error handler are collected in `erros`.
#include "common/erros.h"
#include "worksheet/camposplanilha.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "pricing/calculadora.h"
#include "stores/lojas.h"
#include "worksheet/formprincipal.h"

#include <QStringList>
#include <QVariantMap>
#include <QtTest>

// Product attributes from a short description, e.g. "M importado pneu cst60 ipi=12.25":
// the line letter, "importado" (origin 1), the flags usada, lubrificante, bicicleta, eletrica,
// tinta, pneu, camara, the CST code "cst60", the sale-side IPI "ipi=<n>".
inline AtributosProduto atributos(const QString &descricao)
{
    AtributosProduto a;
    for (const QString &t : descricao.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (t == QLatin1String("M") || t == QLatin1String("O") || t == QLatin1String("B"))
            a.ProdutoFilo = t;
        else if (t == QLatin1String("importado"))
            a.ProdutoOrigem = 1;
        else if (t == QLatin1String("usada"))
            a.FlagBicicletaUsada = true;
        else if (t == QLatin1String("lubrificante"))
            a.FlagLubrificante = true;
        else if (t == QLatin1String("bicicleta"))
            a.FlagBicicleta = true;
        else if (t == QLatin1String("eletrica"))
            a.FlagBicicletaEletrica = true;
        else if (t == QLatin1String("tinta"))
            a.FlagTinta = true;
        else if (t == QLatin1String("pneu"))
            a.FlagPneu = true;
        else if (t == QLatin1String("camara"))
            a.FlagCamara = true;
        else if (t == QLatin1String("cst60"))
            a.CstIcms = QStringLiteral("60");
        else if (t.startsWith(QLatin1String("ipi=")))
            a.IpiSaidaProduto = t.mid(4).toDouble();
        else
            qFatal("unknown attribute %s", qPrintable(t));
    }
    a.FlagPneuCamara = a.FlagPneu || a.FlagCamara;
    return a;
}

// Field values by component name: campos({{Campo::eNF, 1000}, {Campo::eIPI_Entrada, 5}}).
inline QVariantMap campos(std::initializer_list<std::pair<const char *, double>> l)
{
    QVariantMap r;
    for (const auto &[k, v] : l)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

struct BancadaCalculo {
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    QStringList erros;
    TFormPrincipal f{app, AmbientePrincipal{QString(), [this](TFormPrincipal &, const std::exception &e) {
                                                erros << nomeClasseErro(e) + QStringLiteral(": ") + mensagemErro(e);
                                            }}};

    BancadaCalculo() { Calculadora::instalar(f); }

    EditNumero &num(const char *campo) const { return f.num(QString::fromUtf8(campo)); }
    double v(const char *campo) const { return num(campo).valor(); }
    QString texto(const char *campo) const { return num(campo).texto(); }
    void w(const char *campo, double valor) { num(campo).setValor(valor); }
    bool travado(const char *campo) const
    {
        const EditNumero &e = num(campo);
        return e.readOnly() && e.cor() == Cor::CinzaClaro && !e.tabStop();
    }
    bool destravado(const char *campo) const
    {
        const EditNumero &e = num(campo);
        return !e.readOnly() && e.cor() == Cor::Branco && e.tabStop();
    }

    void loja(const QString &nome)
    {
        ListaSuspensa &l = f.lista(Campo::eLojas);
        l.setItemIndex(l.itens().indexOf(nome));
        const Loja *registro = Lojas::porNome(nome);
        f.FlagLojaBike = registro && registro->bike;
    }

    // The worksheet as a load leaves it for a product: the product's code, caption and
    // attributes, the six prices at 0,01, which keeps the counter margins away from a zero
    // division.
    void produto(const QString &nomeLoja, int codigo, const QString &legenda, const QString &descricao = {})
    {
        loja(nomeLoja);
        f.edit(Campo::eCodigo).setTexto(QString::number(codigo));
        f.rotulo(Campo::lblProduto).setCaption(legenda);
        f.atributos = atributos(descricao);
        for (const char *c : {Campo::VlBalcao5, Campo::VlBalcao6, Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4})
            w(c, 0.01);
    }

    // Writes each field of the map (component name → number).
    void preencher(const QVariantMap &campos)
    {
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            num(it.key().toUtf8().constData()).setValor(it.value().toDouble());
    }

    void calcular() { Calculadora(f).Calcular(); }

    // Gives the field the focus and types the text, key by key, as a person would.
    void digitarEm(const char *campo, const QString &texto)
    {
        QVERIFY2(f.setFocus(num(campo)), campo);
        f.digitar(texto);
    }
    // Moves the focus to a field without handlers of its own, so the one that had it is left.
    void sair() { f.setFocus(num(Campo::eQuantMaxima)); }
};

// Compares every field of the map (component name → expected number) with the field.
#define CONFERIR_CAMPOS(bancada, esperado)                                                                  \
    do {                                                                                                   \
        const QVariantMap esperado_ = (esperado);                                                          \
        for (auto it_ = esperado_.cbegin(); it_ != esperado_.cend(); ++it_) {                             \
            const double lido_ = (bancada).v(it_.key().toUtf8().constData());                              \
            if (!qFuzzyCompare(1 + lido_, 1 + it_.value().toDouble()))                                     \
                QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3")                                      \
                                     .arg(it_.key(), (bancada).num(it_.key().toUtf8().constData()).texto()) \
                                     .arg(it_.value().toDouble())));                                       \
        }                                                                                                  \
    } while (0)
