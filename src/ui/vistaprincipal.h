#pragma once
// The calculation worksheet on the screen: a top-level window with its frame, opened
// maximised, holding the form's view, scrolled when the screen is smaller than the
// worksheet.
#include <QWidget>

class TFormPrincipal;
class VistaForm;

class VistaPrincipal : public QWidget {
    Q_OBJECT

public:
    explicit VistaPrincipal(TFormPrincipal &f, QWidget *parent = nullptr);
    ~VistaPrincipal() override;

    VistaForm &vista() const { return *vista_; }

protected:
    bool event(QEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    void formAlterado();

    TFormPrincipal &form_;
    VistaForm *vista_;
    // The next activation of the window is the form's activation: the first one after it
    // is shown, and the return from any dialog of the module (message boxes included).
    // Windows of other programs do not count, nor a dialog the activation handler showed,
    // so a message of the activation cannot start it again.
    bool ativarAoVoltar_ = true;
    QSize tamanhoForm_;
};
