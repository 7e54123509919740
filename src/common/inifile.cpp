/*
 * Reads and writes INI text by going through the file line by line, with two helpers that
 * recognise section headers and key lines. Nothing is cached: each lookup or write calls linhas(),
 * which loads the file again, so changes made on disk between calls are seen. A write edits that
 * list of lines in memory and then replaces the whole file.
 */
#include "common/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Accepts "[ Geral ] x" as section "Geral": blanks are trimmed and text after the bracket is
// ignored. Without a closing bracket the line is no header.
bool secaoDaLinha(const QString &linha, QString &nome)
{
    const QString t = linha.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int fim = t.indexOf(QLatin1Char(']'));
    if (fim < 0)
        return false;
    nome = t.mid(1, fim - 1).trimmed();
    return true;
}

bool chaveDaLinha(const QString &linha, QString &chave, QString &valor)
{
    const int igual = linha.indexOf(QLatin1Char('='));
    // Refuses a line with no equals sign and one that begins with it. Only the first sign splits,
    // so "a=b=c" gives key "a" and value "b=c".
    if (igual <= 0)
        return false;
    const QString t = linha.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return false;
    chave = linha.left(igual).trimmed();
    valor = linha.mid(igual + 1).trimmed();
    // A line such as "  =x" passes the position test but leaves an empty key.
    return !chave.isEmpty();
}

} // namespace

IniFile::IniFile(QString caminho) : caminho_(std::move(caminho)) {}

bool IniFile::existe() const { return QFileInfo::exists(caminho_); }

QStringList IniFile::linhas() const
{
    QFile f(caminho_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(QLatin1Char('\r'));
    QStringList r = texto.split(QLatin1Char('\n'));
    // A final line break yields one empty element after the split; keeping it would add a blank
    // line at every write.
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

QString IniFile::lerTexto(const QString &secao, const QString &chave, const QString &padrao) const
{
    bool dentro = false;
    for (const QString &l : linhas()) {
        QString nome, k, v;
        if (secaoDaLinha(l, nome)) {
            dentro = nome.compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first occurrence of a key in the first matching section wins.
        if (dentro && chaveDaLinha(l, k, v) && k.compare(chave, Qt::CaseInsensitive) == 0)
            return v;
    }
    return padrao;
}

QHash<QString, QString> IniFile::lerSecao(const QString &secao) const
{
    QHash<QString, QString> r;
    bool dentro = false;
    for (const QString &l : linhas()) {
        QString nome, k, v;
        if (secaoDaLinha(l, nome)) {
            // Recomputed at each header, so the keys of a later section with the same name are
            // considered too.
            dentro = nome.compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (dentro && chaveDaLinha(l, k, v) && !r.contains(k.toUpper()))
            r.insert(k.toUpper(), v);
    }
    return r;
}

int IniFile::lerInteiro(const QString &secao, const QString &chave, int padrao) const
{
    bool ok = false;
    const int v = lerTexto(secao, chave).toInt(&ok);
    // An empty or missing value also fails the conversion and gives the default.
    return ok ? v : padrao;
}

bool IniFile::escreverTexto(const QString &secao, const QString &chave, const QString &valor)
{
    QStringList ls = linhas();
    // The section ends before the next header, or at the end of the file when none follows.
    int inicioSecao = -1, fimSecao = ls.size();
    for (int i = 0; i < ls.size(); ++i) {
        QString nome;
        if (secaoDaLinha(ls[i], nome)) {
            if (inicioSecao >= 0) {
                fimSecao = i;
                break;
            }
            if (nome.compare(secao, Qt::CaseInsensitive) == 0)
                inicioSecao = i;
        }
    }
    const QString nova = chave + QLatin1Char('=') + valor;
    if (inicioSecao < 0) {
        if (!ls.isEmpty() && !ls.last().trimmed().isEmpty())
            ls << QString();
        ls << QLatin1Char('[') + secao + QLatin1Char(']') << nova;
    } else {
        // Starting from the header puts the first key of an empty section directly below it.
        // Otherwise a new key goes after the last key line, ahead of trailing blanks and comments.
        int alvo = -1, ultimaUtil = inicioSecao;
        for (int i = inicioSecao + 1; i < fimSecao; ++i) {
            QString k, v;
            if (chaveDaLinha(ls[i], k, v)) {
                ultimaUtil = i;
                if (alvo < 0 && k.compare(chave, Qt::CaseInsensitive) == 0)
                    alvo = i;
            }
        }
        if (alvo >= 0)
            ls[alvo] = nova;
        else
            ls.insert(ultimaUtil + 1, nova);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file intact.
    QSaveFile f(caminho_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(ls.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return f.commit();
}

bool IniFile::escreverInteiro(const QString &secao, const QString &chave, int valor)
{
    return escreverTexto(secao, chave, QString::number(valor));
}
