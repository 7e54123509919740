// IniFile on any file content: every read terminates, and a write then reads back as
// written while every other key keeps its value.
#include "alvos.h"
#include "common/inifile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

// A name the INI rules can hold: one line, no surrounding blanks, and not read as another
// kind of line ('=' in a key, ']' in a section, a key starting with ';' or '[').
QString nomeValido(QString s, const QString &proibidos)
{
    for (QChar &c : s)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || proibidos.contains(c))
            c = QLatin1Char('_');
    for (s = s.trimmed(); !s.isEmpty() && (s[0] == QLatin1Char(';') || s[0] == QLatin1Char('['));)
        s = s.mid(1).trimmed();
    return s.isEmpty() ? QStringLiteral("k") : s;
}

} // namespace

int alvoIniFile(const uint8_t *dados, size_t tamanho)
{
    // The first three lines name the section, key and value to write; the rest is the file.
    const QByteArray tudo(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    const QList<QByteArray> partes = tudo.split('\n');
    const QString secao = nomeValido(QString::fromUtf8(partes.value(0)), QStringLiteral("]"));
    const QString chave = nomeValido(QString::fromUtf8(partes.value(1)), QStringLiteral("="));
    QString valor = QString::fromUtf8(partes.value(2));
    valor.replace(QLatin1Char('\r'), QLatin1Char(' '));
    valor = valor.trimmed();
    const qsizetype inicio = std::min<qsizetype>(tudo.size(), partes.value(0).size() + partes.value(1).size()
                                                                  + partes.value(2).size() + 3);

    static QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(tudo.mid(inicio));
    }
    IniFile ini(caminho);

    // Keys the file may hold: every "[section]" with every "key=" of the file, bounded.
    QStringList secoes = {secao}, chaves = {chave};
    for (const QString &linha : QString::fromUtf8(tudo.mid(inicio)).split(QLatin1Char('\n'))) {
        const QString t = linha.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']')) && secoes.size() < 8)
            secoes << t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
        else if (linha.indexOf(QLatin1Char('=')) > 0 && chaves.size() < 8)
            chaves << linha.left(linha.indexOf(QLatin1Char('='))).trimmed();
    }
    struct Par {
        QString secao, chave, valor;
    };
    std::vector<Par> antes;
    for (const QString &s : secoes)
        for (const QString &k : chaves)
            antes.push_back({s, k, ini.lerTexto(s, k, QStringLiteral("\x01padrao"))});
    ini.lerInteiro(secao, chave, 0);

    if (!ini.escreverTexto(secao, chave, valor))
        return 0;
    if (ini.lerTexto(secao, chave) != valor)
        propriedadeQuebrada("inifile", "a key written does not read back as written");
    for (const Par &p : antes) {
        const bool mesma = p.secao.compare(secao, Qt::CaseInsensitive) == 0 && p.chave.compare(chave, Qt::CaseInsensitive) == 0;
        if (!mesma && ini.lerTexto(p.secao, p.chave, QStringLiteral("\x01padrao")) != p.valor)
            propriedadeQuebrada("inifile", "a write changed the value of another key");
    }
    return 0;
}
