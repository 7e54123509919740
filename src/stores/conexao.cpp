#include "stores/conexao.h"
#include "common/erros.h"

#include <QSqlDriver>
#include <QSqlError>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <ibase.h>

namespace {

QString textoErro(const QSqlError &e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// One round trip that needs a live attachment: the server's answer to a database query.
bool anexoResponde(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return false;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.constData())
        return false;
    isc_db_handle handle = *static_cast<const isc_db_handle *>(h.constData());
    ISC_STATUS_ARRAY status{};
    const char itens[] = {isc_info_attachment_id, isc_info_end};
    char resposta[32];
    isc_database_info(status, &handle, sizeof itens, itens, sizeof resposta, resposta);
    return !(status[0] == 1 && status[1] != 0);
}

isc_db_handle handleDe(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return 0;
    const QVariant h = db.driver()->handle();
    return h.isValid() && h.constData() ? *static_cast<const isc_db_handle *>(h.constData()) : 0;
}

} // namespace

// One thread per connection, started at its first statement, that cancels the statement
// running on an attachment once its time is up. Cancelling from another thread is what
// the client library offers to end a wait the statement's own thread is blocked in.
class Conexao::Vigia {
public:
    Vigia() : thread_([this] { vigiar(); }) {}
    ~Vigia()
    {
        {
            std::lock_guard<std::mutex> g(m_);
            fim_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

    void armar(isc_db_handle h, std::chrono::milliseconds limite)
    {
        std::lock_guard<std::mutex> g(m_);
        handle_ = h;
        prazo_ = std::chrono::steady_clock::now() + limite;
        disparou_ = false;
        cv_.notify_all();
    }
    // Whether the time ran out (and the statement was cancelled) since armar().
    bool desarmar()
    {
        std::lock_guard<std::mutex> g(m_);
        handle_ = 0;
        return disparou_;
    }

private:
    void vigiar()
    {
        std::unique_lock<std::mutex> g(m_);
        while (!fim_) {
            if (!handle_) {
                cv_.wait(g);
                continue;
            }
            if (cv_.wait_until(g, prazo_) == std::cv_status::timeout && handle_
                && std::chrono::steady_clock::now() >= prazo_) {
                ISC_STATUS_ARRAY status{};
                fb_cancel_operation(status, &handle_, fb_cancel_raise);
                disparou_ = true;
                handle_ = 0;
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    isc_db_handle handle_ = 0;
    std::chrono::steady_clock::time_point prazo_;
    bool disparou_ = false;
    bool fim_ = false;
    std::thread thread_;
};

QString Conexao::mensagemEmUso()
{
    return QStringLiteral("Os dados estão em uso por outra conexão (registro travado por outro usuário). "
                          "A operação não foi gravada; tente de novo em instantes.");
}

void Conexao::executar(QSqlQuery &q)
{
    const isc_db_handle h = handleDe(banco());
    if (!h) {
        if (!q.exec())
            throw EDatabaseError(textoErro(q.lastError()));
        return;
    }
    if (!vigia_)
        vigia_ = std::make_unique<Vigia>();
    vigia_->armar(h, esperaMaxima_);
    const bool ok = q.exec();
    const bool cancelado = vigia_->desarmar();
    if (ok) {
        // The time ran out just as the statement ended: the cancel left pending would
        // fail the next statement. Disabling cancels drops it.
        if (cancelado) {
            isc_db_handle hc = h;
            ISC_STATUS_ARRAY status{};
            fb_cancel_operation(status, &hc, fb_cancel_disable);
            fb_cancel_operation(status, &hc, fb_cancel_enable);
        }
        return;
    }
    if (cancelado)
        throw EDatabaseError(mensagemEmUso() + QLatin1Char('\n') + textoErro(q.lastError()));
    throw EDatabaseError(textoErro(q.lastError()));
}

Conexao::Conexao(QString nomeConexao) : nome_(std::move(nomeConexao)) {}

Conexao::~Conexao()
{
    desconectar();
    QStringList nomes;
    for (const Anexo &a : std::as_const(anexos_))
        nomes << a.nomeQt;
    anexos_.clear();
    for (const QString &n : std::as_const(nomes))
        QSqlDatabase::removeDatabase(n);
}

QString Conexao::parametro(const QString &nome) const
{
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &p : parametros_)
        if (p.startsWith(prefixo, Qt::CaseInsensitive))
            return p.mid(prefixo.size());
    return QString();
}

Conexao::Anexo &Conexao::anexo(const QString &local)
{
    auto it = anexos_.find(local);
    if (it == anexos_.end()) {
        Anexo a;
        a.nomeQt = nome_ + QStringLiteral("#%1").arg(anexos_.size() + 1);
        QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), a.nomeQt);
        it = anexos_.insert(local, a);
    }
    return *it;
}

QSqlDatabase Conexao::banco() const
{
    const auto it = anexos_.constFind(local_);
    return it == anexos_.cend() ? QSqlDatabase() : QSqlDatabase::database(it->nomeQt, false);
}

bool Conexao::conectado() const { return banco().isOpen(); }

void Conexao::conectar()
{
    if (conectado())
        return;
    if (local_.trimmed().isEmpty()) {
        falhaPendente_ = true;
        localFalho_ = local_;
        throw EDatabaseError(QStringLiteral("Unavailable database"));
    }
    QSqlDatabase db = QSqlDatabase::database(anexo(local_).nomeQt, false);
    db.setDatabaseName(local_);
    db.setUserName(usuario());
    db.setPassword(parametro(QStringLiteral("password")));
    // Dialect 3 is the driver's; texts travel as UTF-8 so accents survive.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    const bool aberto = db.open();
    db.setPassword(QString());
    if (!aberto) {
        const QString msg = textoErro(db.lastError());
        falhaPendente_ = true;
        localFalho_ = local_;
        throw EDatabaseError(msg);
    }
    if (localFalho_ == local_)
        falhaPendente_ = false;
}

void Conexao::trocarPara(const QString &local)
{
    local_ = local;
    if (conectado() && !emTransacao(local_) && !anexoResponde(banco()))
        fechar(local_);
    conectar();
}

bool Conexao::conferirAnexo()
{
    if (!conectado())
        return false;
    if (anexoResponde(banco()))
        return true;
    fechar(local_);
    return false;
}

void Conexao::fechar(const QString &local)
{
    const auto it = anexos_.find(local);
    if (it == anexos_.end())
        return;
    // Statements go before their attachment; an open transaction goes with it.
    it->preparados.clear();
    QSqlDatabase db = QSqlDatabase::database(it->nomeQt, false);
    // The driver forgets its transaction only on a rollback, not on close: one left behind
    // by a broken attachment would make every transaction of the next one fail unexplained.
    if (it->emTransacao && db.isOpen())
        db.rollback();
    it->emTransacao = false;
    if (db.isOpen())
        db.close();
}

void Conexao::desconectar()
{
    for (auto it = anexos_.cbegin(); it != anexos_.cend(); ++it)
        fechar(it.key());
}

void Conexao::reconectar()
{
    fechar(local_);
    conectar();
}

void Conexao::apagarParametros()
{
    // Not shared with anybody, so fill writes into the very buffer that held the text.
    for (QString &p : parametros_)
        p.fill(QChar());
    parametros_.clear();
}

bool Conexao::emTransacao(const QString &local) const
{
    const auto it = anexos_.constFind(local);
    return it != anexos_.cend() && it->emTransacao;
}

void Conexao::iniciarTransacao(const QString &local)
{
    const auto it = anexos_.find(local);
    QSqlDatabase db = it == anexos_.end() ? QSqlDatabase() : QSqlDatabase::database(it->nomeQt, false);
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("Database not assigned"));
    if (!db.transaction()) {
        const QString msg = textoErro(db.lastError());
        // An attachment that broke fails here first: it must not pass for open after.
        if (!anexoResponde(db))
            fechar(local);
        throw EDatabaseError(msg);
    }
    it->emTransacao = true;
}

void Conexao::encerrarTransacao(const QString &local, bool confirmar)
{
    const auto it = anexos_.find(local);
    if (it == anexos_.end() || !it->emTransacao) {
        // The attachment went (it broke) and took the transaction with it.
        if (confirmar)
            throw EDatabaseError(QStringLiteral("Database not assigned"));
        return;
    }
    it->preparados.clear();
    it->emTransacao = false;
    QSqlDatabase db = QSqlDatabase::database(it->nomeQt, false);
    if (!db.isOpen())
        return;
    if (!confirmar) {
        db.rollback();
        return;
    }
    if (!db.commit()) {
        const QString msg = textoErro(db.lastError());
        db.rollback();
        if (!anexoResponde(db))
            fechar(local);
        throw EDatabaseError(msg);
    }
}

void Conexao::confirmarTransacao(const QString &local) { encerrarTransacao(local, true); }

void Conexao::desfazerTransacao(const QString &local) { encerrarTransacao(local, false); }

QSqlQuery &Conexao::preparado(const QString &sql)
{
    const auto it = anexos_.find(local_);
    if (it == anexos_.end() || !it->emTransacao)
        throw EDatabaseError(QStringLiteral("Database not assigned"));
    auto q = it->preparados.find(sql);
    if (q == it->preparados.end()) {
        QSqlQuery nova(QSqlDatabase::database(it->nomeQt, false));
        nova.setForwardOnly(true);
        if (!nova.prepare(sql))
            throw EDatabaseError(textoErro(nova.lastError()));
        q = it->preparados.insert(sql, std::move(nova));
    }
    return *q;
}
