#pragma once
// Qt widgets for any form model. The model holds the state; this view only mirrors it:
// one widget per control, named after the component, placed where the model says. What
// the user does goes back through the model (keys, focus, clicks, choices), and what the
// model changes comes back through the observer. The view must go before its form.
#include "forms/form.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class Grade;
class QLabel;

class VistaForm : public QWidget, public ObservadorForm {
    Q_OBJECT

public:
    explicit VistaForm(Form &form, QWidget *parent = nullptr);
    ~VistaForm() override;

    Form &form() const { return form_; }

    // The widget of a control (null for a name the form does not have).
    QWidget *widget(const QString &nome) const;
    QWidget *widget(const Controle &c) const { return widgets_.value(&c); }
    // The small label drawn above an edit, a date picker or a list (null for other kinds).
    QLabel *rotuloDe(const Controle &c) const { return rotulos_.value(&c); }

    // Saves a picture of the form as it is painted now.
    bool capturar(const QString &png);

    void controleMudou(Controle &c) override;
    void focoMudou(Controle *novo) override;
    void formMudou() override;
    void processarMensagens() override;
    void atualizar(const std::vector<Controle *> &apenas) override;
    void pintarAgora(Controle &c) override;

signals:
    // Caption, size, visibility or modal result of the form changed.
    void formAlterado();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void criarWidgets();
    QWidget *criarWidget(Controle &c, QWidget *pai);
    void ligarSinais(Controle &c, QWidget *w);
    void espelhar(Controle &c);
    void espelharGeometria(Controle &c, QWidget *w);
    // How far the area of a parent (null: the form) grew beyond its designed size.
    QSize crescimento(const Controle *pai) const;
    void mostrarMolduraFoco();
    void espelharSelecao(Controle &c);
    void sincronizarFoco();
    // A control shown disabled because a long operation takes input only at its "Parar".
    bool bloqueado(const Controle &c) const;
    void espelharHabilitado(const Controle &c, QWidget *w);
    // While a long operation runs, the widgets show the model at its updates only.
    bool soNasAtualizacoes() const;
    // processarMensagens, or an operation's update (atualizar).
    void processar(bool atualizacao, const std::vector<Controle *> &apenas);

    bool tecla(Controle *c, QKeyEvent *ev);
    bool focoEntrou(Controle &c, QFocusEvent *ev);
    // Enter in a grid: the next row becomes the current one.
    void descerLinha(Grade &g);
    bool mouse(Controle &c, QEvent *ev);
    // A user's action on a widget (null: on the form): runs it through the dispatcher, then
    // shows the model's state again, since the model may refuse or undo what the widget
    // already did by itself.
    template <class F>
    void acaoDoUsuario(Controle *c, F acao);

    Form &form_;
    ObservadorForm *observadorAnterior_;
    QHash<const Controle *, QWidget *> widgets_;
    QHash<const Controle *, QLabel *> rotulos_;
    QHash<const QObject *, Controle *> controlePorWidget_;
    // Set while the view writes into widgets, so the widgets' own signals are not taken
    // for the user's doing.
    int espelhando_ = 0;
    // The edit whose focus came from the mouse press being handled: that press keeps the
    // model's selection instead of placing a caret.
    const Controle *focoPorClique_ = nullptr;
    // The control whose widget shows the focus, for the selection shown.
    Controle *focoMostrado_ = nullptr;
    bool ignorarSoltura_ = false;
    // Drawn around the control that has the focus, whatever its style shows of it.
    QWidget *moldura_ = nullptr;
    // Whether the widgets show the restriction of a long operation; the controls changed
    // since its last update (or, until the view shows the restriction, since it began), and
    // whether the focus moved.
    bool bloqueada_ = false;
    QSet<Controle *> pendentes_;
    bool focoPendente_ = false;
};
