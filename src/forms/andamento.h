#pragma once
// A long operation run by a handler (an import, a batch run, an undo). While one lives,
// its "Parar" button is shown and is the only input any window takes: the views show
// every other control disabled, drop clicks and keys instead of keeping them for later,
// and take Esc as "Parar"; the cursor shows work. The operation asks avancar() at each
// row or item and shows its progress only when told to, at most ten times a second
// whatever the number of steps (and at the last one), the first time a tenth of a second
// after it started: an operation shorter than that shows no progress and paints its
// windows once, at its end.
// The windows are painted whole at each update, so nothing closed stays on the screen;
// between updates they show the model as it was at the last one.
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

class Botao;
class Controle;
class Form;

class Andamento {
public:
    // Milliseconds since the operation started.
    using Relogio = std::function<qint64()>;
    static constexpr qint64 Intervalo = 100;

    // `janelas`: the windows painted at each update (the one of `parar` first).
    Andamento(Botao &parar, std::vector<Form *> janelas, Relogio relogio = {});
    ~Andamento();
    Andamento(const Andamento &) = delete;
    Andamento &operator=(const Andamento &) = delete;

    // Step `feitos` of `total` is done: true when the progress is to be shown now. A stop
    // armed by a scripted session (Aplicacao::pararApos) takes effect here.
    bool avancar(int feitos, int total);
    // Paints the windows and takes in a press of "Parar" (or Esc). With `apenas`, of what
    // changed only these controls show (the progress of a step whose window is half-way
    // through a change); the others wait for the next whole update.
    void mostrar(const std::vector<Controle *> &apenas = {});
    // "Parar" (or Esc): the operation stops at its next stopping point.
    void parar() { parado_ = true; }
    bool parado() const { return parado_; }

    // "<Unidade> N de M" with `extra` after it, then the time elapsed and, once a step is
    // done, an estimate of the time left: "Item 3 de 10 (código 1010101) — 0:05, faltam 0:12".
    QString texto(const QString &unidade, int n, int total, const QString &extra = {}) const;
    static QString duracao(qint64 ms);

private:
    Botao &parar_;
    std::vector<Form *> janelas_;
    Relogio relogio_;
    QElapsedTimer cronometro_;
    qint64 ultima_ = 0;
    bool mostrou_ = false;
    int feitos_ = 0;
    bool parado_ = false;
    std::function<void()> cliqueAntes_;
    bool visivelAntes_ = false;
};
