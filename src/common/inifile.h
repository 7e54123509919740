#pragma once
// INI files by the Windows rules: [sections] and key=value lines, sections and keys
// matched without regard to case, values read as text (surrounding blanks dropped).
// A write changes or adds its one line and keeps every other line of the file as it was.
#include <QHash>
#include <QString>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(QString caminho);

    const QString &caminho() const { return caminho_; }
    bool existe() const;

    // The value of the key, or the default when the section or key is missing.
    QString lerTexto(const QString &secao, const QString &chave, const QString &padrao = QString()) const;
    // Every key of the section in one reading of the file, keys in upper case (the first
    // occurrence of a key wins, as in lerTexto).
    QHash<QString, QString> lerSecao(const QString &secao) const;
    // Whole numbers: the default when the value is missing or not a whole number.
    int lerInteiro(const QString &secao, const QString &chave, int padrao) const;

    // Writes the key into the file at once (creating the file and section as needed).
    // Returns false when the file cannot be written.
    bool escreverTexto(const QString &secao, const QString &chave, const QString &valor);
    bool escreverInteiro(const QString &secao, const QString &chave, int valor);

private:
    QStringList linhas() const;

    QString caminho_;
};
