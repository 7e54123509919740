#include "batch/desfazerlote.h"
#include "batch/diariolote.h"
#include "forms/dialogs.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

using namespace DiarioLote;

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

const QString Desfeito = QStringLiteral("DESFEITO");
const QString Alterado = QStringLiteral("ALTERADO");
QString naoGravado() { return u("NÃO GRAVADO"); }

// A column name of the journal as a quoted identifier; the journal is a file anyone can
// edit, so only plain upper-case names get into the statement text.
QString identificador(const QString &nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (!valido.match(nome).hasMatch())
        throw EDiarioLote(u("Coluna inválida no diário: %1").arg(nome));
    return QLatin1Char('"') + nome + QLatin1Char('"');
}

QString textoImagem(const Imagem &i, const QString &coluna)
{
    if (!i)
        return u("(sem linha)");
    for (const Coluna &c : *i)
        if (c.nome == coluna)
            return c.nulo ? QStringLiteral("(nulo)") : c.valor;
    return QStringLiteral("(sem coluna)");
}

// What differs between the current row and the expected one, column by column.
QString diferenca(const Registro &r, const Imagem &atual)
{
    QStringList colunas;
    if (!atual || !r.depois) {
        colunas << (atual ? u("linha incluída depois do lote") : u("linha excluída depois do lote"));
    } else {
        for (const Coluna &c : *r.depois)
            if (textoImagem(atual, c.nome) != textoImagem(r.depois, c.nome))
                colunas << u("%1 = %2 (o lote gravou %3)").arg(c.nome, textoImagem(atual, c.nome), textoImagem(r.depois, c.nome));
    }
    return QStringLiteral("%1 %2: %3").arg(r.tabela, QString::number(r.chave), colunas.join(QStringLiteral(", ")));
}

void restaurar(ParConsulta &q, const TabelaDiario &t, const Registro &r)
{
    const QString tabela = QString::fromLatin1(t.nome);
    const QString chave = QString::fromLatin1(t.chave).toUpper();
    if (!r.antes) {
        q.executar(QStringLiteral("delete from %1 where %2 = :chave").arg(tabela, chave), {{QStringLiteral("chave"), r.chave}});
        return;
    }
    Parametros p;
    QStringList nomes, valores, atribuicoes;
    for (size_t i = 0; i < r.antes->size(); ++i) {
        const Coluna &c = (*r.antes)[i];
        const QString id = identificador(c.nome);
        const QString marcador = QStringLiteral("p%1").arg(i);
        p.emplace_back(marcador, valor(c));
        nomes << id;
        valores << QLatin1Char(':') + marcador;
        if (c.nome != chave)
            atribuicoes << id + QStringLiteral(" = :") + marcador;
    }
    if (!r.depois) {
        q.executar(QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))), p);
    } else {
        p.emplace_back(QStringLiteral("chave"), r.chave);
        q.executar(QStringLiteral("update %1 set %2 where %3 = :chave").arg(tabela, atribuicoes.join(QStringLiteral(", ")), chave), p);
    }
}

} // namespace

std::vector<DesfazerLote::Desfecho> DesfazerLote::executar(const QString &arquivoDiario)
{
    const QString titulo = QStringLiteral("Desfazer lote");
    if (!QFileInfo::exists(arquivoDiario)) {
        dialogos_.mensagem(TipoMensagem::Informacao, u("Não há lote gravado para desfazer."), titulo);
        return {};
    }
    Diario d = ler(arquivoDiario);
    if (d.estaDesfeito) {
        dialogos_.mensagem(TipoMensagem::Informacao,
                           u("Este lote já foi desfeito em %1; ele não pode ser desfeito de novo.")
                               .arg(d.desfeito.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
                           titulo);
        return {};
    }
    if (d.loja != loja_ || d.local != conexao_.local()) {
        dialogos_.mensagem(TipoMensagem::Erro,
                           u("O lote foi gravado na loja %1 (%2), e a planilha está na loja %3 (%4). "
                             "Selecione a loja %1 para desfazê-lo.")
                               .arg(d.loja, d.local, loja_, conexao_.local()),
                           titulo);
        return {};
    }
    if (d.itens.empty()) {
        dialogos_.mensagem(TipoMensagem::Informacao, u("O lote não alterou nenhum item."), titulo);
        return {};
    }
    if (!dialogos_.pergunta(u("Desfazer as alterações do lote em %1 itens?").arg(d.itens.size()), titulo, true))
        return {};

    ParConsulta q(conexao_, QStringLiteral("qryDesfazer"));
    std::vector<Desfecho> desfechos(d.itens.size());
    // The progress after each item, and "Parar" between items.
    const int total = int(d.itens.size());
    const auto seguir = [&](size_t anterior) {
        return !progresso || progresso(total - int(anterior), total, d.itens[anterior].codigo);
    };
    std::function<void()> terminar = aoTerminar; // also when an item fails
    struct Fim {
        std::function<void()> &f;
        ~Fim()
        {
            if (f)
                f();
        }
    } fim{terminar};
    if (aoComecar)
        aoComecar();
    bool parou = false;
    for (size_t n = d.itens.size(); n-- > 0;) {
        if (n + 1 < d.itens.size() && !seguir(n + 1)) {
            parou = true;
            break;
        }
        const Item &item = d.itens[n];
        Desfecho &r = desfechos[n];
        r.linha = item.linha;
        r.codigo = item.codigo;
        Transacao transacao(conexao_);
        bool comoDepois = true, comoAntes = true;
        for (const Registro &reg : item.registros) {
            const TabelaDiario &t = *tabela(reg.tabela);
            const auto atuais = lerChaves(q, t, {reg.chave});
            Imagem atual;
            if (!atuais.empty())
                atual = atuais.begin()->second;
            if (atual != reg.depois) {
                comoDepois = false;
                r.diferencas << diferenca(reg, atual);
            }
            comoAntes = comoAntes && atual == reg.antes;
        }
        if (!comoDepois) {
            r.texto = comoAntes ? naoGravado() : Alterado;
            if (comoAntes)
                r.diferencas.clear();
            continue;
        }
        for (const Registro &reg : item.registros)
            restaurar(q, *tabela(reg.tabela), reg);
        transacao.commit();
        r.texto = Desfeito;
    }

    if (!parou && !desfechos.empty())
        seguir(0);
    if (terminar)
        std::exchange(terminar, {})();
    if (parou) {
        int desfeitos = 0, vistos = 0;
        for (const Desfecho &r : desfechos)
            desfeitos += r.texto == Desfeito, vistos += !r.texto.isEmpty();
        dialogos_.mensagem(TipoMensagem::Informacao,
                           u("Desfazer interrompido no item %1 de %2: %3 itens desfeitos. "
                             "\"Desfazer lote\" de novo desfaz os que faltam.")
                               .arg(vistos)
                               .arg(total)
                               .arg(desfeitos),
                           titulo);
        return desfechos;
    }
    d.estaDesfeito = true;
    d.desfeito = QDateTime::currentDateTime();
    gravar(d, arquivoDiario);

    int desfeitos = 0;
    QStringList mantidos;
    for (const Desfecho &r : desfechos) {
        if (r.texto == Desfeito)
            ++desfeitos;
        else if (r.texto == Alterado)
            mantidos << u("%1: %2").arg(QString::number(r.codigo), r.diferencas.join(QStringLiteral("; ")));
    }
    QString texto = u("Lote desfeito em %1 de %2 itens.").arg(desfeitos).arg(desfechos.size());
    if (!mantidos.isEmpty())
        texto += u("\r\nItens mantidos porque foram alterados depois do lote:\r\n") + mantidos.join(QStringLiteral("\r\n"));
    dialogos_.mensagem(mantidos.isEmpty() ? TipoMensagem::Informacao : TipoMensagem::Erro, texto, titulo);
    return desfechos;
}
