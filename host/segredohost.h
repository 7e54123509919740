#pragma once
// Keeping the session password out of reach: read once from the environment and gone
// from it at once (also from the process's starting environment block, which
// /proc/<pid>/environ shows and children would inherit), and no core dump or ptrace
// reading of the host's memory by other processes of the user.
#include <string>

namespace SegredoHost {

// Turns off core dumps of this process and the reading of its memory through /proc and
// ptrace by unprivileged processes (prctl PR_SET_DUMPABLE 0). True when it took effect.
bool protegerProcesso();

// The value of the environment variable, which is then overwritten in place and removed
// from the environment. Empty when the variable is not set.
std::string lerEApagarVariavel(const char *nome);

} // namespace SegredoHost
