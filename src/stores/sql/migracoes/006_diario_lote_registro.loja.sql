/* Migration 006 of every store database: the journal of the batch runs keeps one row per
   row an item changed, with the columns it changed in one text, in place of one row per
   column, so an item writes a few rows of journal and not hundreds.
   - diario_lote_registro: the table and key of the row, its change (A altered: the columns
     that changed; I inserted by the item and E deleted by it: every column) and its
     columns: per column its name, its journal type in one letter (i int, l int64,
     d double, s string, D date, t time, T timestamp) and its values, before and after for
     an altered row, the one value for a row inserted or deleted, as exact text. Fields
     are separated by '|', columns by ';'; '\' escapes '\', '|' and ';' in a field, and a
     field "\N" is a null value. A text longer than the column goes on in the rows that
     follow it, of the same table, key and change.
   An item's rows are found by the foreign key's index and put in order by ordem; the
   table has no key of its own, one index less for every item to write.
   Items journaled before this migration keep their rows in diario_lote_valor, which
   "Desfazer lote" still reads for them. */
CREATE TABLE diario_lote_registro (
  lote     INTEGER NOT NULL,
  linha    INTEGER NOT NULL,
  ordem    INTEGER NOT NULL,
  tabela   VARCHAR(31) CHARACTER SET UTF8 NOT NULL,
  chave    BIGINT NOT NULL,
  mudanca  CHAR(1) NOT NULL,
  valores  VARCHAR(1000) CHARACTER SET UTF8 NOT NULL,
  CONSTRAINT fk_diario_lote_registro FOREIGN KEY (lote, linha) REFERENCES diario_lote_item (lote, linha)
    ON UPDATE CASCADE ON DELETE CASCADE
);
GRANT ALL ON diario_lote_registro TO PUBLIC;
COMMIT;
