/*
 * Runs the statements of ParConsulta inside transactions and turns their results into a row count
 * or records. Its methods share one template, which opens a Transacao, prepares, binds and
 * executes, lets a lambda take the result, then commits. The first Transacao on a location owns
 * the database transaction; later ones join it.
 */
#include "stores/parconsulta.h"
#include "common/erros.h"
#include "stores/conexao.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString textoErro(const QSqlError &e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Runs the statement in the open transaction, or in one of its own: its prepared form,
// every value bound. A failure also checks the attachment, so a broken one is closed
// instead of lingering as open.
template <class Trabalho>
auto executarComTransacao(Conexao &conexao, const QString &sql, const Parametros &parametros, Trabalho trabalho)
{
    if (conexao.observador())
        conexao.observador()(conexao.local(), sql, parametros);
    try {
        // Lives inside the try block, so on a failure its destructor has rolled back before the
        // handler checks the attachment.
        Transacao t(conexao);
        QSqlQuery &q = conexao.preparado(sql);
        // Names may come with or without the colon: nome and :nome both bind :nome.
        for (const auto &[nome, valor] : parametros)
            q.bindValue(nome.startsWith(QLatin1Char(':')) ? nome : QLatin1Char(':') + nome, valor);
        conexao.executar(q);
        auto r = trabalho(q);
        // The prepared statement outlives this call when an outer transaction is open, so its
        // result set is released here, after trabalho has taken what it needs.
        q.finish();
        t.commit();
        return r;
    } catch (const EDatabaseError &) {
        conexao.conferirAnexo();
        throw;
    }
}

} // namespace

// propria_ is computed from local_, which must stay declared before it. Keeping a copy of the
// location lets the end of the transaction reach the right attachment even if the connection has
// moved on.
Transacao::Transacao(Conexao &conexao)
    : conexao_(conexao), local_(conexao.local()), propria_(!conexao.emTransacao(local_))
{
    if (!conexao_.conectado())
        throw EDatabaseError(QStringLiteral("Database not assigned"));
    if (propria_)
        conexao_.iniciarTransacao(local_);
}

Transacao::~Transacao()
{
    if (!encerrada_ && propria_)
        conexao_.desfazerTransacao(local_);
}

void Transacao::commit()
{
    if (encerrada_)
        return;
    // Set first, so a confirm that throws is not followed by a second rollback in the destructor.
    encerrada_ = true;
    if (propria_)
        conexao_.confirmarTransacao(local_);
}

void Transacao::rollback()
{
    if (encerrada_)
        return;
    encerrada_ = true;
    if (propria_)
        conexao_.desfazerTransacao(local_);
}

int ParConsulta::executar(const QString &sql, const Parametros &parametros)
{
    return executarComTransacao(conexao_, sql, parametros, [](QSqlQuery &q) { return q.numRowsAffected(); });
}

std::vector<QSqlRecord> ParConsulta::selecionar(const QString &sql, const Parametros &parametros)
{
    return executarComTransacao(conexao_, sql, parametros, [](QSqlQuery &q) {
        std::vector<QSqlRecord> linhas;
        while (q.next())
            linhas.push_back(q.record());
        // next() returns false at the end of the rows and on a fetch error alike; without this
        // check a broken read would pass as a short result.
        if (q.lastError().isValid())
            throw EDatabaseError(textoErro(q.lastError()));
        return linhas;
    });
}

QSqlRecord ParConsulta::primeira(const QString &sql, const Parametros &parametros)
{
    auto linhas = selecionar(sql, parametros);
    return linhas.empty() ? QSqlRecord() : linhas.front();
}
