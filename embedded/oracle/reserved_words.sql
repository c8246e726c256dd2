-- The words the role password must not be. The module sends the password unquoted, so
-- Oracle reads it as a name and refuses a reserved word there (ORA-00988). This list is the
-- one the module checks too: its build reads the quoted words between the two marker lines,
-- so the module and this script refuse the same words. Keep one word per quoted text, in
-- upper case.
-- Besides the list, Oracle's own V$RESERVED_WORDS is asked, with every kind of word it refuses
-- as a name (RESERVED, RES_TYPE, RES_ATTR, RES_SEMI), which can grow with the release.
-- Run by role.sql with the substitution variable role_password defined.
DECLARE
  TYPE word_list IS TABLE OF VARCHAR2(30);
  reserved_words CONSTANT word_list := word_list(
    -- reserved words: begin
    'ACCESS', 'ADD', 'ALL', 'ALTER', 'AND', 'ANY', 'AS', 'ASC', 'AUDIT', 'BETWEEN', 'BY', 'CHAR',
    'CHECK', 'CLUSTER', 'COLUMN', 'COLUMN_VALUE', 'COMMENT', 'COMPRESS', 'CONNECT', 'CREATE',
    'CURRENT', 'DATE', 'DECIMAL', 'DEFAULT', 'DELETE', 'DESC', 'DISTINCT', 'DROP', 'ELSE',
    'EXCLUSIVE', 'EXISTS', 'FILE', 'FLOAT', 'FOR', 'FROM', 'GRANT', 'GROUP', 'HAVING',
    'IDENTIFIED', 'IMMEDIATE', 'IN', 'INCREMENT', 'INDEX', 'INITIAL', 'INSERT', 'INTEGER',
    'INTERSECT', 'INTO', 'IS', 'LEVEL', 'LIKE', 'LOCK', 'LONG', 'MAXEXTENTS', 'MINUS',
    'MLSLABEL', 'MODE', 'MODIFY', 'NESTED_TABLE_ID', 'NOAUDIT', 'NOCOMPRESS', 'NOT', 'NOWAIT',
    'NULL', 'NUMBER', 'OF', 'OFFLINE', 'ON', 'ONLINE', 'OPTION', 'OR', 'ORDER', 'PCTFREE',
    'PRIOR', 'PUBLIC', 'RAW', 'RENAME', 'RESOURCE', 'REVOKE', 'ROW', 'ROWID', 'ROWNUM', 'ROWS',
    'SELECT', 'SESSION', 'SET', 'SHARE', 'SIZE', 'SMALLINT', 'START', 'SUCCESSFUL', 'SYNONYM',
    'SYSDATE', 'TABLE', 'THEN', 'TO', 'TRIGGER', 'UID', 'UNION', 'UNIQUE', 'UPDATE', 'USER',
    'VALIDATE', 'VALUES', 'VARCHAR', 'VARCHAR2', 'VIEW', 'WHENEVER', 'WHERE', 'WITH'
    -- reserved words: end
  );
  found NUMBER;
BEGIN
  FOR i IN 1 .. reserved_words.COUNT LOOP
    IF reserved_words(i) = '&role_password' THEN
      RAISE_APPLICATION_ERROR(-20002, 'The role password must not be a reserved word of Oracle');
    END IF;
  END LOOP;
  SELECT COUNT(*) INTO found FROM V$RESERVED_WORDS
   WHERE KEYWORD = '&role_password'
     AND (RESERVED = 'Y' OR RES_TYPE = 'Y' OR RES_ATTR = 'Y' OR RES_SEMI = 'Y');
  IF found > 0 THEN
    RAISE_APPLICATION_ERROR(-20002, 'The role password must not be a reserved word of Oracle');
  END IF;
END;
/
