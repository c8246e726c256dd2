-- The Oracle test database of the R20 report module: the schemas, the tables of the embedded
-- database (from ../schema, run inside their schemas), the session objects of schema TULMO,
-- the packages and the role TULMO_USER.
--
-- Run as a DBA from SQL*Plus or SQLcl, Oracle Database 18c or later:
--   sqlplus system@//dbhost:1521/FREEPDB1 @embedded/oracle/create_test_database.sql
-- It asks for the tablespace of the schemas and for the role's password (not echoed; the
-- module's role password setting must hold the same text).

WHENEVER SQLERROR EXIT FAILURE ROLLBACK
SET VERIFY OFF
SET SQLBLANKLINES ON
SET DEFINE ON

ACCEPT tablespace CHAR DEFAULT USERS PROMPT 'Tablespace for the schemas [USERS]: '
ACCEPT role_password CHAR PROMPT 'Password of role TULMO_USER (case kept, no double quote): ' HIDE

PROMPT Schemas
@@schemas.sql
PROMPT Tables
@@tables.sql
PROMPT Session objects of TULMO
@@session_objects.sql
PROMPT Packages
@@packages.sql
PROMPT Role TULMO_USER
@@role.sql

UNDEFINE role_password
PROMPT Done. Add users with create_user.sql, rows with r20-oracle-load.
