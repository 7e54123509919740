#pragma once
// Dialogs without a screen: answers are queued beforehand (by a test or a session
// script) and every text shown is recorded, in order. A question with no queued answer
// is answered No, a file dialog is cancelled, a modal form is closed with Cancel.
#include "forms/dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

struct RegistroDialogo {
    QString tipo;     // "informação", "erro", "mensagem", "pergunta", "bip", "abrir", "salvar", "modal", "aplicativo"
    QString titulo;
    QString texto;
    QString resposta; // what the dialog answered, for questions, files and modal forms
};

class DialogosRoteiro : public Dialogs {
public:
    using AcaoModal = std::function<int(Form &)>;

    void responderPergunta(bool sim) { perguntas_.push_back(sim); }
    void responderArquivo(const QString &caminho) { arquivos_.push_back(caminho); }
    // The action works on the modal form (types, clicks) and returns its modal result.
    void responderModal(AcaoModal acao) { modais_.push_back(std::move(acao)); }
    void responderModal(int resultado)
    {
        modais_.push_back([resultado](Form &) { return resultado; });
    }

    const std::vector<RegistroDialogo> &registros() const { return registros_; }
    // The texts of the message boxes and questions shown, in order.
    QStringList textos() const;
    void limpar() { registros_.clear(); }
    bool cursorEsperaAtivo() const { return cursorEspera_; }
    // Called after every dialog closed (message box, question, file dialog, modal form),
    // as a window activation follows each of them on a screen. Not after a beep.
    std::function<void()> aposDialogo;
    // Called when a modal form opens (true) and when it has closed (false), so that a
    // session with a screen can show its window meanwhile.
    std::function<void(Form &, bool)> janelaModal;

    void mensagem(TipoMensagem tipo, const QString &texto, const QString &titulo) override;
    bool pergunta(const QString &texto, const QString &titulo, bool padraoNao) override;
    void bip(TipoBip tipo) override;
    void cursorEspera(bool ativo) override { cursorEspera_ = ativo; }
    QString abrirArquivo(const QString &titulo, const QString &filtro) override;
    QString salvarArquivo(const QString &titulo, const QString &filtro, const QString &sugestao) override;
    int executarModal(Form &form) override;
    // Records "aplicativo" with the file's path; nothing is opened.
    void abrirNoAplicativo(const QString &caminho) override;

private:
    void fechou();

    std::deque<bool> perguntas_;
    std::deque<QString> arquivos_;
    std::deque<AcaoModal> modais_;
    std::vector<RegistroDialogo> registros_;
    bool cursorEspera_ = false;
};
