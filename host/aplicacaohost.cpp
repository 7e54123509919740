#include "aplicacaohost.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

bool AplicacaoHost::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        ultimoRecurso(QString::fromUtf8(e.what()));
    } catch (...) {
        ultimoRecurso(QStringLiteral("erro desconhecido"));
    }
    return false;
}

void AplicacaoHost::ultimoRecurso(const QString &mensagem)
{
    ultimoErro_ = mensagem;
    std::fprintf(stderr, "%s\n", QStringLiteral("calculos-host: erro não tratado: %1").arg(mensagem).toUtf8().constData());
    if (!semJanela)
        QMessageBox(QMessageBox::NoIcon, applicationName(), mensagem, QMessageBox::Ok).exec();
}
