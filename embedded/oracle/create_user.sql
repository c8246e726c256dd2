-- A user of the test database: may log on, holds role TULMO_USER (enabled only by SET ROLE
-- with the role's password) and sees the companies listed.
--
-- Run as a DBA:  sqlplus system@//dbhost:1521/FREEPDB1 @create_user.sql DEMO 1,2
-- It asks for the user's password (not echoed).

WHENEVER SQLERROR EXIT FAILURE ROLLBACK
SET VERIFY OFF
SET DEFINE ON

DEFINE user_name = "&1"
DEFINE companies = "&2"
ACCEPT user_password CHAR PROMPT 'Password of &user_name: ' HIDE

BEGIN
  IF NOT REGEXP_LIKE('&user_name', '^[A-Za-z][A-Za-z0-9_]{0,29}$') THEN
    RAISE_APPLICATION_ERROR(-20001, 'A user name is letters, digits and _, a letter first');
  END IF;
  IF NOT REGEXP_LIKE('&companies', '^[0-9]+(,[0-9]+)*$') THEN
    RAISE_APPLICATION_ERROR(-20002, 'Companies are codes separated by commas, e.g. 1,2');
  END IF;
END;
/

CREATE USER &user_name IDENTIFIED BY "&user_password";
GRANT CREATE SESSION TO &user_name;
GRANT TULMO_USER TO &user_name;
ALTER USER &user_name DEFAULT ROLE ALL EXCEPT TULMO_USER;

DELETE FROM TULMO.USUARIO_EMPRESA WHERE USUARIO = UPPER('&user_name');
INSERT INTO TULMO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA)
  SELECT UPPER('&user_name'), COLUMN_VALUE FROM TABLE(SYS.ODCINUMBERLIST(&companies));
COMMIT;

UNDEFINE user_password
