/*
 * Puts back the rows changed by the last journaled batch, item by item from the last to the first.
 * executar drives it all: it refuses on schema, store or journal state, has Conferencia check the
 * items before the first write, and asks the user to confirm. Then, in one transaction per item,
 * it reads the rows again, compares them with the database through estadoAtual, and either
 * restores the whole item or leaves it alone. The batch as a whole is marked undone only when the
 * loop has gone through every item, so an interrupted undo can be run again.
 */
#include "batch/desfazerlote.h"
#include "batch/conferenciadiario.h"
#include "batch/diariolote.h"
#include "batch/historicolote.h"
#include "forms/dialogs.h"
#include "stores/conexao.h"
#include "stores/esquema.h"
#include "stores/parconsulta.h"

#include <utility>
using namespace DiarioLote;

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

// The possible results in Desfecho::texto. executar compares against them to count and list the
// items; an empty text means the loop did not reach the item.
const QString Desfeito = QStringLiteral("DESFEITO");
const QString Alterado = QStringLiteral("ALTERADO");
QString naoGravado() { return u("NÃO GRAVADO"); }

// The value as shown in messages. A missing row, a null and a column the image does not hold each
// get their own text, so diferenca can tell them apart.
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
QString diferenca(const DiarioLote::Registro &r, const Imagem &atual)
{
    QStringList colunas;
    // With one side missing there are no columns to compare: either a row the batch removed is
    // back, or one it left is gone. Both missing counts as equal in igual, so that case does not
    // come here.
    if (!atual || !r.depois) {
        colunas << (atual ? u("linha incluída depois do lote") : u("linha excluída depois do lote"));
    } else {
        for (const Coluna &c : *r.depois)
            if (textoImagem(atual, c.nome) != textoImagem(r.depois, c.nome))
                colunas << u("%1 = %2 (o lote gravou %3)").arg(c.nome, textoImagem(atual, c.nome), textoImagem(r.depois, c.nome));
    }
    return QStringLiteral("%1 %2: %3").arg(r.tabela, QString::number(r.chave), colunas.join(QStringLiteral(", ")));
}

// The statements name the table and its columns as the module and the database do, never
// as the journal rows do.
void restaurar(ParConsulta &q, const Conferencia &c, const TabelaDiario &t, const DiarioLote::Registro &r)
{
    const QString tabela = QString::fromLatin1(t.nome);
    const QString chave = c.coluna(t, QString::fromLatin1(t.chave).toUpper());
    // Firebird treats a quoted name as case-sensitive, so it must be the catalogue's own spelling;
    // coluna throws for a name the table does not have.
    const auto identificador = [&](const QString &nome) { return QLatin1Char('"') + c.coluna(t, nome) + QLatin1Char('"'); };
    // No before-image means the batch inserted the row, so undoing it is a delete by key.
    if (!r.antes) {
        q.executar(QStringLiteral("delete from %1 where %2 = :chave").arg(tabela, chave), {{QStringLiteral("chave"), r.chave}});
        return;
    }
    Parametros p;
    QStringList nomes, valores, atribuicoes;
    for (size_t i = 0; i < r.antes->size(); ++i) {
        const Coluna &col = (*r.antes)[i];
        const QString id = identificador(col.nome);
        // Parameters are named by position, p0, p1 and so on. A before-image with VALOR and PERC
        // gives "VALOR" = :p0, "PERC" = :p1.
        const QString marcador = QStringLiteral("p%1").arg(i);
        p.emplace_back(marcador, valor(col));
        nomes << id;
        valores << QLatin1Char(':') + marcador;
        // The key finds the row in the update and is not assigned; the insert does list it.
        if (col.nome != chave)
            atribuicoes << id + QStringLiteral(" = :") + marcador;
    }
    // No after-image means the batch deleted the row, so it is inserted again from its
    // before-image. With both images the row is updated, unless the before-image holds nothing but
    // the key.
    if (!r.depois) {
        q.executar(QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))), p);
    } else if (!atribuicoes.isEmpty()) {
        p.emplace_back(QStringLiteral("chave"), r.chave);
        q.executar(QStringLiteral("update %1 set %2 where %3 = :chave").arg(tabela, atribuicoes.join(QStringLiteral(", ")), chave), p);
    }
}

// The rows of an item as they are now: whether each equals its after-image (the item can
// be restored) or its before-image (it never committed, or was restored already).
struct Estado {
    // Both start true and one differing row is enough to clear them, since an item is restored
    // whole or not at all.
    bool comoDepois = true, comoAntes = true;
    QStringList diferencas;
};

// Where an undo stopped, and what it had done before.
QString parou(const Item &item, const QString &motivo, int feitos)
{
    // feitos counts the items restored in this run, not those found already restored by an earlier
    // one.
    return u("\"Desfazer lote\" parou no item %1 (linha %2 da lista): %3\r\n"
             "%4 itens já foram desfeitos; use \"Desfazer lote\" de novo para desfazer os outros.")
        .arg(item.codigo)
        .arg(item.linha + 1)
        .arg(motivo)
        .arg(feitos);
}

// Whether the current row holds the image: no row for no image, else the image's columns
// with its values (an altered row's image has only the columns the item changed).
bool igual(const Imagem &atual, const Imagem &imagem)
{
    if (!atual || !imagem)
        return !atual && !imagem;
    for (const Coluna &c : *imagem) {
        // Only the image's columns are compared. If the batch changed just VALOR, a later change
        // to another column of the row does not block the undo. A column missing from the current
        // row counts as a difference.
        const auto i = std::find_if(atual->begin(), atual->end(), [&c](const Coluna &a) { return a.nome == c.nome; });
        if (i == atual->end() || *i != c)
            return false;
    }
    return true;
}

// The item's rows let go, their room too (an emptied vector keeps its room): the undo
// holds the rows of one item at a time, whatever the length of the run.
void soltarRegistros(Item &item) { std::vector<DiarioLote::Registro>().swap(item.registros); }

// Reads each row by its key; a row not found leaves atual without an image, which equals an absent
// image. The table lookup is dereferenced directly, so the item must have passed conferirRegistros
// first.
Estado estadoAtual(ParConsulta &q, const Item &item)
{
    Estado e;
    for (const DiarioLote::Registro &reg : item.registros) {
        const auto atuais = lerChaves(q, *tabela(reg.tabela), {reg.chave});
        Imagem atual;
        if (!atuais.empty())
            atual = atuais.begin()->second;
        if (!igual(atual, reg.depois)) {
            e.comoDepois = false;
            e.diferencas << diferenca(reg, atual);
        }
        e.comoAntes = e.comoAntes && igual(atual, reg.antes);
    }
    return e;
}

} // namespace

// Returns one result per item, in the journal's order. A refusal or a declined question before the
// first write returns an empty list. A database or journal error while restoring is thrown with
// the item and the count so far in its text, and the items committed before it stay restored.
std::vector<DesfazerLote::Desfecho> DesfazerLote::executar()
{
    const QString titulo = QStringLiteral("Desfazer lote");
    ParConsulta q(conexao_, QStringLiteral("qryDesfazer"));
    const int versao = Esquema::versao(q);
    // Tested before the journal is read, because an older schema does not keep one.
    if (versao < Esquema::VersaoDiarioLote) {
        dialogos_.mensagem(TipoMensagem::Erro,
                           u("O banco %1 está na versão %2 do esquema e não guarda o diário dos lotes: \"Desfazer lote\" "
                             "precisa da versão %3. Peça a atualização do banco (migrar_banco).")
                               .arg(conexao_.local())
                               .arg(versao)
                               .arg(Esquema::VersaoDiarioLote),
                           titulo);
        return {};
    }
    const auto recusar = [this, &titulo](const QString &motivo) {
        dialogos_.mensagem(TipoMensagem::Erro, u("O lote não pode ser desfeito: %1\r\nNada foi desfeito.").arg(motivo), titulo);
    };
    const std::optional<Diario> ultimoLote = ultimo(q);
    if (!ultimoLote) {
        dialogos_.mensagem(TipoMensagem::Informacao, u("Não há lote gravado para desfazer."), titulo);
        return {};
    }
    // A working copy: the rows of each item are loaded into it and released again.
    Diario d = *ultimoLote;
    if (d.estaDesfeito) {
        dialogos_.mensagem(TipoMensagem::Informacao,
                           u("Este lote já foi desfeito em %1; ele não pode ser desfeito de novo.")
                               .arg(d.desfeito.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
                           titulo);
        return {};
    }
    // The store and the database location must both match, so the same store name on another
    // database is refused as well.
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
    // Every item is checked before the first write, one at a time.
    std::optional<Conferencia> conferencia;
    // The constructor throws too, so it is built inside the try; the optional lets it live on for
    // the second check in the restoring loop.
    try {
        conferencia.emplace(d, q, direitos_);
        for (Item &item : d.itens) {
            lerRegistros(q, d, item);
            conferencia->conferir(item);
            soltarRegistros(item);
        }
    } catch (const EDiarioLote &e) {
        recusar(e.mensagem());
        return {};
    }
    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    dialogos_.mensagem(TipoMensagem::Informacao,
                       u("Lote de %1 gravado de %2 a %3, planilha %4: %5 itens alterados de %6 da lista.")
                           .arg(d.usuario.isEmpty() ? u("usuário não registrado") : d.usuario, d.inicio.toString(formato),
                                d.fim.toString(formato), d.planilha.isEmpty() ? u("(digitada)") : d.planilha)
                           .arg(d.itens.size())
                           .arg(d.itensLista),
                       titulo);
    if (d.usuario != usuario_
        && !dialogos_.pergunta(u("O lote foi gravado por %1. Desfazer mesmo assim?")
                                      .arg(d.usuario.isEmpty() ? u("um usuário que o diário não registra") : d.usuario),
                                  titulo, true))
        return {};
    if (!dialogos_.pergunta(u("Desfazer as alterações do lote em %1 itens?").arg(d.itens.size()), titulo, true))
        return {};

    // Each item, last first, is restored and marked restored in one transaction, so an undo
    // stopped part way knows, when run again, which items it had already put back.
    std::vector<Desfecho> desfechos(d.itens.size());
    // The progress after each item, and "Parar" between items.
    const int total = int(d.itens.size());
    // Takes the index of the item just finished. The loop runs downwards, so with 5 items index 4
    // reports 1 done and index 0 reports 5. False asks to stop; with no progress callback it goes
    // on.
    const auto seguir = [&](size_t anterior) {
        return !progresso || progresso(total - int(anterior), total, d.itens[anterior].codigo);
    };
    // A local copy, so that it can be emptied once called. Fim calls whatever is left when the
    // function exits, by return or by exception.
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
    bool interrompido = false;
    int feitos = 0;
    // The reverse order matters when two items changed the same row. Say one took a price from 10
    // to 12 and the next from 12 to 15: undoing the second gives 12, which is what the first
    // expects to find. Forwards, the first would find 15 and be reported as altered. The test
    // decrements after comparing, so the unsigned index ends at 0 without wrapping into the loop.
    for (size_t n = d.itens.size(); n-- > 0;) {
        // Skipped before the first item. A stop takes effect here, between items, when the
        // previous transaction is already over.
        if (n + 1 < d.itens.size() && !seguir(n + 1)) {
            interrompido = true;
            break;
        }
        Item &item = d.itens[n];
        Desfecho &r = desfechos[n];
        r.linha = item.linha;
        r.codigo = item.codigo;
        try {
            Transacao transacao(conexao_);
            // Read again, so checked again: only rows that passed go into the statements.
            lerRegistros(q, d, item);
            conferencia->conferirRegistros(item);
            Estado e = estadoAtual(q, item);
            // Any row that is not as the batch left it keeps the item from being restored; it gets
            // its result and the loop moves on.
            if (!e.comoDepois) {
                // Rows equal to their before-images have two readings, and item.desfazer separates
                // them: set, the item was restored by an earlier attempt; not set, its changes
                // were not written. If the rows match neither image, someone changed them after
                // the batch, and only then are the differences kept.
                r.antes = e.comoAntes && item.desfazer;
                r.texto = r.antes ? Desfeito : e.comoAntes ? naoGravado() : Alterado;
                if (!e.comoAntes)
                    r.diferencas = e.diferencas;
                soltarRegistros(item);
                continue;
            }
            for (const DiarioLote::Registro &reg : item.registros)
                restaurar(q, *conferencia, *tabela(reg.tabela), reg);
            // The history entry, the mark and the restored rows share one commit, so an error in
            // one of them leaves all three uncommitted.
            HistoricoLote::desfeito(q, loja_, usuario_, item);
            marcarDesfeito(q, d, item);
            transacao.commit();
        } catch (const EDatabaseError &e) {
            throw EDatabaseError(parou(item, e.mensagem(), feitos));
        } catch (const EDiarioLote &e) {
            throw EDiarioLote(parou(item, e.mensagem(), feitos));
        }
        soltarRegistros(item);
        // Set after the commit, so a restored result stands for changes the database has taken.
        r.texto = Desfeito;
        ++feitos;
    }

    // The loop reports an item only before starting the next, so the last one is reported here.
    // The answer is ignored because nothing is left to stop.
    if (!interrompido && !desfechos.empty())
        seguir(0);
    // Called before the closing messages. The exchange empties terminar first, so Fim does not
    // call it a second time.
    if (terminar)
        std::exchange(terminar, {})();
    // The batch is left unmarked so that it can be undone again. vistos counts the items with a
    // result: stopped after 3 of 10, it shows 3. desfeitos also includes items put back by an
    // earlier attempt.
    if (interrompido) {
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
    // Reached even when some items were kept as altered; they do not hold the batch open.
    marcarDesfeito(q, d);

    int desfeitos = 0, desfeitosAntes = 0;
    QStringList mantidos;
    for (const Desfecho &r : desfechos) {
        // An item whose changes were not written is counted in neither group, so the total can
        // exceed the restored and the listed items together.
        if (r.texto == Desfeito)
            ++desfeitos, desfeitosAntes += r.antes;
        else if (r.texto == Alterado)
            mantidos << u("%1: %2").arg(QString::number(r.codigo), r.diferencas.join(QStringLiteral("; ")));
    }
    QString texto = u("Lote desfeito em %1 de %2 itens.").arg(desfeitos).arg(desfechos.size());
    // Inserted before the final full stop, so the sentence reads on: "Lote desfeito em 5 de 5
    // itens; 2 já tinham sido desfeitos na tentativa anterior."
    if (desfeitosAntes)
        texto.insert(texto.size() - 1, u("; %1 já tinham sido desfeitos na tentativa anterior").arg(desfeitosAntes));
    if (!mantidos.isEmpty())
        texto += u("\r\nItens mantidos porque foram alterados depois do lote:\r\n") + mantidos.join(QStringLiteral("\r\n"));
    dialogos_.mensagem(mantidos.isEmpty() ? TipoMensagem::Informacao : TipoMensagem::Erro, texto, titulo);
    return desfechos;
}
