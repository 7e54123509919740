/*
 * Draws a Grafico into a Qt chart. criar makes an empty view once; espelhar then takes out the
 * series and axes the chart has and builds new ones from the model. While it copies the points it
 * also collects the lowest and highest date and value, and sets the axis ranges from them at the
 * end.
 */
#include "ui/vistagrafico.h"
#include "forms/grafico.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <limits>

namespace {

// A Windows colour value (0x00BBGGRR).
QColor cor(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The shapes that tell one marker-only series from another, in order.
const QScatterSeries::MarkerShape Formas[] = {QScatterSeries::MarkerShapeCircle, QScatterSeries::MarkerShapeRectangle,
                                              QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeStar};

} // namespace

namespace VistaGrafico {

QWidget *criar(QWidget *pai)
{
    auto *v = new QChartView(new QChart, pai);
    v->setRenderHint(QPainter::Antialiasing);
    v->chart()->legend()->setAlignment(Qt::AlignBottom);
    v->chart()->setMargins(QMargins(4, 4, 4, 4));
    return v;
}

// vista must come from criar: the cast to QChartView is not checked at run time.
void espelhar(QWidget *vista, const Grafico &g)
{
    QChart *chart = static_cast<QChartView *>(vista)->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a);

    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("MM/yyyy"));
    auto *esquerdo = new QValueAxis;
    esquerdo->setTitleText(g.eixoEsquerdo);
    esquerdo->setLabelFormat(QStringLiteral("%.2f"));
    auto *direito = new QValueAxis;
    direito->setTitleText(g.eixoDireito);
    direito->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(esquerdo, Qt::AlignLeft);
    chart->addAxis(direito, Qt::AlignRight);

    // Both ranges start inverted, so the first point sets both ends. Without points they stay
    // inverted, and the tests below leave that axis with its own range. In min and max, index 0 is
    // the left axis and 1 the right.
    qint64 de = std::numeric_limits<qint64>::max(), ate = std::numeric_limits<qint64>::min();
    double min[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double max[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    int forma = 0;
    for (const SerieGrafico &s : g.series()) {
        QXYSeries *serie = nullptr;
        if (s.soMarcas) {
            auto *m = new QScatterSeries;
            // Only marker series advance forma. The fifth one gets the circle again, as 4 % 4 is
            // 0.
            m->setMarkerShape(Formas[forma++ % std::size(Formas)]);
            m->setMarkerSize(11);
            m->setColor(cor(s.cor));
            m->setBorderColor(cor(s.cor).darker());
            serie = m;
        } else {
            auto *l = new QLineSeries;
            QPen caneta(cor(s.cor));
            caneta.setWidth(2);
            l->setPen(caneta);
            serie = l;
        }
        serie->setName(s.nome);
        const int eixo = s.eixoDireito ? 1 : 0;
        for (const PontoGrafico &p : s.pontos) {
            const qint64 t = p.quando.toMSecsSinceEpoch();
            serie->append(double(t), p.valor);
            de = std::min(de, t);
            ate = std::max(ate, t);
            min[eixo] = std::min(min[eixo], p.valor);
            max[eixo] = std::max(max[eixo], p.valor);
        }
        chart->addSeries(serie);
        // Qt attaches an axis only to a series already in the chart, so addSeries comes first.
        serie->attachAxis(x);
        serie->attachAxis(s.eixoDireito ? direito : esquerdo);
    }
    if (de <= ate) {
        // A day on each side keeps the first and last points off the frame.
        constexpr qint64 Dia = 24LL * 3600 * 1000;
        x->setRange(QDateTime::fromMSecsSinceEpoch(de - Dia), QDateTime::fromMSecsSinceEpoch(ate + Dia));
    }
    QValueAxis *eixos[2] = {esquerdo, direito};
    for (int i = 0; i < 2; ++i)
        if (min[i] <= max[i]) {
            // A tenth of the span, but at least 1: values 10 to 50 give 6 to 54, and a lone value
            // 3 gives 2 to 4 instead of an empty range.
            const double folga = std::max(1.0, (max[i] - min[i]) * 0.1);
            eixos[i]->setRange(min[i] - folga, max[i] + folga);
        }
}

} // namespace VistaGrafico
