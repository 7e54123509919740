/*
 * Finds a column by name without regard to case, through a hash table of first positions while
 * every column name is ASCII and by a plain scan otherwise. push_back keeps the table in step with
 * the list, procurar probes it, and Registro applies the position to the values of one row.
 */
#include "stores/registro.h"

#include <algorithm>

namespace {

bool ascii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

char16_t minuscula(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
}

// The same for every spelling of an ASCII name that differs in case only.
std::size_t espalhar(const QString &s)
{
    std::size_t h = 14695981039346656037ull;
    for (QChar c : s)
        h = (h ^ minuscula(c)) * 1099511628211ull;
    return h;
}

// Two ASCII names alike but for case.
bool mesmoNome(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (minuscula(a[i]) != minuscula(b[i]))
            return false;
    return true;
}

} // namespace

void Registro::Colunas::push_back(Coluna c)
{
    ascii_ = ascii_ && ascii(c.nome);
    lista_.push_back(std::move(c));
    // One name outside ASCII switches the table off for good, since ascii_ never becomes true
    // again; indexOf then scans the list.
    if (!ascii_) {
        posicoes_.clear();
        return;
    }
    // Rebuilding before the table is more than half full leaves a free slot for every probe to end
    // on. The first column makes 16 slots, enough for 8 names; the ninth finds 16 < 18 and
    // rebuilds with 64.
    if (posicoes_.size() < 2 * lista_.size()) {
        std::size_t tamanho = 16; // a power of two, at least four slots a name
        while (tamanho < 4 * lista_.size())
            tamanho *= 2;
        posicoes_.assign(tamanho, -1);
        for (std::size_t i = 0; i < lista_.size(); ++i)
            posicionar(int(i));
    } else {
        posicionar(int(lista_.size() - 1));
    }
}

// Takes column i's slot unless an earlier column has the same name: the first one wins.
void Registro::Colunas::posicionar(int i)
{
    const QString &nome = lista_[std::size_t(i)].nome;
    const std::size_t mascara = posicoes_.size() - 1;
    for (std::size_t p = espalhar(nome) & mascara;; p = (p + 1) & mascara) {
        int &pos = posicoes_[p];
        if (pos < 0) {
            pos = i;
            return;
        }
        if (mesmoNome(lista_[std::size_t(pos)].nome, nome))
            return;
    }
}

int Registro::Colunas::procurar(const QString &nome) const
{
    const std::size_t mascara = posicoes_.size() - 1;
    for (std::size_t p = espalhar(nome) & mascara;; p = (p + 1) & mascara) {
        const int pos = posicoes_[p];
        if (pos < 0 || mesmoNome(lista_[std::size_t(pos)].nome, nome))
            return pos;
    }
}

int Registro::Colunas::indexOf(const QString &nome) const
{
    // A searched name outside ASCII also takes the scan, because minuscula folds only A to Z.
    if (ascii_ && !posicoes_.empty() && ascii(nome))
        return procurar(nome);
    for (std::size_t i = 0; i < lista_.size(); ++i)
        if (lista_[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Registro::indexOf(const QString &nome) const
{
    if (!colunas_ || isEmpty())
        return -1;
    const int i = colunas_->indexOf(nome);
    // A row may hold fewer values than there are columns; a position beyond them counts as not
    // found.
    return i < count() ? i : -1;
}

Registro::Campo Registro::field(int i) const
{
    if (!dentro(i))
        return Campo();
    const Coluna &c = (*colunas_)[size_t(i)];
    return Campo(c.nome, c.tipo, valores_[i]);
}
