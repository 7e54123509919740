/*
 * Loads a product into the price worksheet. Handlers hung on the code and date fields drive it:
 * entering the code field empties the form, its keys are filtered, and entering the date field
 * runs the load. The load clears the worksheet again, reads the last user and the head store's
 * prices, then the product row, then the last calculation, and ends with the form's own
 * calculation actions. The steps share the form, its session marks and the loaded product. Their
 * order matters, since later steps read captions, fields and attributes that earlier ones wrote.
 * Rows are read through a small cache of column positions.
 */
#include "worksheet/carregamentoproduto.h"
#include "worksheet/camposplanilha.h"
#include "forms/calendario.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "stores/faixascodigo.h"
#include "stores/lojas.h"
#include "stores/permissoes.h"
#include "stores/parconsulta.h"
#include "stores/trocatemporaria.h"
#include "worksheet/formprincipal.h"

#include "stores/registro.h"
#include <QStringBuilder>
#include <QtCore/qnamespace.h>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The newest log row of the code as typed, unlike the last calculation, which is read by the
// family's reference code.
const char *const SqlUltimoUsuario =
    "select first 1 usuario, data_hora from log_calculo where codigo = :codigo"
    " order by data_hora desc";
// LerPrecosMatriz reads the six prices by position, 0 to 5, so they must stay first and in this
// order; Lucro is read by name. The inner join gives no row for a product that has no Calculo row,
// even when its prices exist, and the form then reports it as not calculated.
const char *const SqlPrecosMatriz =
    "select p.Dunmir1, p.Dunmir2, p.Dunmir3, p.Dunmir4, p.Dunmir5, p.Dunmir6, c.Lucro"
    " from Produtos p join Calculo c on c.codigo = p.codigo where p.codigo = :codigo";

} // namespace

namespace {

// The head store's name as text, used both to find its database and to compare with the store
// picked in the list.
const QString Matriz = QString::fromUtf8(Lojas::Matriz);

// Field groups of the worksheet reset.
const NomeCampo CamposZerados[] = {
    Campo::eNF, Campo::ePedido,
    Campo::eIPI_Entrada, Campo::eSubstituicao, Campo::ePIS_Entrada, Campo::eCofins_Entrada, Campo::eFrete, Campo::eICMS_Entrada,
    Campo::eValorFabrica, Campo::eFilial, Campo::eCAT,
    Campo::eIPI_Saida, Campo::eICMS_Saida, Campo::ePIS_Saida, Campo::eCofins_Saida, Campo::eIRPJ, Campo::eCSLL, Campo::ePREVIDENCIA, Campo::eFGTS,
    Campo::eDespesas, Campo::eCusto, Campo::eLucro, Campo::ePromoNumerica,
    Campo::vIPI_Entrada, Campo::vSubstituicao, Campo::vPIS_Entrada, Campo::vCofins_Entrada, Campo::vFrete, Campo::vICMS_Entrada,
    Campo::vIPI_Saida, Campo::vICMS_Saida, Campo::vPIS_Saida, Campo::vCofins_Saida, Campo::vIRPJ, Campo::vCSLL, Campo::vPrevidencia, Campo::vFGTS,
    Campo::vDespesas};
// The price ladder: sale prices, current, head-store and out-of-state prices.
using CamposPlanilha::Escada;
// Beside the sale prices of the ladder, the fields a promotion restriction closes.
const NomeCampo CamposRestricaoPromocao[] = {Campo::ePromoNumerica, Campo::ePromoComissao};
// The dollar rates of an imported product, their date pickers and Calculo columns.
using CamposPlanilha::Dolares;
using CamposPlanilha::LinhaDolar;

// The ICMS hints by origin shown after a load. Rows are tested in this order; each one
// whose store and condition hold shows its dialog.
enum class CondicaoOrigem {
    ForaDeMSemLubrificante,   // line not "M", not a lubricant
    MSemPneuCamaraLubrificante,
    MCamara,
    MPneu,
    Lubrificante,
    ForaDeMOuCarroMao,        // line not "M", or the caption holds "CARRO MAO"
};
// A row with fewer stores or text lines than the arrays hold leaves the rest null, and
// AvisarOrigem skips nulls. The lubricant row, for example, fills three of its five lines.
struct AvisoOrigem {
    const char *lojas[3];
    CondicaoOrigem condicao;
    const char *linhas[5];
};
// clang-format off
const AvisoOrigem AvisosOrigem[] = {
    {{Lojas::Dunmir.nome}, CondicaoOrigem::ForaDeMSemLubrificante,
     {"Dentro UF - 1,00%", "Crédito 4/7/0 -  3,50%", "Crédito 12 -  3,00%", "Imp.Direta - 3,50%", "Imp.Nacional -  3,50%"}},
    {{Lojas::Dunmir.nome}, CondicaoOrigem::MSemPneuCamaraLubrificante,
     {"Dentro UF - 0,00%", "N/NE - 3,00%", "S/SE - 3,50%", "Imp.Direta - 3,50%", "Imp.Nacional - 3,50%"}},
    {{Lojas::Dunmir.nome}, CondicaoOrigem::MCamara,
     {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%", "Imp.Nacional - 28,67%"}},
    {{Lojas::Dunmir.nome}, CondicaoOrigem::MPneu,
     {"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 0,00%", "Imp.Nacional - 32,17%"}},
    {{Lojas::Dunmir.nome, Lojas::Bervinag.nome, Lojas::Mirto.nome}, CondicaoOrigem::Lubrificante,
     {"Dentro UF - 0,00%", "N/NE - 35,41%", "S/SE - 35,41%"}},
    {{Lojas::Dunmir.nome}, CondicaoOrigem::MCamara,
     {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%", "Imp.Nacional - 28,88%"}},
    {{Lojas::Bervinag.nome}, CondicaoOrigem::ForaDeMOuCarroMao,
     {"Dentro UF - 0,00%", "N/NE -  2,00%", "S/SE -  3,00%", "Imp.Direta - 2,50%", "Imp.Nacional -  3,00%"}},
    {{Lojas::Bervinag.nome}, CondicaoOrigem::MSemPneuCamaraLubrificante,
     {"Dentro UF - 0,00%", "N/NE - 9,22%", "S/SE - 9,74%", "Imp.Direta - 2,50%", "Imp.Nacional - 10,06%"}},
    {{Lojas::Bervinag.nome}, CondicaoOrigem::MCamara,
     {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 2,50%", "Imp.Nacional - 28,88%"}},
    {{Lojas::Bervinag.nome}, CondicaoOrigem::MPneu,
     {"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 2,50%", "Imp.Nacional - 32,17%"}},
    {{Lojas::Mirto.nome}, CondicaoOrigem::MSemPneuCamaraLubrificante,
     {"Dentro UF - 0,00%", "N/NE - 20,07%", "S/SE - 25,71%", "Imp.Direta - 0,00%", "Imp.Nacional - 28,71%"}},
    {{Lojas::Mirto.nome}, CondicaoOrigem::MCamara,
     {"Dentro UF - 0,00%", "N/NE - 16,74", "S/SE - 23,20%", "Imp.Direta - 0,00%", "Imp.Nacional - 26,88%"}},
    {{Lojas::Mirto.nome}, CondicaoOrigem::MPneu,
     {"Dentro UF - 0,00%", "N/NE - 19,60%", "S/SE - 26,26%", "Imp.Direta - 0,00%", "Imp.Nacional - 30,03%"}},
};
// clang-format on

// The product, its family row, the family's flags, promotion members and minimum prices,
// and the dollar rates of the product's last calculation.
const char *const ConsultaProduto =
    "select p.Codigo, p.Codigo_Referencia,"
    " p.Dunmir1, p.Dunmir2, p.Dunmir3, p.Dunmir4, p.Dunmir5, p.Dunmir6, p.Estoque_Maximo,"
    " p.Pradolino1, p.Pradolino2, p.Pradolino3, p.Pradolino4, p.Custo_Filial, p.despesa,"
    " case when p.Cat is null or p.Cat = 0 then 100 else p.Cat end as Cat, p.custo_Saida,"
    " pNR.Nome, pNR.Tipo, pNR.Cor, pNR.Cor_id, pNR.Classe, pNR.classe_id, pNR.Estoque_Atual as Estoque,"
    " pNR.Filo, pNR.Origem_Produto as Origem, pNR.Fabricante, pNR.Fabricante_id, pNR.Unidade, pNR.EAN,"
    " pNR.Cest, pNR.NCM, pNR.Tabela, pNR.cfop_dentro_uf, pNR.cfop_fora_uf, pNR.icms_fuf_cpf,"
    " pNR.icms_fuf_cnpj, pNR.icms_duf_cpf, pNR.icms_duf_cnpj, pNR.Dunmir1 as Preco1_NR, pNR.quant1,"
    " pNR.Embalagem, pNR.Obs, pNR.ultima_chegada, pNR.Dolar_Entrada, pNR.Novidades,"
    " pNR.despesa as Desp_Normal, pNR.ipi as Ipi_Saida, pNR.pis as PIS_Saida, pNR.cofins as cofins_Saida,"
    " pNR.cst_icms, pNR.cst_ipi, pNR.cst_pis, pNR.cst_cofins,"
    " coalesce(pNR.Calc_Auto, 'SIM') as Calc_Auto, pNR.Dolar_Entrada_Calculado,"
    " coalesce(pNR.Site, 'N') as Site,"
    " coalesce(n.flag1, 0) as flag1, coalesce(n.flag2, 0) as flag2, coalesce(n.flag3, 0) as flag3,"
    " coalesce(n.flag4, 0) as flag4, coalesce(n.flag5, 0) as flag5, coalesce(n.flag6, 0) as flag6,"
    " n.flag_abc as flagAbc,"
    " coalesce(c.dola_negociado, 0) as dola_negociado, coalesce(c.dola_calculado, 0) as dola_calculado,"
    " coalesce(c.dola_pago, 0) as dola_pago, coalesce(c.dola_recalculado, 0) as dola_recalculado,"
    " c.dola_dt_negociado, c.dola_dt_calculado, c.dola_dt_pago, c.dola_dt_recalculado,"
    " p50.codigo as cod50, p60.codigo as cod60, p70.codigo as cod70, p80.codigo as cod80,"
    " p90.codigo as cod90,"
    " coalesce(pm.valor, 0) as preco_minimo, coalesce(pm.valor2, 0) as preco_minimo2"
    " from Produtos p"
    " join Produtos pNR on pNR.Codigo = p.Codigo_Referencia"
    " left join Calculo c on c.codigo = p.Codigo"
    " left join N_Promocao n on n.produto = p.Codigo_Referencia"
    " left join Produtos p50 on p50.codigo_referencia = p.Codigo_Referencia"
    "   and p50.codigo between :de50000 and :ate50000"
    " left join Produtos p60 on p60.codigo_referencia = p.Codigo_Referencia"
    "   and p60.codigo between :de60000 and :ate60000"
    " left join Produtos p70 on p70.codigo_referencia = p.Codigo_Referencia"
    "   and p70.codigo between :de70000 and :ate70000"
    " left join Produtos p80 on p80.codigo_referencia = p.Codigo_Referencia"
    "   and p80.codigo between :de80000 and :ate80000"
    " left join Produtos p90 on p90.codigo_referencia = p.Codigo_Referencia"
    "   and p90.codigo between :de90000 and :ate90000"
    " left join produtos_preco_minimo pm on pm.produto = p.Codigo_Referencia"
    " where p.Codigo = :Codigo";

// LerUltimoCalculo reads by name the columns listed in CamposPlanilha::Calculo, so a column added
// to that table has to be selected here too. The paid marks come as 'N' when NULL.
const char *const ConsultaUltimoCalculo =
    "select codigo, cat, novo_calculo, calculo_lote, nota_fiscal, pedido, ipi, substituicao, pis,"
    " cofins, frete, icm_entrada, valor_fabrica, vlr_filial, icm_saida, vlr_financeiro, vlr_pis,"
    " pis_saida, vlr_cofins, cofins_saida, vlr_ipi, vlr_frete, vlr_icme, vlr_icms, vlr_ipi_saida,"
    " vlr_fgts, coalesce(st_pago, 'N') as st_pago, coalesce(icms_pago, 'N') as icms_pago"
    " from Calculo where Codigo = :codigo";

// The numbered columns of the product row.
const QString ColunasDunmir[] = {u"Dunmir1"_s, u"Dunmir2"_s, u"Dunmir3"_s, u"Dunmir4"_s, u"Dunmir5"_s, u"Dunmir6"_s};
// Index i holds column i + 1, so the flag kept at index 1 is flag2.
const QString ColunasFlag[] = {u"flag1"_s, u"flag2"_s, u"flag3"_s, u"flag4"_s, u"flag5"_s, u"flag6"_s};
// These fill the out-of-state prices of the first four ladder rows, in the same order.
const QString ColunasPradolino[] = {u"Pradolino1"_s, u"Pradolino2"_s, u"Pradolino3"_s, u"Pradolino4"_s};

// A statement's text as the connection takes it, made once.
template <const char *const &Sql>
const QString &textoSql()
{
    // The template argument is the constant itself, so each statement gets its own static text.
    // The conversion takes one byte as one character, which holds while the SQL stays within
    // Latin-1.
    static const QString t = QLatin1String(Sql);
    return t;
}

// The row of one of the load's statements, read by column name. The product row is read by
// some ninety names. A name that is a literal (static text: its address always holds that
// text) has its position looked up once, in the first row that has it, and kept for the
// statement under the literal's address (its columns are those of its text, the same in
// every row), so it is found without hashing or comparing its characters; any other name
// goes through the row's own lookup.
class Linha {
public:
    // Positions learned for one statement. Keep one object per statement: shared between two, it
    // would hand the column position of one to the rows of the other.
    class Colunas {
    private:
        friend class Linha;
        // A slot with a null texto is free. Nothing is ever removed, so a search may stop at the
        // first free slot.
        struct Entrada {
            const QChar *texto = nullptr;
            qsizetype tamanho = 0;
            int posicao = -1;
        };
        // The size is tied to espalhar, whose result has eight bits (0 to 255), and to the mask in
        // entrada, which needs a power of two. Changing it means changing the shift as well.
        static constexpr std::size_t Tamanho = 256; // a power of two, over twice the names
        std::array<Entrada, Tamanho> porEndereco_{};
        std::size_t ocupadas_ = 0;

        // A QString made by a literal owns no data block, and neither do its copies, so the names
        // in the column arrays above qualify. A text built at run time owns its block; once freed,
        // that address could hold another name, so it must not become a key.
        static bool literal(const QString &nome) { return !nome.data_ptr().isMutable(); }
        static std::size_t espalhar(const QChar *p)
        {
            // The lowest bit of the address is dropped because QChar is two bytes wide and the bit
            // is zero. The product is taken before the last shift, which keeps the top 8 of 64
            // bits as the slot number.
            return std::size_t((reinterpret_cast<std::uintptr_t>(p) >> 1) * 0x9E3779B97F4A7C15ull >> 56);
        }
        // The slot of a literal name: its own, or the empty one where it goes.
        Entrada &entrada(const QString &nome)
        {
            // Linear probing that wraps from slot 255 to slot 0. It has no end condition of its
            // own: it ends because value() stops using the table once it is half full, so a free
            // slot is always left.
            for (std::size_t i = espalhar(nome.constData());; i = (i + 1) & (Tamanho - 1)) {
                Entrada &e = porEndereco_[i];
                // Address and length make the key; the characters are not compared. The same name
                // written as two literals may therefore take two slots, both with the same
                // position.
                if (!e.texto || (e.texto == nome.constData() && e.tamanho == nome.size()))
                    return e;
            }
        }
    };

    // The row is owned, the positions are only referenced, so colunas must outlive the row. The
    // loaders keep theirs as function statics, which also carries the positions over to the next
    // load.
    Linha(Registro r, Colunas &colunas) : r_(std::move(r)), colunas_(colunas) {}

    bool isEmpty() const { return r_.isEmpty(); }
    QVariant value(int i) const { return r_.value(i); }
    QVariant value(const QString &coluna) const
    {
        // Slots are taken while fewer than 128 of the 256 are in use. From then on each name, even
        // one already stored, goes through the row's own lookup, which is slower but gives the
        // same column.
        if (Colunas::literal(coluna) && 2 * colunas_.ocupadas_ < Colunas::Tamanho) {
            Colunas::Entrada &e = colunas_.entrada(coluna);
            if (!e.texto) {
                const int i = r_.indexOf(coluna);
                // A column this row lacks reads as an empty variant. The slot stays free and
                // uncounted, so the name is looked up again next time.
                if (i < 0)
                    return QVariant();
                e = {coluna.constData(), coluna.size(), i};
                ++colunas_.ocupadas_;
            }
            return r_.value(e.posicao);
        }
        return r_.value(coluna);
    }

private:
    Registro r_;
    Colunas &colunas_;
};

// Columns are named by QString literals, which a lookup takes as they are.
double numero(const Linha &r, const QString &coluna) { return r.value(coluna).toDouble(); }
// NULL reads as an empty text, also in a number column (a family without that member).
QString texto(const Linha &r, const QString &coluna)
{
    const QVariant v = r.value(coluna);
    return v.isNull() ? QString() : v.toString();
}
// A float column read as a whole number, rounding as the database layer of the ERP does
// (halves to the even neighbour). A value beyond the integer range is refused as a typed
// one would be, never wrapped around.
int inteiro(const Linha &r, const QString &coluna)
{
    const double v = numero(r, coluna);
    // With the default rounding mode 12.5 gives 12 and 13.5 gives 14. NaN fails both comparisons
    // below and so takes the refusal path as well.
    const double n = std::nearbyint(v);
    // The text is only for the error; the load reads a whole number without making it.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return static_cast<int>(n);
    return FormatoNumero::parteInteira(n, QString::number(v, 'g', 15));
}

// "dd/MM/yyyy HH:mm:ss", written digit by digit for the years a database holds; Qt's
// formatter parses its pattern on every call.
QString dataHora(const QDateTime &quando)
{
    const QDate d = quando.date();
    const QTime t = quando.time();
    // An invalid date has year 0 and goes this way too. Within 1 to 9999 the text is 19
    // characters, which fits the buffer with its terminator.
    if (d.year() < 1 || d.year() > 9999)
        return quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    char texto[24];
    const int n = std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", d.day(), d.month(), d.year(),
                                t.hour(), t.minute(), t.second());
    return QString::fromLatin1(texto, n);
}

// Stock as "#,###,###,###": thousands points, and nothing at all for zero.
QString formatarEstoque(int estoque)
{
    return estoque == 0 ? QString() : FormatoNumero::formatar(estoque, 0, true);
}

} // namespace

// Wraps the handlers already on the two fields: the earlier one runs first, then this class's
// step. Calling it twice on a form would wrap twice and run each step twice. The closures share
// ownership of the object, so it lives as long as one of them does, while the form is held by
// reference and must outlive them.
void CarregamentoProduto::instalar(TFormPrincipal &f)
{
    auto c = std::make_shared<CarregamentoProduto>(f);
    EditTexto &codigo = f.edit(Campo::eCodigo);
    auto entrar = std::move(codigo.onEnter);
    codigo.onEnter = [c, entrar] {
        TFormPrincipal::chamar(entrar);
        c->PrepararCodigo();
    };
    auto sair = std::move(codigo.onExit);
    codigo.onExit = [c, sair] {
        TFormPrincipal::chamar(sair);
        c->SairCodigo();
    };
    auto tecla = std::move(codigo.onKeyPress);
    codigo.onKeyPress = [c, tecla](Tecla &t) {
        if (tecla)
            tecla(t);
        // The earlier handler may have used the key up or blanked its character; such a key is not
        // looked at again.
        if (!t.consumida && !t.caractere.isNull())
            c->TeclaCodigo(t);
    };
    Controle &data = f.data(Campo::eData);
    auto entrarData = std::move(data.onEnter);
    data.onEnter = [c, entrarData, &f] {
        TFormPrincipal::chamar(entrarData);
        // The load's reads of the store run in one transaction (the head store's in one
        // of their own); without a connection the first read reports it, as before.
        std::optional<Transacao> leitura;
        if (f.AIBZEK.conectado())
            leitura.emplace(f.AIBZEK, AnexoFirebird::Modo::Leitura);
        // The early returns of a load, such as a code not found, still reach the commit below. An
        // exception leaves the block before it.
        c->CarregarProduto();
        if (leitura)
            leitura->commit();
    };
}

// Callers must first rule out a code beyond the integer range, as Carregar does before it runs the
// queries that bind this value.
int CarregamentoProduto::codigoProduto() const
{
    return FormatoNumero::paraInteiro(f_.edit(Campo::eCodigo).texto());
}

// Runs on entering the code field and puts the form back to its state before a product: buttons
// off, typed rates and flags forgotten, worksheet cleared. It reads nothing from the database.
void CarregamentoProduto::PrepararCodigo()
{
    f_.dialogs().cursorEspera(false);
    f_.DesabilitarAreaPromocao();
    for (NomeCampo b : {Campo::btGravar, Campo::btRepetir, Campo::Button7, Campo::btCalcular, Campo::btFlags})
        f_.botao(b).setEnabled(false);

    Painel &status = f_.painel(Campo::Panel1);
    // The status strip spans its parent, or the form when it has no parent, and keeps its own
    // height.
    const int largura = status.pai() ? status.pai()->width() : f_.width();
    status.setBounds(0, 0, largura, status.height());
    Painel &geral = f_.painel(Campo::panCompras);
    if (geral.visible()) {
        geral.setVisible(false);
        f_.setFocus(f_.data(Campo::eDataEntrada));
    }

    f_.parIPI.zerar();
    f_.parST.zerar();
    f_.parICMS.zerar();
    f_.sessao.esquecerIcmsSaida();
    f_.produto.limparFlags();
    status.setVisible(false);

    TFormPrincipal::chamar(f_.acoes.LimparRodape);
    for (NomeCampo r : {Campo::eBikeUsada, Campo::Label61, Campo::Label57, Campo::Label30, Campo::LabelLucroDunmir})
        f_.rotulo(r).setCaption(QString());
    f_.lista(Campo::eAutomatico).setItemIndex(-1);
    LimparPlanilha(Calendario::hoje());
    f_.LojaSelecionada = f_.lista(Campo::eLojas).texto();
    // Last, because the resets above write to fields and must not be taken for changes by the
    // user.
    f_.sessao.limparAlteracao();
}

// Resets the worksheet for PrepararCodigo and again for Carregar, so a load does not depend on how
// the date field was reached. The caller passes the day, so that one load uses one date
// throughout.
void CarregamentoProduto::LimparPlanilha(const QDate &hoje)
{
    f_.data(Campo::eData).setData(hoje);
    // The prices first: the counter margins that follow a change of eCusto divide by them.
    for (const CamposPlanilha::LinhaPreco &l : Escada)
        f_.num(l.calculado).setValor(0.01);
    for (NomeCampo c : CamposZerados)
        f_.num(c).setValor(0);
    // A ladder row need not have all three of these fields; a missing one is an empty name and is
    // skipped.
    for (const CamposPlanilha::LinhaPreco &l : Escada)
        for (NomeCampo c : {l.fora, l.atual, l.matriz})
            if (c)
                f_.num(c).setValor(0);
    // Closes the out-of-state prices again and takes them out of the tab order, since LerProduto
    // may have opened them for the previous product.
    for (int i = 0; i < CamposPlanilha::PrecosPrazo; ++i) {
        EditNumero &e = f_.num(Escada[i].fora);
        e.setReadOnly(true);
        e.setTabStop(false);
    }
    for (NomeCampo c : {Campo::eICMS_Saida, Campo::ePIS_Saida, Campo::eCofins_Saida}) {
        EditNumero &e = f_.num(c);
        e.setCor(Cor::Branco);
        e.setTabStop(true);
        e.setReadOnly(false);
    }
    // Disabled before unchecking: the paid-tax marks are written only by enabled boxes.
    for (NomeCampo c : {Campo::eSTPago, Campo::eIcmsPago}) {
        CaixaMarcacao &cx = f_.caixa(c);
        cx.setEnabled(false);
        cx.setChecked(false);
    }
}

// Filters the keys of the code field. Esc selects the whole text, Enter starts the load by moving
// to the date field, and backspace passes through untouched.
void CarregamentoProduto::TeclaCodigo(Tecla &t)
{
    const ushort c = t.caractere.unicode();
    const bool enter = c == 13, esc = c == 27, apagar = c == 8;
    // isDigit also accepts digits of other scripts, so the test below 128 keeps just 0 to 9. A
    // refused key has its character blanked but is not marked as consumed.
    if (!(t.caractere.isDigit() && c < 128) && !enter && !esc && !apagar) {
        t.caractere = QChar();
        return;
    }
    if (esc) {
        f_.edit(Campo::eCodigo).selecionarTudo();
        t.consumida = true;
    } else if (enter) {
        t.consumida = true;
        // Back to zero before the load. Outside a batch Carregar then sets 6, which is what a
        // product without a calculation gets as its purchase ICMS.
        f_.sessao.definirIcmsEntradaPadrao(0);
        SeletorData &data = f_.data(Campo::eData);
        data.setData(Calendario::hoje());
        // The move to the date field fires its onEnter, and that is where the product is loaded;
        // the date must be set before it.
        f_.setFocus(data);
    }
}

// Clears the footer when a usable code is left behind; an empty or non-positive one leaves the
// footer as it is.
void CarregamentoProduto::SairCodigo()
{
    if (FormatoNumero::inteiroPositivo(f_.edit(Campo::eCodigo).texto()))
        TFormPrincipal::chamar(f_.acoes.LimparRodape);
}

void CarregamentoProduto::CarregarProduto()
{
    // A load that fails leaves no progress text behind.
    try {
        Carregar();
    } catch (...) {
        f_.painel(Campo::Panel1).setVisible(false);
        throw;
    }
}

// The load proper. A code that is not a positive number returns to the field before anything is
// cleared. With no store chosen, or a code not found, it stops after the reset, so the worksheet
// is left empty.
void CarregamentoProduto::Carregar()
{
    EditTexto &eCodigo = f_.edit(Campo::eCodigo);
    // A code beyond the INTEGER column is never bound (it would be cut to 32 bits): no
    // product has it.
    const bool foraDaFaixa = FormatoNumero::inteiroForaDaFaixa(eCodigo.texto());
    // A number that is too large passes this test on purpose: 3000000000 exceeds 2147483647, so
    // the reset still runs and the answer is "not found" without a query.
    if (!FormatoNumero::inteiroPositivo(eCodigo.texto()) && !foraDaFaixa) {
        f_.setFocus(eCodigo);
        return;
    }

    f_.botao(Campo::Button7).setEnabled(true);
    f_.botao(Campo::btCalcular).setEnabled(true);
    f_.DesabilitarAreaPromocao();
    f_.painel(Campo::Panel1).setVisible(false);
    f_.painel(Campo::eDolar).setVisible(false);
    // Every date the load writes is the same day, also at midnight.
    const QDate hoje = Calendario::hoje();
    LimparPlanilha(hoje);
    // The header goes with the worksheet: a code not found shows no earlier product.
    for (NomeCampo r : {Campo::lblCodigo, Campo::lblProduto, Campo::lblItens, Campo::Label15})
        f_.rotulo(r).setCaption(QString());
    // Cleared here because LerProduto sets it only when it finds a row.
    f_.atributos.IpiSaidaProduto = 0;
    // The pickers start at the load's day; LerProduto then replaces just the dates that the last
    // calculation of an imported product holds.
    for (const LinhaDolar &d : Dolares)
        f_.data(d.data).setData(hoje);
    f_.botao(Campo::btFlags).setEnabled(true);
    f_.num(Campo::eDolarEntrada).setEnabled(false);
    f_.num(Campo::eDolarEntradaCalculado).setEnabled(false);
    f_.produto.limparCodigosVinculados();

    ListaSuspensa &lojas = f_.lista(Campo::eLojas);
    if (lojas.itemIndex() < 0) {
        f_.dialogs().mensagem(TipoMensagem::Erro, QStringLiteral("Escolha uma loja"));
        f_.setFocus(lojas);
        return;
    }
    f_.AtualizarBotoes();

    // A batch skips the last user, the head store's prices and the default rate, so in a batch the
    // default purchase ICMS stays as it was set before.
    if (!f_.sessao.emLote() && !foraDaFaixa) {
        LerUltimoUsuario();
        LerPrecosMatriz();
        f_.sessao.definirIcmsEntradaPadrao(6.0);
    }
    // The range test comes first, so an oversized code never reaches LerProduto.
    if (foraDaFaixa || !LerProduto()) {
        f_.dialogs().bip(TipoBip::Erro);
        f_.dialogs().mensagem(TipoMensagem::Erro, QStringLiteral("Código não encontrado"));
        f_.setFocus(eCodigo);
        return;
    }
    // Needs LerProduto before it: the product line, the flags and the caption it tests are written
    // there. A batch skips it, as it would stop at a dialog for each product.
    if (!f_.sessao.emLote())
        AvisarOrigem();
    // Also depends on LerProduto, which writes the family code this step reads back from the form.
    LerUltimoCalculo(hoje);

    if (f_.caixa(Campo::eRodape).checked()) {
        // The footer is updated after the radio button of the chosen store is set; a name that no
        // store has leaves the buttons alone.
        if (const Loja *l = Lojas::porNome(lojas.texto()))
            f_.caixa(l->radio).setChecked(true);
        f_.painel(Campo::Panel1).setVisible(false);
        TFormPrincipal::chamar(f_.acoes.AtualizarRodape);
    }
    // The list was set by LerProduto from Calc_Auto, where NULL counts as "SIM". With another
    // value the promotion area stays disabled, as the start of the load left it.
    if (f_.lista(Campo::eAutomatico).texto() == QLatin1String("SIM"))
        HabilitarAreaPromocao();
    TFormPrincipal::chamar(f_.acoes.PreencherAreaPromocao);

    // A new product starts with no typed ST or purchase ICMS rate.
    f_.parST.zerar();
    f_.parICMS.zerar();
    TFormPrincipal::chamar(f_.acoes.CalcularMargemBalcao);
    if (f_.caixa(Campo::chCalculado).checked())
        TFormPrincipal::chamar(f_.acoes.Calcular);

    // Armed after the steps above because HabilitarAreaPromocao disarms it; armed earlier, it
    // would be lost for products marked "SIM".
    f_.sessao.armarPromocao();
    f_.setFocus(f_.data(Campo::eData));
}

// Disarms the promotion before it enables the controls; Carregar arms it again at the end of the
// load. The three lists are taken by pointer, so none is copied.
void CarregamentoProduto::HabilitarAreaPromocao()
{
    f_.sessao.desarmarPromocao();
    for (const std::vector<NomeCampo> *nomes : {&TFormPrincipal::caixasPromocao(), &TFormPrincipal::rotulosCodigoVinculado(),
                                                &TFormPrincipal::camposAreaPromocao()})
        for (NomeCampo n : *nomes)
            f_.obter<Controle>(n).setEnabled(true);
}

// With no log row the user is an empty text and the date is invalid, so the label shows its fixed
// words with nothing between or after them.
void CarregamentoProduto::LerUltimoUsuario()
{
    f_.MostrarStatus(QStringLiteral("Verificando último cálculo do produto"));
    static Linha::Colunas colunas;
    const Linha r(f_.Qry_Geral.primeira(textoSql<SqlUltimoUsuario>(), {{QStringLiteral("codigo"), codigoProduto()}}),
                  colunas);
    const QDateTime quando = r.value(QStringLiteral("data_hora")).toDateTime();
    f_.rotulo(Campo::Label57)
        .setCaption(QStringLiteral("Último Cálculo: ") + texto(r, u"usuario"_s) + QStringLiteral(" em ")
                    + (quando.isValid() ? dataHora(quando) : QString()));
    f_.sessao.limparAlteracao();
}

// Fills the head-store column of the ladder and the profit label. It may move the connection to
// another database for its one query, so the reads of the selected store must come after it, as
// they do in Carregar.
void CarregamentoProduto::LerPrecosMatriz()
{
    f_.MostrarStatus(QStringLiteral("Colhendo informações da Dunmir"));
    const QString localMatriz = f_.locais.daLoja(Matriz);
    // Compared without regard to case, so a different spelling of the same place causes no
    // needless switch.
    const auto naMatriz = [&] { return f_.AIBZEK.local().compare(localMatriz, Qt::CaseInsensitive) == 0; };
    // The head store's prices come from its own database. The connection goes back to
    // the store it was on, unless the head store is the selected one: then it stays.
    std::unique_ptr<TrocaTemporaria> troca;
    if (!naMatriz())
        troca = std::make_unique<TrocaTemporaria>(f_.AIBZEK, localMatriz);
    if (troca && f_.lista(Campo::eLojas).texto() == Matriz)
        troca->ficar();

    static Linha::Colunas colunas;
    const Linha r(f_.Qry_Geral.primeira(textoSql<SqlPrecosMatriz>(), {{QStringLiteral("codigo"), codigoProduto()}}),
                  colunas);
    Rotulo &lucro = f_.rotulo(Campo::LabelLucroDunmir);
    if (r.isEmpty()) {
        for (const CamposPlanilha::LinhaPreco &l : Escada)
            f_.num(l.matriz).setValor(0);
        lucro.setCaption(QStringLiteral("Produtos não calculado na Dunmir"));
    } else {
        // The first six ladder rows stand for Dunmir1 to Dunmir6 in that order; LerProduto relies
        // on the same match.
        for (int i = 0; i < 6; ++i)
            f_.num(Escada[i].matriz).setValor(r.value(i).toDouble());
        lucro.setCaption(QStringLiteral("Lucro Dunmir: ") + FormatoNumero::formatar(numero(r, u"Lucro"_s), 2, true));
    }
    if (troca)
        troca->voltar();
}

// Tests the whole table, so one product can bring up several dialogs in a row. A lubricant whose
// line is not "M", in the Bervinag store, matches both the lubricant row and the row for products
// outside "M" and shows two.
void CarregamentoProduto::AvisarOrigem()
{
    const QString loja = f_.lista(Campo::eLojas).texto();
    const AtributosProduto &a = f_.atributos;
    const bool m = a.ProdutoFilo == QLatin1String("M");
    const bool carroMao = f_.rotulo(Campo::lblProduto).caption().contains(QLatin1String("CARRO MAO"));
    const auto vale = [&](CondicaoOrigem c) {
        switch (c) {
        case CondicaoOrigem::ForaDeMSemLubrificante: return !m && !a.FlagLubrificante;
        case CondicaoOrigem::MSemPneuCamaraLubrificante:
            return m && !a.FlagPneu && !a.FlagCamara && !a.FlagLubrificante;
        case CondicaoOrigem::MCamara: return m && a.FlagCamara;
        case CondicaoOrigem::MPneu: return m && a.FlagPneu;
        case CondicaoOrigem::Lubrificante: return a.FlagLubrificante;
        case CondicaoOrigem::ForaDeMOuCarroMao: return !m || carroMao;
        }
        return false;
    };
    for (const AvisoOrigem &aviso : AvisosOrigem) {
        bool daLoja = false;
        // The null test comes before the comparison because unused store slots are null.
        for (const char *l : aviso.lojas)
            daLoja = daLoja || (l && QAnyStringView::equal(loja, QUtf8StringView(l)));
        if (!daLoja || !vale(aviso.condicao))
            continue;
        QStringList linhas;
        for (const char *linha : aviso.linhas)
            if (linha)
                linhas << QString::fromUtf8(linha);
        f_.dialogs().mensagem(TipoMensagem::Informacao,
                              QStringLiteral("ORIGEM DO PRODUTO\r\r") + linhas.join(QLatin1Char('\r')));
    }
}

// The class exposes the same constants that the readers below run, so the text published and the
// text executed cannot differ.
const char *const CarregamentoProduto::SqlProduto = ConsultaProduto;
const char *const CarregamentoProduto::SqlUltimoCalculo = ConsultaUltimoCalculo;

// Reads the product row, keeps it in f_.produto and shows it on the form. Returns false, with
// nothing kept or shown of the row, when the code has none. Names, taxes and stock come from the
// family's row, while the sale prices, the expense, CAT and the costs are the product's own.
bool CarregamentoProduto::LerProduto()
{
    f_.MostrarStatus(QStringLiteral("Obtendo informações do produto"));
    // The code ranges for the family's promotion members do not change between loads, so they are
    // built once; only the product code is added per call.
    static const Parametros limites = FaixasCodigo::limitesPromocao();
    Parametros parametros;
    parametros.reserve(limites.size() + 1);
    parametros.insert(parametros.end(), limites.begin(), limites.end());
    parametros.emplace_back(QStringLiteral("Codigo"), codigoProduto());
    static Linha::Colunas colunas;
    const Linha r(f_.Qry_Geral.primeira(textoSql<ConsultaProduto>(), parametros), colunas);
    if (r.isEmpty())
        return false;
    // The whole numbers of float columns first: one beyond the integer range stops the load
    // before anything of the row is kept or shown.
    const int despesa = inteiro(r, u"despesa"_s);
    const int despesaFamilia = inteiro(r, u"Desp_Normal"_s);
    const int estoque = inteiro(r, u"Estoque"_s);

    ProdutoCarregado &p = f_.produto;
    // The code that was asked for; the next one is its family's, and the two differ when the
    // product is a member of another code's family.
    p.Codigo = r.value(QStringLiteral("Codigo")).toInt();
    p.Codigo_Referencia = r.value(QStringLiteral("Codigo_Referencia")).toInt();
    p.Nome = texto(r, u"Nome"_s);
    p.Tipo = texto(r, u"Tipo"_s);
    p.Cor = texto(r, u"Cor"_s);
    p.Cor_id = r.value(QStringLiteral("Cor_id")).toInt();
    p.Fabricante = texto(r, u"Fabricante"_s);
    p.Fabricante_id = r.value(QStringLiteral("Fabricante_id")).toInt();
    p.Unidade = texto(r, u"Unidade"_s);
    p.Filo = texto(r, u"Filo"_s);
    p.Classe = texto(r, u"Classe"_s);
    p.Classe_id = r.value(QStringLiteral("classe_id")).toInt();
    p.EAN = texto(r, u"EAN"_s);
    p.Cest = texto(r, u"Cest"_s);
    p.NCM = texto(r, u"NCM"_s);
    p.Tabela = texto(r, u"Tabela"_s);
    p.Origem = r.value(QStringLiteral("Origem")).toInt();
    p.Embalagem = r.value(QStringLiteral("Embalagem")).toInt();
    // Keeps the fraction, while the worksheet gets the rounded value: an expense of 12.5 is kept
    // as 12.5 here and shown as 12.
    p.Despesa = numero(r, u"despesa"_s);
    p.Quant1 = r.value(QStringLiteral("quant1")).toInt();
    p.Preco_Minimo = numero(r, u"preco_minimo"_s);
    p.Preco_Minimo2 = numero(r, u"preco_minimo2"_s);
    for (int i = 0; i < 6; ++i)
        p.Dunmir[i] = numero(r, ColunasDunmir[i]);
    p.cfop_fora_uf = r.value(QStringLiteral("cfop_fora_uf")).toInt();
    p.icms_fuf_cpf = numero(r, u"icms_fuf_cpf"_s);
    p.icms_fuf_cnpj = numero(r, u"icms_fuf_cnpj"_s);
    p.icms_duf_cpf = numero(r, u"icms_duf_cpf"_s);
    p.icms_duf_cnpj = numero(r, u"icms_duf_cnpj"_s);
    p.cst_icms = texto(r, u"cst_icms"_s);
    p.cst_ipi = texto(r, u"cst_ipi"_s);
    p.cst_pis = texto(r, u"cst_pis"_s);
    p.cst_cofins = texto(r, u"cst_cofins"_s);
    p.Ipi_saida = numero(r, u"Ipi_Saida"_s);
    p.Pis_saida = numero(r, u"PIS_Saida"_s);
    p.Cofins_saida = numero(r, u"cofins_Saida"_s);
    p.Preco1_NR = numero(r, u"Preco1_NR"_s);
    p.Desp_Normal = despesaFamilia;
    p.Ultima_Chegada = r.value(QStringLiteral("ultima_chegada")).toDate();
    p.Estoque = estoque;
    // An empty code when the family has no member in that table.
    p.cod50 = texto(r, u"cod50"_s);
    p.cod60 = texto(r, u"cod60"_s);
    p.cod70 = texto(r, u"cod70"_s);
    p.cod80 = texto(r, u"cod80"_s);
    p.cod90 = texto(r, u"cod90"_s);

    if (p.Origem == 1) {
        f_.painel(Campo::eDolar).setVisible(true);
        f_.num(Campo::eDolarEntrada).setEnabled(true);
        f_.num(Campo::eDolarEntradaCalculado).setEnabled(true);
        // Each rate's mark is the rate loaded, so only a changed rate moves its date.
        for (std::size_t i = 0; i < std::size(Dolares); ++i) {
            EditNumero &taxa = f_.num(Dolares[i].taxa);
            // These names are built at run time, so they go through the row's own lookup instead
            // of the address table.
            taxa.setValor(numero(r, QLatin1String(Dolares[i].colunaTaxa)));
            // The mark is read back from the field, not from the row, so it matches exactly what a
            // later comparison with the field will see.
            f_.sessao.marcarDolar(i, taxa.valor());
        }
        // The negotiated rate decides for all the dates. When it is zero, or when a date is NULL,
        // the picker keeps the day that Carregar gave it.
        if (numero(r, u"dola_negociado"_s) > 0)
            for (const LinhaDolar &d : Dolares) {
                const QDate dia = r.value(QLatin1String(d.colunaData)).toDateTime().date();
                if (dia.isValid())
                    f_.data(d.data).setData(dia);
            }
        // Editable but painted and skipped as fixed: the import rules set these values.
        for (NomeCampo c : {Campo::eIPI_Saida, Campo::ePIS_Saida, Campo::eCofins_Saida, Campo::eDespesas, Campo::eCusto}) {
            EditNumero &e = f_.num(c);
            e.setReadOnly(false);
            e.setCor(Cor::CinzaClaro);
            e.setTabStop(false);
        }
    }

    for (int i = 0; i < 6; ++i)
        p.Flag[i] = r.value(ColunasFlag[i]).toInt();
    p.FlagAbc = texto(r, u"flagAbc"_s);
    f_.atributos.IpiSaidaProduto = p.Ipi_saida;
    p.Custo_Filial = numero(r, u"Custo_Filial"_s);

    f_.num(Campo::eDespesas).setValor(despesa);
    // The flags cross over: flag2 goes to the numeric promotion and flag1 to the commission.
    f_.num(Campo::ePromoNumerica).setValor(p.Flag[1]);
    f_.num(Campo::ePromoComissao).setValor(p.Flag[0]);
    // Remembers both flags as loaded, beside the editable ones.
    p.Flag2Lembrado = p.Flag[1];
    p.Flag1Lembrado = p.Flag[0];

    const bool podeGravar = f_.direitos.PermissaoCalculo;
    const bool exibirCalculado = f_.caixa(Campo::chCalculado).checked();
    // Saving and repeating need both the right to calculate and the calculated column on show;
    // Button5 needs just the right.
    f_.botao(Campo::btGravar).setEnabled(podeGravar && exibirCalculado);
    f_.botao(Campo::btRepetir).setEnabled(podeGravar && exibirCalculado);
    f_.botao(Campo::Button5).setEnabled(podeGravar);

    // Must follow the setting of ePromoNumerica above, since the decision is made from that
    // field's text.
    AplicarRestricaoPromocao();

    const bool foraEditavel = QAnyStringView::equal(f_.lista(Campo::eLojas).texto(), QUtf8StringView(Lojas::Bervinag.nome))
                              && FaixasCodigo::regular(p.Codigo);
    for (int i = 0; i < 4; ++i) {
        EditNumero &e = f_.num(Escada[i].fora);
        e.setValor(numero(r, ColunasPradolino[i]));
        // Opened for editing, they take their place in the tab order, after the ladder.
        if (foraEditavel) {
            e.setReadOnly(false);
            e.setTabStop(true);
        }
    }
    f_.num(Campo::eDolarEntrada).setValor(numero(r, u"Dolar_Entrada"_s));
    f_.num(Campo::eDolarEntradaCalculado).setValor(numero(r, u"Dolar_Entrada_Calculado"_s));
    for (int i = 0; i < 6; ++i) {
        // The current and the calculated price start out equal; the current one shows the stored
        // price while the other is worked on.
        f_.num(Escada[i].atual).setValor(p.Dunmir[i]);
        f_.num(Escada[i].calculado).setValor(p.Dunmir[i]);
    }

    AtributosProduto &a = f_.atributos;
    a.ProdutoOrigem = p.Origem;
    a.ProdutoFilo = p.Filo;
    a.CstIcms = p.cst_icms;
    a.CstPis = p.cst_pis;

    const QString sep = QStringLiteral("  -  ");
    // LerUltimoCalculo reads the family code back from this caption, trimming the space, so the
    // caption must hold the bare number and nothing else.
    f_.rotulo(Campo::lblCodigo).setCaption(QString::number(p.Codigo_Referencia) + QLatin1Char(' '));
    Rotulo &lblProduto = f_.rotulo(Campo::lblProduto);
    lblProduto.setCaption(p.Nome + QLatin1Char(' ') + p.Fabricante);
    // Built in one allocation.
    f_.rotulo(Campo::lblItens)
        .setCaption(QString(u"ESTOQUE: " % QString::number(p.Estoque) % sep % u"EMBALAGEM: "
                            % QString::number(p.Embalagem) % sep % u"COR: " % p.Cor % sep % u"FILO: " % p.Filo
                            % sep % u"TIPO: " % p.Tipo % sep % u"ORIGEM: " % QString::number(p.Origem) % sep
                            % u"CST ICMS: " % p.cst_icms % sep % u"CST PIS/COFINS: " % p.cst_pis % u"  "));

    ListaSuspensa &automatico = f_.lista(Campo::eAutomatico);
    // A value the list does not have gives index -1, which selects nothing, and Carregar then
    // leaves the promotion area disabled.
    automatico.setItemIndex(automatico.itens().indexOf(texto(r, u"Calc_Auto"_s)));

    // Takes the caption as well as the name, so it has to run after the caption is set; it also
    // settles the used-bicycle flag read on the next lines.
    a.derivarDoNome(p.Nome, lblProduto.caption(), p.Classe_id);
    f_.rotulo(Campo::eBikeUsada)
        .setCaption(a.FlagBicicletaUsada ? QStringLiteral("- BICICLETA USADA -") : QString());

    f_.rotulo(Campo::Label15).setCaption(formatarEstoque(p.Estoque));
    f_.num(Campo::eQuantMaxima).setValor(p.Quant1);

    f_.num(Campo::ePIS_Saida).setValor(p.Pis_saida);
    f_.num(Campo::eCofins_Saida).setValor(p.Cofins_saida);
    // Set before the margin below, which is worked out from this cost and the first calculated
    // price. Without a margin action the profit stays at the zero of the reset.
    f_.num(Campo::eCusto).setValor(numero(r, u"custo_Saida"_s));
    if (f_.acoes.CalcularMargem)
        f_.num(Campo::eLucro)
            .setValor(f_.acoes.CalcularMargem(f_.num(Campo::VlCalculado1).valor(),
                                              f_.num(Campo::eCusto).valor()));

    // The query has already turned NULL and 0 into 100. A CAT of 80 is kept as 80 here in any
    // store, but the field shows 80 in Mirto and 100 elsewhere.
    p.Cat = numero(r, u"Cat"_s);
    EditNumero &cat = f_.num(Campo::eCAT);
    cat.setValor(p.Cat);
    // Only MIRTO works with a CAT other than 100.
    if ((!QAnyStringView::equal(f_.lista(Campo::eLojas).texto(), QUtf8StringView(Lojas::Mirto.nome)) && p.Cat != 100) || p.Cat == 0)
        cat.setValor(100);
    return true;
}

// Opens or closes the calculated prices and the two promotion fields together, from the user's
// rights and the promotion number now in the form. It sets the state both ways, so a field closed
// for one product opens again for the next.
void CarregamentoProduto::AplicarRestricaoPromocao()
{
    const bool liberado =
        Permissoes::promocaoLiberada(f_.direitos, f_.num(Campo::ePromoNumerica).texto());
    for (const CamposPlanilha::LinhaPreco &l : Escada)
        f_.num(l.calculado).setEnabled(liberado);
    for (NomeCampo c : CamposRestricaoPromocao)
        f_.num(c).setEnabled(liberado);
}

// Fills the worksheet from the family's last calculation. It runs after LerProduto because stored
// values are meant to replace what the product row put in the same fields.
void CarregamentoProduto::LerUltimoCalculo(const QDate &hoje)
{
    f_.MostrarStatus(QStringLiteral("Verificando último cálculo do produto"));
    const int referencia = FormatoNumero::paraInteiro(f_.rotulo(Campo::lblCodigo).caption().trimmed());
    static Linha::Colunas colunas;
    const Linha r(f_.Qry_Geral.primeira(textoSql<ConsultaUltimoCalculo>(), {{QStringLiteral("codigo"), referencia}}),
                  colunas);
    EditNumero &cat = f_.num(Campo::eCAT);
    // LerProduto leaves 100 or the product's own CAT here, so the calculation's CAT is used only
    // when that one is below 1.
    if (cat.valor() < 1)
        cat.setValor(numero(r, u"cat"_s));
    Rotulo &marcas = f_.rotulo(Campo::Label30);
    marcas.setVisible(false);

    // Never calculated: the purchase ICMS takes the session's default, 6 outside a batch, and the
    // entry date is the day of the load. The other fields stay as they are.
    if (r.isEmpty()) {
        f_.num(Campo::eICMS_Entrada).setValor(f_.sessao.icmsEntradaPadrao());
        f_.data(Campo::eDataEntrada).setData(hoje);
    } else {
        QStringList textos;
        if (texto(r, u"novo_calculo"_s) == QLatin1String("S"))
            textos << QStringLiteral("NOVO CÁLCULO");
        if (texto(r, u"calculo_lote"_s) == QLatin1String("S"))
            textos << QStringLiteral("CÁLCULO EM LOTE");
        // With both marks the label reads "NOVO CÁLCULO - CÁLCULO EM LOTE"; with neither it is
        // shown empty.
        marcas.setCaption(textos.join(QStringLiteral(" - ")));
        marcas.setVisible(true);
        // Made once, with index i matching row i of CamposPlanilha::Calculo. It hides the position
        // cache of the same name in this block, but the row already holds its reference to that
        // one.
        static const std::vector<QString> colunas = [] {
            std::vector<QString> v;
            for (const CamposPlanilha::CampoCalculo &c : CamposPlanilha::Calculo)
                v.push_back(QLatin1String(c.coluna));
            return v;
        }();
        for (std::size_t i = 0; i < CamposPlanilha::Calculo.size(); ++i)
            f_.num(CamposPlanilha::Calculo[i].campo).setValor(numero(r, colunas[i]));
        EditNumero &filial = f_.num(Campo::eFilial);
        // After this the field and the loaded product agree on the branch cost: a value other than
        // zero in the field wins, otherwise the product's own cost fills the field.
        if (filial.valor() != 0)
            f_.produto.Custo_Filial = filial.valor();
        else
            filial.setValor(f_.produto.Custo_Filial);
        CaixaMarcacao &stPago = f_.caixa(Campo::eSTPago);
        CaixaMarcacao &icmsPago = f_.caixa(Campo::eIcmsPago);
        // Ticked while still disabled and enabled afterwards, because an enabled box would write
        // the paid mark on being ticked by the load.
        stPago.setChecked(texto(r, u"st_pago"_s) == QLatin1String("S"));
        icmsPago.setChecked(texto(r, u"icms_pago"_s) == QLatin1String("S"));
        stPago.setEnabled(true);
        icmsPago.setEnabled(true);
        EditNumero &despesas = f_.num(Campo::eDespesas);
        EditNumero &vDespesas = f_.num(Campo::vDespesas);
        vDespesas.setValor(0);
        // The expense in money is a percentage of the first calculated price: 250.00 at 12 gives
        // 250 * 12 / 100 = 30. It comes after the loop, so it uses the percentage finally in the
        // field; zero or less leaves the amount at 0.
        if (despesas.valor() > 0)
            vDespesas.setValor(f_.num(Campo::VlCalculado1).valor() * despesas.valor() / 100);
    }
    // What the load wrote is no change of the user's.
    f_.sessao.limparAlteracao();
}

// The SQL texts of the load, taken from the constants that the readers run. A statement added to
// the load has to be added here by hand.
QStringList CarregamentoProduto::comandos()
{
    return {QLatin1String(SqlProduto), QLatin1String(SqlUltimoCalculo), QLatin1String(SqlUltimoUsuario),
            QLatin1String(SqlPrecosMatriz)};
}
