/*
 * Lays out a fixed page of dated notes above a footer with the "Ok" button. Two small helpers give
 * headings and notes their look, while positions and heights are set by hand, so a new entry needs
 * its own y and height.
 */
#include "batch/tfrmlog.h"
#include "forms/dialogs.h"
#include "forms/montador.h"

namespace {
QString u(const char *t) { return QString::fromUtf8(t); }
} // namespace

TFrmLog::TFrmLog(Aplicacao &app) : Form(app, QStringLiteral("FrmLog"))
{
    setCaption(u("Atualizações do Sistema de Cálculo"));
    setTamanho(950, 529);
    iconesBorda = false;
    cor = Cor::Branco;
    Montador m(*this);

    Painel &notas = m.painel(QStringLiteral("ScrollBox1"), nullptr, 0, 0, 950, 488);
    notas.setCor(Cor::Branco);
    // Heading across the width of the notes panel: bold on the form's grey, which sets it apart
    // from the notes.
    const auto data = [&](const char *nome, int y, const char *texto) {
        Rotulo &r = m.rotulo(QLatin1String(nome), &notas, 8, y, 934, u(texto), 24);
        r.negrito = true;
        r.tamanhoFonte = 12;
        r.setCor(Cor::FundoForm);
    };
    // Note text, indented to x 32. It wraps, but `h` does not grow with the text and must leave
    // room for the wrapped lines.
    const auto nota = [&](const char *nome, int y, int h, const char *texto) {
        Rotulo &r = m.rotulo(QLatin1String(nome), &notas, 32, y, 900, u(texto), h);
        r.italico = true;
        r.tamanhoFonte = 12;
        r.quebrarLinhas = true;
        r.setCor(Cor::Branco);
    };
    data("Label1", 12, "23 de abril de 2015");
    // Ends at 42 + 48 = 90, so the next heading at 104 leaves a gap of 14.
    nota("Label2", 42, 48,
         "Nas lojas LUÇENTRA, FERVANTO e BERVINAG e no departamento comercial, o CAT passa a ser de 100%.");
    data("Label3", 104, "27 de Março de 2015");
    nota("Label4", 134, 120,
         "Corrigida a atualização automática da loja Olvarte: um cálculo feito na DUNMIR é levado "
         "automaticamente para a loja Olvarte.\n"
         "Produtos com CST ICMS 60 (substituição tributária) abrem o campo \"SUBST. TRIBUTÁRIA\" para edição e "
         "bloqueiam o campo \"ICMS DE ENTRADA\".\n"
         "Produtos com outro CST ICMS bloqueiam o campo \"SUBST. TRIBUTÁRIA\" e abrem o campo \"ICMS DE ENTRADA\".");

    // Starts where the notes panel ends: 488 + 41 fills the window's height of 529.
    Painel &rodape = m.painel(QStringLiteral("Panel1"), nullptr, 0, 488, 950, 41);
    rodape.setCor(Cor::FundoForm);
    Botao &ok = m.botao(QStringLiteral("Button1"), &rodape, 862, 7, 80, QStringLiteral("Ok"));
    ok.resultadoModal = ResultadoModal::Ok;
    onKeyPress = [this](Tecla &t) { FormKeyPress(t); };
}

void TFrmLog::FormKeyPress(Tecla &t)
{
    if (t.caractere == QChar(27)) {
        t.caractere = QChar();
        setResultadoModal(ResultadoModal::Cancelar);
    }
}
