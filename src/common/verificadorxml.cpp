#include "common/verificadorxml.h"

#include <QFile>

std::atomic<qint64> VerificadorXml::bytesTotal_{0};
std::atomic<qint64> VerificadorXml::comparacoes_{0};

QString VerificadorXml::falhar(QString motivo)
{
    falha_ = std::move(motivo);
    return falha_;
}

QString VerificadorXml::verificar(const char *dados, qint64 tamanho)
{
    if (!falha_.isEmpty())
        return falha_;
    bytesTotal_ += tamanho;
    const auto texto = [this]() -> QString {
        if (++bytes_ > limites_.bytesTexto)
            return falhar(QStringLiteral("um texto do XML passa de %1 bytes").arg(limites_.bytesTexto));
        return {};
    };
    const auto marca = [this]() -> QString {
        if (++bytes_ > limites_.bytesMarca)
            return falhar(QStringLiteral("um elemento do XML passa de %1 bytes").arg(limites_.bytesMarca));
        return {};
    };
    for (qint64 i = 0; i < tamanho; ++i) {
        const char c = dados[i];
        QString erro;
        switch (estado_) {
        case Estado::Texto:
            if (c == '<') {
                estado_ = Estado::Abertura;
                bytes_ = 1;
            } else {
                erro = texto();
            }
            break;
        case Estado::Abertura:
            if (c == '?') {
                estado_ = Estado::Instrucao;
            } else if (c == '!') {
                estado_ = Estado::Exclamacao;
                exclamacao_.clear();
            } else {
                estado_ = Estado::Marca;
                fechamento_ = c == '/';
                atributos_ = 0;
                if (!fechamento_) {
                    if (++profundidade_ > limites_.profundidade)
                        erro = falhar(QStringLiteral("elementos XML aninhados além de %1 níveis").arg(limites_.profundidade));
                    else if (++elementos_ > limites_.elementos && limites_.elementos >= 0)
                        erro = falhar(QStringLiteral("o XML tem mais de %1 elementos").arg(limites_.elementos));
                }
            }
            if (erro.isEmpty())
                erro = marca();
            break;
        case Estado::Marca:
            if (c == '"' || c == '\'') {
                estado_ = Estado::Aspas;
                aspas_ = c;
            } else if (c == '=' && !fechamento_) {
                if (++atributos_ > limites_.atributos)
                    erro = falhar(QStringLiteral("um elemento do XML tem mais de %1 atributos").arg(limites_.atributos));
                comparacoes_ += atributos_; // the reader compares it with each one before it
            } else if (c == '>') {
                if (fechamento_ || anterior_ == '/')
                    --profundidade_;
                estado_ = Estado::Texto;
                bytes_ = 0;
                break;
            }
            if (erro.isEmpty())
                erro = marca();
            break;
        case Estado::Aspas:
            if (c == aspas_)
                estado_ = Estado::Marca;
            erro = marca();
            break;
        case Estado::Exclamacao: {
            exclamacao_ += c;
            static const QByteArray comentario("--"), cdata("[CDATA[");
            if (exclamacao_ == comentario) {
                estado_ = Estado::Comentario;
                bytes_ = 0, anterior_ = anterior2_ = 0;
            } else if (exclamacao_ == cdata) {
                estado_ = Estado::CData;
                bytes_ = 0, anterior_ = anterior2_ = 0;
            } else if (!comentario.startsWith(exclamacao_) && !cdata.startsWith(exclamacao_)) {
                erro = falhar(QStringLiteral("XML inválido: uma declaração <!%1, que este arquivo não pode ter")
                                  .arg(QString::fromLatin1(exclamacao_.left(7))));
            }
            break;
        }
        case Estado::Comentario:
        case Estado::CData:
            if (c == '>' && anterior_ == (estado_ == Estado::Comentario ? '-' : ']') && anterior2_ == anterior_) {
                estado_ = Estado::Texto;
                bytes_ = 0;
            } else {
                erro = texto();
            }
            break;
        case Estado::Instrucao:
            if (c == '>' && anterior_ == '?') {
                estado_ = Estado::Texto;
                bytes_ = 0;
            } else {
                erro = marca();
            }
            break;
        }
        if (!erro.isEmpty())
            return erro;
        anterior2_ = anterior_;
        anterior_ = c;
    }
    return {};
}

QString verificarArquivoXml(const QString &caminho, const LimitesXml &limites, qint64 bytesArquivo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    if (f.size() > bytesArquivo)
        return QStringLiteral("o arquivo passa de %1 MB").arg(bytesArquivo / (1024 * 1024));
    VerificadorXml v(limites);
    char bloco[64 * 1024];
    qint64 lidos = 0;
    for (qint64 n; (n = f.read(bloco, sizeof bloco)) > 0;) {
        // A file that grows while it is read is held to the same bound.
        if ((lidos += n) > bytesArquivo)
            return QStringLiteral("o arquivo passa de %1 MB").arg(bytesArquivo / (1024 * 1024));
        const QString erro = v.verificar(bloco, n);
        if (!erro.isEmpty())
            return erro;
    }
    return {};
}
