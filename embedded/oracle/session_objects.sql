-- Schema TULMO's session objects: the session filter table, the companies of each user and
-- the view of the companies the connected user may see.

-- One row per filter value. Each session sees only its own rows, and they survive the commit
-- that follows every statement until the module deletes them by key.
CREATE GLOBAL TEMPORARY TABLE TULMO.CLAUSULA_IN (
  CHAVE NUMBER(10),
  NUMERO NUMBER,
  DATA DATE,
  CARACTER VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

CREATE INDEX TULMO.IX_CLAUSULA_IN_CHAVE ON TULMO.CLAUSULA_IN (CHAVE, NUMERO);

-- The companies each database user may see (filled by create_user.sql).
CREATE TABLE TULMO.USUARIO_EMPRESA (
  USUARIO VARCHAR2(128) NOT NULL,
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  CONSTRAINT PK_USUARIO_EMPRESA PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

CREATE OR REPLACE VIEW TULMO.EMPRESAS_PERMITIDAS AS
  SELECT CODIGO_EMPRESA
    FROM TULMO.USUARIO_EMPRESA
   WHERE USUARIO = USER;
