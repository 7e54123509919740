#pragma once
// What WorkbookReader asks of each workbook format (private to the reader's sources).
#include "common/workbookreader.h"

class WorkbookReader::Fonte {
public:
    virtual ~Fonte() = default;
    virtual WorkbookReader::Formato formato() const = 0;
    virtual int quantidadePlanilhas() const = 0;
    // numero is already checked to be within 1..quantidadePlanilhas().
    virtual void selecionarPlanilha(int numero) = 0;
    virtual int linhasNaPlanilha() = 0;
    // linha and coluna counted from 1, already checked to be within the format's bounds.
    virtual CelulaPlanilha celula(int linha, int coluna) = 0;
};

std::unique_ptr<WorkbookReader::Fonte> abrirXlsx(const QString &caminho, const LimitesPlanilha &limites);
std::unique_ptr<WorkbookReader::Fonte> abrirXls(const QString &caminho, const LimitesPlanilha &limites);

// The largest row and column a workbook can address (the .xlsx bounds; .xls has fewer).
constexpr int kMaxLinhaPlanilha = 1048576;
constexpr int kMaxColunaPlanilha = 16384;
