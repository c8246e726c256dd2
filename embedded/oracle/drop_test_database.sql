-- Removes what create_test_database.sql made: the six schemas with their objects and the
-- role. Users made by create_user.sql stay (DROP USER <name> removes one).
-- Run as a DBA:  sqlplus system@//dbhost:1521/FREEPDB1 @drop_test_database.sql

WHENEVER SQLERROR EXIT FAILURE ROLLBACK

DECLARE
  E_NO_USER EXCEPTION;
  E_NO_ROLE EXCEPTION;
  PRAGMA EXCEPTION_INIT(E_NO_USER, -1918);
  PRAGMA EXCEPTION_INIT(E_NO_ROLE, -1919);
BEGIN
  FOR S IN (SELECT COLUMN_VALUE AS NAME FROM TABLE(SYS.ODCIVARCHAR2LIST(
              'TULMO', 'TULMO_PCP', 'TULMO_PEC', 'TULMO_VEN', 'TULMO_FIS', 'TULMO_MAT'))) LOOP
    BEGIN
      EXECUTE IMMEDIATE 'DROP USER ' || S.NAME || ' CASCADE';
    EXCEPTION
      WHEN E_NO_USER THEN NULL;
    END;
  END LOOP;
  BEGIN
    EXECUTE IMMEDIATE 'DROP ROLE TULMO_USER';
  EXCEPTION
    WHEN E_NO_ROLE THEN NULL;
  END;
END;
/
