#include "segredohost.h"

#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>

namespace SegredoHost {

bool protegerProcesso() { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0; }

std::string lerEApagarVariavel(const char *nome)
{
    char *valor = std::getenv(nome);
    if (!valor)
        return {};
    std::string senha(valor);
    // getenv points into the environment itself: overwriting it there leaves no copy in
    // the environment block, whatever unsetenv does with the entry.
    volatile char *p = valor;
    for (std::size_t i = 0, n = std::strlen(valor); i < n; ++i)
        p[i] = '\0';
    unsetenv(nome);
    return senha;
}

} // namespace SegredoHost
