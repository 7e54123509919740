// The workbook reader on any file: it reads cells or refuses with EPlanilhaError, within
// bounded memory (the limits below, checked against the process's peak when asked) and
// linear time.
#include "alvos.h"
#include "common/erros.h"
#include "common/workbookreader.h"


int alvoPlanilha(const uint8_t *dados, size_t tamanho)
{
    const QString caminho = arquivoDeEntrada("fuzz.planilha", dados, tamanho);
    if (caminho.isEmpty())
        return 0;
    // Smaller than the module's bounds so that a run stays quick; the shapes are the same.
    LimitesPlanilha limites;
    limites.bytesPlanilha = 16 << 20;
    limites.bytesTextos = 4 << 20;
    limites.bytesEstrutura = 1 << 20;
    limites.bytesArquivoXls = 4 << 20;
    limites.celulasXls = 1 << 20;
    limites.bytesValoresXls = 32 << 20;
    const MedidaXml medida;
    try {
        WorkbookReader leitor(caminho, limites);
        const int planilhas = leitor.quantidadePlanilhas();
        if (planilhas < 0)
            propriedadeQuebrada("planilha", "a negative number of sheets");
        for (int p = 1; p <= std::min(planilhas, 3); ++p) {
            leitor.selecionarPlanilha(p);
            const int linhas = leitor.linhasNaPlanilha();
            if (linhas < 0)
                propriedadeQuebrada("planilha", "a negative number of rows");
            for (int l = 1; l <= std::min(linhas, 200) + 1; ++l)
                for (int c = 1; c <= 20; ++c) {
                    const CelulaPlanilha v = leitor.celula(l, c);
                    if (v.tipo == CelulaPlanilha::Tipo::Numero && !std::isfinite(v.numero))
                        propriedadeQuebrada("planilha", "a cell gave a number that is not finite");
                }
            leitor.celula(QStringLiteral("A1")); // back to the top: the sheet starts again
        }
    } catch (const EPlanilhaError &) {
    }
    medida.conferir("planilha", limites.atributosXml);
    return 0;
}
