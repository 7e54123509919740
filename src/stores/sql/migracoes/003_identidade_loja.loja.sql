/* Migration 003 of every store database: which store the database is. migrar_banco
   --loja NOME writes its one row; the module then refuses a store whose configured
   database names another store. A database without the row is not checked. */
CREATE TABLE identidade_loja (
  id   SMALLINT DEFAULT 1 NOT NULL,
  loja VARCHAR(30) CHARACTER SET UTF8 NOT NULL,
  CONSTRAINT pk_identidade_loja PRIMARY KEY (id),
  CONSTRAINT ck_identidade_loja_uma CHECK (id = 1)
);
GRANT SELECT ON identidade_loja TO PUBLIC;
COMMIT;
