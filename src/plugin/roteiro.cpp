#include "plugin/roteiro.h"
#include "common/erros.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "forms/grade.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

[[noreturn]] void falhar(const QString &mensagem) { throw std::runtime_error(mensagem.toStdString()); }

struct NomeTecla {
    const char *nome;
    int codigo;
};

constexpr NomeTecla Teclas[] = {
    {"Enter", Qt::Key_Return},  {"Esc", Qt::Key_Escape}, {"F5", Qt::Key_F5},
    {"F6", Qt::Key_F6},         {"Backspace", Qt::Key_Backspace},
    {"Tab", Qt::Key_Tab},       {"ShiftTab", Qt::Key_Backtab},
};

// One line per dialog: carriage returns and line feeds shown as \r and \n.
QString umaLinha(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    texto.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return texto;
}

} // namespace

Roteiro::Roteiro(Form &form, DialogosRoteiro &dialogos) : form_(form), dialogos_(dialogos) {}

QString Roteiro::executar(const QString &roteiro)
{
    QStringList saida;
    const QStringList linhas = roteiro.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas[i].trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        try {
            executarLinha(linha, saida);
        } catch (const std::exception &e) {
            saida << QStringLiteral("erro na linha %1: %2").arg(i + 1).arg(mensagemErro(e));
        } catch (...) {
            saida << QStringLiteral("erro na linha %1: erro desconhecido").arg(i + 1);
        }
        // Lets a window on the screen paint what the line changed.
        form_.processarMensagens();
    }
    QString r;
    for (const QString &s : saida)
        r += s + QLatin1Char('\n');
    return r;
}

void Roteiro::executarLinha(const QString &linha, QStringList &saida)
{
    const int espaco = linha.indexOf(QLatin1Char(' '));
    const QString comando = espaco < 0 ? linha : linha.left(espaco);
    const QString resto = espaco < 0 ? QString() : linha.mid(espaco + 1).trimmed();
    const auto exigir = [&] {
        if (resto.isEmpty())
            falhar(QStringLiteral("falta o argumento de %1").arg(comando));
    };

    if (comando == QLatin1String("loja")) {
        exigir();
        escolherLoja(resto);
    } else if (comando == QLatin1String("foco")) {
        exigir();
        Controle &c = controle(resto);
        if (!form_.setFocus(c))
            falhar(QStringLiteral("%1 não pode receber o foco").arg(resto));
    } else if (comando == QLatin1String("digitar")) {
        exigir();
        // The text is what follows the command, blanks inside it included.
        form_.digitar(linha.mid(espaco + 1));
    } else if (comando == QLatin1String("tecla")) {
        exigir();
        pressionar(resto);
    } else if (comando == QLatin1String("clicar")) {
        exigir();
        form_.clicar(controle(resto));
    } else if (comando == QLatin1String("responder")) {
        exigir();
        responder(resto);
    } else if (comando == QLatin1String("mostrar")) {
        exigir();
        mostrar(resto.split(QLatin1Char(' '), Qt::SkipEmptyParts), saida);
    } else if (comando == QLatin1String("dialogos")) {
        listarDialogos(saida);
    } else if (comando == QLatin1String("foco?")) {
        saida << QStringLiteral("foco = ") + (form_.foco() ? form_.foco()->nome() : QStringLiteral("(nenhum)"));
    } else if (comando == QLatin1String("eco")) {
        saida << resto;
    } else {
        falhar(QStringLiteral("comando desconhecido: %1").arg(comando));
    }
}

Controle &Roteiro::controle(const QString &nome) const
{
    Controle *c = form_.controle(nome);
    if (!c)
        falhar(QStringLiteral("componente desconhecido: %1").arg(nome));
    return *c;
}

void Roteiro::escolherLoja(const QString &nome)
{
    auto *lojas = dynamic_cast<ListaSuspensa *>(form_.controle(QStringLiteral("eLojas")));
    if (!lojas)
        falhar(QStringLiteral("a janela não tem o seletor de lojas eLojas"));
    const int indice = lojas->itens().indexOf(nome);
    if (indice < 0)
        falhar(QStringLiteral("loja desconhecida: %1").arg(nome));
    // A person opens the list first, which gives it the focus, then picks the item.
    form_.setFocus(*lojas);
    lojas->escolher(indice);
}

void Roteiro::pressionar(const QString &nomeTecla)
{
    for (const NomeTecla &t : Teclas) {
        if (nomeTecla.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0) {
            form_.teclar(Form::criarTecla(t.codigo));
            return;
        }
    }
    falhar(QStringLiteral("tecla desconhecida: %1").arg(nomeTecla));
}

void Roteiro::responder(const QString &resposta)
{
    const int espaco = resposta.indexOf(QLatin1Char(' '));
    const QString tipo = espaco < 0 ? resposta : resposta.left(espaco);
    const QString valor = espaco < 0 ? QString() : resposta.mid(espaco + 1).trimmed();
    if (tipo == QLatin1String("sim") && valor.isEmpty()) {
        dialogos_.responderPergunta(true);
    } else if (tipo == QLatin1String("nao") && valor.isEmpty()) {
        dialogos_.responderPergunta(false);
    } else if (tipo == QLatin1String("arquivo") && !valor.isEmpty()) {
        dialogos_.responderArquivo(valor);
    } else if (tipo == QLatin1String("modal") && valor == QLatin1String("ok")) {
        dialogos_.responderModal(ResultadoModal::Ok);
    } else if (tipo == QLatin1String("modal") && valor == QLatin1String("cancelar")) {
        dialogos_.responderModal(ResultadoModal::Cancelar);
    } else {
        falhar(QStringLiteral("resposta desconhecida: %1 (sim, nao, arquivo CAMINHO, modal ok|cancelar)")
                   .arg(resposta));
    }
}

QString Roteiro::descrever(const Controle &c)
{
    QString valor;
    QStringList marcas;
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
        valor = c.caption();
        break;
    case TipoControle::Grade: {
        const auto &g = static_cast<const Grade &>(c);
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

void Roteiro::mostrar(const QStringList &nomes, QStringList &saida) const
{
    for (const QString &nome : nomes) {
        if (nome == QLatin1String("janela")) {
            saida << QStringLiteral("janela = ") + form_.caption()
                         + (form_.visible() ? QStringLiteral(" [visível]") : QStringLiteral(" [oculta]"));
            continue;
        }
        saida << descrever(controle(nome));
    }
}

void Roteiro::listarDialogos(QStringList &saida)
{
    const auto &registros = dialogos_.registros();
    if (registros.empty())
        saida << QStringLiteral("dialogos: nenhum");
    for (const RegistroDialogo &d : registros) {
        QString linha = d.tipo;
        if (!d.titulo.isEmpty())
            linha += QStringLiteral(" (") + umaLinha(d.titulo) + QLatin1Char(')');
        if (!d.texto.isEmpty())
            linha += QStringLiteral(": ") + umaLinha(d.texto);
        const bool comResposta = d.tipo == QLatin1String("pergunta") || d.tipo == QLatin1String("abrir")
                                 || d.tipo == QLatin1String("salvar") || d.tipo == QLatin1String("modal");
        if (comResposta)
            linha += QStringLiteral(" -> ") + (d.resposta.isEmpty() ? QStringLiteral("(cancelado)") : d.resposta);
        saida << linha;
    }
    dialogos_.limpar();
}
