#pragma once
// Builds the demo chain: thirteen store databases, the support database and
// dbconfig.ini, in one folder, from the template databases of the build. The data come
// from catalogo.h and a fixed random seed per store, so two runs on the same day give the
// same databases (dates are counted back from today).
#include <QString>
#include <QStringList>

namespace demo {

class ConstrutorDemo {
public:
    ConstrutorDemo(QString destino, QString modelos);

    // Throws std::runtime_error with the failing step and the driver's message.
    void construir();

    // One line per database written, for the builder's output.
    const QStringList &relatorio() const { return relatorio_; }
    QString destino() const { return destino_; }

private:
    void construirLoja(int indice);
    void construirSuporte();
    void escreverDbConfig();
    QString copiarModelo(const QString &modelo, const QString &arquivo);

    QString destino_;
    QString modelos_;
    QStringList relatorio_;
};

} // namespace demo
