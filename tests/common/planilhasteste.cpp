/*
 * Builds small workbooks byte by byte, without a spreadsheet library, as .xlsx packages and as
 * .xls files. For xlsx, planilhaXml wraps row XML into a sheet, pacoteXlsx adds the parts that tie
 * the sheets together, and gravarZip writes the resulting list to disk. For xls, fluxoWorkbook
 * turns cells into a BIFF8 record stream and arquivoComposto wraps that in an OLE compound file;
 * conteudoXls joins the two steps and gravarXls saves the bytes. Texts and XML go in as given, so
 * callers must pass well-formed, escaped XML.
 */
#include "planilhasteste.h"

#include <QFile>
#include <QtEndian>

#include <zip.h>

#include <algorithm>

namespace planilhasteste {

// Adds the parts in list order, replacing a file already at that path, and returns false as soon
// as one cannot be added.
bool gravarZip(const QString &caminho, const Partes &partes)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return false;
    for (const auto &[nome, conteudo] : partes) {
        // libzip reads the buffer at zip_close, so it must outlive this loop: keep a copy it frees.
        void *copia = malloc(size_t(std::max<qsizetype>(conteudo.size(), 1)));
        // The block has at least one byte even for an empty part, because malloc(0) may return
        // null; the length used here and handed to libzip is the real one.
        memcpy(copia, conteudo.constData(), size_t(conteudo.size()));
        zip_source_t *fonte = zip_source_buffer(z, copia, zip_uint64_t(conteudo.size()), 1);
        if (!fonte || zip_file_add(z, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) < 0) {
            // A source belongs to the archive only once zip_file_add succeeds; until then the
            // caller frees it, and the copied buffer goes with it. Null is accepted. zip_discard
            // then drops the archive without writing.
            zip_source_free(fonte);
            zip_discard(z);
            return false;
        }
    }
    // The file is written only at this point, so a full disk or an unwritable folder shows up here
    // and not in the loop.
    return zip_close(z) == 0;
}

// antesDosDados goes in front of sheetData, where the schema wants elements such as sheetViews and
// cols; dados is the row XML.
QByteArray planilhaXml(const QByteArray &dados, const QByteArray &antesDosDados)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           + antesDosDados + "<sheetData>" + dados + "</sheetData></worksheet>";
}

// textos is the complete shared strings part. ordemPartes, when not empty, gives the file number
// for each sheet and needs a distinct entry for each one. With {2, 1} the first tab, Plan1, is
// stored in sheet2.xml, so a reader finds it only by following the relationship and not by file
// name.
Partes pacoteXlsx(const QList<QByteArray> &planilhas, const QByteArray &textos, const QList<int> &ordemPartes)
{
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Partes partes;
    QByteArray tipos = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    QByteArray folhas, relacoes;
    for (int i = 0; i < planilhas.size(); ++i) {
        // One number serves as part name, sheetId and rId, which keeps the three in step; the tab
        // name uses the position instead.
        const QByteArray n = QByteArray::number(ordemPartes.isEmpty() ? i + 1 : ordemPartes[i]);
        tipos += "<Override PartName=\"/xl/worksheets/sheet" + n
                 + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        folhas += "<sheet name=\"Plan" + QByteArray::number(i + 1) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relacoes += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        partes.append({"xl/worksheets/sheet" + QString::fromLatin1(n) + ".xml", planilhas[i]});
    }
    // Without texts the part is left out together with its content type and relationship, as a
    // link to an absent part would make the package invalid.
    if (!textos.isEmpty()) {
        tipos += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        relacoes += "<Relationship Id=\"rIdTextos\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        partes.append({"xl/sharedStrings.xml", textos});
    }
    // Each prepend goes to the front, so the final order is the reverse of these calls: content
    // types, root relationships, workbook, workbook relationships, then the sheets and texts.
    partes.prepend({"xl/_rels/workbook.xml.rels",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        + relacoes + "</Relationships>"});
    partes.prepend({"xl/workbook.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\""
                        + rel + "\"><sheets>" + folhas + "</sheets></workbook>"});
    partes.prepend({"_rels/.rels",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\""
                        + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    partes.prepend({"[Content_Types].xml", tipos + "</Types>"});
    return partes;
}

namespace {

void u8(QByteArray &b, quint8 v) { b.append(char(v)); }
// Both file formats store numbers little-endian; converting explicitly gives the same bytes on any
// processor.
void u16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void u32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void f64(QByteArray &b, double v)
{
    char c[8];
    qToLittleEndian(v, c);
    b.append(c, 8);
}

// Writes type, length and data. Nothing is split into CONTINUE records, so dados must stay within
// the 8224 bytes that BIFF8 allows in one record; the shared strings are the first to reach that.
void registro(QByteArray &fluxo, quint16 tipo, const QByteArray &dados)
{
    u16(fluxo, tipo);
    u16(fluxo, quint16(dados.size()));
    fluxo += dados;
}

// The argument tells the reader what follows: 0x0005 for the workbook globals, 0x0010 for a
// worksheet.
QByteArray bof(quint16 tipoSubfluxo)
{
    QByteArray d;
    u16(d, 0x0600); // BIFF8
    u16(d, tipoSubfluxo);
    u16(d, 0x0DBB);
    u16(d, 0x07CC);
    u32(d, 0);
    u32(d, 6);
    return d;
}

// The Workbook stream: the globals substream (code page, sheet list, shared strings),
// then one worksheet substream per sheet.
QByteArray fluxoWorkbook(const QList<PlanilhaXls> &planilhas)
{
    // Each distinct text is listed once and cells refer to it by position, so two cells holding
    // "A" share one entry.
    QStringList textos;
    for (const auto &p : planilhas)
        for (const auto &c : p.celulas)
            if (c.valor.typeId() == QMetaType::QString && !textos.contains(c.valor.toString()))
                textos << c.valor.toString();

    QByteArray globais;
    registro(globais, 0x0809, bof(0x0005));
    QByteArray d;
    u16(d, 1200); // CODEPAGE: UTF-16
    registro(globais, 0x0042, d);
    QList<int> posicoesFolha;
    for (const auto &p : planilhas) {
        d.clear();
        // Taken before the record is appended: the 4 skips its type and length, two bytes each,
        // and lands on the position field at the start of the data.
        posicoesFolha << int(globais.size()) + 4;
        u32(d, 0); // stream position of the sheet's BOF, patched below
        u8(d, 0);  // visible
        u8(d, 0);  // worksheet
        // The name length is a single byte and counts characters, not bytes.
        u8(d, quint8(p.nome.size()));
        u8(d, 1); // UTF-16 characters
        for (QChar ch : p.nome)
            u16(d, ch.unicode());
        registro(globais, 0x0085, d);
    }
    d.clear();
    u32(d, quint32(textos.size()));
    u32(d, quint32(textos.size()));
    for (const QString &t : textos) {
        u16(d, quint16(t.size()));
        u8(d, 1);
        for (QChar ch : t)
            u16(d, ch.unicode());
    }
    registro(globais, 0x00FC, d);
    registro(globais, 0x000A, {});

    QByteArray fluxo = globais;
    for (int i = 0; i < planilhas.size(); ++i) {
        // The sheet's BOF is about to be appended, so the current size is its position. The
        // offsets noted in globais still hold because fluxo begins with those same bytes.
        qToLittleEndian(quint32(fluxo.size()), fluxo.data() + posicoesFolha[i]);
        const auto &p = planilhas[i];
        registro(fluxo, 0x0809, bof(0x0010));
        // PlanilhaXls counts rows and columns from 1 while the records count from 0, so the
        // highest number is already "last + 1". A single cell at row 3, column 2 gives 3 and 2
        // here and is stored as 2 and 1.
        int linhas = 0, colunas = 0;
        for (const auto &c : p.celulas)
            linhas = std::max(linhas, c.linha), colunas = std::max(colunas, c.coluna);
        d.clear();
        u32(d, 0);
        u32(d, quint32(linhas));
        u16(d, 0);
        u16(d, quint16(colunas));
        u16(d, 0);
        registro(fluxo, 0x0200, d); // DIMENSIONS: first row, last row + 1, first and last column + 1
        for (const auto &c : p.celulas) {
            d.clear();
            u16(d, quint16(c.linha - 1));
            u16(d, quint16(c.coluna - 1));
            u16(d, 0); // cell format
            // Anything that is not a QString is written as a number: true becomes 1 and a null
            // value 0.
            if (c.valor.typeId() == QMetaType::QString) {
                // Always found, since the first loop collected the text of every QString cell.
                u32(d, quint32(textos.indexOf(c.valor.toString())));
                registro(fluxo, 0x00FD, d); // LABELSST
            } else {
                f64(d, c.valor.toDouble());
                registro(fluxo, 0x0203, d); // NUMBER
            }
        }
        registro(fluxo, 0x000A, {});
    }
    return fluxo;
}

// An OLE compound file (version 3, 512-byte sectors) holding the one stream "Workbook".
// Sector 0 is the allocation table, sector 1 the directory, the stream follows. The stream
// is padded to 4096 bytes so it lives in regular sectors, not in the mini stream.
QByteArray arquivoComposto(QByteArray fluxo)
{
    const quint32 livre = 0xFFFFFFFF, fimCadeia = 0xFFFFFFFE, setorTabela = 0xFFFFFFFD;
    // The directory records this padded size. A stream of 1000 bytes counts as 4096 and fills 8
    // sectors; one of 5000 keeps its size and fills 10, that is 5120 bytes.
    const int tamanhoFluxo = std::max<int>(int(fluxo.size()), 4096);
    fluxo.append(QByteArray(tamanhoFluxo - fluxo.size(), '\0'));
    const int setoresFluxo = (tamanhoFluxo + 511) / 512;
    fluxo.append(QByteArray(setoresFluxo * 512 - fluxo.size(), '\0'));

    QByteArray cabecalho = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0');
    u16(cabecalho, 0x003E);
    u16(cabecalho, 0x0003);
    u16(cabecalho, 0xFFFE);
    // Sector sizes as powers of two: 9 for 512 bytes, 6 for the 64-byte mini sectors.
    u16(cabecalho, 9);
    u16(cabecalho, 6);
    cabecalho.append(QByteArray(6, '\0'));
    u32(cabecalho, 0);         // directory sectors (always 0 in version 3)
    u32(cabecalho, 1);         // allocation table sectors
    u32(cabecalho, 1);         // first directory sector
    u32(cabecalho, 0);         // transaction signature
    u32(cabecalho, 4096);      // mini stream cutoff
    u32(cabecalho, fimCadeia); // no mini allocation table
    u32(cabecalho, 0);
    u32(cabecalho, fimCadeia); // no extra allocation table list
    u32(cabecalho, 0);
    u32(cabecalho, 0); // the allocation table is sector 0
    // The header has room for 109 table sector numbers. Only the first is used, and the free
    // entries bring the header to exactly 512 bytes.
    for (int i = 1; i < 109; ++i)
        u32(cabecalho, livre);

    QByteArray tabela;
    u32(tabela, setorTabela);
    u32(tabela, fimCadeia);
    // Stream sector i is file sector i + 2, so its entry names i + 3 as the next. Eight sectors
    // occupy 2 to 9: the entries run from 3 to 9 and then end the chain.
    for (int i = 0; i < setoresFluxo; ++i)
        u32(tabela, i + 1 < setoresFluxo ? quint32(i + 3) : fimCadeia);
    // One table sector holds 128 entries, two of them for the table and the directory, so the
    // stream may fill at most 126 sectors, or 64512 bytes.
    while (tabela.size() < 512)
        u32(tabela, livre);

    // Builds one 128-byte directory entry, so four fill a sector. The name field is 64 bytes and
    // includes a terminating zero, which leaves 31 characters.
    auto entrada = [](const QString &nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho) {
        QByteArray e;
        for (QChar ch : nome)
            u16(e, ch.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        // Length in bytes with the terminator: "Workbook" gives (8 + 1) * 2 = 18, an unused entry
        // 0.
        u16(e, nome.isEmpty() ? 0 : quint16((nome.size() + 1) * 2));
        u8(e, tipo);
        u8(e, 1); // black
        u32(e, 0xFFFFFFFF);
        u32(e, 0xFFFFFFFF);
        u32(e, filho);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        u32(e, inicio);
        u32(e, tamanho);
        u32(e, 0);
        return e;
    };
    // The root points to entry 1 as its child and has no mini stream, hence the end-of-chain
    // start. The Workbook stream starts at sector 2, and two unused entries fill up the sector.
    QByteArray diretorio = entrada(QStringLiteral("Root Entry"), 5, 1, fimCadeia, 0)
                           + entrada(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(tamanhoFluxo))
                           + entrada(QString(), 0, 0xFFFFFFFF, 0, 0) + entrada(QString(), 0, 0xFFFFFFFF, 0, 0);
    // The order fixes the sector numbers used above: sector n starts at byte (n + 1) * 512, so the
    // stream begins at 1536.
    return cabecalho + tabela + diretorio + fluxo;
}

} // namespace

QByteArray conteudoXls(const QList<PlanilhaXls> &planilhas) { return arquivoComposto(fluxoWorkbook(planilhas)); }

// Replaces an existing file; returns false when it cannot be opened or the write reports -1.
bool gravarXls(const QString &caminho, const QList<PlanilhaXls> &planilhas)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudoXls(planilhas)) >= 0;
}

} // namespace planilhasteste
