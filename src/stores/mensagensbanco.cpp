#include "stores/mensagensbanco.h"
#include "stores/conexao.h"

QString mensagemFalha(FalhaBanco tipo, const QString &banco, const QString &local)
{
    const QString onde = local.trimmed().isEmpty() ? QStringLiteral("sem caminho no dbconfig.ini") : local;
    const QString sujeito = banco.isEmpty() ? QStringLiteral("O banco %1").arg(onde)
                                            : QStringLiteral("O banco %1 (%2)").arg(banco, onde);
    switch (tipo) {
    case FalhaBanco::DadosTravados: return Conexao::mensagemEmUso();
    case FalhaBanco::Impasse:
        return sujeito + QStringLiteral(" cancelou esta gravação: outra conexão gravava os mesmos dados ao mesmo tempo. "
                                        "Nada foi gravado; tente de novo.");
    case FalhaBanco::ConexaoPerdida:
        return sujeito + QStringLiteral(" não responde: confira se o servidor do banco está ligado e a rede, "
                                        "e tente de novo.");
    case FalhaBanco::ArquivoAusente:
        return sujeito + QStringLiteral(" não foi encontrado ou não é um banco de dados: confira o caminho no dbconfig.ini.");
    case FalhaBanco::ArquivoEmUso:
        return sujeito + QStringLiteral(" está aberto por outro programa: feche esse programa (ou abra o banco pelo "
                                        "servidor no dbconfig.ini) e escolha a loja de novo.");
    case FalhaBanco::LoginRecusado:
        return sujeito + QStringLiteral(" recusou o usuário ou a senha: entre de novo no sistema ou fale com o "
                                        "administrador.");
    case FalhaBanco::DiscoCheio:
        return sujeito + QStringLiteral(" não pôde gravar: falta espaço no disco do servidor. Libere espaço e tente de novo.");
    case FalhaBanco::Nenhuma:
    case FalhaBanco::Outra: break;
    }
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
