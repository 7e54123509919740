#pragma once
// Values of the batch shared by every batch window and the run, living as long as the
// module: the batch operation owns one and hands it to each window it creates.
#include <QString>

struct EstadoLote {
    bool ExecucaoSolicitada = false; // the last batch window closed with "Executar"
    bool ListaComPrecos = false;     // the list carries new prices to apply
    QString UltimaPlanilha;          // full name of the last imported workbook
};
