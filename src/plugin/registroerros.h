#pragma once
// The module's error handler and its log. Every error that escapes an event handler of
// the worksheet ends here: the connection is repaired after a lock conflict, an entry is
// appended to ZEKError.log in the host executable's folder, and the user is told.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <exception>

class TFormPrincipal;

class RegistroErros {
public:
    // Installed as the window's error handler (AmbientePrincipal::registrarErro).
    // A failure of the reconnection after a "deadlock" is not handled here: it leaves this
    // function before anything is logged or shown, for the host's own error handling.
    static void RegistrarErro(TFormPrincipal &f, const std::exception &erro);
    // Installed as AmbientePrincipal::registrarAviso: a log entry of class "Aviso", no dialog.
    static void RegistrarAviso(TFormPrincipal &f, const QString &aviso);

    // Appends one entry to <pasta>/ZEKError.log; returns false when the file could not be
    // written (then nothing else happens). A symbolic link in the file's place is not
    // followed: the log is written into that folder or not at all.
    static bool EscreverLog(const QString &pastaExecutavel, const QString &mensagem, const QString &classe,
                            const QString &objetoFoco, const QString &modulo,
                            const QDateTime &quando = QDateTime::currentDateTime());

    // The log is read with Windows tools: text in Windows-1252, "?" for what it cannot hold.
    static QByteArray paraWindows1252(const QString &texto);

    static const QString &NomeArquivo();
    static const QString &Rodape();
    // The extra line of the error dialog when the log could not be written.
    static const QString &AvisoLogNaoGravado();
};
