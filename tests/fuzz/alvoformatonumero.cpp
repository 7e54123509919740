// The number texts of the worksheet: reading any text either gives a number or throws
// EConvertError; a number written into a field with any decimals, with or without
// thousands, reads back from the field as its rounded value.
#include "alvos.h"
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/controles.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "forms/formatonumero.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace {

constexpr int kDecimais = 5;

struct Campos {
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Form form{app, QStringLiteral("Fuzz")};
    EditNumero *campo[kDecimais][2];
    Campos()
    {
        for (int d = 0; d < kDecimais; ++d)
            for (int m = 0; m < 2; ++m)
                campo[d][m] = &form.criar<EditNumero>(QStringLiteral("n%1%2").arg(d).arg(m), d, m == 1);
    }
};

void idaEVolta(double v, int decimais, bool milhares)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return;
    static Campos campos;
    EditNumero &campo = *campos.campo[decimais][milhares ? 1 : 0];
    campo.setValor(v);
    double lido = 0;
    try {
        lido = campo.valor();
    } catch (const EConvertError &) {
        propriedadeQuebrada("formatonumero", "a formatted number does not read back");
    }
    if (lido != FormatoNumero::arredondar(v, decimais))
        propriedadeQuebrada("formatonumero", "a formatted number reads back as another value");
}

} // namespace

int alvoFormatoNumero(const uint8_t *dados, size_t tamanho)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    try {
        const double v = FormatoNumero::ler(texto);
        for (int d = 0; d < kDecimais; ++d)
            for (bool milhares : {false, true})
                idaEVolta(v, d, milhares);
    } catch (const EConvertError &) {
    }
    for (auto ler : {FormatoNumero::lerInteiro, FormatoNumero::paraInteiro}) {
        try {
            ler(texto);
        } catch (const EConvertError &) {
        }
    }
    FormatoNumero::paraInteiroOu(texto, 0);
    FormatoNumero::inteiroPositivo(texto);

    // The bytes as a double, a count of decimals and the thousands flag.
    if (tamanho >= 9) {
        double v;
        std::memcpy(&v, dados, sizeof v);
        idaEVolta(v, dados[8] % kDecimais, dados[8] & 0x80);
    }
    return 0;
}
