-- Q_LinhasDasOrdens: the production line of every order of key 5 (the report's order sections),
-- written as the line list writes it: the line id, " - " and its description. The yield's table
-- prints it beside each order, whichever line the filter chose. Lines of companies the user may
-- not see are left out, as everywhere in the report.
SELECT DISTINCT TP.ID_TABELA_PCP OP,
       LP.ID_LINHA_PRODUCAO || ' - ' || LP.DESCRICAO LINHA
  FROM TULMO.CLAUSULA_IN SECAO,
       TULMO_PCP.TABELA_PCP TP,
       TULMO_PCP.LINHA_PRODUCAO LP
 WHERE SECAO.CHAVE = 5
   AND TP.ID_TABELA_PCP = SECAO.NUMERO
   AND LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
   AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TULMO.EMPRESAS_PERMITIDAS)
