#pragma once
// Scripted sessions: a plain-text list of what a user does on a form (choose a store,
// type, press keys, click, answer the next dialog) and what to print of what the window
// shows. It drives the form model exactly as the view does, so a script behaves the same
// with a window on the screen or without one.
//
// One command per line; blank lines and lines starting with "#" are skipped:
//   loja NOME                  choose the store in eLojas, as a user picking it
//   foco CAMPO                 move the focus (exit handler of the old field, enter of the new)
//   digitar TEXTO              type the rest of the line into the focused field, key by key
//   tecla Enter|Esc|F5|F6|Backspace|Tab|ShiftTab
//   clicar CAMPO               a mouse click on the control
//   responder sim|nao          answer of the next Yes/No question
//   responder arquivo CAMINHO  answer of the next file dialog
//   responder modal ok|cancelar  how the next modal window closes
//   responder modal roteiro    the next modal window stays open: the lines after the one
//                              that opens it act on it until it closes (or `fechar`)
//   escolher CAMPO ITEM        picks the item (its text) in a drop-down list, as a user
//   fechar                     closes the modal window the script is in, as its title bar does
//   capturar ARQUIVO.png       a picture of the window the script is in (with a screen)
// Names of controls: CAMPO is looked up in the window the script is in, then in the
// windows below it; FORM.CAMPO names the window (FrmLote or TFrmLote). A grid's cell is
// GRADE[N].CAMPO (rows from 1): `foco` makes it the current cell, `digitar` types into
// it and `tecla Enter` writes it; `mostrar GRADE[N]` prints a row, `mostrar GRADE` the
// whole grid.
//   mostrar CAMPO...           "CAMPO = <text>" plus marks: [somente leitura], [desabilitado],
//                              [oculto], [marcado]/[desmarcado]; "janela" gives the caption
//   dialogos                   the dialogs shown since the last call, then forgets them
//   foco?                      the control that has the focus
//   eco TEXTO                  prints the text
// A line that fails prints "erro na linha N: <message>" and the script goes on.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Controle;
class DialogosRoteiro;
class Form;
class Grade;

class Roteiro {
public:
    Roteiro(Form &form, DialogosRoteiro &dialogos);

    // Runs every line and returns what the script printed, one line each, "\n"-ended.
    QString executar(const QString &roteiro);

    // How `mostrar` prints one control.
    static QString descrever(const Controle &c);
    // One row of a grid: "NOME[N] = CAMPO=texto; ..." over its visible columns.
    static QString descreverLinha(const Grade &g, int linha);

    // Saves a picture of a form's window; false when it has none on the screen.
    std::function<bool(Form &, const QString &)> capturar;

private:
    // A control named in a script: the control, and for a grid cell its row and field.
    struct Alvo {
        Form *form = nullptr;
        Controle *controle = nullptr;
        int linha = -1;     // grid row (from 0); -1: the whole control
        QString campo;      // grid field; empty: the whole row
    };

    void executarLinha(const QString &linha, QStringList &saida);
    // Runs the script's lines on an open modal form until it closes; its modal result.
    int continuarEm(Form &modal);
    Form &atual() const { return *pilha_.back(); }
    Alvo alvo(const QString &nome) const;
    Controle &controle(const QString &nome) const;
    void focar(const QString &nome);
    void escolherLoja(const QString &nome);
    void escolherItem(const QString &resto);
    void pressionar(const QString &nomeTecla);
    void responder(const QString &resposta);
    void mostrar(const QStringList &nomes, QStringList &saida) const;
    void listarDialogos(QStringList &saida);

    Form &form_;
    DialogosRoteiro &dialogos_;
    // The windows the script is in: the form it was started on, then each open modal one.
    std::vector<Form *> pilha_;
    QStringList linhas_;
    int proxima_ = 0;
    QStringList *saida_ = nullptr;
};
