/*
 * Loads the spreadsheet column letters and options from config_columns.ini into a
 * MapeamentoColunas, and writes the warning limit back. A table index also selects the file
 * section, through FaixasCodigo::Todas, so both lists have to keep the same order. The flags
 * TemPrecos and EntraTabela are computed from the letters just loaded, not read from the file.
 */
#include "batch/mapeamentocolunas.h"
#include "common/inifile.h"
#include "stores/faixascodigo.h"

#include <QDir>

// The mapping's price tables are the code bands, in the same order; the file names each
// section after its band's table code.
static_assert(NumeroTabelas == FaixasCodigo::Todas.size());

QString secaoTabela(int tabela) { return FaixasCodigo::Todas[static_cast<std::size_t>(tabela)].codigoTabela(); }

bool tabelaTemQuantidade(int tabela) { return tabela != TabNormal && tabela != Tab90; }
bool tabelaTemEntraSai(int tabela) { return tabela != TabNormal; }

bool TabelaTemPrecos(const TTabela &t)
{
    for (const QString &p : t.Preco)
        if (!p.trimmed().isEmpty())
            return true;
    return false;
}

QString arquivoConfiguracaoColunas(const QString &pasta) { return QDir(pasta).filePath(QStringLiteral("config_columns.ini")); }

void LerConfiguracaoColunas(MapeamentoColunas &m, const QString &pasta)
{
    const IniFile ini(arquivoConfiguracaoColunas(pasta));
    // Leaves before any default applies: without a file Cabecalho keeps its value, while a file
    // lacking the key gives 1.
    if (!ini.existe())
        return;
    const auto letra = [&](const char *secao, const QString &chave) {
        return ini.lerTexto(QLatin1String(secao), chave, QString());
    };
    m.Cabecalho = ini.lerInteiro(QStringLiteral("LINHA"), QStringLiteral("Cabecalho"), 1);
    m.Aba = ini.lerInteiro(QStringLiteral("ABA"), QStringLiteral("Aba"), 1);
    m.Codigo = letra("COLUNA", QStringLiteral("Codigo"));
    m.Empresa = letra("COLUNA", QStringLiteral("Empresa"));
    m.Origem = letra("COLUNA", QStringLiteral("Origem"));
    // Keys count from 1 and the array from 0: Flag[0] comes from Flag1.
    for (int i = 0; i < Lote::Flags; ++i)
        m.Flag[static_cast<size_t>(i)] = letra("COLUNA", QStringLiteral("Flag%1").arg(i + 1));
    m.ABC = letra("COLUNA", QStringLiteral("ABC"));
    for (int i = 0; i < Lote::FlagsCompras; ++i)
        m.COMPRAS[static_cast<size_t>(i)] = letra("COMPRAS", QStringLiteral("COMPRAS%1").arg(i + 1));
    m.OBS = letra("COMPRAS", QStringLiteral("OBS"));
    // The default comes from a fresh mapping, so a file without the key gives 30 whatever m held
    // before.
    m.LimiteAviso = ini.lerInteiro(QStringLiteral("AVISO"), QStringLiteral("Limite"), MapeamentoColunas{}.LimiteAviso);

    for (int t = 0; t < NumeroTabelas; ++t) {
        TTabela &tab = m.Tabelas[static_cast<size_t>(t)];
        const QString secao = secaoTabela(t);
        for (int i = 0; i < Lote::Precos; ++i)
            tab.Preco[static_cast<size_t>(i)] = ini.lerTexto(secao, QStringLiteral("Preco%1").arg(i + 1));
        // NORMAL has no "Tabela S/N" column; no table but 50000 .. 80000 has a quantity.
        tab.EntraSaiTabela = tabelaTemEntraSai(t) ? ini.lerTexto(secao, QStringLiteral("EntraSaiTabela")) : QString();
        // Needs the Preco loop above, and EntraTabela needs this result; NORMAL gets EntraTabela
        // false even when it has prices.
        tab.TemPrecos = TabelaTemPrecos(tab);
        tab.EntraTabela = t != TabNormal && tab.TemPrecos;
        tab.RegraPrecoCalculo = ini.lerInteiro(secao, QStringLiteral("RegraPrecoCalculo"), 0);
        if (tabelaTemQuantidade(t))
            tab.Quantidade = ini.lerTexto(secao, QStringLiteral("Quantidade"));
    }
}

// Section and key must match those LerConfiguracaoColunas reads; a mapping already loaded keeps
// its old limit.
void GravarLimiteAviso(int limite, const QString &pasta)
{
    IniFile(arquivoConfiguracaoColunas(pasta)).escreverInteiro(QStringLiteral("AVISO"), QStringLiteral("Limite"), limite);
}
