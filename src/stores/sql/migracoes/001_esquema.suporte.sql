/* Migration 001 of the support database: user rights and the standard price list, as
   they stood before schema versions were kept. */

SET SQL DIALECT 3;

/* A right is a row whose VALOR lists the user names that hold it. */
CREATE TABLE Propriedade (
  ID    INTEGER NOT NULL,
  NOME  VARCHAR(100),
  VALOR VARCHAR(2000),
  CONSTRAINT pk_propriedade PRIMARY KEY (ID)
);
CREATE INDEX ix_propriedade_nome ON Propriedade (NOME);

/* Customary price endings the ladder snaps to. */
CREATE TABLE VALORES_PADRAO (
  VALOR DOUBLE PRECISION
);

GRANT ALL ON Propriedade TO PUBLIC;
GRANT ALL ON VALORES_PADRAO TO PUBLIC;

COMMIT;
