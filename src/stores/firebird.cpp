#include "stores/firebird.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <array>
#include <cmath>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace {

IMaster *mestre()
{
    static IMaster *const m = fb_get_master_interface();
    return m;
}

IProvider *provedor()
{
    static IProvider *const p = mestre()->getDispatcher();
    return p;
}

// A status of its own per call: the client fills it, and a failure becomes EDatabaseError.
class Status {
public:
    Status() : status_(mestre()->getStatus()), w_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    CheckStatusWrapper *operator&() { return &w_; }
    bool falhou() const { return (w_.getState() & IStatus::STATE_ERRORS) != 0; }
    EDatabaseError erro() const;
    void verificar() const
    {
        if (falhou())
            throw erro();
    }

private:
    IStatus *status_;
    mutable CheckStatusWrapper w_;
};

EDatabaseError Status::erro() const
{
    const intptr_t *vetor = w_.getErrors();
    std::vector<long> codigos;
    for (const intptr_t *p = vetor; *p != isc_arg_end;) {
        if (*p == isc_arg_gds)
            codigos.push_back(long(p[1]));
        p += *p == isc_arg_cstring ? 3 : 2;
    }
    QString msg;
    char buf[512];
    const ISC_STATUS *pv = vetor;
    while (fb_interpret(buf, sizeof buf, &pv)) {
        if (!msg.isEmpty())
            msg += QStringLiteral(" - ");
        msg += QString::fromUtf8(buf);
    }
    return EDatabaseError(msg, std::move(codigos));
}

const QDate DataBase(1858, 11, 17);

// The QVariant type of a column of that SQL type.
QMetaType tipoDe(unsigned tipo, int escala)
{
    switch (tipo) {
    case SQL_VARYING:
    case SQL_TEXT: return QMetaType::fromType<QString>();
    case SQL_LONG:
    case SQL_SHORT: return escala < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_INT64: return escala < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::fromType<double>();
    case SQL_TIMESTAMP: return QMetaType::fromType<QDateTime>();
    case SQL_TYPE_TIME: return QMetaType::fromType<QTime>();
    case SQL_TYPE_DATE: return QMetaType::fromType<QDate>();
    case SQL_BLOB: return QMetaType::fromType<QByteArray>();
    case SQL_BOOLEAN: return QMetaType::fromType<bool>();
    default: return QMetaType();
    }
}

// ":nome" placeholders become "?", outside quoted texts; the names in order of position.
QString posicional(const QString &sql, std::vector<QString> &nomes)
{
    const QString inicio = sql.simplified().section(QLatin1Char(' '), 0, 1).toLower();
    for (const char *comoEsta : {"create ", "alter ", "recreate ", "execute block"})
        if ((inicio + QLatin1Char(' ')).startsWith(QLatin1String(comoEsta)))
            return sql;
    const auto alnum = [](QChar c) { return (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_'); };
    QString r;
    r.reserve(sql.size());
    QChar aspas;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
        } else if (c == QLatin1Char(':') && (i == 0 || sql.at(i - 1) != QLatin1Char(':')) && i + 1 < sql.size()
                   && alnum(sql.at(i + 1))) {
            qsizetype fim = i + 2;
            while (fim < sql.size() && alnum(sql.at(fim)))
                ++fim;
            nomes.push_back(sql.mid(i, fim - i));
            r += QLatin1Char('?');
            i = fim;
            continue;
        }
        r += c;
        ++i;
    }
    return r;
}

} // namespace

bool temCodigo(const EDatabaseError &e, long codigo)
{
    for (long c : e.codigos())
        if (c == codigo)
            return true;
    return false;
}

namespace {

// Each code and its kind, in the order they are looked for: the lock codes before the
// deadlock one (an update conflict comes with isc_deadlock too), the write and "lock"
// failures before the I/O error that heads them.
const std::pair<long, FalhaBanco> CodigosFalha[] = {
    {isc_lock_timeout, FalhaBanco::DadosTravados},
    {isc_lock_conflict, FalhaBanco::DadosTravados},
    {isc_update_conflict, FalhaBanco::DadosTravados},
    {isc_deadlock, FalhaBanco::Impasse},
    {isc_login, FalhaBanco::LoginRecusado},
    {isc_network_error, FalhaBanco::ConexaoPerdida},
    {isc_net_connect_err, FalhaBanco::ConexaoPerdida},
    {isc_net_lookup_err, FalhaBanco::ConexaoPerdida},
    {isc_net_read_err, FalhaBanco::ConexaoPerdida},
    {isc_net_write_err, FalhaBanco::ConexaoPerdida},
    {isc_lost_db_connection, FalhaBanco::ConexaoPerdida},
    {isc_conn_lost, FalhaBanco::ConexaoPerdida},
    {isc_att_shutdown, FalhaBanco::ConexaoPerdida},
    {isc_shutdown, FalhaBanco::ConexaoPerdida},
    {isc_already_opened, FalhaBanco::ArquivoEmUso},
    {isc_instance_conflict, FalhaBanco::ArquivoEmUso},
    {isc_io_write_err, FalhaBanco::DiscoCheio},
    {isc_out_of_temp_space, FalhaBanco::DiscoCheio},
    {isc_old_no_space, FalhaBanco::DiscoCheio},
    {isc_io_error, FalhaBanco::ArquivoAusente},
    {isc_io_open_err, FalhaBanco::ArquivoAusente},
    {isc_bad_db_format, FalhaBanco::ArquivoAusente},
    {isc_unavailable, FalhaBanco::ArquivoAusente},
};

} // namespace

FalhaBanco tipoFalha(const EDatabaseError &e)
{
    if (e.codigos().empty())
        return FalhaBanco::Nenhuma;
    for (const auto &[codigo, tipo] : CodigosFalha)
        if (temCodigo(e, codigo))
            return tipo;
    return FalhaBanco::Outra;
}

struct AnexoFirebird::Comando {
    struct Campo {
        unsigned tipo;
        int escala;
        unsigned tamanho;
        unsigned deslocamento;
        unsigned nulo;
    };
    IStatement *comando = nullptr;
    IMessageMetadata *entrada = nullptr;
    IMessageMetadata *saida = nullptr;
    unsigned tipo = 0;
    std::vector<QString> nomes;
    // Each name (without its ':', a view into nomes) at its first input position, and for
    // every position the next one of the same name (-1: none), so a value finds its
    // positions without a scan of the others.
    QHash<QStringView, int> primeira;
    std::vector<int> seguinte;
    std::vector<bool> vinculada; // per position, while one statement is bound
    std::vector<Campo> camposEntrada, camposSaida;
    std::vector<unsigned char> bufEntrada, bufSaida;
    std::shared_ptr<const Registro::Colunas> colunas;

    ~Comando()
    {
        if (entrada)
            entrada->release();
        if (saida)
            saida->release();
        if (comando) {
            Status s;
            comando->free(&s);
            if (s.falhou())
                comando->release();
        }
    }
};

namespace {

std::vector<AnexoFirebird::Comando::Campo> campos(IMessageMetadata *m, std::vector<unsigned char> &buf)
{
    Status s;
    std::vector<AnexoFirebird::Comando::Campo> r;
    const unsigned n = m->getCount(&s);
    for (unsigned i = 0; i < n; ++i)
        r.push_back({m->getType(&s, i) & ~1u, m->getScale(&s, i), m->getLength(&s, i), m->getOffset(&s, i),
                     m->getNullOffset(&s, i)});
    buf.assign(m->getMessageLength(&s), 0);
    s.verificar();
    return r;
}

QVariant lerBlob(IAttachment *a, ITransaction *t, ISC_QUAD *id)
{
    Status s;
    IBlob *b = a->openBlob(&s, t, id, 0, nullptr);
    s.verificar();
    QByteArray ba;
    char pedaco[16384];
    for (;;) {
        unsigned lidos = 0;
        const int r = b->getSegment(&s, sizeof pedaco, pedaco, &lidos);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            ba.append(pedaco, lidos);
        else
            break;
    }
    if (s.falhou()) {
        const EDatabaseError e = s.erro();
        b->release();
        throw e;
    }
    b->close(&s);
    if (s.falhou())
        b->release();
    return ba;
}

void escreverBlob(IAttachment *a, ITransaction *t, ISC_QUAD *id, const QByteArray &ba)
{
    Status s;
    IBlob *b = a->createBlob(&s, t, id, 0, nullptr);
    s.verificar();
    for (qsizetype i = 0; i < ba.size() && !s.falhou(); i += 16384)
        b->putSegment(&s, unsigned(std::min<qsizetype>(16384, ba.size() - i)), ba.constData() + i);
    if (!s.falhou())
        b->close(&s);
    if (s.falhou()) {
        const EDatabaseError e = s.erro();
        b->release();
        throw e;
    }
}

// A value of that type in a message buffer, wherever it lies.
template <class T>
T de(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A timestamp as a local date and time. Making one asks the C library for the local time
// zone, which looks at the zone's file on disk every time; rows are read again and again
// with the same few timestamps (a product's dates, a journal's family read twice), so each
// thread keeps the last ones it made, by their raw value.
QDateTime dataHora(const ISC_TIMESTAMP &ts)
{
    struct Feita {
        quint64 bruto = ~quint64(0);
        QDateTime valor;
    };
    thread_local std::array<Feita, 256> feitas;
    const quint64 bruto = (quint64(quint32(ts.timestamp_date)) << 32) | ts.timestamp_time;
    Feita &f = feitas[size_t(((bruto ^ (bruto >> 31)) * 0x9E3779B97F4A7C15ull) >> 56)];
    if (f.bruto != bruto) {
        f.valor = QDateTime(DataBase.addDays(ts.timestamp_date), QTime(0, 0).addMSecs(int(ts.timestamp_time / 10)));
        f.bruto = bruto;
    }
    return f.valor;
}

// A value read from the row's buffer, as the column's type gives it.
QVariant ler(IAttachment *a, ITransaction *t, const AnexoFirebird::Comando::Campo &c, unsigned char *buf)
{
    unsigned char *p = buf + c.deslocamento;
    if (de<short>(buf + c.nulo))
        return QVariant(tipoDe(c.tipo, c.escala));
    const double fator = c.escala < 0 ? std::pow(10.0, c.escala) : 1.0;
    // A whole number of the column, as a double when the column has a scale.
    const auto inteiro = [&c, fator](auto v) {
        return c.escala < 0 ? QVariant(double(v) * fator) : QVariant::fromValue(v);
    };
    switch (c.tipo) {
    case SQL_VARYING:
        return QString::fromUtf8(reinterpret_cast<const char *>(p) + sizeof(short), de<short>(p));
    case SQL_TEXT: return QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(c.tamanho));
    case SQL_INT64: return inteiro(qlonglong(de<qint64>(p)));
    case SQL_LONG: return inteiro(int(de<qint32>(p)));
    case SQL_SHORT: return inteiro(int(de<qint16>(p)));
    case SQL_FLOAT: return double(de<float>(p));
    case SQL_DOUBLE: return de<double>(p);
    case SQL_TIMESTAMP: {
        return dataHora(de<ISC_TIMESTAMP>(p));
    }
    case SQL_TYPE_TIME: return QTime(0, 0).addMSecs(int(de<ISC_TIME>(p) / 10));
    case SQL_TYPE_DATE: return DataBase.addDays(de<ISC_DATE>(p));
    case SQL_BOOLEAN: return bool(*p);
    case SQL_BLOB: {
        auto id = de<ISC_QUAD>(p);
        return lerBlob(a, t, &id);
    }
    default: return QVariant();
    }
}

// A scaled number as the integer the column stores, rounded half up.
template <class T>
T escalado(const QVariant &v, int escala)
{
    return T(std::floor(0.5 + v.toDouble() * std::pow(10.0, -escala)));
}

void escrever(IAttachment *a, ITransaction *t, const AnexoFirebird::Comando::Campo &c, unsigned char *buf,
              const QVariant &v)
{
    short nulo = v.isNull() ? -1 : 0;
    std::memcpy(buf + c.nulo, &nulo, sizeof nulo);
    if (nulo)
        return;
    unsigned char *p = buf + c.deslocamento;
    const auto por = [p](auto x) { std::memcpy(p, &x, sizeof x); };
    switch (c.tipo) {
    case SQL_INT64: por(c.escala < 0 ? escalado<qint64>(v, c.escala) : qint64(v.toLongLong())); break;
    case SQL_LONG: por(c.escala < 0 ? escalado<qint32>(v, c.escala) : qint32(v.toInt())); break;
    case SQL_SHORT: por(c.escala < 0 ? escalado<qint16>(v, c.escala) : qint16(v.toInt())); break;
    case SQL_FLOAT: por(float(v.toDouble())); break;
    case SQL_DOUBLE: por(v.toDouble()); break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(DataBase.daysTo(dt.date()));
        ts.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(dt.time()) * 10);
        por(ts);
        break;
    }
    case SQL_TYPE_TIME: por(ISC_TIME(QTime(0, 0).msecsTo(v.toTime()) * 10)); break;
    case SQL_TYPE_DATE: por(ISC_DATE(DataBase.daysTo(v.toDate()))); break;
    case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
    case SQL_VARYING:
    case SQL_TEXT: {
        // A text longer than the column's bytes is cut there; the server judges the
        // length in characters.
        const QByteArray s = v.toString().toUtf8();
        const unsigned n = std::min<unsigned>(unsigned(s.size()), c.tamanho);
        if (c.tipo == SQL_VARYING) {
            por(short(n));
            std::memcpy(p + sizeof(short), s.constData(), n);
        } else {
            std::memcpy(p, s.constData(), n);
            std::memset(p + n, ' ', c.tamanho - n);
        }
        break;
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        escreverBlob(a, t, &id, v.toByteArray());
        por(id);
        break;
    }
    default: break;
    }
}

} // namespace

AnexoFirebird::AnexoFirebird(const QString &local, const QString &usuario, const QString &senha)
{
    Status s;
    IXpbBuilder *dpb = mestre()->getUtilInterface()->getXpbBuilder(&s, IXpbBuilder::DPB, nullptr, 0);
    s.verificar();
    QByteArray segredo = senha.toUtf8();
    if (!usuario.isEmpty())
        dpb->insertString(&s, isc_dpb_user_name, usuario.toUtf8().constData());
    if (!segredo.isEmpty())
        dpb->insertString(&s, isc_dpb_password, segredo.constData());
    segredo.fill('\0');
    dpb->insertString(&s, isc_dpb_lc_ctype, "UTF8");
    if (!s.falhou())
        anexo_ = provedor()->attachDatabase(&s, local.toUtf8().constData(), dpb->getBufferLength(&s),
                                            dpb->getBuffer(&s));
    dpb->dispose();
    s.verificar();
}

AnexoFirebird::~AnexoFirebird()
{
    desfazer();
    comandos_.clear();
    if (leitura_) {
        Status s;
        leitura_->commit(&s);
        if (s.falhou())
            leitura_->release();
    }
    Status s;
    anexo_->detach(&s);
    if (s.falhou())
        anexo_->release();
}

bool AnexoFirebird::responde()
{
    Status s;
    anexo_->ping(&s);
    return !s.falhou();
}

void AnexoFirebird::iniciar(Modo modo, std::chrono::milliseconds espera)
{
    // Reads share one read-only read-committed transaction, started once and kept: each
    // statement in it sees what was committed when it starts, as in a new one, and such a
    // transaction holds nothing back on the server, so no read pays a start and a commit.
    if (modo == Modo::Leitura && leitura_) {
        transacao_ = leitura_;
        return;
    }
    Status s;
    IXpbBuilder *tpb = mestre()->getUtilInterface()->getXpbBuilder(&s, IXpbBuilder::TPB, nullptr, 0);
    s.verificar();
    tpb->insertTag(&s, modo == Modo::Leitura ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&s, isc_tpb_read_committed);
    tpb->insertTag(&s, isc_tpb_rec_version);
    if (modo == Modo::Escrita) {
        tpb->insertTag(&s, isc_tpb_wait);
        // The server counts the timeout in whole seconds of its own clock and may end the
        // wait before the last one is over: one second more keeps it near `espera`.
        const auto segundos = (std::max<long long>(0, espera.count()) + 999) / 1000 + 1;
        tpb->insertInt(&s, isc_tpb_lock_timeout, int(segundos));
    }
    if (!s.falhou())
        transacao_ = anexo_->startTransaction(&s, tpb->getBufferLength(&s), tpb->getBuffer(&s));
    tpb->dispose();
    if (s.falhou()) {
        transacao_ = nullptr;
        throw s.erro();
    }
    if (modo == Modo::Leitura)
        leitura_ = transacao_;
}

void AnexoFirebird::confirmar()
{
    ITransaction *t = std::exchange(transacao_, nullptr);
    if (!t || t == leitura_)
        return;
    Status s;
    t->commit(&s);
    if (!s.falhou())
        return;
    const EDatabaseError e = s.erro();
    Status r;
    t->rollback(&r);
    if (r.falhou())
        t->release();
    throw e;
}

void AnexoFirebird::desfazer()
{
    ITransaction *t = std::exchange(transacao_, nullptr);
    if (!t || t == leitura_)
        return;
    Status s;
    t->rollback(&s);
    if (s.falhou())
        t->release();
}

AnexoFirebird::Comando &AnexoFirebird::preparado(const QString &sql)
{
    auto it = comandos_.find(sql);
    if (it != comandos_.end())
        return *it->second;
    if (!transacao_)
        throw EDatabaseError(QStringLiteral("Database not assigned"));
    // Texts built from lists of values make new statements without end: past a bound the
    // prepared ones go and are prepared again as they come back.
    if (comandos_.size() >= 512)
        comandos_.clear();
    auto c = std::make_unique<Comando>();
    const QByteArray texto = posicional(sql, c->nomes).toUtf8();
    Status s;
    c->comando = anexo_->prepare(&s, transacao_, unsigned(texto.size()), texto.constData(), SQL_DIALECT_V6,
                                 IStatement::PREPARE_PREFETCH_METADATA);
    s.verificar();
    c->tipo = c->comando->getType(&s);
    c->entrada = c->comando->getInputMetadata(&s);
    c->saida = c->comando->getOutputMetadata(&s);
    s.verificar();
    c->camposEntrada = campos(c->entrada, c->bufEntrada);
    const int posicoes = int(std::min(c->nomes.size(), c->camposEntrada.size()));
    c->seguinte.assign(c->camposEntrada.size(), -1);
    for (int i = posicoes - 1; i >= 0; --i) {
        const QStringView nome = QStringView(c->nomes[size_t(i)]).mid(1);
        const auto it = c->primeira.find(nome);
        if (it == c->primeira.end()) {
            c->primeira.insert(nome, i);
        } else {
            c->seguinte[size_t(i)] = *it;
            *it = i;
        }
    }
    c->camposSaida = campos(c->saida, c->bufSaida);
    auto colunas = std::make_shared<Registro::Colunas>();
    for (unsigned i = 0; i < c->camposSaida.size(); ++i)
        colunas->push_back({QString::fromUtf8(c->saida->getAlias(&s, i)).simplified(),
                            tipoDe(c->camposSaida[i].tipo, c->camposSaida[i].escala)});
    s.verificar();
    c->colunas = std::move(colunas);
    return *comandos_.emplace(sql, std::move(c)).first->second;
}

void AnexoFirebird::vincular(Comando &c, const Parametros &parametros)
{
    // The first value given under a name goes to every position of that name; a value under
    // a name the text does not use is ignored, and a position no value names is NULL.
    c.vinculada.assign(c.camposEntrada.size(), false);
    for (const auto &[nome, v] : parametros) {
        const auto it = c.primeira.constFind(QStringView(nome).mid(nome.startsWith(QLatin1Char(':')) ? 1 : 0));
        if (it == c.primeira.cend())
            continue;
        for (int i = *it; i >= 0; i = c.seguinte[size_t(i)])
            if (!c.vinculada[size_t(i)]) {
                c.vinculada[size_t(i)] = true;
                escrever(anexo_, transacao_, c.camposEntrada[size_t(i)], c.bufEntrada.data(), v);
            }
    }
    for (size_t i = 0; i < c.camposEntrada.size(); ++i)
        if (!c.vinculada[i])
            escrever(anexo_, transacao_, c.camposEntrada[i], c.bufEntrada.data(), QVariant());
}

int AnexoFirebird::executar(const QString &sql, const Parametros &parametros)
{
    try {
        return executarPreparado(sql, parametros);
    } catch (const EDatabaseError &) {
        esquecerPreparados();
        throw;
    }
}

std::vector<Registro> AnexoFirebird::selecionar(const QString &sql, const Parametros &parametros)
{
    try {
        return selecionarPreparado(sql, parametros);
    } catch (const EDatabaseError &) {
        esquecerPreparados();
        throw;
    }
}

void AnexoFirebird::esquecerPreparados() { comandos_.clear(); }

int AnexoFirebird::executarPreparado(const QString &sql, const Parametros &parametros)
{
    Comando &c = preparado(sql);
    vincular(c, parametros);
    Status s;
    if (c.tipo == isc_info_sql_stmt_select || c.tipo == isc_info_sql_stmt_select_for_upd) {
        selecionarPreparado(sql, parametros);
        return 0;
    }
    c.comando->execute(&s, transacao_, c.entrada, c.bufEntrada.data(), c.saida, c.bufSaida.data());
    s.verificar();
    const ISC_UINT64 n = c.comando->getAffectedRecords(&s);
    s.verificar();
    return int(n);
}

std::vector<Registro> AnexoFirebird::selecionarPreparado(const QString &sql, const Parametros &parametros)
{
    Comando &c = preparado(sql);
    vincular(c, parametros);
    std::vector<Registro> linhas;
    const auto linha = [&] {
        QList<QVariant> valores;
        valores.reserve(qsizetype(c.camposSaida.size()));
        for (const Comando::Campo &campo : c.camposSaida)
            valores.push_back(ler(anexo_, transacao_, campo, c.bufSaida.data()));
        linhas.emplace_back(c.colunas, std::move(valores));
    };
    Status s;
    if (c.tipo != isc_info_sql_stmt_select && c.tipo != isc_info_sql_stmt_select_for_upd) {
        // A procedure's outputs come back as its one row.
        c.comando->execute(&s, transacao_, c.entrada, c.bufEntrada.data(), c.saida, c.bufSaida.data());
        s.verificar();
        if (!c.camposSaida.empty())
            linha();
        return linhas;
    }
    IResultSet *cursor = c.comando->openCursor(&s, transacao_, c.entrada, c.bufEntrada.data(), c.saida, 0);
    s.verificar();
    try {
        while (cursor->fetchNext(&s, c.bufSaida.data()) == IStatus::RESULT_OK)
            linha();
        s.verificar();
    } catch (...) {
        cursor->release();
        throw;
    }
    cursor->close(&s);
    if (s.falhou())
        cursor->release();
    return linhas;
}
