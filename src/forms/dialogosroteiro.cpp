/*
 * Answers dialogs from three first-in, first-out queues and logs what was asked. Dialogs that
 * close append their record before calling fechou, so the aposDialogo callback already finds them
 * in registros_. Beeps and files handed to an application are logged without that callback.
 */
#include "forms/dialogosroteiro.h"
#include "forms/form.h"

void DialogosRoteiro::fechou()
{
    if (aposDialogo)
        aposDialogo();
}

QStringList DialogosRoteiro::textos() const
{
    QStringList r;
    for (const auto &d : registros_)
        if (d.tipo != QLatin1String("bip") && d.tipo != QLatin1String("modal") && d.tipo != QLatin1String("aplicativo"))
            r << d.texto;
    return r;
}

void DialogosRoteiro::mensagem(TipoMensagem tipo, const QString &texto, const QString &titulo)
{
    // Indexed by the enum's value, so the order must follow TipoMensagem: Erro is 1 and gives
    // "erro".
    static const char *const nomes[] = {"informação", "erro", "mensagem"};
    registros_.push_back({QString::fromUtf8(nomes[static_cast<int>(tipo)]), titulo, texto, QStringLiteral("OK")});
    fechou();
}

bool DialogosRoteiro::pergunta(const QString &texto, const QString &titulo, bool)
{
    bool sim = false;
    if (!perguntas_.empty()) {
        // The answer leaves the queue before the callback runs, so a question asked from there
        // takes the next one.
        sim = perguntas_.front();
        perguntas_.pop_front();
    }
    registros_.push_back({QStringLiteral("pergunta"), titulo, texto, sim ? QStringLiteral("Sim") : QStringLiteral("Não")});
    fechou();
    return sim;
}

void DialogosRoteiro::bip(TipoBip tipo)
{
    registros_.push_back({QStringLiteral("bip"), QString(),
                          tipo == TipoBip::Informacao ? QStringLiteral("informação") : QStringLiteral("erro"), QString()});
}

QString DialogosRoteiro::abrirArquivo(const QString &titulo, const QString &)
{
    QString r;
    if (!arquivos_.empty()) {
        r = arquivos_.front();
        arquivos_.pop_front();
    }
    registros_.push_back({QStringLiteral("abrir"), titulo, QString(), r});
    fechou();
    return r;
}

QString DialogosRoteiro::salvarArquivo(const QString &titulo, const QString &, const QString &)
{
    QString r;
    if (!arquivos_.empty()) {
        r = arquivos_.front();
        arquivos_.pop_front();
    }
    registros_.push_back({QStringLiteral("salvar"), titulo, QString(), r});
    fechou();
    return r;
}

int DialogosRoteiro::executarModal(Form &form)
{
    int r = ResultadoModal::Cancelar;
    // Cleared before showing, because a result left from an earlier run would override the
    // action's return value below.
    form.setResultadoModal(ResultadoModal::Nenhum);
    form.mostrar();
    if (janelaModal)
        janelaModal(form, true);
    if (!modais_.empty()) {
        AcaoModal acao = std::move(modais_.front());
        modais_.pop_front();
        r = acao(form);
        // A result set on the form wins: an action that clicks a button with result 1 but returns
        // 2 gives 1.
        if (form.resultadoModal() != ResultadoModal::Nenhum)
            r = form.resultadoModal();
    }
    form.ocultar();
    if (janelaModal)
        janelaModal(form, false);
    // The log knows two answers: a result of 5 is logged as "Cancelar" yet returned as 5.
    registros_.push_back({QStringLiteral("modal"), form.caption(), form.nome(),
                          r == ResultadoModal::Ok ? QStringLiteral("OK") : QStringLiteral("Cancelar")});
    fechou();
    return r;
}

void DialogosRoteiro::abrirNoAplicativo(const QString &caminho)
{
    registros_.push_back({QStringLiteral("aplicativo"), QString(), caminho, QString()});
}
