-- Schema TULMO_MAT: materials.
-- Oracle DDL that SQLite also reads; names carry no schema prefix (the file is the schema).

CREATE TABLE MATERIAL (
  CODIGO_MATERIAL NUMBER(10) NOT NULL,
  DESCRICAO VARCHAR2(100) NOT NULL,
  UNIDADE VARCHAR2(3),
  CONSTRAINT PK_MATERIAL PRIMARY KEY (CODIGO_MATERIAL)
);
