#pragma once
// A worksheet window on fresh embedded databases, for the tests of store selection,
// activation, product loading and the promotion area: a folder standing for the host
// executable's (with dbconfig.ini), a store database per store asked for (DUNMIR from the
// head-store template), a support database, scripted dialogs, and the errors that reached
// the window's error handler. Only the subsystems a test installs are attached.
#include "bancosteste.h"
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/lojas.h"
#include "worksheet/formprincipal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include "stores/registro.h"
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <QtCore/qnamespace.h>
#include <memory>

class JanelaTeste {
public:
    // The stores named get a database each; the others keep their default location (a
    // server that does not exist here), so a test never selects them.
    explicit JanelaTeste(const QStringList &lojas = {QStringLiteral("DUNMIR"), QStringLiteral("FERVANTO")},
                         bool comDbconfig = true)
        : app_(dialogos)
    {
        for (const QString &l : lojas) {
            bancos_.insert(l, BancosTeste::novaLoja(l == QLatin1String(Lojas::Matriz)));
            // Each database says which store it is, as migrar_banco --loja leaves it.
            BancoTeste db = BancosTeste::abrir(bancos_.value(l));
            BancosTeste::executar(db, QStringLiteral("insert into identidade_loja (loja) values (:loja)"), {{"loja", l}});
            BancosTeste::fechar(db);
        }
        suporte = BancosTeste::novoSuporte();
        sessao = BancosTeste::novaLoja();
        if (comDbconfig)
            escreverDbconfig();
        AmbientePrincipal amb;
        amb.pastaExecutavel = pasta_.path();
        amb.registrarErro = [this](TFormPrincipal &, const std::exception &e) { erros << mensagemErro(e); };
        f = std::make_unique<TFormPrincipal>(app_, amb);
        f->UsuarioSessao = QStringLiteral("ANA");
        f->AIBZEK.adicionarParametro(QStringLiteral("user_name=SYSDBA"));
        f->AIBZEK.adicionarParametro(QStringLiteral("password=masterkey"));
        f->AIBZEK.setLocal(sessao);
        f->AIBZEK.conectar();
    }

    QString pasta() const { return pasta_.path(); }
    QString banco(const QString &loja) const { return bancos_.value(loja); }

    // dbconfig.ini as the chain's set-up writes it: section DB, SUPORTE and the stores' keys.
    void escreverDbconfig(const QString &extra = QString())
    {
        QFile arq(QDir(pasta_.path()).filePath(QStringLiteral("dbconfig.ini")));
        QVERIFY(arq.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream s(&arq);
        s << "[DB]\r\nSUPORTE=" << suporte << "\r\n";
        for (const Loja &l : Lojas::Tabela)
            if (bancos_.contains(Lojas::nome(l)))
                s << Lojas::chave(l) << '=' << bancos_.value(Lojas::nome(l)) << "\r\n";
        s << extra;
    }

    // A connection of the test's own to a store's (or any) database file.
    BancoTeste abrir(const QString &caminho) { return BancosTeste::abrir(caminho); }
    BancoTeste abrirLoja(const QString &loja) { return abrir(banco(loja)); }

    // The user picks the store in eLojas.
    void escolherLoja(const QString &loja)
    {
        ListaSuspensa &l = f->lista(QStringLiteral("eLojas"));
        l.escolher(l.itens().indexOf(loja));
    }

    // Which database file the window's connection is really attached to (empty when closed).
    QString bancoConectado() const
    {
        if (!f->AIBZEK.conectado())
            return QString();
        const Registro r =
            f->Qry_Geral.primeira(QStringLiteral("select mon$database_name from mon$database"));
        return QFileInfo(r.value(0).toString().trimmed()).canonicalFilePath();
    }
    static QString canonico(const QString &caminho) { return QFileInfo(caminho).canonicalFilePath(); }
    // The attachment: it changes with every reconnection.
    qint64 conexaoAtual() const
    {
        return f->Qry_Geral.primeira(QStringLiteral("select current_connection from rdb$database"))
            .value(0)
            .toLongLong();
    }

    // The user types a code into eCodigo and presses Enter: the load runs on entering eData.
    void carregar(const QString &codigo)
    {
        f->setFocus(f->edit(QStringLiteral("eCodigo")));
        f->digitar(codigo);
        f->teclar(Qt::Key_Return);
    }

    // Support database rights: one Propriedade row.
    void direito(int id, const QString &nome, const QString &valor)
    {
        BancoTeste db = abrir(suporte);
        BancosTeste::inserir(db, QStringLiteral("Propriedade"),
                             {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), nome},
                              {QStringLiteral("VALOR"), valor}});
    }

    // Declared in this order so the window goes before the application and the folder.
    DialogosRoteiro dialogos;
private:
    Aplicacao app_;
    QTemporaryDir pasta_;
    QMap<QString, QString> bancos_;
public:
    QStringList erros;
    QString suporte, sessao;
    std::unique_ptr<TFormPrincipal> f;
};
