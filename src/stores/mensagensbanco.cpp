#include "stores/mensagensbanco.h"
#include "stores/conexao.h"

#include <utility>

namespace {

// What follows the database's name and location, for each kind that has words of its own.
const std::pair<FalhaBanco, const char *> Frases[] = {
    {FalhaBanco::Impasse, " cancelou esta gravação: outra conexão gravava os mesmos dados ao mesmo tempo. "
                          "Nada foi gravado; tente de novo."},
    {FalhaBanco::ConexaoPerdida, " não responde: confira se o servidor do banco está ligado e a rede, e tente de novo."},
    {FalhaBanco::ArquivoAusente, " não foi encontrado ou não é um banco de dados: confira o caminho no dbconfig.ini."},
    {FalhaBanco::ArquivoEmUso, " está aberto por outro programa: feche esse programa (ou abra o banco pelo "
                               "servidor no dbconfig.ini) e escolha a loja de novo."},
    {FalhaBanco::LoginRecusado, " recusou o usuário ou a senha: entre de novo no sistema ou fale com o administrador."},
    {FalhaBanco::DiscoCheio, " não pôde gravar: falta espaço no disco do servidor. Libere espaço e tente de novo."},
};

} // namespace

QString mensagemFalha(FalhaBanco tipo, const QString &banco, const QString &local)
{
    if (tipo == FalhaBanco::DadosTravados)
        return Conexao::mensagemEmUso();
    const QString onde = local.trimmed().isEmpty() ? QStringLiteral("sem caminho no dbconfig.ini") : local;
    for (const auto &[t, frase] : Frases)
        if (t == tipo)
            return (banco.isEmpty() ? QStringLiteral("O banco %1").arg(onde) : QStringLiteral("O banco %1 (%2)").arg(banco, onde))
                   + QString::fromUtf8(frase);
    return QString();
}

EDatabaseError explicarFalha(const EDatabaseError &e, const QString &banco, const QString &local)
{
    if (e.explicada())
        return e;
    const QString texto = mensagemFalha(tipoFalha(e), banco, local);
    if (texto.isEmpty())
        return e;
    return EDatabaseError(texto + QLatin1Char('\n') + e.mensagem(), e.codigos(), true);
}
