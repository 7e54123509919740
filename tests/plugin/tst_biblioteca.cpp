// The built plug-in as a host sees it: exactly five exports, the texts of Description and
// Category in UTF-16 with their accents, and CallProc opening a window for a host that
// exports no SetLibOpen (this test program exports nothing).
#include "bancosteste.h"

#include <QtTest>

#include <cstdint>
#include <dlfcn.h>
#include <elf.h>

#ifndef CALCULOS_PLUGIN
#error "CALCULOS_PLUGIN must name the built plug-in"
#endif

namespace {

// The names the library defines in its dynamic symbol table with default visibility.
QStringList simbolosExportados(const QString &caminho)
{
    // Reads the ELF file itself instead of asking the loader, since dlsym can look up a known name
    // but cannot list unexpected ones. A file that cannot be read or parsed gives a one-item list
    // with the reason, which then appears in the failed comparison.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<ilegível>")};
    const QByteArray elf = f.readAll();
    const auto *cab = reinterpret_cast<const Elf64_Ehdr *>(elf.constData());
    // The size is tested first, and the short-circuit keeps the header fields from being read in a
    // file too short to hold them.
    if (elf.size() < qsizetype(sizeof(Elf64_Ehdr)) || memcmp(cab->e_ident, ELFMAG, SELFMAG) != 0
        || cab->e_ident[EI_CLASS] != ELFCLASS64)
        return {QStringLiteral("<não é ELF64>")};
    const auto *secoes = reinterpret_cast<const Elf64_Shdr *>(elf.constData() + cab->e_shoff);
    QStringList nomes;
    for (int i = 0; i < cab->e_shnum; ++i) {
        if (secoes[i].sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table section, sh_link is the index of the string table that holds its
        // names; st_name is an offset into that table.
        const Elf64_Shdr &textos = secoes[secoes[i].sh_link];
        const auto *simbolos = reinterpret_cast<const Elf64_Sym *>(elf.constData() + secoes[i].sh_offset);
        const size_t n = secoes[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < n; ++s) {
            const Elf64_Sym &sym = simbolos[s];
            const int ligacao = ELF64_ST_BIND(sym.st_info);
            // Undefined entries are imports, and hidden or local ones cannot be used from outside.
            // Unique symbols count as exports because GCC gives that binding to some C++ statics
            // of templates and inline functions, which would otherwise slip through unnoticed.
            if (sym.st_shndx == SHN_UNDEF || (ligacao != STB_GLOBAL && ligacao != STB_WEAK && ligacao != STB_GNU_UNIQUE)
                || ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT)
                continue;
            nomes << QString::fromLatin1(elf.constData() + textos.sh_offset + sym.st_name);
        }
    }
    // The table has no useful order; sorted names can be compared with the alphabetical list in
    // the test.
    nomes.sort();
    return nomes;
}

using FnCallProc = void (*)(const char *, void *, std::int32_t, std::int32_t, const char *, const char *,
                            const char *, const char *);
using FnTexto = void (*)(const char16_t **);
using FnIcone = std::int32_t (*)();

} // namespace

class TstBiblioteca : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exportaSoAsCinco();
    void textosEIcones_data();
    void textosEIcones();
    void callProcSemSetLibOpen();
    void cleanupTestCase();

private:
    // Casts to the type the caller names, with no check of the real signature. The result is null
    // when the library has no such symbol.
    template <class F>
    F funcao(const char *nome)
    {
        return reinterpret_cast<F>(dlsym(biblioteca_, nome));
    }
    void *biblioteca_ = nullptr;
    QStringList criados_;
};

void TstBiblioteca::initTestCase()
{
    // Left loaded to the end: the module's objects live in the application.
    biblioteca_ = dlopen(CALCULOS_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves every function at load time, so a missing dependency fails here with the
    // loader's message and not later in the middle of a call.
    QVERIFY2(biblioteca_, dlerror());
}

void TstBiblioteca::exportaSoAsCinco()
{
    QCOMPARE(simbolosExportados(QStringLiteral(CALCULOS_PLUGIN)),
             QStringList({"CallProc", "Category", "CategoryIcon", "Description", "SelectIcon"}));
}

void TstBiblioteca::textosEIcones_data()
{
    QTest::addColumn<QByteArray>("funcao");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Description") << QByteArray("Description") << QStringLiteral("Cálculos de Produtos");
    QTest::newRow("Category") << QByteArray("Category") << QStringLiteral("Cálculos");
}

void TstBiblioteca::textosEIcones()
{
    QFETCH(QByteArray, funcao);
    QFETCH(QString, texto);
    auto f = this->funcao<FnTexto>(funcao.constData());
    QVERIFY(f);
    const char16_t *r = nullptr;
    f(&r);
    QVERIFY(r);
    QCOMPARE(QString::fromUtf16(r), texto);
    QCOMPARE(r[1], u'\u00E1'); // "á": one UTF-16 unit, not two UTF-8 bytes
    // The text belongs to the library: the same on every call.
    const char16_t *outra = nullptr;
    f(&outra);
    // Compares the pointers, not the characters: both calls must return the same storage, so a
    // host has nothing to free.
    QCOMPARE(outra, r);

    QCOMPARE(this->funcao<FnIcone>("SelectIcon")(), 1);
    QCOMPARE(this->funcao<FnIcone>("CategoryIcon")(), 1);
}

void TstBiblioteca::callProcSemSetLibOpen()
{
    // Precondition of the test: if the program did export the function, the case of a host without
    // it would not be exercised.
    QVERIFY(!dlsym(RTLD_DEFAULT, "SetLibOpen"));
    // The module reads dbconfig.ini beside the running executable, which is this program.
    const QString pasta = QCoreApplication::applicationDirPath();
    // Stops before touching files that were already there, since the test writes the first and
    // cleanup deletes both.
    for (const char *nome : {"dbconfig.ini", "ZEKError.log"})
        QVERIFY2(!QFile::exists(QDir(pasta).filePath(QLatin1String(nome))), nome);
    {
        // The inner block closes the file, and so flushes it, before CallProc makes the module
        // read it.
        QFile ini(QDir(pasta).filePath(QStringLiteral("dbconfig.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[DB]\r\nSUPORTE=%1\r\n").arg(BancosTeste::novoSuporte()).toUtf8());
    }
    // Noted only after the check above, so cleanup removes nothing that existed before the run.
    // The log is listed in case the module writes one.
    criados_ << QDir(pasta).filePath(QStringLiteral("dbconfig.ini")) << QDir(pasta).filePath(QStringLiteral("ZEKError.log"));

    qApp->setProperty("calculos.roteiro", true);
    qApp->setProperty("calculos.semJanela", true);
    // Kept in a named variable because CallProc receives a bare pointer into it, which must stay
    // valid during the call.
    const QByteArray banco = BancosTeste::novaLoja(true).toUtf8();
    QObject dono;
    funcao<FnCallProc>("CallProc")("Cálculos", &dono, 3, 0, banco.constData(), "ANA", "x", nullptr);

    QObject *automacao = qApp->findChild<QObject *>(QStringLiteral("CalculosAutomacao"));
    QVERIFY(automacao);
    QString saida;
    // Called by name through the meta-object, as the test has no header for the class. The direct
    // connection runs it at once in this thread, which the return value needs. The script holds
    // three commands, one per line.
    QVERIFY(QMetaObject::invokeMethod(automacao, "executar", Qt::DirectConnection, Q_RETURN_ARG(QString, saida),
                                      Q_ARG(QString, QStringLiteral("mostrar janela eLojas\nfoco?\ndialogos"))));
    QCOMPARE(saida, QStringLiteral("janela = Cálculos [visível]\neLojas = DUNMIR\nfoco = eCodigo\ndialogos: nenhum\n"));
}

void TstBiblioteca::cleanupTestCase()
{
    // Runs even when a test has failed, so the next run does not stumble over leftover files;
    // removing a log that was never written merely returns false.
    for (const QString &c : criados_)
        QFile::remove(c);
}

QTEST_MAIN(TstBiblioteca)
#include "tst_biblioteca.moc"
