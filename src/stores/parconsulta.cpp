#include "stores/parconsulta.h"
#include "common/erros.h"
#include "stores/conexao.h"

namespace {

// Runs the statement in the open transaction, or in one of its own. A kept attachment taken
// up again that turns out lost is made anew and the statement run again on it, where
// nothing can have been done twice (Conexao::refazerRetomado). Any other failure also checks
// the attachment, so a broken one is closed instead of lingering as open; a row another
// attachment held past the wait (or changed under it) says the data is in use.
template <class Trabalho>
auto executarComTransacao(Conexao &conexao, const QString &sql, const Parametros &parametros,
                          AnexoFirebird::Modo modo, Trabalho trabalho)
{
    if (conexao.observador())
        conexao.observador()(conexao.local(), sql, parametros);
    for (;;) {
        try {
            Transacao t(conexao, modo);
            auto r = trabalho(*conexao.anexo());
            conexao.anexoRespondeu();
            t.commit();
            return r;
        } catch (const EDatabaseError &e) {
            if (conexao.refazerRetomado(e))
                continue;
            conexao.conferirAnexo();
            throw conexao.explicar(e, conexao.local());
        }
    }
}

} // namespace

Transacao::Transacao(Conexao &conexao, AnexoFirebird::Modo modo)
    : conexao_(conexao), local_(conexao.local()), propria_(!conexao.emTransacao(local_))
{
    // A location whose database failed (or broke) is attached again: the user's next
    // action meets the cause itself, or works once it is gone.
    if (!conexao_.conectado())
        conexao_.conectar();
    if (propria_)
        conexao_.iniciarTransacao(local_, modo);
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
    return executarComTransacao(conexao_, sql, parametros, AnexoFirebird::Modo::Escrita,
                                [&](AnexoFirebird &a) { return a.executar(sql, parametros); });
}

std::vector<Registro> ParConsulta::selecionar(const QString &sql, const Parametros &parametros)
{
    return executarComTransacao(conexao_, sql, parametros, AnexoFirebird::Modo::Leitura,
                                [&](AnexoFirebird &a) { return a.selecionar(sql, parametros); });
}

Registro ParConsulta::primeira(const QString &sql, const Parametros &parametros)
{
    auto linhas = selecionar(sql, parametros);
    return linhas.empty() ? Registro() : linhas.front();
}
