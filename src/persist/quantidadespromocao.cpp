#include "persist/quantidadespromocao.h"
#include "forms/formatonumero.h"
#include "stores/lojas.h"
#include "worksheet/formprincipal.h"

#include <initializer_list>
#include <memory>

namespace {

// Where Enter in a quantity field sends the focus: the first enabled of the candidates,
// else eData.
struct Navegacao {
    const char *campo;
    std::initializer_list<const char *> destinos;
};

const Navegacao Navegacoes[] = {
    {"eQde501", {"eQde502"}},
    {"eQde502", {"eQde503"}},
    {"eQde503", {"eQde60", "eQde701", "eQde80"}},
    {"eQde60", {"eQde701", "eQde80"}},
    {"eQde701", {"eQde702"}},
    {"eQde702", {"eQde703"}},
    {"eQde703", {"eQde704"}},
    {"eQde704", {"eQde80"}},
    {"eQde80", {}},
};

} // namespace

void QuantidadesPromocao::instalar(TFormPrincipal &f)
{
    auto q = std::make_shared<QuantidadesPromocao>(f);
    f.num(QStringLiteral("eQde503")).onExit = [q] { q->eQde503Exit(); };
    f.num(QStringLiteral("eQde60")).onExit = [q] { q->eQde60Exit(); };
    f.num(QStringLiteral("eQde704")).onExit = [q] { q->eQde704Exit(); };
    f.num(QStringLiteral("eQde80")).onExit = [q] { q->eQde80Exit(); };
    for (const Navegacao &n : Navegacoes)
        f.num(QLatin1String(n.campo)).onKeyPress = [q, campo = n.campo](Tecla &t) { q->eQdeKeyPress(campo, t); };
}

int QuantidadesPromocao::quantidade(const char *campo) const { return f_.num(QLatin1String(campo)).inteiro(); }

int QuantidadesPromocao::codigoDoRotulo(const char *rotulo) const
{
    return FormatoNumero::paraInteiro(f_.rotulo(QLatin1String(rotulo)).caption());
}

void QuantidadesPromocao::eQde503Exit()
{
    GravarQuantidades(codigoDoRotulo("Label84"), quantidade("eQde501"), quantidade("eQde502"),
                      quantidade("eQde503"), quantidade("eQde503"));
}

void QuantidadesPromocao::eQde60Exit()
{
    const int q = quantidade("eQde60");
    GravarQuantidades(codigoDoRotulo("Label90"), q, q, q, q);
}

void QuantidadesPromocao::eQde704Exit()
{
    GravarQuantidades(codigoDoRotulo("Label106"), quantidade("eQde701"), quantidade("eQde702"),
                      quantidade("eQde703"), quantidade("eQde704"));
}

void QuantidadesPromocao::eQde80Exit()
{
    const int q = quantidade("eQde80");
    GravarQuantidades(codigoDoRotulo("Label118"), q, q, q, q);
}

void QuantidadesPromocao::eQdeKeyPress(const char *campo, Tecla &t)
{
    if (t.caractere != QChar(13))
        return;
    t.caractere = QChar();
    for (const Navegacao &n : Navegacoes) {
        if (qstrcmp(n.campo, campo) != 0)
            continue;
        for (const char *destino : n.destinos) {
            Controle &c = f_.obter<Controle>(QLatin1String(destino));
            if (c.habilitadoDeFato()) {
                f_.setFocus(c);
                return;
            }
        }
    }
    f_.setFocus(f_.obter<Controle>(QStringLiteral("eData")));
}

void QuantidadesPromocao::GravarQuantidades(int codigo, int quant1, int quant2, int quant3, int quant4)
{
    Rotulo &progresso = f_.rotulo(QStringLiteral("Label8"));
    progresso.setCaption(QStringLiteral("Atualizando o Código:  ") + QString::number(codigo));
    f_.processarMensagens();

    const Parametros parametros{{QStringLiteral("pCodigo"), codigo},
                                {QStringLiteral("pQuant1"), quant1},
                                {QStringLiteral("pQuant2"), quant2},
                                {QStringLiteral("pQuant3"), quant3},
                                {QStringLiteral("pQuant4"), quant4}};
    const QString matriz = f_.locais.daLoja(QLatin1String(Lojas::Matriz));
    if (f_.AIBZEK.local().compare(matriz, Qt::CaseInsensitive) == 0)
        f_.Qry_Geral.executar(QStringLiteral("execute procedure produtos_atualiza_quant(:pCodigo, :pQuant1, "
                                             ":pQuant2, :pQuant3, :pQuant4)"),
                              parametros);
    else
        f_.Qry_Geral.executar(QStringLiteral("update produtos set quant1 = :pQuant1, quant2 = :pQuant2, "
                                             "quant3 = :pQuant3, quant4 = :pQuant4 where codigo = :pCodigo"),
                              parametros);

    progresso.setCaption(QString());
    f_.processarMensagens();
}
