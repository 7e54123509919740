#pragma once
// The list file: the batch list as an XML data packet (declaration, DATAPACKET Version
// "2.0", METADATA with one FIELD per field and PARAMS, ROWDATA with one ROW per item
// carrying its non-empty values as attributes). Floats are written in their shortest
// exact form, so a list written here reads back to the last digit.
#include "batch/listalote.h"
#include "common/erros.h"
#include "common/verificadorxml.h"

#include <QMap>
#include <QSaveFile>
#include <QString>

// A file that is not a list file, or one that cannot be written.
class EArquivoLista : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("EArquivoLista"); }
};

namespace ArquivoLista {

// The folder of list files: ListaCalculo in the user's home, or the folder named by the
// environment variable CALCULOS_PASTA_LISTA.
QString pasta();
// pasta() + "/CalcTemp.xml".
QString arquivoPadrao();

// The list and the journal hold user names, the database location and prices: their
// files are the owner's only, and so are the folders created for them.
// Creates the folder with its missing parents (0700); false when it cannot.
bool criarPasta(const QString &pasta);
// Opens a QSaveFile for writing with the file the owner's only (0600).
bool abrirSoDono(QSaveFile &f);

// Bounds of the list files read: as many items as the rows of an .xls sheet.
inline constexpr int MaximoItens = 65536;
inline constexpr qint64 MaximoBytes = 256LL << 20;
// The XML bounds of the list file, and of the journal that names it.
LimitesXml limitesXml();

// Writes every item of the list (whatever its filter) into a temporary file beside the
// target and renames it over the target, so the old list stays whole until the new one
// is; creates the folder with its parents. `parametros` become attributes of PARAMS.
void gravar(const ListaLote &lista, const QString &caminho, const QMap<QString, QString> &parametros = {});
// Reads a list file into the list, replacing its items. A file that is not a list file
// throws EArquivoLista and leaves the list as it was. Returns the attributes of PARAMS.
// A file past the bounds below is refused before its XML is parsed (verificadorxml.h).
QMap<QString, QString> ler(ListaLote &lista, const QString &caminho);

} // namespace ArquivoLista
