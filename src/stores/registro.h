#pragma once
// One row a statement returned: its columns (name and type, shared by every row of the
// statement) and its values. The members are named as Qt's Registro names them, and
// behave alike: a name is looked up without regard to case, an unknown name or position
// gives an invalid QVariant, and a NULL is a null QVariant of the column's type.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <memory>
#include <vector>

class Registro {
public:
    struct Coluna {
        QString nome;
        QMetaType tipo;
    };
    // The columns of a statement, with each name's first position at hand: a row is read
    // by name, column after column, and a statement may have a hundred of them.
    class Colunas {
    public:
        void push_back(Coluna c);
        std::size_t size() const { return lista_.size(); }
        const Coluna &operator[](std::size_t i) const { return lista_[i]; }
        int indexOf(const QString &nome) const;

    private:
        int procurar(const QString &nome) const;
        void posicionar(int i);

        std::vector<Coluna> lista_;
        // Open addressing over the names' letters folded to lower case; -1 is free. Kept
        // while every name is ASCII, where that folding is the case-insensitive match.
        std::vector<int> posicoes_;
        bool ascii_ = true;
    };

    // One column of the row: its name, its type and its value.
    class Campo {
    public:
        Campo() = default;
        Campo(QString nome, QMetaType tipo, QVariant valor)
            : nome_(std::move(nome)), tipo_(tipo), valor_(std::move(valor))
        {
        }
        const QString &name() const { return nome_; }
        QMetaType metaType() const { return tipo_; }
        const QVariant &value() const { return valor_; }
        bool isNull() const { return valor_.isNull(); }
        bool isValid() const { return tipo_.isValid(); }

    private:
        QString nome_;
        QMetaType tipo_;
        QVariant valor_;
    };

    Registro() = default;
    Registro(std::shared_ptr<const Colunas> colunas, QList<QVariant> valores)
        : colunas_(std::move(colunas)), valores_(std::move(valores))
    {
    }

    int count() const { return int(valores_.size()); }
    bool isEmpty() const { return valores_.isEmpty(); }
    QString fieldName(int i) const { return dentro(i) ? (*colunas_)[size_t(i)].nome : QString(); }
    int indexOf(const QString &nome) const;
    bool contains(const QString &nome) const { return indexOf(nome) >= 0; }

    QVariant value(int i) const { return dentro(i) ? valores_[i] : QVariant(); }
    QVariant value(const QString &nome) const { return value(indexOf(nome)); }
    bool isNull(int i) const { return !dentro(i) || valores_[i].isNull(); }
    bool isNull(const QString &nome) const { return isNull(indexOf(nome)); }
    Campo field(int i) const;
    Campo field(const QString &nome) const { return field(indexOf(nome)); }

    void setValue(int i, const QVariant &v)
    {
        if (dentro(i))
            valores_[i] = v;
    }
    void setValue(const QString &nome, const QVariant &v) { setValue(indexOf(nome), v); }
    void clear()
    {
        colunas_.reset();
        valores_.clear();
    }

private:
    bool dentro(int i) const { return i >= 0 && i < valores_.size(); }

    std::shared_ptr<const Colunas> colunas_;
    QList<QVariant> valores_;
};
