#include "stores/leituraparalela.h"
#include "stores/conexao.h"
#include "stores/firebird.h"

#include <memory>
#include <mutex>
#include <thread>

namespace LeituraParalela {

std::vector<std::exception_ptr> executar(Conexao &conexao, const std::vector<QString> &locais,
                                         const std::function<void(std::size_t, Conexao &, bool emLugar)> &ler)
{
    const bool conectada = conexao.conectado();
    std::mutex observando;
    std::vector<std::unique_ptr<Conexao>> proprias;
    std::vector<bool> emLugar, guardado;
    std::vector<int> instrucoes(locais.size(), 0); // each counted by its own thread
    for (const QString &local : locais) {
        auto c = std::make_unique<Conexao>(conexao.nomeConexao(), conexao);
        c->setEsperaMaxima(conexao.esperaMaxima());
        c->setLocal(local);
        emLugar.push_back(conectada && local == conexao.local());
        c->guardar(local, conexao.ceder(local));
        guardado.push_back(c->conectado());
        c->observar([&conexao, &observando, &n = instrucoes[proprias.size()]](const QString &l, const QString &sql,
                                                                               const Parametros &p) {
            ++n;
            if (conexao.observador()) {
                std::lock_guard<std::mutex> g(observando);
                conexao.observador()(l, sql, p);
            }
        });
        proprias.push_back(std::move(c));
    }

    std::vector<std::exception_ptr> erros(locais.size());
    std::vector<std::thread> linhas;
    linhas.reserve(locais.size());
    for (std::size_t i = 0; i < locais.size(); ++i)
        linhas.emplace_back([&, i] {
            Conexao &c = *proprias[i];
            try {
                c.conectar();
                try {
                    ler(i, c, emLugar[i]);
                } catch (const EDatabaseError &e) {
                    // A kept attachment of another location that broke since its last use
                    // fails its first statement: it was closed then, and is made anew for the
                    // reads, as a switch to it would have found (and without asking it first,
                    // which would cost every location a round trip).
                    if (emLugar[i] || !guardado[i] || instrucoes[i] != 1 || tipoFalha(e) != FalhaBanco::ConexaoPerdida)
                        throw;
                    c.conectar();
                    ler(i, c, emLugar[i]);
                }
            } catch (...) {
                erros[i] = std::current_exception();
            }
        });
    for (std::thread &t : linhas)
        t.join();

    // Back to the shared connection; one that broke on the way was closed and is not kept.
    for (std::size_t i = 0; i < locais.size(); ++i)
        conexao.guardar(locais[i], proprias[i]->ceder(locais[i]));
    return erros;
}

} // namespace LeituraParalela
