#include "stores/locaisbanco.h"
#include "common/inifile.h"

#include <QDir>

QString LocaisBanco::daLoja(const QString &nomeLoja) const
{
    const Loja *l = Lojas::porNome(nomeLoja);
    return l ? BancoLoja[l - Lojas::Tabela.data()] : QString();
}

void LocaisBanco::LerConfiguracaoBanco(const QString &pastaExecutavel)
{
    const IniFile ini(QDir(pastaExecutavel).filePath(QStringLiteral("dbconfig.ini")));
    if (!ini.existe())
        return;
    const QString secao = QStringLiteral("DB");
    BancoSuporte = ini.lerTexto(secao, QLatin1String(Lojas::ChaveSuporte), QLatin1String(Lojas::LocalPadraoSuporte));
    for (int i = 0; i < Lojas::Quantidade; ++i) {
        const Loja &l = Lojas::Tabela[i];
        BancoLoja[i] = ini.lerTexto(secao, Lojas::chave(l), QString::fromUtf8(l.localPadrao));
    }
}
