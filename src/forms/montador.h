#pragma once
// Builds a form's controls with their geometry, one call per control. The caption of an
// input is its label, which the view draws in the 15 px above the control.
#include "forms/form.h"
#include "forms/grade.h"

class Montador {
public:
    explicit Montador(Form &f) : f_(f) {}

    static constexpr int AlturaCampo = 22;

    Rotulo &rotulo(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption = {}, int h = 16);
    Painel &painel(const QString &nome, Controle *pai, int x, int y, int w, int h, const QString &caption = {});
    EditTexto &texto(const QString &nome, Controle *pai, int x, int y, int w, const QString &rotulo = {});
    // A number field; a read-only one is filled by the system and left out of the tab order.
    EditNumero &numero(const QString &nome, int decimais, bool milhares, Controle *pai, int x, int y, int w,
                       const QString &rotulo = {}, bool somenteLeitura = false);
    SeletorData &data(const QString &nome, Controle *pai, int x, int y, int w, const QString &rotulo = {});
    ListaSuspensa &lista(const QString &nome, Controle *pai, int x, int y, int w, const QStringList &itens,
                         const QString &rotulo = {});
    CaixaMarcacao &caixa(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption,
                         bool marcada = false);
    BotaoOpcao &opcao(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption);
    Botao &botao(const QString &nome, Controle *pai, int x, int y, int w, const QString &caption, int h = 28);
    Grade &grade(const QString &nome, Controle *pai, int x, int y, int w, int h, std::vector<ColunaGrade> colunas);

private:
    Form &f_;
};
