-- Role TULMO_USER: reading of every table, use of the packages and of the filter table. Each
-- session enables it at connect with SET ROLE ... IDENTIFIED BY and its password; it is
-- never a default role (create_user.sql).

-- The module sends the password in double quotes with its case kept, so any text Oracle takes
-- in a quoted password will do (no double quote; at most 30 bytes before 23ai, 1024 from it).
-- CREATE ROLE is the only statement that carries it: Oracle takes no bind variable there, and
-- a check in PL/SQL would put the password in a second statement text that the server keeps
-- in its shared pool. Oracle checks the quoted password itself. A double quote may not be
-- typed: it would end the quoted name early and leave the rest to be read as SQL.
CREATE ROLE TULMO_USER IDENTIFIED BY "&role_password";

BEGIN
  FOR T IN (SELECT OWNER, TABLE_NAME FROM DBA_TABLES
             WHERE OWNER IN ('TULMO_PCP', 'TULMO_PEC', 'TULMO_VEN', 'TULMO_FIS', 'TULMO_MAT')) LOOP
    EXECUTE IMMEDIATE 'GRANT SELECT ON ' || DBMS_ASSERT.ENQUOTE_NAME(T.OWNER, FALSE) || '.'
      || DBMS_ASSERT.ENQUOTE_NAME(T.TABLE_NAME, FALSE) || ' TO TULMO_USER';
  END LOOP;
END;
/

GRANT SELECT, INSERT, UPDATE, DELETE ON TULMO.CLAUSULA_IN TO TULMO_USER;
GRANT SELECT ON TULMO.EMPRESAS_PERMITIDAS TO TULMO_USER;
GRANT EXECUTE ON TULMO.PKG_TULMO TO TULMO_USER;
GRANT EXECUTE ON TULMO.SET_NLS_PARAMETERS TO TULMO_USER;
GRANT EXECUTE ON TULMO_PCP.PKG_PARAMETROS TO TULMO_USER;
