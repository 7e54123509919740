#pragma once
// Fuzz targets: one per reader of outside input. Each takes any bytes, must never crash,
// hang or grow without bound, and checks a property of what it read. A broken property
// aborts with a message, so libFuzzer and the corpus run both report it as a failure.
#include <cstddef>
#include <cstdint>

int alvoIniFile(const uint8_t *dados, size_t tamanho);
int alvoFormatoNumero(const uint8_t *dados, size_t tamanho);
int alvoPlanilha(const uint8_t *dados, size_t tamanho);
int alvoArquivoLista(const uint8_t *dados, size_t tamanho);
int alvoRoteiro(const uint8_t *dados, size_t tamanho);

struct AlvoFuzz {
    const char *nome; // also the folder of its seed corpus
    int (*executar)(const uint8_t *, size_t);
};

inline constexpr AlvoFuzz kAlvosFuzz[] = {
    {"inifile", alvoIniFile},
    {"formatonumero", alvoFormatoNumero},
    {"planilha", alvoPlanilha},
    {"arquivolista", alvoArquivoLista},
    {"roteiro", alvoRoteiro},
};

// Ends the run with the broken property's description.
[[noreturn]] void propriedadeQuebrada(const char *alvo, const char *descricao);
