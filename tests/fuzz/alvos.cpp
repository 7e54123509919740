/*
 * Hands raw fuzz bytes to readers that want a path; each call overwrites the same-named file, and
 * a short write returns empty.
 */
#include "alvos.h"

#include <QFile>
#include <QTemporaryDir>

QString arquivoDeEntrada(const char *nome, const uint8_t *dados, size_t tamanho)
{
    static QTemporaryDir dir;
    const QString caminho = dir.filePath(QString::fromLatin1(nome));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(dados), qint64(tamanho)) != qint64(tamanho))
        return {};
    return caminho;
}
