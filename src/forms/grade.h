#pragma once
// A data grid: columns that each show one field of a table model (title, read-only flag,
// visibility, width), a current row and column, and editing in place through the model.
// The rows are the model's; the grid keeps no copy, so whatever else changes the model
// (an import, a run) shows at once. Field names are read from the model's horizontal
// header under Qt::UserRole; display texts and edits use the model's display and edit
// roles, so the grid behaves the same on a screen, in a script and in a test.
#include "forms/controles.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <memory>
#include <vector>

// A row's background, as a Windows colour value (Cor), from the table model; none: the grid's own.
constexpr int PapelCorFundo = Qt::UserRole + 1;

struct ColunaGrade {
    QString campo;
    QString titulo;
    bool somenteLeitura = false;
    bool visivel = true;
    int largura = 64;
};

class ModeloColunasGrade;

class Grade : public Controle {
public:
    Grade(Form &f, QString nome, Controle *pai = nullptr);
    ~Grade() override;

    void setColunas(std::vector<ColunaGrade> colunas);
    const std::vector<ColunaGrade> &colunas() const { return colunas_; }
    // Position of the column that shows the field; -1 when none does.
    int coluna(const QString &campo) const;
    void setColunaVisivel(int coluna, bool visivel);
    void setColunaVisivel(const QString &campo, bool visivel);
    bool colunaVisivel(int coluna) const { return colunas_.at(static_cast<size_t>(coluna)).visivel; }

    // The table the rows come from (not owned).
    void setModelo(QAbstractItemModel *modelo);
    QAbstractItemModel *modelo() const;
    // The grid's own model: its columns in the grid's order with their titles and
    // read-only flags, over the table's rows. The Qt view shows this one.
    QAbstractTableModel &modeloColunas() const;

    // Fields whose columns the screen shows first, in this order; the grid's own column
    // order (scripts, the list) stays.
    QStringList camposPrimeiro;

    int linhas() const;
    // The current row, kept inside the rows (-1 when there are none).
    int linhaAtual() const;
    void setLinhaAtual(int linha);
    int colunaAtual() const { return colunaAtual_; }
    void setColunaAtual(int coluna);

    QString texto(int linha, int coluna) const;
    // Writes a cell as a person typing into it and confirming does; throws EConvertError
    // when the column is read-only or the model refuses the text.
    void editar(int linha, int coluna, const QString &texto);

    // Editing in place of the current cell: characters go into the edit text, Enter
    // writes it through the model, Esc drops it, Backspace takes the last one back.
    bool editando() const { return editando_; }
    const QString &textoEdicao() const { return textoEdicao_; }
    void digitar(QChar c);

private:
    int colunaModelo(int coluna) const;
    friend class ModeloColunasGrade;

    std::vector<ColunaGrade> colunas_;
    QPointer<QAbstractItemModel> modelo_;
    // The table's column of each grid column (-1: none), worked out once per set of
    // columns and headers: every cell painted asks for it.
    mutable std::vector<int> colunasDoModelo_;
    mutable bool colunasDoModeloValidas_ = false;
    std::unique_ptr<ModeloColunasGrade> colunasModelo_;
    int linhaAtual_ = 0;
    int colunaAtual_ = 0;
    bool editando_ = false;
    QString textoEdicao_;
};

// The grid's columns over the table's rows: rows inserted or removed in the table are
// inserted or removed here (a view repaints only what they move), other row changes come
// through whole.
class ModeloColunasGrade : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeloColunasGrade(Grade &grade) : grade_(grade) {}
    void ligar(QAbstractItemModel *fonte);
    void colunasMudaram();

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override;

private:
    Grade &grade_;
    QList<QMetaObject::Connection> ligacoes_;
};
