-- The tables of the five data schemas, from the embedded database's own DDL files: each file
-- holds one schema's tables without a schema prefix and runs here inside its schema.

SET DEFINE OFF
ALTER SESSION SET CURRENT_SCHEMA = TULMO_PCP;
@@../schema/TULMO_PCP.sql
ALTER SESSION SET CURRENT_SCHEMA = TULMO_PEC;
@@../schema/TULMO_PEC.sql
ALTER SESSION SET CURRENT_SCHEMA = TULMO_VEN;
@@../schema/TULMO_VEN.sql
ALTER SESSION SET CURRENT_SCHEMA = TULMO_FIS;
@@../schema/TULMO_FIS.sql
ALTER SESSION SET CURRENT_SCHEMA = TULMO_MAT;
@@../schema/TULMO_MAT.sql
SET DEFINE ON

BEGIN
  EXECUTE IMMEDIATE 'ALTER SESSION SET CURRENT_SCHEMA = '
    || DBMS_ASSERT.SIMPLE_SQL_NAME(SYS_CONTEXT('USERENV', 'SESSION_USER'));
END;
/
