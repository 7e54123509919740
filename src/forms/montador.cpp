/*
 * Each method creates one control through the form's criar, gives it its bounds and caption, and
 * returns a reference so the caller can go on configuring it. The builder holds nothing but the
 * form reference, so the form must outlive it, and calls do not depend on one another.
 */
#include "forms/montador.h"

Rotulo &Montador::rotulo(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption, int h)
{
    auto &r = f_.criar<Rotulo>(nome, pai);
    r.setBounds(x, y, w, h);
    r.setCaption(caption);
    return r;
}

Painel &Montador::painel(const QString &nome, Controle *pai, int x, int y, int w, int h, const QString &caption)
{
    auto &p = f_.criar<Painel>(nome, pai);
    p.setBounds(x, y, w, h);
    p.setCaption(caption);
    return p;
}

EditTexto &Montador::texto(const QString &nome, Controle *pai, int x, int y, int w, const QString &rotulo)
{
    // Input fields share AlturaCampo as their height, so callers pass only a width. A field at y
    // 40 covers 40 to 62, and its label takes the 15 px from 25 to 40, which the layout has to
    // leave free.
    auto &e = f_.criar<EditTexto>(nome, pai);
    e.setBounds(x, y, w, AlturaCampo);
    e.setCaption(rotulo);
    return e;
}

EditNumero &Montador::numero(const QString &nome, int decimais, bool milhares, Controle *pai, int x, int y, int w,
                             const QString &rotulo, bool somenteLeitura)
{
    auto &e = f_.criar<EditNumero>(nome, decimais, milhares, pai);
    e.setBounds(x, y, w, AlturaCampo);
    e.setCaption(rotulo);
    // Both settings go together: setReadOnly is called for the typing and setTabStop for the tab
    // order. A field made read-only later by other code keeps its tab stop unless that is changed
    // too.
    if (somenteLeitura) {
        e.setReadOnly(true);
        e.setTabStop(false);
    }
    return e;
}

SeletorData &Montador::data(const QString &nome, Controle *pai, int x, int y, int w, const QString &rotulo)
{
    auto &d = f_.criar<SeletorData>(nome, pai);
    d.setBounds(x, y, w, AlturaCampo);
    d.setCaption(rotulo);
    return d;
}

ListaSuspensa &Montador::lista(const QString &nome, Controle *pai, int x, int y, int w, const QStringList &itens,
                              const QString &rotulo)
{
    auto &l = f_.criar<ListaSuspensa>(nome, pai);
    l.setBounds(x, y, w, AlturaCampo);
    l.setItens(itens);
    l.setCaption(rotulo);
    return l;
}

CaixaMarcacao &Montador::caixa(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption,
                              bool marcada)
{
    auto &c = f_.criar<CaixaMarcacao>(nome, pai);
    c.setBounds(x, y, w, 18);
    c.setCaption(caption);
    c.setChecked(marcada); // before any handler is attached
    return c;
}

// Takes no initial state, unlike caixa, so the caller marks the option that starts selected.
BotaoOpcao &Montador::opcao(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption)
{
    auto &o = f_.criar<BotaoOpcao>(nome, pai);
    o.setBounds(x, y, w, 18);
    o.setCaption(caption);
    return o;
}

Botao &Montador::botao(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption, int h)
{
    auto &b = f_.criar<Botao>(nome, pai);
    b.setBounds(x, y, w, h);
    b.setCaption(caption);
    return b;
}

Grade &Montador::grade(const QString &nome, Controle *pai, int x, int y, int w, int h, std::vector<ColunaGrade> colunas)
{
    auto &g = f_.criar<Grade>(nome, pai);
    g.setBounds(x, y, w, h);
    g.setColunas(std::move(colunas));
    return g;
}
