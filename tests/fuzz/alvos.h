#pragma once
// Fuzz targets: one per reader of outside input. Each takes any bytes, must never crash,
// hang or grow without bound, and checks a property of what it read. A broken property
// aborts with a message, so libFuzzer and the corpus run both report it as a failure.
#include "common/verificadorxml.h"

#include <QString>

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

// The bytes as a file of a temporary folder kept for the process, named `nome`; empty when
// it cannot be written.
QString arquivoDeEntrada(const char *nome, const uint8_t *dados, size_t tamanho);

// Ends the run with the broken property's description.
[[noreturn]] void propriedadeQuebrada(const char *alvo, const char *descricao);

// The time bound of the XML readers as a count: over one read, the comparisons the XML
// reader was let make between the attributes of an element stay within the bound on one
// element's attributes times the bytes it was given. A read quadratic in the attributes
// (80 000 of them in 500 kB) passes it many times over.
struct MedidaXml {
    qint64 bytes = VerificadorXml::bytesVerificados();
    qint64 comparacoes = VerificadorXml::comparacoesAtributos();

    void conferir(const char *alvo, int atributosPorElemento) const
    {
        const qint64 b = VerificadorXml::bytesVerificados() - bytes;
        const qint64 c = VerificadorXml::comparacoesAtributos() - comparacoes;
        if (c > qint64(atributosPorElemento) * b)
            propriedadeQuebrada(alvo, "the XML reader compared attributes more than linearly in the bytes");
    }
};
