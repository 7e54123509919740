/* Migration 004 of every store database: the price history. One row per product code
   that a save, a batch item or the undo of a batch wrote, in the transaction of those
   writes: when, who, where, from what ("planilha", "lote", "desfazer"), the six prices,
   the cost of sale, the margin, and the batch's workbook. Rows are only ever added.
   The history window reads one code's rows newest first, by the descending index, the
   only one the table has: each row a save adds costs that index entry and nothing more. */
CREATE TABLE historico_precos (
  codigo      INTEGER NOT NULL,
  data_hora   TIMESTAMP NOT NULL,
  usuario     VARCHAR(60),
  loja        VARCHAR(20),
  origem      VARCHAR(10) NOT NULL,
  preco1      DOUBLE PRECISION,
  preco2      DOUBLE PRECISION,
  preco3      DOUBLE PRECISION,
  preco4      DOUBLE PRECISION,
  preco5      DOUBLE PRECISION,
  preco6      DOUBLE PRECISION,
  custo_saida DOUBLE PRECISION,
  lucro       DOUBLE PRECISION,
  planilha    VARCHAR(260)
);
CREATE DESCENDING INDEX ix_historico_precos_codigo ON historico_precos (codigo, data_hora);
GRANT ALL ON historico_precos TO PUBLIC;
COMMIT;
