/* Migration 001 of the head store, after the store script of the same number: the
   quantity tiers there go through a stored procedure of the ERP instead of a plain
   update. */

SET TERM ^ ;

CREATE PROCEDURE produtos_atualiza_quant (
  codigo INTEGER,
  quant1 INTEGER,
  quant2 INTEGER,
  quant3 INTEGER,
  quant4 INTEGER)
AS
BEGIN
  UPDATE Produtos
     SET Quant1 = :quant1,
         Quant2 = :quant2,
         Quant3 = :quant3,
         Quant4 = :quant4
   WHERE Codigo = :codigo;
END^

SET TERM ; ^

GRANT UPDATE ON Produtos TO PROCEDURE produtos_atualiza_quant;
GRANT EXECUTE ON PROCEDURE produtos_atualiza_quant TO PUBLIC;

COMMIT;
