-- Role TULMO_USER: reading of every table, use of the packages and of the filter table. Each
-- session enables it at connect with SET ROLE ... IDENTIFIED BY and its password; it is
-- never a default role (create_user.sql).

-- The module sends the password unquoted, so Oracle needs it to start with a letter and to be
-- no reserved word (SET ROLE would fail with ORA-00988); reserved_words.sql holds the words,
-- shared with the module's own check.
BEGIN
  IF NOT REGEXP_LIKE('&role_password', '^[A-Z][A-Z0-9]{0,29}$') THEN
    RAISE_APPLICATION_ERROR(-20001, 'The role password must be upper-case letters and digits, '
      || 'a letter first, at most 30 characters');
  END IF;
END;
/

@@reserved_words.sql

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
