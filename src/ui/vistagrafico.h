#pragma once
// The Qt Charts view of a chart model (Grafico): dates along the bottom, the series on
// the left or right value axis, marker-only series for the origin of each point. Only
// draws: every series comes from the model, redrawn whole when it changes.
class Grafico;
class QWidget;

namespace VistaGrafico {
QWidget *criar(QWidget *pai);
void espelhar(QWidget *vista, const Grafico &g);
} // namespace VistaGrafico
