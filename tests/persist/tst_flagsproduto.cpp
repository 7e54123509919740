// The family flags: the flags dialog (keys, OK, Cancel), the two worksheet fields with
// their confirmations and remembered values, and the batch writer.
#include "bancadagravacao.h"
#include "worksheet/camposplanilha.h"
#include "bancosteste.h"

#include "forms/dialogosroteiro.h"
#include "persist/flagsproduto.h"
#include "persist/tformflags.h"
#include "worksheet/formprincipal.h"

#include <QTest>

namespace {

constexpr int Ref = 1000001;

// What the load leaves: the family's flags, the two fields showing flags 1 and 2.
void produtoComFlags(TFormPrincipal &f, const std::array<int, 6> &flags, const QString &letra)
{
    // The loaded state is imitated in memory and no row is inserted, so n_promocao stays empty
    // until an OK or a Yes writes to it. The tests that expect zero rows depend on this.
    f.rotulo(Campo::lblCodigo).setCaption(QString::number(Ref) + QLatin1Char(' '));
    f.produto.Flag = flags;
    f.produto.FlagAbc = letra;
    // The remembered values start equal to what the two fields show. Leaving a field asks for
    // confirmation only when the two differ.
    f.produto.Flag1Lembrado = flags[0];
    f.produto.Flag2Lembrado = flags[1];
    f.num(Campo::ePromoComissao).setValor(flags[0]);
    f.num(Campo::ePromoNumerica).setValor(flags[1]);
    f.botao(Campo::btFlags).setEnabled(true);
    f.num(Campo::ePromoComissao).setEnabled(true);
    f.num(Campo::ePromoNumerica).setEnabled(true);
}

QVariantMap flags(BancadaGravacao &b, int produto = Ref)
{
    // A column missing from the map reads as a null QVariant too, so isNull() on the result holds
    // both for a NULL column and for a row that does not exist.
    return b.linha(QStringLiteral("select * from n_promocao where produto = :p"), {{QStringLiteral("p"), produto}});
}

// Leaves a field after typing a value into it.
void digitarESair(TFormPrincipal &f, const char *campo, const QString &valor)
{
    EditNumero &e = f.num(QLatin1String(campo));
    f.setFocus(e);
    // Selecting everything makes the typed text replace the old value. The later move to eNF is
    // what triggers the exit handling of the field.
    e.selecionarTudo();
    f.digitar(valor);
    f.setFocus(f.num(Campo::eNF));
}

} // namespace

class TstFlagsProduto : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void teclasDoDialogo();
    void dialogoOk();
    void dialogoSemLetraECancelar();
    void confirmacaoDaPromocaoNumerica();
    void confirmacoesSeparadas();
    void dialogoMudaSoOLembrado();

private:
    std::unique_ptr<BancadaGravacao> b;
};

// A fresh bench for each test: database rows, scripted answers and recorded dialogs do not carry
// over from one test to the next.
void TstFlagsProduto::init() { b = std::make_unique<BancadaGravacao>(); }

void TstFlagsProduto::cleanup() { b.reset(); }

void TstFlagsProduto::teclasDoDialogo()
{
    TFormFlags dialogo(b->f().aplicacao());
    QCOMPARE(dialogo.caption(), QStringLiteral("Flags"));
    // The empty entry plus A to Z makes 27.
    QCOMPARE(dialogo.eFlagAbc().itens().size(), 27);
    QCOMPARE(dialogo.eFlagAbc().itens().front(), QString());
    QCOMPARE(dialogo.eFlagAbc().itens().back(), QStringLiteral("Z"));
    dialogo.setFocus(dialogo.eFlag(0));
    // Only digits are accepted and at most three of them: the letters, the hyphen and the blank
    // are dropped, then 1, 2 and 3 fill the field and the 4 is refused.
    dialogo.digitar(QStringLiteral("1a-2 x34"));
    QCOMPARE(dialogo.eFlag(0).texto(), QStringLiteral("123"));
    dialogo.teclar(Qt::Key_Backspace);
    QCOMPARE(dialogo.eFlag(0).texto(), QStringLiteral("12"));
    dialogo.teclar(Qt::Key_Return);
    QCOMPARE(dialogo.foco(), &dialogo.eFlag(1));
    // Enter moved the focus from flag 0 to flag 1 above; four more take it to flag 5, the last
    // numeric field.
    for (int i = 1; i < 5; ++i)
        dialogo.teclar(Qt::Key_Return);
    QCOMPARE(dialogo.foco(), &dialogo.eFlag(5));
    // The 9 is kept, the z is dropped, and the carriage return acts as Enter, moving on to the
    // letter list.
    dialogo.digitar(QStringLiteral("9z\r"));
    QCOMPARE(dialogo.eFlag(5).texto(), QStringLiteral("9"));
    QCOMPARE(dialogo.foco(), &dialogo.eFlagAbc());
    dialogo.teclar(Qt::Key_Return);
    QCOMPARE(dialogo.foco(), dialogo.controle(QStringLiteral("btOk")));
}

void TstFlagsProduto::dialogoOk()
{
    TFormPrincipal &f = b->f();
    produtoComFlags(f, {1, 2, 3, 4, 5, 6}, QStringLiteral("B"));
    // Runs while the dialog is open. QCOMPARE cannot be used in a lambda that returns a value, so
    // a wrong display is reported by cancelling: nothing is written then, and the comparisons
    // after the click fail.
    b->d().responderModal([](Form &form) {
        auto &dialogo = static_cast<TFormFlags &>(form);
        QStringList mostrado;
        for (int i = 0; i < 6; ++i)
            mostrado << dialogo.eFlag(i).texto();
        if (mostrado != QStringList{"1", "2", "3", "4", "5", "6"} || dialogo.eFlagAbc().texto() != QLatin1String("B"))
            return ResultadoModal::Cancelar;
        dialogo.eFlag(0).setTexto(QStringLiteral("10"));
        dialogo.eFlag(1).setTexto(QStringLiteral("999"));
        dialogo.eFlag(2).setTexto(QString()); // cleared: stored as 0
        dialogo.eFlagAbc().setItemIndex(0);   // the empty entry: stored as an empty text
        dialogo.clicar(dialogo.obter<Botao>(QStringLiteral("btOk")));
        // The click on btOk has already closed the dialog with its own result, so the script adds
        // none.
        return ResultadoModal::Nenhum;
    });
    f.clicar(f.botao(Campo::btFlags));
    const QVariantMap r = flags(*b);
    QCOMPARE(r[QStringLiteral("FLAG1")].toInt(), 10);
    QCOMPARE(r[QStringLiteral("FLAG2")].toInt(), 999);
    // The null check comes first because toInt() gives 0 for NULL as well; the same goes for
    // toString() and the empty letter below.
    QVERIFY(!r[QStringLiteral("FLAG3")].isNull());
    QCOMPARE(r[QStringLiteral("FLAG3")].toInt(), 0);
    QCOMPARE(r[QStringLiteral("FLAG6")].toInt(), 6);
    QVERIFY(!r[QStringLiteral("FLAG_ABC")].isNull());
    QCOMPARE(r[QStringLiteral("FLAG_ABC")].toString(), QString());
    // OK also updates the product in memory, including the remembered values of flags 1 and 2, so
    // that they agree with the stored row.
    QCOMPARE(f.produto.Flag, (std::array<int, 6>{10, 999, 0, 4, 5, 6}));
    QCOMPARE(f.produto.FlagAbc, QString());
    QCOMPARE(f.produto.Flag1Lembrado, 10);
    QCOMPARE(f.produto.Flag2Lembrado, 999);
}

void TstFlagsProduto::dialogoSemLetraECancelar()
{
    TFormPrincipal &f = b->f();
    produtoComFlags(f, {7, 8, 0, 0, 0, 0}, QString());
    // -2 is neither "nothing selected" (-1) nor a list position, so the comparison below also
    // fails if the script never ran.
    int selecionado = -2;
    b->d().responderModal([&selecionado](Form &form) {
        auto &dialogo = static_cast<TFormFlags &>(form);
        selecionado = dialogo.eFlagAbc().itemIndex();
        dialogo.eFlag(0).setTexto(QStringLiteral("55"));
        return ResultadoModal::Cancelar;
    });
    f.clicar(f.botao(Campo::btFlags));
    // A product without a letter opens with no selection at all, not with the empty entry at
    // position 0.
    QCOMPARE(selecionado, -1);
    // The 55 typed into flag 1 is dropped by Cancel: no row is written, and both the flag and its
    // remembered value stay 7.
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("n_promocao")), 0);
    QCOMPARE(f.produto.Flag[0], 7);
    QCOMPARE(f.produto.Flag1Lembrado, 7);
}

void TstFlagsProduto::confirmacaoDaPromocaoNumerica()
{
    TFormPrincipal &f = b->f();
    produtoComFlags(f, {1, 2, 0, 0, 0, 0}, QString());
    const QString pergunta = QStringLiteral("Confirma a altaração da promoção numérica?");

    // Typing the 2 that is already remembered counts as no change, so no question appears.
    digitarESair(f, Campo::ePromoNumerica, QStringLiteral("2"));
    QVERIFY(b->d().textos().isEmpty());

    b->d().responderPergunta(false);
    digitarESair(f, Campo::ePromoNumerica, QStringLiteral("40"));
    QCOMPARE(b->d().textos(), QStringList{pergunta});
    QCOMPARE(b->d().registros().back().titulo, QStringLiteral("Confirmação"));
    QCOMPARE(BancosTeste::contar(b->db(), QStringLiteral("n_promocao")), 0);
    // No leaves the typed 40 in the field while the remembered value is still 2. That difference
    // is why the next exit asks again without new typing.
    QCOMPARE(f.num(Campo::ePromoNumerica).inteiro(), 40);

    // Asked again on the next exit; Yes writes flag 2 alone.
    b->d().limpar();
    b->d().responderPergunta(true);
    f.setFocus(f.num(Campo::ePromoNumerica));
    f.setFocus(f.num(Campo::eNF));
    QCOMPARE(b->d().textos(), QStringList{pergunta});
    const QVariantMap r = flags(*b);
    QCOMPARE(r[QStringLiteral("FLAG2")].toInt(), 40);
    // The row was created by this write, and FLAG1 stays NULL although the product holds 1 in
    // memory: the other flags are not copied along.
    QVERIFY(r[QStringLiteral("FLAG1")].isNull());
    QCOMPARE(f.produto.Flag2Lembrado, 40);

    b->d().limpar();
    f.setFocus(f.num(Campo::ePromoNumerica));
    f.setFocus(f.num(Campo::eNF));
    // Yes made 40 the remembered value, so a further exit finds no difference and asks nothing.
    QVERIFY(b->d().textos().isEmpty());
}

void TstFlagsProduto::confirmacoesSeparadas()
{
    TFormPrincipal &f = b->f();
    produtoComFlags(f, {1, 2, 0, 0, 0, 0}, QString());
    b->d().responderPergunta(false);
    digitarESair(f, Campo::ePromoComissao, QStringLiteral("11"));
    b->d().responderPergunta(true);
    digitarESair(f, Campo::ePromoNumerica, QStringLiteral("22"));
    // Both questions are listed because the records were not cleared in between. Each field
    // compares with its own remembered value, so the No for flag 1 does not stop the write of flag
    // 2.
    QCOMPARE(b->d().textos(), (QStringList{QStringLiteral("Confirma a altaração da promoção de comissão?"),
                                           QStringLiteral("Confirma a altaração da promoção numérica?")}));
    QVERIFY(flags(*b)[QStringLiteral("FLAG1")].isNull());
    QCOMPARE(flags(*b)[QStringLiteral("FLAG2")].toInt(), 22);
    QCOMPARE(f.produto.Flag1Lembrado, 1);

    b->d().limpar();
    b->d().responderPergunta(true);
    f.setFocus(f.num(Campo::ePromoComissao));
    f.setFocus(f.num(Campo::eNF));
    QCOMPARE(b->d().textos(), QStringList{QStringLiteral("Confirma a altaração da promoção de comissão?")});
    QCOMPARE(flags(*b)[QStringLiteral("FLAG1")].toInt(), 11);
    QCOMPARE(f.produto.Flag1Lembrado, 11);
}

// The dialog changes the flag and its remembered value but leaves the worksheet field alone. The
// field then differs from the remembered value, 2 against 30, exactly as if the user had typed
// into it.
void TstFlagsProduto::dialogoMudaSoOLembrado()
{
    TFormPrincipal &f = b->f();
    produtoComFlags(f, {1, 2, 0, 0, 0, 0}, QString());
    b->d().responderModal([](Form &form) {
        static_cast<TFormFlags &>(form).eFlag(1).setTexto(QStringLiteral("30"));
        // Closing with Ok as the script's result writes just as the click on btOk does.
        return ResultadoModal::Ok;
    });
    f.clicar(f.botao(Campo::btFlags));
    QCOMPARE(flags(*b)[QStringLiteral("FLAG2")].toInt(), 30);
    QCOMPARE(f.num(Campo::ePromoNumerica).inteiro(), 2);

    // The field still shows 2: leaving it asks, and Yes writes the 2 back.
    b->d().responderPergunta(true);
    f.setFocus(f.num(Campo::ePromoNumerica));
    f.setFocus(f.num(Campo::eNF));
    QCOMPARE(b->d().textos(), QStringList{QStringLiteral("Confirma a altaração da promoção numérica?")});
    QCOMPARE(flags(*b)[QStringLiteral("FLAG2")].toInt(), 2);
}

QTEST_MAIN(TstFlagsProduto)
#include "tst_flagsproduto.moc"
