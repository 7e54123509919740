#pragma once
// The module put together: the application object with its dialogs (Qt dialogs, or the
// scripted ones of an automated session), the worksheet TFormPrincipal with every
// subsystem installed on it, and the worksheet's Qt view when widgets are used.
//
// Ownership: the module is a QObject child of the host's owner component (or of the
// application when the host gives none), so the owner frees it, and with it the window.
// The view goes first, then the worksheet, then the dialogs.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <memory>

class Aplicacao;
class Dialogs;
class DialogosRoteiro;
class TFormPrincipal;


struct OpcoesModulo {
    // Folder of the host executable: dbconfig.ini is read and ZEKError.log written there.
    QString pastaExecutavel;
    // Dialogs answered from a script (DialogosRoteiro) instead of asking a person.
    bool roteiro = false;
    // A Qt window for the worksheet; without it the worksheet runs as a model only
    // (and the dialogs are the scripted ones).
    bool comJanela = true;
    // Owner window of the view: the view is a window of its own that stays with it.
    QWidget *dono = nullptr;
};

class Modulo : public QObject {
    Q_OBJECT

public:
    explicit Modulo(OpcoesModulo opcoes, QObject *pai = nullptr);
    ~Modulo() override;

    // Creates the worksheet (its creation handler runs here), installs every subsystem and,
    // with widgets, creates the view, not yet shown. Once per module.
    TFormPrincipal &criarJanela();

    // Every subsystem's handlers and hooks on the worksheet.
    static void instalarSubsistemas(TFormPrincipal &f);

    const OpcoesModulo &opcoes() const { return opcoes_; }
    Aplicacao &aplicacao() const { return *aplicacao_; }
    Dialogs &dialogs() const { return *dialogos_; }
    // The scripted dialogs; null when real dialogs ask a person.
    DialogosRoteiro *dialogosRoteiro() const { return roteiro_; }
    bool temJanela() const { return form_ != nullptr; }
    // The worksheet; criarJanela() must have run.
    TFormPrincipal &form() const;
    // The Qt window, null without widgets (or once its owner freed it).
    QWidget *vista() const { return vista_.data(); }

private:
    OpcoesModulo opcoes_;
    std::unique_ptr<Dialogs> dialogos_;
    DialogosRoteiro *roteiro_ = nullptr;
    std::unique_ptr<Aplicacao> aplicacao_;
    std::unique_ptr<TFormPrincipal> form_;
    QPointer<QWidget> vista_;
};
