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
//   mostrar CAMPO...           "CAMPO = <text>" plus marks: [somente leitura], [desabilitado],
//                              [oculto], [marcado]/[desmarcado]; "janela" gives the caption
//   dialogos                   the dialogs shown since the last call, then forgets them
//   foco?                      the control that has the focus
//   eco TEXTO                  prints the text
// A line that fails prints "erro na linha N: <message>" and the script goes on.
#include <QString>
#include <QStringList>

class Controle;
class DialogosRoteiro;
class Form;

class Roteiro {
public:
    Roteiro(Form &form, DialogosRoteiro &dialogos);

    // Runs every line and returns what the script printed, one line each, "\n"-ended.
    QString executar(const QString &roteiro);

    // How `mostrar` prints one control.
    static QString descrever(const Controle &c);

private:
    void executarLinha(const QString &linha, QStringList &saida);
    Controle &controle(const QString &nome) const;
    void escolherLoja(const QString &nome);
    void pressionar(const QString &nomeTecla);
    void responder(const QString &resposta);
    void mostrar(const QStringList &nomes, QStringList &saida) const;
    void listarDialogos(QStringList &saida);

    Form &form_;
    DialogosRoteiro &dialogos_;
};
