/* Migration 002 of every store database: the indexes the load and the save need, so no
   statement of theirs reads a growing table from end to end.
   - the last user to calculate a product: newest row of the code first;
   - the save's cleanup of void promotion rows, which selects by promotion. */
CREATE DESCENDING INDEX ix_log_calculo_codigo_data ON log_calculo (codigo, data_hora);
CREATE INDEX ix_tabela_promocao ON Tabela (Promocao);
COMMIT;
