#pragma once
// The dialogs of the module on a screen: Qt message boxes, questions, beeps, the
// hourglass cursor, file dialogs, and modal forms shown through a VistaForm.
#include "forms/dialogs.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class DialogosQt : public Dialogs {
public:
    // The window the dialogs belong to; without one (or while it is hidden), the active
    // window of the moment.
    explicit DialogosQt(QWidget *janela = nullptr) : janela_(janela) {}
    void setJanela(QWidget *janela) { janela_ = janela; }

    // Called after a modal form closed. The worksheet's activation after every dialog is
    // the window's own (VistaPrincipal); this hook is for other owners of the dialogs.
    std::function<void()> aposModal;

    void mensagem(TipoMensagem tipo, const QString &texto, const QString &titulo = QString()) override;
    bool pergunta(const QString &texto, const QString &titulo, bool padraoNao = false) override;
    void bip(TipoBip tipo) override;
    void cursorEspera(bool ativo) override;
    QString abrirArquivo(const QString &titulo, const QString &filtro) override;
    QString abrirArquivoEm(const QString &titulo, const QString &filtro, const QString &pastaInicial,
                           const QString &extensaoPadrao) override;
    QString salvarArquivo(const QString &titulo, const QString &filtro, const QString &sugestao) override;
    // Shows the form in a modal dialog until a button with a modal result or the form's
    // own closing ends it; closing the dialog's window closes the form (Cancel).
    int executarModal(Form &form) override;
    void abrirNoAplicativo(const QString &caminho) override;

    // File filters written as "Description|*.a;*.b|..." in Qt's "Description (*.a *.b);;...";
    // a filter already in Qt's form is returned as it is.
    static QString filtroQt(const QString &filtro);

    // The title of one of the module's windows: its own caption, or the module's name for
    // one without (never the host program's name, which the platform would put there).
    static QString titulo(const QString &caption);
    // Qt's own Brazilian Portuguese texts (standard buttons, the file dialog), once per
    // program; false when the translation files are not installed.
    static bool instalarTraducoes();

private:
    QWidget *janela() const;

    QPointer<QWidget> janela_;
    bool cursorEspera_ = false;
};
