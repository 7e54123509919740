#include "stores/conexao.h"
#include "common/erros.h"

#include <QSqlError>

Conexao::Conexao(QString nomeConexao) : nome_(std::move(nomeConexao))
{
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome_);
}

Conexao::~Conexao()
{
    {
        QSqlDatabase db = QSqlDatabase::database(nome_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(nome_);
}

QString Conexao::parametro(const QString &nome) const
{
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &p : parametros_)
        if (p.startsWith(prefixo, Qt::CaseInsensitive))
            return p.mid(prefixo.size());
    return QString();
}

QSqlDatabase Conexao::banco() const { return QSqlDatabase::database(nome_, false); }

bool Conexao::conectado() const { return banco().isOpen(); }

void Conexao::conectar()
{
    QSqlDatabase db = banco();
    if (db.isOpen())
        return;
    if (local_.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Unavailable database"));
    db.setDatabaseName(local_);
    db.setUserName(usuario());
    db.setPassword(parametro(QStringLiteral("password")));
    // Dialect 3 is the driver's; texts travel as UTF-8 so accents survive.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        const QString msg = db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                                    : db.lastError().databaseText();
        db.setPassword(QString());
        throw EDatabaseError(msg);
    }
}

void Conexao::desconectar()
{
    QSqlDatabase db = banco();
    if (db.isOpen())
        db.close();
}

void Conexao::reconectar()
{
    desconectar();
    conectar();
}

void Conexao::apagarParametros()
{
    // Not shared with anybody, so fill writes into the very buffer that held the text.
    for (QString &p : parametros_)
        p.fill(QChar());
    parametros_.clear();
}
