#pragma once
// The calculation worksheet (main window) as a model: every field under its component
// name, the session values handed over by the host, the connection, and the window-wide
// handlers. Subsystems (pricing, saving, batch, summary) work on this state.
#include "forms/form.h"
#include "stores/conexao.h"

#include <QString>
#include <exception>
#include <functional>

class TFormPrincipal;

// What the window needs from its surroundings.
struct AmbientePrincipal {
    // Folder of the running host executable: dbconfig.ini and ZEKError.log live there.
    QString pastaExecutavel;
    // The module's error handler; the creation handler installs it for every handler.
    std::function<void(TFormPrincipal &, const std::exception &)> registrarErro;
};

class TFormPrincipal : public Form {
public:
    TFormPrincipal(Aplicacao &app, AmbientePrincipal ambiente);
    ~TFormPrincipal() override;

    const AmbientePrincipal &ambiente() const { return ambiente_; }
    Dialogs &dialogs() const;

    // Session values handed over by the host.
    QString BancoSessao;
    QString UsuarioSessao;
    int ValorHost = 0;
    QString LojaSelecionada;

    // The shared connection.
    Conexao AIBZEK;

    // Shows a progress text on the status panel Panel1 and paints it at once.
    void MostrarStatus(const QString &texto);

    // Typed access to the fields by component name.
    EditNumero &num(const QString &nome) const { return obter<EditNumero>(nome); }
    EditTexto &edit(const QString &nome) const { return obter<EditTexto>(nome); }
    Rotulo &rotulo(const QString &nome) const { return obter<Rotulo>(nome); }
    CaixaMarcacao &caixa(const QString &nome) const { return obter<CaixaMarcacao>(nome); }
    ListaSuspensa &lista(const QString &nome) const { return obter<ListaSuspensa>(nome); }
    Botao &botao(const QString &nome) const { return obter<Botao>(nome); }
    SeletorData &data(const QString &nome) const { return obter<SeletorData>(nome); }

private:
    void criarComponentes();
    void FormCreate();
    void FormClose();

    AmbientePrincipal ambiente_;
};
