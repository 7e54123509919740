// Stand-in for the ERP host: loads the plug-in by its file name, lists it by description
// and category, exports SetLibOpen for the module to call back, and opens the module with
// CallProc on the session given on the command line. With --roteiro it runs a scripted
// session through the module's automation object and prints what comes back.
//
// The password comes from an environment variable or from standard input, never from
// the command line, and is never printed.
#include "aplicacaohost.h"
#include "segredohost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) void SetLibOpen(std::int32_t valor)
{
    std::printf("SetLibOpen(%d)\n", static_cast<int>(valor));
    std::fflush(stdout);
}

namespace {

void escrever(const QString &texto, std::FILE *saida = stdout)
{
    std::fputs(texto.toUtf8().constData(), saida);
    std::fflush(saida);
}

// The first of the module's windows on the screen (the owner window is never shown).
QWidget *janelaVisivel(const QWidget *dono)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != dono && w->isVisible())
            return w;
    return nullptr;
}

// Ends the host when the last of its windows has closed.
class VigiaJanelas : public QObject {
public:
    explicit VigiaJanelas(const QWidget *dono) : dono_(dono) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::Hide && obj->isWidgetType() && static_cast<QWidget *>(obj)->isWindow())
            QTimer::singleShot(0, this, [this] {
                static_cast<AplicacaoHost *>(qApp)->protegido([this] {
                    if (!janelaVisivel(dono_))
                        QCoreApplication::quit();
                });
            });
        return false;
    }

private:
    const QWidget *dono_;
};

std::string lerSenhaDaEntrada()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios antes{};
    if (terminal) {
        std::fputs("Senha: ", stderr);
        tcgetattr(STDIN_FILENO, &antes);
        termios semEco = antes;
        semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &semEco);
    }
    std::string senha;
    std::getline(std::cin, senha);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        std::fputs("\n", stderr);
    }
    if (!senha.empty() && senha.back() == '\r')
        senha.pop_back();
    return senha;
}

bool capturar(const QWidget *dono, const QString &png)
{
    QCoreApplication::processEvents();
    QWidget *w = janelaVisivel(dono);
    return w && w->grab().save(png);
}

struct Plugin {
    using FnCallProc = void (*)(const char *, void *, std::int32_t, std::int32_t, const char *, const char *,
                                const char *, const char *);
    using FnTexto = void (*)(const char16_t **);
    using FnIcone = std::int32_t (*)();
    FnCallProc CallProc = nullptr;
    FnTexto Description = nullptr, Category = nullptr;
    FnIcone SelectIcon = nullptr, CategoryIcon = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    // The password will be in this process's memory: no core dump, no reading it from outside.
    if (!SegredoHost::protegerProcesso())
        std::fputs("Aviso: não foi possível proteger a memória do processo.\n", stderr);
    AplicacaoHost app(argc, argv);
    app.setApplicationName(QStringLiteral("calculos-host"));
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Host de teste do módulo Cálculos de Produtos"));
    p.addHelpOption();
    const QCommandLineOption optBiblioteca(QStringLiteral("biblioteca"), QStringLiteral("arquivo do plug-in"),
                                           QStringLiteral("arquivo"),
                                           QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libcalculos.so")));
    const QCommandLineOption optBanco(QStringLiteral("banco"), QStringLiteral("local do banco da sessão"), QStringLiteral("local"));
    const QCommandLineOption optUsuario(QStringLiteral("usuario"), QStringLiteral("usuário da sessão"), QStringLiteral("nome"));
    const QCommandLineOption optSenhaEnv(QStringLiteral("senha-env"),
                                         QStringLiteral("lê a senha da variável de ambiente VAR"), QStringLiteral("VAR"));
    const QCommandLineOption optSenhaStdin(QStringLiteral("senha-stdin"), QStringLiteral("lê a senha da entrada padrão"));
    const QCommandLineOption optTitulo(QStringLiteral("titulo"), QStringLiteral("título da janela"), QStringLiteral("texto"),
                                       QStringLiteral("Cálculos de Produtos"));
    const QCommandLineOption optValor(QStringLiteral("valor-host"), QStringLiteral("valor devolvido em SetLibOpen"),
                                      QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption optRoteiro(QStringLiteral("roteiro"), QStringLiteral("executa uma sessão roteirizada"),
                                        QStringLiteral("arquivo"));
    const QCommandLineOption optSemJanela(QStringLiteral("sem-janela"), QStringLiteral("sem widgets (só o modelo)"));
    const QCommandLineOption optCaptura(QStringLiteral("captura"), QStringLiteral("grava uma imagem da janela"),
                                        QStringLiteral("arquivo.png"));
    p.addOptions({optBiblioteca, optBanco, optUsuario, optSenhaEnv, optSenhaStdin, optTitulo, optValor, optRoteiro,
                  optSemJanela, optCaptura});
    p.process(app);

    if (p.isSet(optSenhaEnv) && p.isSet(optSenhaStdin)) {
        escrever(QStringLiteral("Use --senha-env ou --senha-stdin, não os dois.\n"), stderr);
        return 2;
    }
    bool valorOk = false;
    const int valorHost = p.value(optValor).toInt(&valorOk);
    if (!valorOk) {
        escrever(QStringLiteral("--valor-host precisa ser um número inteiro.\n"), stderr);
        return 2;
    }
    QString roteiro;
    if (p.isSet(optRoteiro)) {
        QFile f(p.value(optRoteiro));
        if (!f.open(QIODevice::ReadOnly)) {
            escrever(QStringLiteral("Não foi possível ler o roteiro %1: %2\n").arg(f.fileName(), f.errorString()), stderr);
            return 2;
        }
        roteiro = QString::fromUtf8(f.readAll());
    }
    app.semJanela = p.isSet(optSemJanela) || p.isSet(optRoteiro);

    // The plug-in stays loaded to the end: the module's objects live in the application.
    // An absolute path, so that a bare file name means this folder, not the library path.
    const QByteArray caminho = QFile::encodeName(QFileInfo(p.value(optBiblioteca)).absoluteFilePath());
    void *biblioteca = dlopen(caminho.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        escrever(QStringLiteral("Não foi possível carregar o módulo: %1\n").arg(QString::fromLocal8Bit(dlerror())), stderr);
        return 2;
    }
    Plugin m;
    m.CallProc = reinterpret_cast<Plugin::FnCallProc>(dlsym(biblioteca, "CallProc"));
    m.Description = reinterpret_cast<Plugin::FnTexto>(dlsym(biblioteca, "Description"));
    m.Category = reinterpret_cast<Plugin::FnTexto>(dlsym(biblioteca, "Category"));
    m.SelectIcon = reinterpret_cast<Plugin::FnIcone>(dlsym(biblioteca, "SelectIcon"));
    m.CategoryIcon = reinterpret_cast<Plugin::FnIcone>(dlsym(biblioteca, "CategoryIcon"));
    if (!m.CallProc || !m.Description || !m.Category || !m.SelectIcon || !m.CategoryIcon) {
        escrever(QStringLiteral("%1 não é um módulo: faltam exportações.\n").arg(p.value(optBiblioteca)), stderr);
        return 2;
    }
    const char16_t *descricao = nullptr, *categoria = nullptr;
    m.Description(&descricao);
    m.Category(&categoria);
    escrever(QStringLiteral("Módulo: %1 — Categoria: %2\n").arg(QString::fromUtf16(descricao), QString::fromUtf16(categoria)));

    std::string senha;
    if (p.isSet(optSenhaEnv)) {
        const QByteArray variavel = p.value(optSenhaEnv).toLocal8Bit();
        if (!qEnvironmentVariableIsSet(variavel.constData()))
            escrever(QStringLiteral("Aviso: a variável %1 não está definida; senha vazia.\n").arg(p.value(optSenhaEnv)), stderr);
        // Gone from the environment as soon as it is read: nothing started later inherits it.
        senha = SegredoHost::lerEApagarVariavel(variavel.constData());
    } else if (p.isSet(optSenhaStdin)) {
        senha = lerSenhaDaEntrada();
    }

    app.setProperty("calculos.roteiro", p.isSet(optRoteiro));
    app.setProperty("calculos.semJanela", p.isSet(optSemJanela));

    // The ERP's own window, owner of the module's window; never shown here.
    QWidget *dono = new QWidget;
    dono->setObjectName(QStringLiteral("HostERP"));
    VigiaJanelas vigia(dono);

    const QByteArray titulo = p.value(optTitulo).toUtf8();
    const QByteArray banco = p.value(optBanco).toUtf8();
    const QByteArray usuario = p.value(optUsuario).toUtf8();
    m.CallProc(titulo.constData(), static_cast<QObject *>(dono), valorHost, 0, banco.constData(), usuario.constData(),
               senha.c_str(), "");
    std::fill(senha.begin(), senha.end(), '\0');
    senha.clear();

    int rc = 0;
    if (p.isSet(optRoteiro)) {
        QCoreApplication::processEvents();
        QObject *automacao = app.findChild<QObject *>(QStringLiteral("CalculosAutomacao"));
        QString saida;
        if (!automacao
            || !QMetaObject::invokeMethod(automacao, "executar", Qt::DirectConnection, Q_RETURN_ARG(QString, saida),
                                          Q_ARG(QString, roteiro))) {
            escrever(QStringLiteral("O módulo não oferece sessões roteirizadas.\n"), stderr);
            rc = 3;
        }
        escrever(saida);
    }
    if (p.isSet(optCaptura)) {
        if (capturar(dono, p.value(optCaptura)))
            escrever(QStringLiteral("Captura gravada em %1\n").arg(p.value(optCaptura)));
        else {
            escrever(QStringLiteral("Não há janela para capturar.\n"), stderr);
            rc = rc ? rc : 4;
        }
    }
    if (!p.isSet(optRoteiro) && !p.isSet(optCaptura) && !p.isSet(optSemJanela)) {
        QCoreApplication::processEvents();
        if (janelaVisivel(dono)) {
            app.installEventFilter(&vigia);
            rc = app.exec();
        } else {
            escrever(QStringLiteral("O módulo não abriu a janela.\n"), stderr);
            rc = 1;
        }
    }
    // The owner frees the module's window and the module with it, before the application goes.
    delete dono;
    dono = nullptr;
    return rc;
}
