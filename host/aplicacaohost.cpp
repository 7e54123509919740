/*
 * Runs host code and Qt's event delivery inside one catch, stores the message of what was thrown
 * and prints it on standard error, adding a message box unless semJanela is set.
 */
#include "aplicacaohost.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

bool AplicacaoHost::protegido(const std::function<void()> &codigo)
{
    try {
        codigo();
        return true;
    } catch (const std::exception &e) {
        ultimoRecurso(QString::fromUtf8(e.what()));
    } catch (...) {
        ultimoRecurso(QStringLiteral("erro desconhecido"));
    }
    return false;
}

bool AplicacaoHost::notify(QObject *receptor, QEvent *evento)
{
    // Stays false when delivery throws, so Qt sees the event as not handled.
    bool tratado = false;
    protegido([&] { tratado = QApplication::notify(receptor, evento); });
    return tratado;
}

void AplicacaoHost::ultimoRecurso(const QString &mensagem)
{
    ultimoErro_ = mensagem;
    std::fprintf(stderr, "%s\n", QStringLiteral("calculos-host: erro não tratado: %1").arg(mensagem).toUtf8().constData());
    if (!semJanela)
        QMessageBox(QMessageBox::NoIcon, applicationName(), mensagem, QMessageBox::Ok).exec();
}
