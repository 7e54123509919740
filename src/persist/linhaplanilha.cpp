/*
 * Builds a row's values from the worksheet at the moment of the call. The function ler walks the
 * column table in order and sends a column one of three ways: a constant through fixo, a worksheet
 * field through doCampo, or a value the save supplies by name. The result has one value per column
 * in table order, and a mismatch throws before a row is returned.
 */
#include "persist/linhaplanilha.h"
#include "worksheet/camposplanilha.h"
#include "common/arredondamento.h"
#include "worksheet/formprincipal.h"

#include <QDateTime>
#include <algorithm>
#include <stdexcept>

namespace {

QDateTime dia(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

// The table keeps constants as text, so they are converted to the column's type: "0" in a Real
// column becomes 0.0, while "SIM" stays text.
QVariant fixo(const Coluna &c)
{
    const QString texto = QLatin1String(c.fixo);
    switch (c.tipo) {
    case TipoColuna::Inteiro: return texto.toInt();
    case TipoColuna::Real: return texto.toDouble();
    default: return texto;
    }
}

QVariant doCampo(const TFormPrincipal &f, const Coluna &c)
{
    const NomeCampo origem = c.origem;
    switch (c.fonte) {
    case Fonte::Campo: return f.num(origem).valor();
    case Fonte::Inteiro: return f.num(origem).inteiro();
    case Fonte::Data: return dia(f.data(origem).data());
    case Fonte::Meio4: return Arredondamento::binarioMeioAcima(f.num(origem).valor(), 4);
    case Fonte::Marca: return f.caixa(origem).checked() ? QStringLiteral("S") : QStringLiteral("N");
    case Fonte::Cotacao: {
        // The dollar quotations count only while their group is shown (imported products).
        const bool data = c.tipo == TipoColuna::DataHora;
        // While the group is hidden the fields' contents are ignored: rates become 0.0 and dates 1
        // January 1900.
        if (!f.obter<Controle>(Campo::eDolar).visible())
            return data ? QVariant(dia(QDate(1900, 1, 1)))
                        : QVariant(0.0);
        return data ? QVariant(dia(f.data(origem).data())) : QVariant(f.num(origem).valor());
    }
    case Fonte::Gravacao:
    case Fonte::Fixo: break;
    }
    throw std::logic_error(std::string("column ") + c.nome + " has no worksheet source");
}

} // namespace

namespace LinhaPlanilha {

ValoresLinha ler(const TFormPrincipal &f, const Colunas &colunas, const Parametros &daGravacao)
{
    ValoresLinha linha;
    std::size_t dados = 0;
    for (const Coluna &c : colunas) {
        if (c.fonte == Fonte::Fixo) {
            linha.push_back(fixo(c));
        } else if (c.fonte != Fonte::Gravacao) {
            linha.push_back(doCampo(f, c));
        } else {
            const auto achado = std::find_if(daGravacao.begin(), daGravacao.end(),
                                             [&](const auto &p) { return p.first == QLatin1String(c.nome); });
            if (achado == daGravacao.end())
                throw std::logic_error(std::string("the save gives no value for column ") + c.nome);
            linha.push_back(achado->second);
            ++dados;
        }
    }
    // Compares the values used with the values given: 12 given and 11 used means an unknown or
    // repeated name, and the row is refused.
    if (dados != daGravacao.size())
        throw std::logic_error("the save gives values for columns the row does not have");
    return linha;
}

} // namespace LinhaPlanilha
