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
    std::vector<bool> emLugar;
    for (const QString &local : locais) {
        auto c = std::make_unique<Conexao>(conexao.nomeConexao(), conexao);
        c->setEsperaMaxima(conexao.esperaMaxima());
        c->setLocal(local);
        emLugar.push_back(conectada && local == conexao.local());
        // Another location's attachment comes from keeping: its first statement tells
        // whether it still answers, and one lost is made anew on that thread.
        const bool retomado = !emLugar.back() || conexao.retomado();
        c->guardar(local, conexao.ceder(local), retomado);
        c->observar([&conexao, &observando](const QString &l, const QString &sql, const Parametros &p) {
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
                ler(i, c, emLugar[i]);
            } catch (...) {
                erros[i] = std::current_exception();
            }
        });
    for (std::thread &t : linhas)
        t.join();

    // Back to the shared connection; one that broke on the way was closed and is not kept.
    for (std::size_t i = 0; i < locais.size(); ++i) {
        const bool retomado = proprias[i]->retomado();
        conexao.guardar(locais[i], proprias[i]->ceder(locais[i]), retomado);
    }
    return erros;
}

} // namespace LeituraParalela
