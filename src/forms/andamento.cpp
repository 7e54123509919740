#include "forms/andamento.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "forms/form.h"

Andamento::Andamento(Botao &parar, std::vector<Form *> janelas, Relogio relogio)
    : parar_(parar), janelas_(std::move(janelas)), relogio_(std::move(relogio))
{
    cronometro_.start();
    if (!relogio_)
        relogio_ = [this] { return cronometro_.elapsed(); };
    ultima_ = relogio_();
    cliqueAntes_ = parar_.onClick;
    parar_.onClick = [this] { this->parar(); };
    visivelAntes_ = parar_.visible();
    parar_.setVisible(true);
    Aplicacao &app = parar_.form().aplicacao();
    app.setEntradaRestrita(&parar_);
    app.dialogs().cursorEspera(true);
}

Andamento::~Andamento()
{
    Aplicacao &app = parar_.form().aplicacao();
    app.setEntradaRestrita(nullptr);
    app.pararApos = 0;
    parar_.setVisible(visivelAntes_);
    parar_.onClick = cliqueAntes_;
    app.dialogs().cursorEspera(false);
    // One paint of the windows as the operation left them; what was clicked or typed since
    // the last update goes, not to the windows afterwards.
    app.descartandoEntrada = true;
    for (Form *f : janelas_)
        f->processarMensagens();
    app.descartandoEntrada = false;
}

bool Andamento::avancar(int feitos, int total)
{
    feitos_ = feitos;
    int &pararApos = parar_.form().aplicacao().pararApos;
    if (pararApos > 0 && feitos >= pararApos) {
        pararApos = 0;
        parado_ = true;
    }
    const qint64 agora = relogio_();
    // The last step shows too once the progress has shown: a shorter operation shows at its end.
    if (agora - ultima_ < Intervalo && !(feitos >= total && mostrou_))
        return false;
    ultima_ = agora;
    mostrou_ = true;
    return true;
}

void Andamento::mostrar(const std::vector<Controle *> &apenas)
{
    // A save the operation drives puts the ordinary cursor back.
    parar_.form().aplicacao().dialogs().cursorEspera(true);
    for (Form *f : janelas_)
        f->atualizar(apenas);
}

QString Andamento::duracao(qint64 ms)
{
    const qint64 s = (ms + 500) / 1000;
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString Andamento::texto(const QString &unidade, int n, int total, const QString &extra) const
{
    const qint64 decorrido = relogio_();
    QString t = QStringLiteral("%1 %2 de %3").arg(unidade).arg(n).arg(total);
    if (!extra.isEmpty())
        t += QLatin1Char(' ') + extra;
    t += QString::fromUtf8(" — ") + duracao(decorrido);
    if (feitos_ > 0 && total > feitos_)
        t += QStringLiteral(", faltam ") + duracao(decorrido * (total - feitos_) / feitos_);
    return t;
}
