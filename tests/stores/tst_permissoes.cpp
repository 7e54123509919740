// The user rights of table Propriedade: the whole-name rule, the restricted promotion
// list taken by position from the promotions right, the order of the four reads and what
// a failed read leaves.
#include "bancosteste.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"
#include "stores/permissoes.h"

#include <QtTest>

class TstPermissoes : public QObject {
    Q_OBJECT

private slots:
    void nomeiaUsuario_data();
    void nomeiaUsuario();
    void promocoesRestritas_data();
    void promocoesRestritas();
    void lerTodos_data();
    void lerTodos();
    void leituraQueFalhaGuardaOsValores();
};

// The rows settle what ends a name: a semicolon, a comma and a space do, a dot does not, so
// "ANA.MARIA" is one name and does not name ANA. The LIKE wildcards % and _ have no special
// meaning.
void TstPermissoes::nomeiaUsuario_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("nomeia");
    QTest::newRow("primeiro da lista") << "ANA;JOSE" << "ANA" << true;
    QTest::newRow("último da lista") << "ANA;JOSE" << "JOSE" << true;
    QTest::newRow("parte de um nome") << "ANA;JOSE" << "AN" << false;
    QTest::newRow("dentro de outro nome") << "MARIANA;JOSE" << "ANA" << false;
    QTest::newRow("maiúsculas contam") << "ANA;JOSE" << "ana" << false;
    QTest::newRow("entre outros textos") << "CODIGOS: [10;20], USUARIOS: JOSE, ANA" << "ANA" << true;
    QTest::newRow("nome com ponto") << "ANA.MARIA" << "ANA" << false;
    QTest::newRow("usuário vazio") << "ANA" << "" << false;
    QTest::newRow("curinga de LIKE") << "ANA;JOSE" << "%" << false;
    QTest::newRow("curinga de um caractere") << "ANA" << "A_A" << false;
    // A name that holds a separator would match a list that names other users.
    QTest::newRow("usuário com ponto e vírgula") << "ANA;JOSE" << "ANA;JOSE" << false;
    QTest::newRow("usuário com vírgula") << "ANA,JOSE" << "ANA,JOSE" << false;
    QTest::newRow("usuário com espaço") << "USUARIOS: ANA JOSE" << "ANA JOSE" << false;
}

void TstPermissoes::nomeiaUsuario()
{
    QFETCH(QString, valor);
    QFETCH(QString, usuario);
    QFETCH(bool, nomeia);
    QCOMPARE(Permissoes::nomeiaUsuario(valor, usuario), nomeia);
}

// The expected lists fit one rule, with places counted from 1: take the text from three places
// after the colon to two before the comma, then split it at semicolons. In "CODIGOS: [10;20],
// USUARIOS: JOSE" the colon is at 8 and the comma at 17, so places 11 to 15 give "10;20". With no
// colon its place counts as 0: in "ABCDEFGH,IJ" the comma is at 9, and places 3 to 7 give "CDEFG".
void TstPermissoes::promocoesRestritas_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QStringList>("lista");
    QTest::newRow("exemplo") << "CODIGOS: [10;20], USUARIOS: JOSE" << QStringList{"10", "20"};
    QTest::newRow("pedaços vazios caem") << "X: [;10;;20;], ANA" << QStringList{"10", "20"};
    QTest::newRow("sem espaços aparados") << "X: [10; 20], ANA" << QStringList{"10", " 20"};
    // Without a comma there is no end position, and the list comes out empty even though the
    // brackets hold codes.
    QTest::newRow("sem vírgula") << "CODIGOS: [10;20]" << QStringList{};
    QTest::newRow("lista vazia") << "X: [], ANA" << QStringList{};
    // Without a colon the positions still give a text: from the third character on.
    QTest::newRow("sem dois-pontos") << "ABCDEFGH,IJ" << QStringList{"CDEFG"};
}

void TstPermissoes::promocoesRestritas()
{
    QFETCH(QString, valor);
    QFETCH(QStringList, lista);
    QCOMPARE(Permissoes::promocoesRestritas(valor), lista);
}

namespace {
// One row of Propriedade. The pointers refer to string literals, so the copies that the test data
// makes stay valid.
struct Linha {
    int id;
    const char *nome;
    const char *valor;
};
} // namespace
// A QTest column needs a declared metatype. The macro specialises a Qt template, so it stands
// outside the unnamed namespace and before lerTodos_data uses the type.
Q_DECLARE_METATYPE(std::vector<Linha>)

void TstPermissoes::lerTodos_data()
{
    QTest::addColumn<std::vector<Linha>>("linhas");
    QTest::addColumn<QString>("usuario");
    // 50000, cálculo, promoções, negativo
    QTest::addColumn<QList<bool>>("direitos");
    QTest::addColumn<QStringList>("restritas");

    // The promotions row does two things: the users it names hold that right, and its codes fill
    // the restricted list whoever asks. ANA lacks the right and still gets 10 and 20.
    const std::vector<Linha> completo{
        {1, "PERMISSAO_CALCULO_50000", "ANA"},
        {2, "PERMISSAO_CALCULO", "ANA;JOSE"},
        {3, "PERMISSAO_CALCULO_PROMOCOES", "CODIGOS: [10;20], USUARIOS: JOSE"},
        {4, "PERMISSAO_CALCULO_NEGATIVO", "JOSE"},
    };
    QTest::newRow("ANA") << completo << "ANA" << QList<bool>{true, true, false, false} << QStringList{"10", "20"};
    QTest::newRow("JOSE") << completo << "JOSE" << QList<bool>{false, true, true, true} << QStringList{"10", "20"};
    QTest::newRow("AN, parte de ANA") << completo << "AN" << QList<bool>{false, false, false, false}
                                      << QStringList{"10", "20"};
    // The promotions right is granted when its row does not exist, while the other three stay
    // false without a row that names the user.
    QTest::newRow("sem linha de promoções") << std::vector<Linha>{{2, "PERMISSAO_CALCULO", "ANA"}} << "ANA"
                                            << QList<bool>{false, true, true, false} << QStringList{};
    // A row with ID 0 counts as not found although it names ANA, so PermissaoCalculo stays false.
    QTest::newRow("ID 0 não concede") << std::vector<Linha>{{0, "PERMISSAO_CALCULO", "ANA"}} << "ANA"
                                      << QList<bool>{false, false, true, false} << QStringList{};
    // The user may stand in a later row of the same name: row 5 names JOSE, and row 6 still grants
    // ANA.
    QTest::newRow("segunda linha do mesmo nome")
        << std::vector<Linha>{{5, "PERMISSAO_CALCULO", "JOSE"}, {6, "PERMISSAO_CALCULO", "ANA"}} << "ANA"
        << QList<bool>{false, true, true, false} << QStringList{};
    QTest::newRow("curinga como usuário") << completo << "%" << QList<bool>{false, false, false, false}
                                          << QStringList{"10", "20"};
}

void TstPermissoes::lerTodos()
{
    QFETCH(std::vector<Linha>, linhas);
    QFETCH(QString, usuario);
    QFETCH(QList<bool>, direitos);
    QFETCH(QStringList, restritas);

    const QString suporte = BancosTeste::novoSuporte();
    {
        BancoTeste db = BancosTeste::abrir(suporte);
        for (const Linha &l : linhas)
            BancosTeste::inserir(db, QStringLiteral("Propriedade"),
                                 {{QStringLiteral("ID"), l.id}, {QStringLiteral("NOME"), QString::fromUtf8(l.nome)},
                                  {QStringLiteral("VALOR"), QString::fromUtf8(l.valor)}});
    }
    Conexao c(QStringLiteral("permissoes"));
    BancosTeste::conectar(c, suporte);
    ParConsulta q(c, QStringLiteral("q"));
    Direitos d;
    // A leftover value, so the cases that expect an empty list show that lerTodos replaces the old
    // one.
    d.PromocoesRestritas = QStringList{"antiga"};
    Permissoes::lerTodos(q, usuario, d);
    // The members must follow the order of the direitos column. The outer parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    QCOMPARE((QList<bool>{d.PermissaoCalculo50000, d.PermissaoCalculo, d.PermissaoPromocoes, d.PermissaoNegativo}),
             direitos);
    QCOMPARE(d.PromocoesRestritas, restritas);
}

void TstPermissoes::leituraQueFalhaGuardaOsValores()
{
    // A store database has no Propriedade: the first read fails, nothing is overwritten.
    Conexao c(QStringLiteral("falha"));
    BancosTeste::conectar(c, BancosTeste::novaLoja());
    ParConsulta q(c, QStringLiteral("q"));
    Direitos d;
    // These values are the opposite of what a read that finds no rows gives (false for these
    // three, true for promotions), so a reset ahead of the failing read would show.
    d.PermissaoCalculo = d.PermissaoCalculo50000 = d.PermissaoNegativo = true;
    d.PermissaoPromocoes = false;
    d.PromocoesRestritas = QStringList{"10"};
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Permissoes::lerTodos(q, QStringLiteral("ANA"), d));
    QVERIFY(d.PermissaoCalculo && d.PermissaoCalculo50000 && d.PermissaoNegativo && !d.PermissaoPromocoes);
    QCOMPARE(d.PromocoesRestritas, QStringList{"10"});
    // The failed statement is rolled back: the connection takes the next one at once.
    QCOMPARE(q.primeira(QStringLiteral("select 1 from rdb$database")).value(0).toInt(), 1);
}

QTEST_GUILESS_MAIN(TstPermissoes)
#include "tst_permissoes.moc"
