/*
 * Plays a text script against a form model, one command per line, and collects what the commands
 * print. executar splits the text and hands the start form to continuarEm, the loop that takes
 * lines and passes each to executarLinha, which picks the action by its first word. Control names
 * go through alvo, which finds the window, the control and any grid cell. When a line opens a
 * modal window whose reply is "modal roteiro", that reply calls continuarEm again from inside the
 * running line. Outer and inner loops share linhas_, proxima_, saida_ and pilha_, so the script is
 * read once, in order, whichever window is on top.
 */
#include "plugin/roteiro.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "forms/grade.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

// Failures in a script line are thrown, and continuarEm turns them into an "erro na linha" entry.
// Since this never returns, callers can use a pointer right after testing it.
[[noreturn]] void falhar(const QString &mensagem) { throw std::runtime_error(mensagem.toStdString()); }

// "responder modal ok": the window's Ok button (the button that closes it with Ok) is
// pressed as the user would, its handler included; when the window stays open (a
// disabled Ok) the script has nothing more for it, so it closes as its title bar would.
// A window with no such button returns Ok.
int pressionarOk(Form &f)
{
    // The first button whose result is Ok decides; later ones are not tried.
    for (Controle *c : f.controles())
        if (c->tipo() == TipoControle::Botao && static_cast<Botao *>(c)->resultadoModal == ResultadoModal::Ok) {
            // The result is read after the click, because the click's handler may set it or leave
            // the window open.
            f.clicar(*c);
            if (f.resultadoModal() != ResultadoModal::Nenhum)
                return f.resultadoModal();
            // The caller gets Cancelar whatever result the close itself leaves on the form.
            f.fechar();
            return ResultadoModal::Cancelar;
        }
    return ResultadoModal::Ok;
}

// A key name as scripts write it, with the Qt code that pressionar sends.
struct NomeTecla {
    const char *nome;
    int codigo;
};

// Shift+Tab is a key code of its own in Qt (Key_Backtab), so it needs an entry here and no
// modifier.
constexpr NomeTecla Teclas[] = {
    {"Enter", Qt::Key_Return},  {"Esc", Qt::Key_Escape}, {"F5", Qt::Key_F5},
    {"F6", Qt::Key_F6},         {"F7", Qt::Key_F7},          {"F8", Qt::Key_F8},
    {"Backspace", Qt::Key_Backspace},
    {"Tab", Qt::Key_Tab},       {"ShiftTab", Qt::Key_Backtab},
};

// One line per dialog: carriage returns and line feeds shown as \r and \n.
QString umaLinha(QString texto)
{
    // A CR LF pair becomes the four visible characters \r\n, which keeps a dialog of several lines
    // on one line of output.
    texto.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    texto.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return texto;
}

} // namespace

// The start form is the bottom of pilha_ and is never popped, so atual() has a window to return at
// any time. The form and the dialogs are held by reference and must outlive this object.
Roteiro::Roteiro(Form &form, DialogosRoteiro &dialogos) : form_(form), dialogos_(dialogos), pilha_{&form} {}

// Output goes to a local list that nested modal loops reach through saida_, so their lines land in
// the order they ran. The run resets the shared lines and position, so it must not be started
// again from within itself.
QString Roteiro::executar(const QString &roteiro)
{
    QStringList saida;
    saida_ = &saida;
    // CR LF stands first in the pattern so that it counts as one break: "a\r\nb" gives two lines,
    // not three, and the line numbers in error messages match the script.
    linhas_ = roteiro.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    proxima_ = 0;
    continuarEm(form_);
    // A "modal roteiro" reply used after this point finds proxima_ at the end of linhas_, so its
    // loop does not start and the null pointer is not touched.
    saida_ = nullptr;
    QString r;
    for (const QString &s : saida)
        r += s + QLatin1Char('\n');
    return r;
}

// Called by executar for the start form and by the modal reply for a window just opened. The
// second kind runs nested inside the line that opened the window, and returning from it gives that
// line its modal result.
int Roteiro::continuarEm(Form &janela)
{
    // The start form is recognised by address; it is in pilha_ already and must not be pushed
    // twice.
    const bool modal = &janela != &form_;
    if (modal)
        pilha_.push_back(&janela);
    // A modal window takes the lines until it closes; the form the script started on takes
    // them to the end.
    const auto aberta = [&] {
        // Tested before each line, so once a line closes the modal window the next one goes to the
        // window below it.
        return !modal || (janela.visible() && janela.resultadoModal() == ResultadoModal::Nenhum);
    };
    while (proxima_ < linhas_.size() && aberta()) {
        // The position moves on before the line runs. If the line opens a modal window, the nested
        // loop starts at the following line; advancing afterwards would make it run the opening
        // line again.
        const int i = proxima_++;
        const QString linha = linhas_[i].trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // Errors are caught line by line, inside the loop of the window they happened in, so one
        // bad command does not unwind an open modal window. Blank and comment lines count in the
        // reported number, which starts at 1.
        try {
            executarLinha(linha, *saida_);
        } catch (const std::exception &e) {
            *saida_ << QStringLiteral("erro na linha %1: %2").arg(i + 1).arg(mensagemErro(e));
        } catch (...) {
            *saida_ << QStringLiteral("erro na linha %1: erro desconhecido").arg(i + 1);
        }
        // Lets a window on the screen paint what the line changed.
        janela.processarMensagens();
    }
    // Popped before the close below, so by then atual() is already the window beneath.
    if (modal)
        pilha_.pop_back();
    // A window still open when the script ends is closed as its title bar would.
    if (modal && aberta())
        janela.fechar();
    // A modal window that was hidden without a result counts as cancelled. For the start form
    // executar ignores this value.
    return janela.resultadoModal() != ResultadoModal::Nenhum ? janela.resultadoModal() : ResultadoModal::Cancelar;
}

// Expects a trimmed line that is neither blank nor a comment. The command word ends at the first
// blank and is matched exactly, case included; failures are thrown to continuarEm.
void Roteiro::executarLinha(const QString &linha, QStringList &saida)
{
    const int espaco = linha.indexOf(QLatin1Char(' '));
    const QString comando = espaco < 0 ? linha : linha.left(espaco);
    const QString resto = espaco < 0 ? QString() : linha.mid(espaco + 1).trimmed();
    // Stops a command that needs an argument before it acts on an empty one.
    const auto exigir = [&] {
        if (resto.isEmpty())
            falhar(QStringLiteral("falta o argumento de %1").arg(comando));
    };

    if (comando == QLatin1String("loja")) {
        exigir();
        escolherLoja(resto);
    } else if (comando == QLatin1String("foco")) {
        exigir();
        focar(resto);
    } else if (comando == QLatin1String("digitar")) {
        // This also guarantees that a blank was found; without it the mid() below would type the
        // command word itself. One blank is dropped after the command, so "digitar  x" with two
        // blanks types " x".
        exigir();
        // The text is what follows the command, blanks inside it included.
        atual().digitar(linha.mid(espaco + 1));
    } else if (comando == QLatin1String("tecla")) {
        exigir();
        pressionar(resto);
    } else if (comando == QLatin1String("clicar")) {
        exigir();
        const Alvo a = alvo(resto);
        if (a.linha >= 0)
            focar(resto); // a click on a cell makes it the current one
        else
            a.form->clicar(*a.controle);
    } else if (comando == QLatin1String("escolher")) {
        exigir();
        escolherItem(resto);
    } else if (comando == QLatin1String("fechar")) {
        // The form the script started on cannot be closed this way, only a modal window above it.
        if (&atual() == &form_)
            falhar(QStringLiteral("nenhuma janela modal aberta para fechar"));
        atual().fechar();
    } else if (comando == QLatin1String("capturar")) {
        exigir();
        // capturar is an optional callback, and calling an empty std::function would throw another
        // error. Unset and failed captures give the same message.
        if (!capturar || !capturar(atual(), resto))
            falhar(QStringLiteral("a janela %1 não está na tela").arg(atual().nome()));
        saida << QStringLiteral("captura gravada em ") + resto;
    } else if (comando == QLatin1String("responder")) {
        exigir();
        responder(resto);
    } else if (comando == QLatin1String("mostrar")) {
        exigir();
        mostrar(resto.split(QLatin1Char(' '), Qt::SkipEmptyParts), saida);
    } else if (comando == QLatin1String("dialogos")) {
        listarDialogos(saida);
    } else if (comando == QLatin1String("foco?")) {
        saida << QStringLiteral("foco = ") + (atual().foco() ? atual().foco()->nome() : QStringLiteral("(nenhum)"));
    } else if (comando == QLatin1String("parar")) {
        exigir();
        bool ok = false;
        // Whole numbers from 1 up are accepted; "0", "-2" and "2.5" are refused.
        const int n = resto.toInt(&ok);
        if (!ok || n < 1)
            falhar(QStringLiteral("parar: número inválido: %1").arg(resto));
        atual().aplicacao().pararApos = n;
    } else if (comando == QLatin1String("eco")) {
        saida << resto;
    } else {
        falhar(QStringLiteral("comando desconhecido: %1").arg(comando));
    }
}

// Turns a script name into window, control and cell, or throws, so callers may use form and
// controle without a null test. "FrmLote.GRADE[3].PRECO" gives the window FrmLote, the control
// GRADE, row 2 (counted from 0) and the field PRECO.
Roteiro::Alvo Roteiro::alvo(const QString &nome) const
{
    Alvo a;
    QString resto = nome;
    // FORM.CAMPO: the window named before the first point, if one of the open ones is.
    const int ponto = nome.indexOf(QLatin1Char('.'));
    // A point after the bracket belongs to the cell's field, not to a window: in "GRADE[1].CAMPO"
    // the bracket comes first, so no window is split off.
    const int colchete = nome.indexOf(QLatin1Char('['));
    if (ponto > 0 && (colchete < 0 || ponto < colchete)) {
        const QString qual = nome.left(ponto);
        // There is no break, so of two open windows with the same name the one opened last is
        // taken.
        for (Form *f : pilha_)
            if (f->nome() == qual || QLatin1Char('T') + f->nome() == qual)
                a.form = f;
        if (!a.form)
            falhar(QStringLiteral("componente desconhecido: %1").arg(nome));
        resto = nome.mid(ponto + 1);
    }
    // GRADE[N] or GRADE[N].CAMPO
    static const QRegularExpression celula(QStringLiteral("^([^\\[]+)\\[(\\d+)\\](?:\\.(.+))?$"));
    QString nomeControle = resto;
    // Names without brackets do not match and keep linha at -1, meaning the whole control.
    const QRegularExpressionMatch m = celula.match(resto);
    if (m.hasMatch()) {
        nomeControle = m.captured(1);
        a.linha = m.captured(2).toInt() - 1;
        a.campo = m.captured(3);
    }
    // With a window named, the search stays in it and does not fall back to the others.
    if (a.form) {
        a.controle = a.form->controle(nomeControle);
    } else {
        // The window the script is in first, then the ones below it.
        for (auto i = pilha_.rbegin(); i != pilha_.rend() && !a.controle; ++i) {
            // Window and control are set together, so when the search stops a.form is the window
            // that holds the control.
            a.controle = (*i)->controle(nomeControle);
            a.form = *i;
        }
    }
    if (!a.controle)
        falhar(QStringLiteral("componente desconhecido: %1").arg(nome));
    if (m.hasMatch()) {
        // Brackets may follow any name, so the control's class is checked here. focar relies on
        // this for its static_cast.
        auto *g = dynamic_cast<Grade *>(a.controle);
        if (!g)
            falhar(QStringLiteral("componente desconhecido: %1").arg(nome));
        // "[0]" gives -1 and is refused here, as is a number too large for an int, which toInt
        // turns into 0.
        if (a.linha < 0 || a.linha >= g->linhas())
            falhar(QStringLiteral("a grade %1 não tem a linha %2").arg(nomeControle, m.captured(2)));
        // After this check g->coluna(a.campo) is a valid index for the callers.
        if (!a.campo.isEmpty() && g->coluna(a.campo) < 0)
            falhar(QStringLiteral("a grade %1 não tem a coluna %2").arg(nomeControle, a.campo));
    }
    return a;
}

Controle &Roteiro::controle(const QString &nome) const { return *alvo(nome).controle; }

void Roteiro::focar(const QString &nome)
{
    // The current cell is set before the focus moves, so a refused focus still leaves the grid on
    // the new cell.
    const Alvo a = alvo(nome);
    if (a.linha >= 0) {
        auto &g = static_cast<Grade &>(*a.controle);
        g.setLinhaAtual(a.linha);
        if (!a.campo.isEmpty())
            g.setColunaAtual(g.coluna(a.campo));
    }
    // A false from setFocus counts as a failure only if the control does not have the focus
    // already.
    if (!a.form->setFocus(*a.controle) && a.form->foco() != a.controle)
        falhar(QStringLiteral("%1 não pode receber o foco").arg(nome));
}

// Looks in the start form, not the current window, so it does the same while a modal window is
// open.
void Roteiro::escolherLoja(const QString &nome)
{
    // A null pointer stays null through dynamic_cast, so one test covers a missing control and one
    // of another class.
    auto *lojas = dynamic_cast<ListaSuspensa *>(form_.controle(Campo::eLojas));
    if (!lojas)
        falhar(QStringLiteral("a janela não tem o seletor de lojas eLojas"));
    const int indice = lojas->itens().indexOf(nome);
    if (indice < 0)
        falhar(QStringLiteral("loja desconhecida: %1").arg(nome));
    // A person opens the list first, which gives it the focus, then picks the item.
    form_.setFocus(*lojas);
    lojas->escolher(indice);
}

void Roteiro::escolherItem(const QString &resto)
{
    // The first blank ends the control's name, so the item may contain blanks: "LISTA AZUL CLARO"
    // picks "AZUL CLARO" in LISTA.
    const int espaco = resto.indexOf(QLatin1Char(' '));
    if (espaco < 0)
        falhar(QStringLiteral("falta o item de escolher %1").arg(resto));
    const QString nome = resto.left(espaco);
    const QString item = resto.mid(espaco + 1).trimmed();
    const Alvo a = alvo(nome);
    auto *lista = dynamic_cast<ListaSuspensa *>(a.controle);
    if (!lista)
        falhar(QStringLiteral("%1 não é uma lista").arg(nome));
    const int indice = lista->itens().indexOf(item);
    if (indice < 0)
        falhar(QStringLiteral("%1 não tem o item %2").arg(nome, item));
    // Tested here because the result of setFocus below is not looked at; otherwise a disabled or
    // hidden list could still be changed.
    if (!lista->habilitadoDeFato() || !lista->visivelDeFato())
        falhar(QStringLiteral("%1 não pode receber o foco").arg(nome));
    // As a person: the list takes the focus when opened, then the item is picked.
    a.form->setFocus(*lista);
    lista->escolher(indice);
}

void Roteiro::pressionar(const QString &nomeTecla)
{
    // Key names match in any case, so "f5" works. The key goes to the window on top.
    for (const NomeTecla &t : Teclas) {
        if (nomeTecla.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0) {
            atual().teclar(Form::criarTecla(t.codigo));
            return;
        }
    }
    falhar(QStringLiteral("tecla desconhecida: %1").arg(nomeTecla));
}

// Only hands the reply to the scripted dialogs, so it has to stand before the line that opens the
// dialog.
void Roteiro::responder(const QString &resposta)
{
    const int espaco = resposta.indexOf(QLatin1Char(' '));
    const QString tipo = espaco < 0 ? resposta : resposta.left(espaco);
    const QString valor = espaco < 0 ? QString() : resposta.mid(espaco + 1).trimmed();
    // A trailing word is refused rather than ignored: "sim agora" ends in the error below.
    if (tipo == QLatin1String("sim") && valor.isEmpty()) {
        dialogos_.responderPergunta(true);
    } else if (tipo == QLatin1String("nao") && valor.isEmpty()) {
        dialogos_.responderPergunta(false);
    } else if (tipo == QLatin1String("arquivo") && !valor.isEmpty()) {
        dialogos_.responderArquivo(valor);
    } else if (tipo == QLatin1String("modal") && valor == QLatin1String("ok")) {
        dialogos_.responderModal([](Form &f) { return pressionarOk(f); });
    } else if (tipo == QLatin1String("modal") && valor == QLatin1String("cancelar")) {
        dialogos_.responderModal(ResultadoModal::Cancelar);
    } else if (tipo == QLatin1String("modal") && valor == QLatin1String("roteiro")) {
        // The callback keeps this object's address, so the object must still exist when the window
        // opens. It then goes on from proxima_, the line after the one that opened the window.
        dialogos_.responderModal([this](Form &f) { return continuarEm(f); });
    } else {
        falhar(QStringLiteral("resposta desconhecida: %1 (sim, nao, arquivo CAMINHO, modal ok|cancelar)")
                   .arg(resposta));
    }
}

QString Roteiro::descrever(const Controle &c)
{
    QString valor;
    QStringList marcas;
    // Each static_cast relies on tipo() matching the control's real class. There is no default, so
    // a new kind would print an empty value until it gets a case.
    switch (c.tipo()) {
    case TipoControle::Texto:
    case TipoControle::Numero:
        valor = static_cast<const EditTexto &>(c).texto();
        if (c.readOnly())
            marcas << QStringLiteral("[somente leitura]");
        break;
    case TipoControle::Lista:
        valor = static_cast<const ListaSuspensa &>(c).texto();
        break;
    case TipoControle::Data:
        valor = static_cast<const SeletorData &>(c).data().toString(QStringLiteral("dd/MM/yyyy"));
        break;
    // Check boxes and options are both read through CaixaMarcacao for their state.
    case TipoControle::Caixa:
    case TipoControle::Opcao:
        valor = c.caption();
        marcas << (static_cast<const CaixaMarcacao &>(c).checked() ? QStringLiteral("[marcado]")
                                                                  : QStringLiteral("[desmarcado]"));
        break;
    case TipoControle::Progresso:
        valor = QString::number(static_cast<const BarraProgresso &>(c).posicao());
        break;
    case TipoControle::Rotulo:
    case TipoControle::Painel:
    case TipoControle::Botao:
    case TipoControle::Grafico:
        valor = c.caption();
        break;
    case TipoControle::Grade: {
        const auto &g = static_cast<const Grade &>(c);
        // The model counts rows from 0, scripts and output from 1.
        valor = QStringLiteral("%1 linhas, atual %2").arg(g.linhas()).arg(g.linhaAtual() + 1);
        break;
    }
    }
    if (!c.habilitadoDeFato())
        marcas << QStringLiteral("[desabilitado]");
    if (!c.visivelDeFato())
        marcas << QStringLiteral("[oculto]");
    QString r = c.nome() + QStringLiteral(" = ") + valor;
    if (!marcas.isEmpty())
        r += QLatin1Char(' ') + marcas.join(QLatin1Char(' '));
    return r;
}

QString Roteiro::descreverLinha(const Grade &g, int linha)
{
    // linha counts from 0 and must exist in the grid. For row 1 of a grid G with the visible
    // fields A and B the result is "G[2] = A=x; B=y".
    QStringList celulas;
    for (int c = 0; c < static_cast<int>(g.colunas().size()); ++c)
        if (g.colunaVisivel(c))
            celulas << g.colunas()[static_cast<size_t>(c)].campo + QLatin1Char('=') + g.texto(linha, c);
    // The cells are appended after arg() has run, so a "%1" inside a cell's text is not taken for
    // a placeholder.
    return QStringLiteral("%1[%2] = ").arg(g.nome()).arg(linha + 1) + celulas.join(QStringLiteral("; "));
}

void Roteiro::mostrar(const QStringList &nomes, QStringList &saida) const
{
    // Names are resolved one at a time: an unknown one ends the command, with the earlier ones
    // already printed.
    for (const QString &nome : nomes) {
        if (nome == QLatin1String("janela")) {
            saida << QStringLiteral("janela = ") + atual().caption()
                         + (atual().visible() ? QStringLiteral(" [visível]") : QStringLiteral(" [oculta]"));
            continue;
        }
        const Alvo a = alvo(nome);
        auto *g = dynamic_cast<const Grade *>(a.controle);
        if (g && a.linha >= 0 && !a.campo.isEmpty()) {
            // alvo has checked the field, so c is not negative; the name printed is the grid's own
            // spelling.
            const int c = g->coluna(a.campo);
            QString r = QStringLiteral("%1[%2].%3 = ").arg(g->nome()).arg(a.linha + 1).arg(g->colunas()[static_cast<size_t>(c)].campo)
                        + g->texto(a.linha, c);
            if (g->colunas()[static_cast<size_t>(c)].somenteLeitura)
                r += QStringLiteral(" [somente leitura]");
            if (!g->colunaVisivel(c))
                r += QStringLiteral(" [oculto]");
            saida << r;
        } else if (g && a.linha >= 0) {
            saida << descreverLinha(*g, a.linha);
        } else {
            saida << descrever(*a.controle);
            if (g)
                for (int l = 0; l < g->linhas(); ++l)
                    saida << descreverLinha(*g, l);
        }
    }
}

void Roteiro::listarDialogos(QStringList &saida)
{
    // A reference to the live list, which is why limpar() waits until the loop is done.
    const auto &registros = dialogos_.registros();
    if (registros.empty())
        saida << QStringLiteral("dialogos: nenhum");
    for (const RegistroDialogo &d : registros) {
        QString linha = d.tipo;
        if (!d.titulo.isEmpty())
            linha += QStringLiteral(" (") + umaLinha(d.titulo) + QLatin1Char(')');
        if (!d.texto.isEmpty())
            linha += QStringLiteral(": ") + umaLinha(d.texto);
        // Only these kinds carry an answer, and an empty one is shown as cancelled.
        const bool comResposta = d.tipo == QLatin1String("pergunta") || d.tipo == QLatin1String("abrir")
                                 || d.tipo == QLatin1String("salvar") || d.tipo == QLatin1String("modal");
        if (comResposta)
            linha += QStringLiteral(" -> ") + (d.resposta.isEmpty() ? QStringLiteral("(cancelado)") : d.resposta);
        saida << linha;
    }
    dialogos_.limpar();
}
