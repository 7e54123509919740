/*
 * Keeps a chart's series and derives its caption from them: two series of 12 and 24 points give "2
 * séries, 36 pontos".
 */
#include "forms/grafico.h"

Grafico::Grafico(Form &f, QString nome, Controle *pai) : Controle(f, TipoControle::Grafico, std::move(nome), pai) {}

void Grafico::setSeries(std::vector<SerieGrafico> series)
{
    series_ = std::move(series);
    size_t pontos = 0;
    for (const SerieGrafico &s : series_)
        pontos += s.pontos.size();
    // setCaption tells the view.
    setCaption(QString::fromUtf8("%1 séries, %2 pontos").arg(series_.size()).arg(pontos));
    mudou();
}
