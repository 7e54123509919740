#pragma once
// Message boxes, questions, beeps, the hourglass cursor, file dialogs and modal forms.
// The Qt window uses real dialogs; tests and scripted sessions queue the answers and
// read back every text that was shown.
#include <QString>

class Form;

enum class TipoMensagem {
    Informacao, // information icon, OK
    Erro,       // error icon, OK
    Simples,    // plain message box, OK
};

enum class TipoBip {
    Informacao, // the asterisk sound
    Erro,       // the hand sound
};

// Results of a modal form, as the buttons that close it give them.
namespace ResultadoModal {
constexpr int Nenhum = 0;
constexpr int Ok = 1;
constexpr int Cancelar = 2;
} // namespace ResultadoModal

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void mensagem(TipoMensagem tipo, const QString &texto, const QString &titulo = QString()) = 0;
    // Yes/No question; returns true for Yes.
    virtual bool pergunta(const QString &texto, const QString &titulo, bool padraoNao = false) = 0;
    virtual void bip(TipoBip tipo) = 0;
    virtual void cursorEspera(bool ativo) = 0;
    // Empty text when the user cancels.
    virtual QString abrirArquivo(const QString &titulo, const QString &filtro) = 0;
    // The same, opening in a folder and adding the default extension to a bare name.
    virtual QString abrirArquivoEm(const QString &titulo, const QString &filtro, const QString &pastaInicial,
                                   const QString &extensaoPadrao)
    {
        return abrirArquivo(titulo, filtro);
    }
    virtual QString salvarArquivo(const QString &titulo, const QString &filtro, const QString &sugestao) = 0;
    // Shows the form modally and returns how it was closed.
    virtual int executarModal(Form &form) = 0;
    // Offers a file the module wrote (an exported workbook) to the desktop's default
    // application for its kind, without waiting for it.
    virtual void abrirNoAplicativo(const QString &caminho) = 0;
};
