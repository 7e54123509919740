/* Migration 004 of every store database: the journal of the batch runs, which "Desfazer
   lote" reads to put an item's rows back. Each item writes its journal rows in its own
   transaction, so an item and its journal commit together; the first item of a run writes
   the run's header in that same transaction.
   - diario_lote: one row per run (store, location, user, workbook, list, start), and when
     it was undone;
   - diario_lote_item: one row per item that wrote (its line in the list, code, reference
     code, time) and whether an undo restored it;
   - diario_lote_valor: one row per changed row and column of the item: the table and key,
     the row's change (A altered: the columns that changed; I inserted by the item and
     E deleted by it: every column), the column, its journal type and the values before
     and after as exact text (NULL: a null value).
   The last run is read newest first through the descending index. */
CREATE SEQUENCE seq_diario_lote;
CREATE TABLE diario_lote (
  id          INTEGER NOT NULL,
  loja        VARCHAR(30) CHARACTER SET UTF8,
  local_banco VARCHAR(1000) CHARACTER SET UTF8,
  usuario     VARCHAR(60) CHARACTER SET UTF8,
  planilha    VARCHAR(1000) CHARACTER SET UTF8,
  lista       VARCHAR(1000) CHARACTER SET UTF8,
  itens_lista INTEGER NOT NULL,
  inicio      TIMESTAMP NOT NULL,
  desfeito_em TIMESTAMP,
  CONSTRAINT pk_diario_lote PRIMARY KEY (id)
);
CREATE DESCENDING INDEX ix_diario_lote_recente ON diario_lote (id);
CREATE TABLE diario_lote_item (
  lote       INTEGER NOT NULL,
  linha      INTEGER NOT NULL,
  codigo     INTEGER NOT NULL,
  referencia INTEGER NOT NULL,
  hora       TIMESTAMP NOT NULL,
  desfeito   CHAR(1) DEFAULT 'N' NOT NULL,
  CONSTRAINT pk_diario_lote_item PRIMARY KEY (lote, linha),
  CONSTRAINT fk_diario_lote_item FOREIGN KEY (lote) REFERENCES diario_lote (id)
    ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE TABLE diario_lote_valor (
  lote     INTEGER NOT NULL,
  linha    INTEGER NOT NULL,
  ordem    INTEGER NOT NULL,
  tabela   VARCHAR(31) CHARACTER SET UTF8 NOT NULL,
  chave    BIGINT NOT NULL,
  mudanca  CHAR(1) NOT NULL,
  coluna   VARCHAR(31) CHARACTER SET UTF8 NOT NULL,
  tipo     VARCHAR(10) NOT NULL,
  antes    VARCHAR(2000) CHARACTER SET UTF8,
  depois   VARCHAR(2000) CHARACTER SET UTF8,
  CONSTRAINT pk_diario_lote_valor PRIMARY KEY (lote, linha, ordem),
  CONSTRAINT fk_diario_lote_valor FOREIGN KEY (lote, linha) REFERENCES diario_lote_item (lote, linha)
    ON UPDATE CASCADE ON DELETE CASCADE
);
GRANT ALL ON diario_lote TO PUBLIC;
GRANT ALL ON diario_lote_item TO PUBLIC;
GRANT ALL ON diario_lote_valor TO PUBLIC;
GRANT USAGE ON SEQUENCE seq_diario_lote TO PUBLIC;
COMMIT;
