// The entry point libFuzzer calls; ALVO_FUZZ names the target this executable runs.
#include "alvos.h"

#include <cstdio>
#include <cstdlib>

void propriedadeQuebrada(const char *alvo, const char *descricao)
{
    std::fprintf(stderr, "%s: %s\n", alvo, descricao);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) { return ALVO_FUZZ(dados, tamanho); }
