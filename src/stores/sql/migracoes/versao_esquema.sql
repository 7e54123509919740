/* The schema version of a database: one row per migration applied, written by the
   migration tool (tools/migrar) in the transaction of the migration itself. The module
   only reads it, to tell when a database is older than it needs. */
CREATE TABLE versao_esquema (
  versao      INTEGER NOT NULL,
  descricao   VARCHAR(200),
  aplicada_em TIMESTAMP,
  CONSTRAINT pk_versao_esquema PRIMARY KEY (versao)
);
GRANT SELECT ON versao_esquema TO PUBLIC;
COMMIT;
