#pragma once
// Builds the demo chain: thirteen store databases, the support database and
// dbconfig.ini, in one folder, from the template databases of the build. The data come
// from catalogo.h and a fixed random seed per store, so two runs on the same day give the
// same databases (dates are counted back from today).
//
// Each database is filled in one transaction on a copy of its template and only then takes
// its final name, so a failed run leaves no half-filled database under a store's name.
#include <QDate>
#include <QString>
#include <QStringList>

namespace demo {

class ConstrutorDemo {
public:
    ConstrutorDemo(QString destino, QString modelos, QDate hoje = QDate::currentDate());

    // Throws std::runtime_error with the failing step and the driver's message.
    void construir();

    // One line per database written, for the builder's output.
    const QStringList &relatorio() const { return relatorio_; }
    QString destino() const { return destino_; }

    // File name of a store's database in the destination folder, by its dbconfig.ini key.
    static QString arquivoDaLoja(const QString &chave);
    static QString arquivoSuporte() { return QStringLiteral("suporte.fdb"); }

private:
    void construirLoja(int indice);
    void construirSuporte();
    void escreverDbConfig();
    void escreverPlanilhaLote();
    QString copiarModelo(const QString &modelo, const QString &arquivo);
    void publicar(const QString &temporario, const QString &arquivo);

    QString destino_;
    QString modelos_;
    QDate hoje_;
    QStringList relatorio_;
};

} // namespace demo
