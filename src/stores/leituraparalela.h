#pragma once
// Reads on several locations at once, for work that visits many stores (the footer's
// general view and "TOTAL GERAL"): each location on a thread of its own, through a
// connection of its own that holds one attachment and is used by that thread alone.
//
// The attachment is the one the shared connection keeps for that location, lent for the
// reads and kept again afterwards (or made anew on the thread, with the shared
// connection's parameters, when there is none or it broke); the shared connection stays on
// its location and is not used while the threads run. The location it is on is read in
// place, in the transaction open there if there is one; at any other location a kept
// attachment that broke meanwhile fails its first statement, and is then made anew and the
// statement run again (Conexao::refazerRetomado), as a switch to it does. The shared
// connection's observer sees every statement, one at a time.
#include <QString>

#include <exception>
#include <functional>
#include <vector>

class Conexao;

namespace LeituraParalela {

// Runs ler(i, conexão, emLugar) for every locais[i] on a thread of its own, the connection
// already on that location (emLugar: the location the shared connection is on), and waits
// for all of them. Returns, per location, the error its work ended with (null when none);
// a location that does not open ends with the error of the attempt, before ler runs.
std::vector<std::exception_ptr> executar(Conexao &conexao, const std::vector<QString> &locais,
                                         const std::function<void(std::size_t, Conexao &, bool emLugar)> &ler);

} // namespace LeituraParalela
