#pragma once
// A TCP relay between the module and the Firebird server on 127.0.0.1:3050, so a test can
// break the module's attachments as a network failure does, without touching the server:
// cortar() closes every relayed connection; new ones are relayed again. Locations reach
// it as "127.0.0.1/<porta()>:<file>". atrasar() holds every byte that long in each
// direction, as a wide-area link between the module and a store does.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <algorithm>
#include <vector>

class ProxyTcp {
public:
    explicit ProxyTcp(int portaDestino = 3050) : destino_(portaDestino)
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = endereco(0);
        ::bind(escuta_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(escuta_, 16);
        socklen_t n = sizeof a;
        ::getsockname(escuta_, reinterpret_cast<sockaddr *>(&a), &n);
        porta_ = ntohs(a.sin_port);
        aceitar_ = std::thread([this] { aceitar(); });
    }
    ~ProxyTcp()
    {
        ::shutdown(escuta_, SHUT_RDWR);
        aceitar_.join();
        ::close(escuta_);
        cortar();
        for (std::thread &t : pares_)
            t.join();
        for (int s : abertos_)
            ::close(s);
    }
    ProxyTcp(const ProxyTcp &) = delete;
    ProxyTcp &operator=(const ProxyTcp &) = delete;

    int porta() const { return porta_; }

    // While set, every new connection is closed at once, as by a server that is down.
    void recusar(bool r) { recusando_ = r; }

    // Every byte relayed from now on reaches the other end that much later, each direction
    // on its own (a round trip pays it twice); zero relays at once.
    void atrasar(std::chrono::milliseconds atraso) { atraso_ = atraso.count(); }

    // Breaks every connection relayed so far, both ends.
    void cortar()
    {
        std::lock_guard<std::mutex> g(mutex_);
        for (int s : abertos_)
            ::shutdown(s, SHUT_RDWR);
    }

private:
    static sockaddr_in endereco(int porta)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(porta));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    void aceitar()
    {
        for (;;) {
            const int cliente = ::accept(escuta_, nullptr, nullptr);
            if (cliente < 0)
                return;
            if (recusando_) {
                ::close(cliente);
                continue;
            }
            const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = endereco(destino_);
            if (::connect(servidor, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
                ::close(cliente);
                ::close(servidor);
                continue;
            }
            std::lock_guard<std::mutex> g(mutex_);
            abertos_.push_back(cliente);
            abertos_.push_back(servidor);
            pares_.emplace_back([this, cliente, servidor] { retransmitir(cliente, servidor); });
        }
    }

    // Copies both ways until either end closes, each chunk written once the delay read at
    // its arrival has passed; what was read before a close is still delivered. The sockets
    // stay open (cortar() may still shut them down) until the relay is destroyed.
    void retransmitir(int a, int b)
    {
        using Relogio = std::chrono::steady_clock;
        struct Pedaco {
            Relogio::time_point quando;
            std::vector<char> dados;
        };
        pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        std::deque<Pedaco> filas[2]; // filas[i]: read from fds[i], to go to fds[1 - i]
        bool fim = false;
        char buf[16384];
        for (;;) {
            // Due chunks go out first; after a close only the pending ones are left.
            const auto agora = Relogio::now();
            for (int i = 0; i < 2; ++i)
                while (!filas[i].empty() && filas[i].front().quando <= agora) {
                    const std::vector<char> &d = filas[i].front().dados;
                    if (::write(fds[1 - i].fd, d.data(), d.size()) != ssize_t(d.size())) {
                        filas[0].clear();
                        filas[1].clear();
                        fim = true;
                        break;
                    }
                    filas[i].pop_front();
                }
            int espera = -1;
            for (const auto &fila : filas)
                if (!fila.empty()) {
                    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(fila.front().quando - Relogio::now());
                    espera = std::max(0, espera < 0 ? int(ms.count()) : std::min(espera, int(ms.count())));
                }
            if (fim) {
                if (espera < 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(espera));
                continue;
            }
            if (::poll(fds, 2, espera) < 0)
                break;
            for (int i = 0; i < 2 && !fim; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n <= 0) {
                    fim = true;
                    break;
                }
                filas[i].push_back({Relogio::now() + std::chrono::milliseconds(atraso_.load()),
                                    std::vector<char>(buf, buf + n)});
            }
        }
        ::shutdown(a, SHUT_RDWR);
        ::shutdown(b, SHUT_RDWR);
    }

    int destino_;
    std::atomic<bool> recusando_{false};
    std::atomic<long long> atraso_{0}; // milliseconds
    int escuta_ = -1;
    int porta_ = 0;
    std::thread aceitar_;
    std::mutex mutex_;
    std::vector<int> abertos_;
    std::vector<std::thread> pares_;
};
