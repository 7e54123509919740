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

// The statement's own transaction: rolled back unless commit() ran.
class Transacao {
public:
    explicit Transacao(QSqlDatabase db) : db_(std::move(db))
    {
        if (!db_.isOpen())
            throw EDatabaseError(QStringLiteral("Database not assigned"));
        if (!db_.transaction())
            throw EDatabaseError(textoErro(db_.lastError()));
    }
    ~Transacao()
    {
        if (!fechada_)
            db_.rollback();
    }
    void commit()
    {
        fechada_ = true;
        if (!db_.commit()) {
            const QString msg = textoErro(db_.lastError());
            db_.rollback();
            throw EDatabaseError(msg);
        }
    }
    QSqlDatabase &db() { return db_; }

private:
    QSqlDatabase db_;
    bool fechada_ = false;
};

// Prepares, binds every value and executes.
QSqlQuery preparar(QSqlDatabase &db, const QString &sql, const Parametros &parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EDatabaseError(textoErro(q.lastError()));
    for (const auto &[nome, valor] : parametros)
        q.bindValue(nome.startsWith(QLatin1Char(':')) ? nome : QLatin1Char(':') + nome, valor);
    if (!q.exec())
        throw EDatabaseError(textoErro(q.lastError()));
    return q;
}

} // namespace

int ParConsulta::executar(const QString &sql, const Parametros &parametros)
{
    Transacao t(conexao_.banco());
    int linhas = 0;
    {
        QSqlQuery q = preparar(t.db(), sql, parametros);
        linhas = q.numRowsAffected();
    }
    t.commit();
    return linhas;
}

std::vector<QSqlRecord> ParConsulta::selecionar(const QString &sql, const Parametros &parametros)
{
    Transacao t(conexao_.banco());
    std::vector<QSqlRecord> linhas;
    {
        QSqlQuery q = preparar(t.db(), sql, parametros);
        while (q.next())
            linhas.push_back(q.record());
        if (q.lastError().isValid())
            throw EDatabaseError(textoErro(q.lastError()));
    }
    t.commit();
    return linhas;
}

QSqlRecord ParConsulta::primeira(const QString &sql, const Parametros &parametros)
{
    auto linhas = selecionar(sql, parametros);
    return linhas.empty() ? QSqlRecord() : linhas.front();
}
