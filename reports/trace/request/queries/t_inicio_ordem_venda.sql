-- The start of a trace from a sales order: every box made for it (key 21), on lines of the
-- companies the user may see.
-- The unary + keeps the receipt column's index out: nearly every box has it null, and that
-- index would read them all instead of the order's own.
SELECT /*PRG #7867*/ 21 CHAVE, L.ID_LOTE_ENTRADA NUMERO
  FROM TULMO_PCP.ITEM_TABELA_PCP I,
       TULMO_PCP.LOTE_ENTRADA L,
       TULMO_PCP.TABELA_PCP TP,
       TULMO_PCP.LINHA_PRODUCAO LP
 WHERE I.ID_ORDEM_VENDA = :NUMERO_INICIO
   AND L.ID_ITEM_TABELA_PCP = I.ID_ITEM_TABELA_PCP
   AND TP.ID_TABELA_PCP = L.ID_TABELA_PCP
   AND LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
   AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TULMO.EMPRESAS_PERMITIDAS)
   AND L.ID_ITEM_LOTE_DEVOLUCAO IS NULL
   AND +L.ID_ITEM_RECEPCAO_PRODUTO IS NULL
   AND L.ESPECIE_MOVIMENTO <> 'DEV'
