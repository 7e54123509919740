/*
 * Serves rows of texts through Qt's model interface, and writes the visible columns of a grid to a
 * workbook. A window hands its rows to definir, and the model reset makes attached views read them
 * again through rowCount, columnCount and data. The export works on a Grade and not on this model,
 * so it needs nothing from TabelaTextos.
 */
#include "forms/tabelatextos.h"
#include "common/erros.h"
#include "common/workbookwriter.h"
#include "forms/dialogs.h"
#include "forms/grade.h"

#include <QFileInfo>

void TabelaTextos::definir(std::vector<QStringList> linhas)
{
    // The swap has to sit between the two reset calls: views drop their indexes here, as the new
    // rows may be fewer.
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

int TabelaTextos::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(linhas_.size()); }

int TabelaTextos::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(campos_.size()); }

QVariant TabelaTextos::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole) || i.row() >= int(linhas_.size()))
        return {};
    const QStringList &l = linhas_[size_t(i.row())];
    return i.column() < l.size() ? l[i.column()] : QString();
}

QVariant TabelaTextos::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o == Qt::Horizontal && secao >= 0 && secao < campos_.size() && (papel == Qt::DisplayRole || papel == Qt::UserRole))
        return campos_[secao];
    return QAbstractTableModel::headerData(secao, o, papel);
}

namespace ExportacaoGrade {

void exportar(Dialogs &dialogos, const Grade &grade, const QString &sugestao)
{
    QString nome = dialogos.salvarArquivo(QStringLiteral("Salvar dados em planilha"),
                                          QString::fromUtf8("Planilhas (*.xlsx);;Todos os arquivos (*)"), sugestao);
    if (nome.isEmpty()) {
        dialogos.mensagem(TipoMensagem::Simples, QString::fromUtf8("Operação de salvar cancelada."));
        return;
    }
    // Only a name without a suffix gets one: "precos" becomes "precos.xlsx", while "precos.v2"
    // already has the suffix "v2" and stays.
    if (QFileInfo(nome).suffix().isEmpty())
        nome += QStringLiteral(".xlsx");
    std::vector<int> colunas;
    QStringList rotulos;
    for (int c = 0; c < int(grade.colunas().size()); ++c)
        if (grade.colunaVisivel(c)) {
            colunas.push_back(c);
            rotulos << grade.colunas()[size_t(c)].titulo;
        }
    // Declared outside the lambda so that each call resumes at the next row; past the last one the
    // lambda returns false.
    int linha = 0;
    try {
        WorkbookWriter::gravar(nome, rotulos, [&](QStringList &textos) {
            if (linha >= grade.linhas())
                return false;
            textos.clear();
            for (int c : colunas)
                textos << grade.texto(linha, c);
            ++linha;
            return true;
        });
    } catch (const std::exception &e) {
        dialogos.mensagem(TipoMensagem::Simples, QStringLiteral("Erro ao salvar o arquivo: ") + mensagemErro(e));
        // Without this return the failed file would still be opened and reported as saved.
        return;
    }
    dialogos.abrirNoAplicativo(nome);
    dialogos.mensagem(TipoMensagem::Simples, QStringLiteral("Arquivo salvo com sucesso em: ") + nome);
}

} // namespace ExportacaoGrade
