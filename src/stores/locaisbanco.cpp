#include "stores/locaisbanco.h"
#include "common/erros.h"
#include "common/inifile.h"

#include <QDir>
#include <QFileInfo>

QString LocaisBanco::daLoja(const QString &nomeLoja) const
{
    const Loja *l = Lojas::porNome(nomeLoja);
    // The pointer leads into Tabela, so subtracting its start gives the row: KALVERIN, the second
    // one, reads BancoLoja[1].
    return l ? BancoLoja[l - Lojas::Tabela.data()] : QString();
}

QString LocaisBanco::nomeBanco(const QString &local) const
{
    for (std::size_t i = 0; i < BancoLoja.size(); ++i)
        if (BancoLoja[i] == local)
            return QStringLiteral("da loja ") + QString::fromUtf8(Lojas::Tabela[i].nome);
    return local == BancoSuporte ? QStringLiteral("de suporte") : QString();
}

void LocaisBanco::LerConfiguracaoBanco(const QString &pastaExecutavel)
{
    const IniFile ini(QDir(pastaExecutavel).filePath(QStringLiteral("dbconfig.ini")));
    const QFileInfo info(ini.caminho());
    if (!info.exists())
        return;
    if (info.size() > TamanhoMaximo) {
        // Reported once per version of the file, so the activation after the dialog
        // does not show it again.
        const auto versao = std::make_pair(info.size(), info.lastModified());
        if (recusado_ == versao)
            return;
        // Must be stored before the throw, or the next call would raise the same error again.
        recusado_ = versao;
        throw EDatabaseError(QStringLiteral("O arquivo %1 tem mais de 1 MiB e não foi lido; os locais dos bancos "
                                            "continuam os anteriores.")
                                 .arg(QDir::toNativeSeparators(ini.caminho())));
    }
    // Once a file within the limit is read, a later oversized one is reported afresh.
    recusado_.reset();
    const QHash<QString, QString> db = ini.lerSecao(QStringLiteral("DB"));
    const auto ler = [&db](const QString &chave, const QString &padrao) { return db.value(chave.toUpper(), padrao); };
    BancoSuporte = ler(QLatin1String(Lojas::ChaveSuporte), QLatin1String(Lojas::LocalPadraoSuporte));
    for (int i = 0; i < Lojas::Quantidade; ++i) {
        const Loja &l = Lojas::Tabela[i];
        BancoLoja[i] = ler(Lojas::chave(l), QString::fromUtf8(l.localPadrao));
    }
}
