-- Removes what create_test_database.sql made: the six schemas with their objects and the
-- role. Users made by create_user.sql stay (DROP USER <name> removes one).
-- Run as a DBA:  sqlplus system@//dbhost:1521/FREEPDB1 @drop_test_database.sql

-- A session that has rows in the temporary filter table TULMO.CLAUSULA_IN keeps the table in
-- use, and dropping TULMO would fail with ORA-14452 after the other schemas are gone. So those
-- sessions are ended first (this database is going away; the script names each one), and
-- nothing is dropped while one is still there.

WHENEVER SQLERROR EXIT FAILURE ROLLBACK
SET SERVEROUTPUT ON

DECLARE
  -- The sessions holding the table in use: a temporary-table lock (type TO) on it.
  CURSOR HOLDERS IS
    SELECT DISTINCT SE.SID, SE.SERIAL#, SE.USERNAME, SE.MACHINE, SE.PROGRAM
      FROM V$LOCK LK, V$SESSION SE, DBA_OBJECTS O
     WHERE LK.TYPE = 'TO'
       AND LK.ID1 = O.OBJECT_ID
       AND O.OWNER = 'TULMO'
       AND O.OBJECT_NAME = 'CLAUSULA_IN'
       AND SE.SID = LK.SID
       AND SE.SID <> SYS_CONTEXT('USERENV', 'SID');
  E_GONE EXCEPTION;   -- the session ended by itself meanwhile
  PRAGMA EXCEPTION_INIT(E_GONE, -30);
  LEFT_OVER NUMBER;
BEGIN
  FOR S IN HOLDERS LOOP
    DBMS_OUTPUT.PUT_LINE('Ending session ' || S.SID || ',' || S.SERIAL# || ' (' || S.USERNAME
                         || ' on ' || S.MACHINE || ', ' || S.PROGRAM || '): it uses TULMO.CLAUSULA_IN');
    BEGIN
      EXECUTE IMMEDIATE 'ALTER SYSTEM KILL SESSION ''' || S.SID || ',' || S.SERIAL# || ''' IMMEDIATE';
    EXCEPTION
      WHEN E_GONE THEN NULL;
    END;
  END LOOP;
  -- An ended session lets go of its rows shortly after; wait up to half a minute.
  FOR I IN 1 .. 30 LOOP
    SELECT COUNT(*) INTO LEFT_OVER FROM (SELECT 1 FROM DUAL WHERE EXISTS (
      SELECT 1 FROM V$LOCK LK, DBA_OBJECTS O
       WHERE LK.TYPE = 'TO' AND LK.ID1 = O.OBJECT_ID AND O.OWNER = 'TULMO'
         AND O.OBJECT_NAME = 'CLAUSULA_IN' AND LK.SID <> SYS_CONTEXT('USERENV', 'SID')));
    EXIT WHEN LEFT_OVER = 0;
    DBMS_SESSION.SLEEP(1);
  END LOOP;
  IF LEFT_OVER > 0 THEN
    RAISE_APPLICATION_ERROR(-20003, 'Sessions still use TULMO.CLAUSULA_IN (V$LOCK, type TO): '
      || 'end them (ALTER SYSTEM KILL SESSION) and run this script again. Nothing was dropped.');
  END IF;
END;
/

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
