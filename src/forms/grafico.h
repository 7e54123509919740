#pragma once
// A chart as a model: series of dated points, each point with a text of its own (where it
// came from), for a window that shows how values moved over time. The model holds every
// series, so a test or a scripted session reads them without any widget; the Qt view
// only draws them. Its caption sums it up ("3 séries, 36 pontos").
#include "forms/controles.h"

#include <QDateTime>
#include <vector>

struct PontoGrafico {
    QDateTime quando;
    double valor = 0;
    QString rotulo;
};

struct SerieGrafico {
    QString nome;
    std::vector<PontoGrafico> pontos;
    bool soMarcas = false;     // markers without a line (the origin of each point)
    bool eixoDireito = false;  // on the right-hand axis
    int cor = Cor::Preto;      // a Windows colour value
};

class Grafico : public Controle {
public:
    Grafico(Form &f, QString nome, Controle *pai = nullptr);
    bool focavel() const override { return false; }

    const std::vector<SerieGrafico> &series() const { return series_; }
    void setSeries(std::vector<SerieGrafico> series);
    // Titles of the two value axes.
    QString eixoEsquerdo, eixoDireito;

private:
    std::vector<SerieGrafico> series_;
};
