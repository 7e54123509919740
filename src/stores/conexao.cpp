/*
 * Keeps Firebird attachments by location, one of them current, and runs connecting, switching and
 * transactions on them. trocarPara makes a location current and reuses its attachment if one is
 * still held. Such a resumed attachment may have broken while idle, so retomado_ allows one silent
 * reconnection on its first failure. Transaction calls name their location, and an attachment that
 * stops answering is dropped so that it does not pass for open.
 */
#include "stores/conexao.h"
#include "common/erros.h"
#include "stores/mensagensbanco.h"

#include <ibase.h>

QString Conexao::mensagemEmUso()
{
    return QStringLiteral("Os dados estão em uso por outra conexão (registro travado por outro usuário). "
                          "A operação não foi gravada; tente de novo em instantes.");
}

EDatabaseError Conexao::explicar(const EDatabaseError &e, const QString &local) const
{
    return explicarFalha(e, nomeBanco_ ? nomeBanco_(local) : QString(), local);
}

Conexao::Conexao(QString nomeConexao) : nome_(std::move(nomeConexao)) {}

// The other connection is borrowed, not owned, and must outlive this one: parametro asks it on
// each call.
Conexao::Conexao(QString nomeConexao, const Conexao &credenciais)
    : nome_(std::move(nomeConexao)), credenciais_(&credenciais)
{
}

Conexao::~Conexao() { desconectar(); }

QString Conexao::parametro(const QString &nome) const
{
    if (credenciais_)
        return credenciais_->parametro(nome);
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &p : parametros_)
        if (p.startsWith(prefixo, Qt::CaseInsensitive))
            return p.mid(prefixo.size());
    return QString();
}

AnexoFirebird *Conexao::anexo() const
{
    const auto it = anexos_.find(local_);
    return it == anexos_.end() ? nullptr : it->second.get();
}

std::unique_ptr<AnexoFirebird> Conexao::ceder(const QString &local)
{
    const auto it = anexos_.find(local);
    if (it == anexos_.end())
        return nullptr;
    std::unique_ptr<AnexoFirebird> a = std::move(it->second);
    anexos_.erase(it);
    return a;
}

// An attachment already held for the location wins; the one handed in is then destroyed on return.
void Conexao::guardar(const QString &local, std::unique_ptr<AnexoFirebird> anexo, bool retomado)
{
    if (!anexo || anexos_.count(local))
        return;
    anexos_[local] = std::move(anexo);
    if (local == local_)
        retomado_ = retomado;
}

bool Conexao::conectado() const { return anexo() != nullptr; }

void Conexao::conectar()
{
    if (conectado())
        return;
    if (local_.trimmed().isEmpty()) {
        falhaPendente_ = true;
        localFalho_ = local_;
        // No location is a database that cannot be had, told as the client tells one.
        throw explicar(EDatabaseError(QStringLiteral("Unavailable database"), {isc_unavailable}), local_);
    }
    retomado_ = false;
    try {
        anexos_[local_] = std::make_unique<AnexoFirebird>(local_, usuario(), parametro(QStringLiteral("password")));
    } catch (const EDatabaseError &e) {
        // No empty entry may stay under the location, since emTransacao and others use what they
        // find without a null check.
        anexos_.erase(local_);
        falhaPendente_ = true;
        localFalho_ = local_;
        throw explicar(e, local_);
    }
    // Success at another location does not clear the pending failure.
    if (localFalho_ == local_)
        falhaPendente_ = false;
}

void Conexao::trocarPara(const QString &local)
{
    const bool mesmo = local == local_;
    local_ = local;
    // Only an attachment found open and idle counts as resumed; if none is held, conectar opens
    // one and the flag stays false.
    if (!mesmo)
        retomado_ = conectado() && !emTransacao(local_);
    conectar();
}

bool Conexao::refazerRetomado(const EDatabaseError &e)
{
    // The flag is spent whatever the outcome, so a second failure is not retried.
    if (!std::exchange(retomado_, false) || tipoFalha(e) != FalhaBanco::ConexaoPerdida)
        return false;
    AnexoFirebird *a = anexo();
    // A write transaction may hold work that a new attachment would not have, so its failure goes
    // to the caller.
    if (a && a->emTransacao() && !a->emLeitura())
        return false;
    // Must be read before fechar destroys the attachment; a read transaction is then started again
    // on the new one.
    const bool lendo = a && a->emTransacao();
    fechar(local_);
    conectar();
    if (lendo)
        iniciarTransacao(local_, AnexoFirebird::Modo::Leitura);
    return true;
}

// Drops a dead attachment but does not reconnect; false means that conectar is needed.
bool Conexao::conferirAnexo()
{
    if (!conectado())
        return false;
    if (anexo()->responde())
        return true;
    fechar(local_);
    return false;
}

void Conexao::fechar(const QString &local)
{
    // An open transaction is rolled back with its attachment.
    anexos_.erase(local);
    if (local == local_)
        retomado_ = false;
}

void Conexao::desconectar()
{
    anexos_.clear();
    retomado_ = false;
}

// Other locations keep their attachments. If conectar fails, the current one is left without any.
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
    const auto it = anexos_.find(local);
    return it != anexos_.end() && it->second->emTransacao();
}

void Conexao::iniciarTransacao(const QString &local, AnexoFirebird::Modo modo)
{
    const auto it = anexos_.find(local);
    if (it == anexos_.end())
        throw EDatabaseError(QStringLiteral("Database not assigned"));
    try {
        it->second->iniciar(modo, esperaMaxima_);
    } catch (const EDatabaseError &e) {
        // A kept attachment that broke meanwhile may fail here first, before anything ran.
        if (local == local_ && refazerRetomado(e)) {
            // Cannot loop, because the reconnection left retomado_ false.
            iniciarTransacao(local, modo);
            return;
        }
        // An attachment that broke must not pass for open after.
        if (!it->second->responde())
            fechar(local);
        throw;
    }
}

// Rolling back with nothing open does nothing, so it can follow a failure freely. Committing then
// throws, because the caller's work was not saved.
void Conexao::encerrarTransacao(const QString &local, bool confirmar)
{
    const auto it = anexos_.find(local);
    if (it == anexos_.end() || !it->second->emTransacao()) {
        // The attachment went (it broke) and took the transaction with it.
        if (confirmar)
            throw EDatabaseError(QStringLiteral("Database not assigned"));
        return;
    }
    if (!confirmar) {
        it->second->desfazer();
        return;
    }
    try {
        it->second->confirmar();
    } catch (const EDatabaseError &) {
        // If the server still answers, the attachment stays and the caller can roll back.
        if (!it->second->responde())
            fechar(local);
        throw;
    }
}

void Conexao::confirmarTransacao(const QString &local) { encerrarTransacao(local, true); }

void Conexao::desfazerTransacao(const QString &local) { encerrarTransacao(local, false); }
