#pragma once
// The batch window "Calculo em Lote": the batch list csDados in the grid DBGrid1, the
// run options, adding items by code, deleting, clearing, the percentage increase,
// opening a list file, the column mapping, and the list file written on every close.
// It works on the main window's connection through its own two query objects.
//
// What the next steps plug in: the import (Button1), the export (Button3), the filters
// (btFiltro, through csDados.setFiltro) and the removal (btnPromo) get handlers of their
// own; the run reads LojaLote, csDados, the options and OcultarColunas.
#include "batch/estadolote.h"
#include "batch/listalote.h"
#include "batch/mapeamentocolunas.h"
#include "batch/resultadolote.h"
#include "forms/form.h"
#include "forms/grade.h"
#include "stores/parconsulta.h"
#include "stores/permissoes.h"

#include <functional>
#include <memory>

class Conexao;
class TFormConfig;

class TFrmLote : public Form {
public:
    TFrmLote(Aplicacao &app, EstadoLote &estado, Conexao &conexao, QString pastaExecutavel);
    ~TFrmLote() override;

    EstadoLote &estado() const { return estado_; }
    QString LojaLote;
    // The session's user and rights, for "Desfazer lote".
    QString UsuarioSessao;
    Direitos direitos;
    ListaLote csDados;
    MapeamentoColunas mapeamento;
    ParConsulta Qry_Geral;
    ParConsulta qry;

    Grade &DBGrid1() const { return obter<Grade>(QStringLiteral("DBGrid1")); }
    // The result table of a run in the result window, in the grid gradeResultado.
    ResultadoLote tabelaResultado;
    Grade &gradeResultado() const { return obter<Grade>(QStringLiteral("gradeResultado")); }
    Botao &botao(const QString &nome) const { return obter<Botao>(nome); }
    CaixaMarcacao &caixa(const QString &nome) const { return obter<CaixaMarcacao>(nome); }
    EditTexto &edit(const QString &nome) const { return obter<EditTexto>(nome); }

    // The statement of an item added by its code (eCodigo).
    static QStringList comandos();

    // The mapping of config_columns.ini (a missing file keeps it).
    void LerConfiguracaoColunas();
    // The mapping dialog, filled from the file; true when the user confirmed it.
    bool PreencherConfiguracao();
    // Column visibility after an import or a run.
    void OcultarColunas(bool mostrar);
    // The warning limit in percent (eLimiteAviso); "Executar" keeps it in config_columns.ini.
    int limiteAviso() const;
    // The result window: the run's table above the list, its count line, "só com aviso",
    // the export and, for a preview, "Gravar esta simulação".
    void exibirResultado(std::vector<ResultadoLote::Linha> linhas, int limite, bool simulacao);
    // "Gravar esta simulação" closed the window.
    bool gravarSimulacao = false;
    // Where the list file of every close goes (the list folder's CalcTemp.xml).
    QString arquivoLista;
    // PARAMS of the list file: those of the file "Abrir" read (a preview's marks), written
    // again by every close; an import, "Limpar Lista", "Inserir Item" and "Deletar Item"
    // drop them, since the list is no longer the one the preview ran on.
    QMap<QString, QString> parametrosLista;

    // "Importar Excel": the mapping dialog first (cancel stops), the mapping read again,
    // then the workbook import, which plugs in as ImportarPlanilha.
    void Button1Click();
    std::function<void()> ImportarPlanilha;

    // The workbook import after the mapping dialog: the window's controls for the mapping,
    // the file dialog, then ImportacaoPlanilha with the progress bar pbImportacao.
    void importarPlanilha();
    // "Salvar": the list the filter shows into a new workbook, then offered to the desktop.
    void Button3Click();
    // "Filtrar" and its menu pmFiltro.
    void btFiltroClick();
    void odos1Click();
    void Filtrarnocalculado1Click();
    void LucroNegativo1Click();
    // "Tirar Tabela" and its menu PopupMenu1; each choice runs RemoverDaTabela with its caption.
    void btnPromoClick();
    void ODAS1Click() { RemoverDaTabela(QStringLiteral("TODAS")); }
    void N500001Click() { RemoverDaTabela(QStringLiteral("50.000")); }
    void N600001Click() { RemoverDaTabela(QStringLiteral("60.000")); }
    void N700001Click() { RemoverDaTabela(QStringLiteral("70.000")); }
    void N801Click() { RemoverDaTabela(QStringLiteral("80.000")); }
    void N900001Click() { RemoverDaTabela(QStringLiteral("90.000")); }
    void RemoverDaTabela(const QString &t);

    void Button8Click();
    void Button9Click();
    void Button2Click();
    void Button6Click();
    void Button1111Click();
    void Button4Click();
    void btCalcularClick();
    // "Desfazer lote": the last run's journal undone on this window's store, with the
    // session's user and rights; each item's outcome in lblDesfazer.
    void btDesfazerClick();
    // The window under this one (the worksheet), painted and kept from input with it
    // while an import or an undo runs.
    Form *janelaAbaixo = nullptr;
    void btFecharClick();
    void btGravarSimulacaoClick();
    void btExportarResultadoClick();
    void chSoAvisoClick();
    void eNaoCalcularClick();
    void eTodasEmpresasClick();

private:
    std::vector<Form *> janelasDoTrabalho();
    void criarComponentes();
    void FormCreate();
    void FormClose();
    void eCodigoKeyPress(Tecla &t);
    void inserirCodigo();
    void aposTeclaCodigo();
    void DBGrid1Enter();
    void csDadosAfterPost();
    void esconderEntrada();
    // The save dialog, then the export into the chosen file, offered to the desktop.
    void salvarPlanilha(const QString &titulo, const std::function<void(const QString &)> &exportar);
    void mostrarTabelaResultado();
    // The import's count and its rejected rows, offered to the desktop.
    void relatorioImportacao(const class ImportacaoPlanilha &importacao);

    EstadoLote &estado_;
    QString pastaExecutavel_;
    std::unique_ptr<TFormConfig> config_;
};
