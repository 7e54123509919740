/* Migration 001 of every store database: the ERP tables the pricing module reads and
   writes, as they stood before schema versions were kept. A database that already has
   them (every store in production) records this version without running it; a new test
   or demo database gets them from here. Applied by tools/migrar (migrar_banco).
   Column names follow the ERP; unquoted, so Firebird matches them in any case. */

SET SQL DIALECT 3;

/* One row per product code. A family is the regular product (1000000-4999999) and its
   promotion variants (5xxxxxx-9xxxxxx), which share Codigo_Referencia. */
CREATE TABLE Produtos (
  Codigo                  INTEGER NOT NULL,
  Codigo_Referencia       INTEGER,
  Nome                    VARCHAR(100),
  Tipo                    VARCHAR(60),
  Cor                     VARCHAR(60),
  Fabricante              VARCHAR(80),
  Cor_id                  INTEGER,
  Classe_id               INTEGER,
  Fabricante_id           INTEGER,
  Classe                  VARCHAR(60),
  Filo                    VARCHAR(5),
  Unidade                 VARCHAR(6),
  EAN                     VARCHAR(20),
  Cest                    VARCHAR(10),
  NCM                     VARCHAR(10),
  Tabela                  VARCHAR(5),
  Origem_Produto          INTEGER,
  Estoque_Atual           DOUBLE PRECISION,
  Estoque_Maximo          INTEGER,
  Embalagem               INTEGER,
  Obs                     VARCHAR(2000),
  Novidades               VARCHAR(2000),
  Ultima_Chegada          DATE,
  cfop_dentro_uf          INTEGER,
  cfop_fora_uf            INTEGER,
  icms_fuf_cpf            DOUBLE PRECISION,
  icms_fuf_cnpj           DOUBLE PRECISION,
  icms_duf_cpf            DOUBLE PRECISION,
  icms_duf_cnpj           DOUBLE PRECISION,
  Dunmir1                 DOUBLE PRECISION,
  Dunmir2                 DOUBLE PRECISION,
  Dunmir3                 DOUBLE PRECISION,
  Dunmir4                 DOUBLE PRECISION,
  Dunmir5                 DOUBLE PRECISION,
  Dunmir6                 DOUBLE PRECISION,
  DunmirAnt1              DOUBLE PRECISION,
  DunmirAnt2              DOUBLE PRECISION,
  DunmirAnt3              DOUBLE PRECISION,
  DunmirAnt4              DOUBLE PRECISION,
  Pradolino1              DOUBLE PRECISION,
  Pradolino2              DOUBLE PRECISION,
  Pradolino3              DOUBLE PRECISION,
  Pradolino4              DOUBLE PRECISION,
  Quant1                  INTEGER,
  Quant2                  INTEGER,
  Quant3                  INTEGER,
  Quant4                  INTEGER,
  Custo_Saida             DOUBLE PRECISION,
  Custo_Filial            DOUBLE PRECISION,
  Preco_Fabrica           DOUBLE PRECISION,
  Despesa                 DOUBLE PRECISION,
  Cat                     DOUBLE PRECISION,
  Desconto                DOUBLE PRECISION,
  Comissao                DOUBLE PRECISION,
  ipi                     DOUBLE PRECISION,
  pis                     DOUBLE PRECISION,
  cofins                  DOUBLE PRECISION,
  cst_icms                VARCHAR(3),
  cst_ipi                 VARCHAR(3),
  cst_pis                 VARCHAR(3),
  cst_cofins              VARCHAR(3),
  Dolar_Entrada           DOUBLE PRECISION,
  Dolar_Entrada_Calculado DOUBLE PRECISION,
  Calc_Auto               VARCHAR(3),
  Site                    VARCHAR(1),
  CONSTRAINT pk_produtos PRIMARY KEY (Codigo)
);
/* The family lookups (linked codes, promotion area, batch) all go by reference code. */
CREATE INDEX ix_produtos_referencia ON Produtos (Codigo_Referencia);

/* Latest calculation of each product code, columns in the order the save writes them. */
CREATE TABLE Calculo (
  Codigo_Referencia   INTEGER,
  Loja                VARCHAR(20),
  Data                TIMESTAMP,
  Hora                TIME,
  Usuario             VARCHAR(60),
  Dt_Entrada          TIMESTAMP,
  Nota_Fiscal         DOUBLE PRECISION,
  IPI                 DOUBLE PRECISION,
  Frete               DOUBLE PRECISION,
  Pedido              DOUBLE PRECISION,
  Vlr_Frete           DOUBLE PRECISION,
  ICM_Entrada         DOUBLE PRECISION,
  CAT                 INTEGER,
  ICM_Saida           DOUBLE PRECISION,
  Despesa             DOUBLE PRECISION,
  Vlr_Despesa         DOUBLE PRECISION,
  Custo_Saida         DOUBLE PRECISION,
  Lucro               DOUBLE PRECISION,
  Vlr_AVista          DOUBLE PRECISION,
  Vlr_30dd            DOUBLE PRECISION,
  Vlr_3060dd          DOUBLE PRECISION,
  Vlr_306090dd        DOUBLE PRECISION,
  Vlr_BALCAO1         DOUBLE PRECISION,
  Vlr_BALCAO2         DOUBLE PRECISION,
  Lancado             VARCHAR(3),
  Vlr_IPI             DOUBLE PRECISION,
  Vlr_ICME            DOUBLE PRECISION,
  Substituicao        DOUBLE PRECISION,
  Valor_Fabrica       DOUBLE PRECISION,
  Vlr_Filial          DOUBLE PRECISION,
  Vlr_ICMS            DOUBLE PRECISION,
  Codigo              INTEGER NOT NULL,
  Vlr_Financeiro      DOUBLE PRECISION,
  IPI_Saida           DOUBLE PRECISION,
  Vlr_IPI_Saida       DOUBLE PRECISION,
  dola_negociado      DOUBLE PRECISION,
  dola_calculado      DOUBLE PRECISION,
  dola_pago           DOUBLE PRECISION,
  dola_recalculado    DOUBLE PRECISION,
  dola_dt_negociado   TIMESTAMP,
  dola_dt_calculado   TIMESTAMP,
  dola_dt_pago        TIMESTAMP,
  dola_dt_recalculado TIMESTAMP,
  novo_calculo        VARCHAR(1),
  calculo_lote        VARCHAR(1),
  arquivo             VARCHAR(260),
  irpj                DOUBLE PRECISION,
  vlr_irpj            DOUBLE PRECISION,
  csll                DOUBLE PRECISION,
  vlr_csll            DOUBLE PRECISION,
  previdencia         DOUBLE PRECISION,
  vlr_previdencia     DOUBLE PRECISION,
  Pis                 DOUBLE PRECISION,
  Vlr_PIS             DOUBLE PRECISION,
  Pis_Saida           DOUBLE PRECISION,
  vlr_Pis_Saida       DOUBLE PRECISION,
  Cofins              DOUBLE PRECISION,
  Vlr_Cofins          DOUBLE PRECISION,
  Cofins_Saida        DOUBLE PRECISION,
  Vlr_Cofins_Saida    DOUBLE PRECISION,
  FGTS                DOUBLE PRECISION,
  Vlr_FGTS            DOUBLE PRECISION,
  ST_Pago             VARCHAR(1),
  ICMS_Pago           VARCHAR(1),
  CONSTRAINT pk_calculo PRIMARY KEY (Codigo)
);

/* Membership of promotion products in the promotion tables; the upserts match on
   Codigo, so one row per code. */
CREATE TABLE Tabela (
  Codigo   INTEGER NOT NULL,
  Promocao VARCHAR(10),
  CodRef   INTEGER,
  loja     VARCHAR(20),
  Valor1   DOUBLE PRECISION,
  Valor2   DOUBLE PRECISION,
  Valor3   DOUBLE PRECISION,
  Valor4   DOUBLE PRECISION,
  Quant1   INTEGER,
  Quant2   INTEGER,
  Quant3   INTEGER,
  Quant4   INTEGER,
  classe   VARCHAR(60),
  nome     VARCHAR(100),
  filo     VARCHAR(5),
  titulo   VARCHAR(60),
  CONSTRAINT pk_tabela PRIMARY KEY (Codigo)
);
/* Removal of a family from the promotion tables goes by reference code. */
CREATE INDEX ix_tabela_codref ON Tabela (CodRef);

/* Family flags, keyed by reference code. The flags dialog binds produto as text and the
   batch as an integer; Firebird converts the text to the column's INTEGER. */
CREATE TABLE n_promocao (
  produto  INTEGER NOT NULL,
  flag1    INTEGER,
  flag2    INTEGER,
  flag3    INTEGER,
  flag4    INTEGER,
  flag5    INTEGER,
  flag6    INTEGER,
  flag_abc VARCHAR(1),
  CONSTRAINT pk_n_promocao PRIMARY KEY (produto)
);

/* Purchase flags of a family. */
CREATE TABLE n_compras (
  produto    INTEGER NOT NULL,
  flag1      VARCHAR(10),
  flag2      VARCHAR(10),
  flag3      VARCHAR(10),
  observacao VARCHAR(2000),
  CONSTRAINT pk_n_compras PRIMARY KEY (produto)
);

/* A product's prices as they were before a batch run. */
CREATE TABLE preco_anterior (
  Data               DATE,
  produto            INTEGER,
  codigo_promocional INTEGER NOT NULL,
  tabela             VARCHAR(5),
  promocao_n         INTEGER,
  preco1             DOUBLE PRECISION,
  preco2             DOUBLE PRECISION,
  preco3             DOUBLE PRECISION,
  preco4             DOUBLE PRECISION,
  preco5             DOUBLE PRECISION,
  preco6             DOUBLE PRECISION,
  custo_saida        DOUBLE PRECISION,
  custo_filial       DOUBLE PRECISION,
  preco_fabrica      DOUBLE PRECISION,
  estoque            DOUBLE PRECISION,
  CONSTRAINT pk_preco_anterior PRIMARY KEY (codigo_promocional)
);

/* Minimum prices of a family; one row per reference code, so the product query's left
   join never multiplies rows. */
CREATE TABLE produtos_preco_minimo (
  produto INTEGER NOT NULL,
  valor   DOUBLE PRECISION,
  valor2  DOUBLE PRECISION,
  CONSTRAINT pk_produtos_preco_minimo PRIMARY KEY (produto)
);

/* Who calculated a product and when (filled by the ERP). */
CREATE TABLE log_calculo (
  codigo    INTEGER,
  usuario   VARCHAR(60),
  data_hora TIMESTAMP
);
CREATE INDEX ix_log_calculo_codigo ON log_calculo (codigo);

/* Sales orders and their lines. */
CREATE TABLE pedidos_mestre (
  pedido      INTEGER NOT NULL,
  data        DATE,
  tipo_pedido VARCHAR(20),
  CONSTRAINT pk_pedidos_mestre PRIMARY KEY (pedido)
);
CREATE INDEX ix_pedidos_mestre_data ON pedidos_mestre (data);

CREATE TABLE pedidos_produtos (
  cod_pedido        INTEGER,
  codigo            INTEGER,
  codigo_referencia INTEGER,
  quantidade        DOUBLE PRECISION,
  valor_unitario    DOUBLE PRECISION,
  custo             DOUBLE PRECISION,
  tipo_pagamento    INTEGER
);
CREATE INDEX ix_pedidos_produtos_pedido ON pedidos_produtos (cod_pedido);
CREATE INDEX ix_pedidos_produtos_referencia ON pedidos_produtos (codigo_referencia);

/* Stock arrivals, and the last arrival per product (id = product code). */
CREATE TABLE entradas (
  id             INTEGER NOT NULL,
  codpro         INTEGER,
  data           DATE,
  quant          DOUBLE PRECISION,
  obs            VARCHAR(200),
  fornecedor     VARCHAR(100),
  cod_fornecedor INTEGER,
  CONSTRAINT pk_entradas PRIMARY KEY (id)
);
CREATE INDEX ix_entradas_codpro ON entradas (codpro);

CREATE TABLE entradaresumo (
  id               INTEGER NOT NULL,
  data             DATE,
  quantidade       DOUBLE PRECISION,
  estoque_anterior INTEGER,
  CONSTRAINT pk_entradaresumo PRIMARY KEY (id)
);

/* Embedded access still checks SQL privileges, and the session user is whoever the host
   hands over. */
GRANT ALL ON Produtos TO PUBLIC;
GRANT ALL ON Calculo TO PUBLIC;
GRANT ALL ON Tabela TO PUBLIC;
GRANT ALL ON n_promocao TO PUBLIC;
GRANT ALL ON n_compras TO PUBLIC;
GRANT ALL ON preco_anterior TO PUBLIC;
GRANT ALL ON produtos_preco_minimo TO PUBLIC;
GRANT ALL ON log_calculo TO PUBLIC;
GRANT ALL ON pedidos_mestre TO PUBLIC;
GRANT ALL ON pedidos_produtos TO PUBLIC;
GRANT ALL ON entradas TO PUBLIC;
GRANT ALL ON entradaresumo TO PUBLIC;

COMMIT;

/* The store summary footer reads through these indexes only, never a whole table:
   sales by ix_pedidos_produtos_referencia with pk_pedidos_mestre, the last arrival by
   pk_entradaresumo with ix_entradas_codpro, the earlier arrivals by ix_entradas_codpro,
   the promotion area by ix_produtos_referencia and pk_tabela (plans: bench/bench_resumo). */
