-- Q_Relatorio: the production outputs of the report, one row per production date, product,
-- traceability code, qualification, destination country and separation lot of each order.
-- Branch A: production lots of the orders of key 1 on deboning lines.
-- Branch B: orders with entries and no outputs (key 4), one zero row per planned product.
-- Key 1 is read through SELECT DISTINCT: an order listed twice must not count its lots twice.
-- The lots are read order by order from key 1 (CROSS JOIN, an inner join to Oracle, keeps the
-- orders in the outer loop on the embedded database), by the index on the order and production
-- date; the embedded planner otherwise reads every lot with no goods receipt (nearly all) first.
-- Oracle is told the same by hints: the filter table has no statistics and every session shares
-- one cursor, so the first parse would otherwise choose the plan for every later request. The
-- separation lot of each lot is read lot by lot through its labels (pa, pe, ls joined one by
-- one): as a view joined to the lot, the embedded database would build every separation lot of
-- the plant's history first. A lot counts once per label that reaches a separation lot, and
-- once without one when none does (a label whose pre-label or separation lot is missing).
-- Branch A's groups are kept as they are (UNION ALL): groups split by separation lot can have
-- equal columns, and merging them would drop boxes from the totals. Branch B removes its own
-- duplicates (DISTINCT); the branches never share an order.
-- Branch A first sums the lots of each item, order, production date and separation lot (L):
-- every other column of its groups follows from the item, so the wide grouping runs over
-- those sums instead of over every lot. Counts and sums add up the same either way.
-- Each branch keeps to the lines of the companies the user may see, on the line it has joined.
-- Branch A groups by columns only: the defaults of the conservation, qualification, priority
-- and destination are taken in the views P and I below the grouping. A literal inside a
-- grouped expression breaks on Oracle under CURSOR_SHARING=FORCE (ORA-00979), where the
-- literal of the select list and that of the GROUP BY become two different binds.
-- Production dates may carry a time of day: the range is a day range (the final bound is the
-- last second of its day, the widest bounds when the range is switched off) and the lots are
-- grouped by their day.
SELECT /*PRG #7867*/
       v.sif SIF,
       v.codigo_rastreabilidade CODIGO_RASTREABILIDADE,
       v.referencia_rastreabilidade REFERENCIA_RASTREABILIDADE,
       v.volume VOLUME,
       v.peso PESO,
       v.media_volume MEDIA_VOLUME,
       REPLACE(TO_CHAR(ROUND(v.media_pecas, 2), 'fm90.90'), '.', ',') MEDIA_PECAS,
       v.data_producao DATA_PRODUCAO,
       v.codigo_produto CODIGO_PRODUTO,
       v.descricao_produto DESCRICAO_PRODUTO,
       v.conservacao CONSERVACAO,
       v.habilitacao HABILITACAO,
       v.tipo_processo TIPO_PROCESSO,
       v.processo PROCESSO,
       v.Nome_Usuario NOME_USUARIO,
       v.quantidade QUANTIDADE,
       v.op OP,
       v.destino DESTINO,
       DECODE(v.id_lote_separacao, NULL, '', TO_CHAR(v.id_lote_separacao)) ID_LOTE_SEPARACAO
  FROM (SELECT 'Serviço de Inspeção Federal - SIF ' ||
               CASE
                 WHEN LP.SIF IS NOT NULL AND LP.LOCAL_PRODUCAO IS NOT NULL
                   THEN LP.SIF || ' - ' || LP.LOCAL_PRODUCAO
                 ELSE EMP.SIF || ' - ' || NVL(LP.LOCAL_PRODUCAO, EMP.CIDADE || '-' || EMP.UF)
               END sif,
               CASE
                 WHEN I.rastreabilidade IS NULL
                   THEN TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(
                          I.codigo_empresa, NVL(LP.sif, EMP.SIF), NVL(I.DATA_ABATE, L.DATA_PRODUCAO))
                 ELSE TULMO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(
                        I.Codigo_Empresa, I.rastreabilidade)
               END codigo_rastreabilidade,
               ROUND(SUM(L.quantidade), 2) quantidade,
               SUM(L.volume) volume,
               SUM(L.peso) peso,
               (SUM(L.peso) / SUM(L.volume)) media_volume,
               -- a group whose pieces sum to zero has no weight per piece (null, not an error)
               (SUM(L.peso) / NULLIF(SUM(L.quantidade), 0)) media_pecas,
               f.referencia_rastreabilidade referencia_rastreabilidade,
               L.data_producao data_producao,
               TO_NUMBER(P.codigo_produto) codigo_produto,
               P.descricao descricao_produto,
               P.conservacao conservacao,
               I.habilitacao habilitacao,
               I.prioridade prioridade,
               LP.tipo_processo tipo_processo,
               DECODE(LP.tipo_processo,
                      'M', 'Rastreabilidade - Síntese de Produção (Abate)',
                      'D', 'Rastreabilidade - Síntese de Produção (Desossa)') processo,
               USER Nome_Usuario,
               tp.id_tabela_pcp op,
               NVL(I.pais, 'MERCADO INTERNO') destino,
               CASE
                 WHEN :AGRUPA_LOTE_EUA = 1 AND L.data_lote IS NOT NULL
                   THEN TO_CHAR(L.data_lote, 'ddmmyy') || P.codigo_produto || LPAD(L.sequencia_lote, 2, 0)
               END id_lote_separacao
          FROM tulmo_fis.empresa EMP,
               tulmo_pcp.linha_producao LP,
               (SELECT P.sequencial_produto, P.codigo_produto, P.descricao, P.id_grupo,
                       NVL(T.descricao, '-') conservacao
                  FROM tulmo_ven.produto P
                       LEFT JOIN tulmo_ven.tipo_conservacao T ON T.id_tipo_conservacao = P.id_tipo_conservacao) P,
               tulmo_pcp.grupo g,
               tulmo_pcp.familia f,
               (SELECT I.id_item_tabela_pcp, I.id_tabela_pcp, I.sequencial_produto, I.codigo_empresa,
                       I.data_abate, I.rastreabilidade,
                       NVL(D.descricao, 'MI') habilitacao, NVL(D.prioridade, 0) prioridade,
                       NVL(D.sigla, 'MI') sigla, PA.descricao pais
                  FROM tulmo_pcp.item_tabela_pcp I
                       LEFT JOIN tulmo_ven.ordem_venda O ON O.id_ordem_venda = I.id_ordem_venda
                       LEFT JOIN tulmo_pec.destino_abate D ON D.id_destino_abate = O.id_destino_abate
                       LEFT JOIN tulmo_fis.pais PA ON PA.id_pais = O.pais_destino) I,
               tulmo_pcp.tabela_pcp tp,
               (SELECT /*+ LEADING(K L) USE_NL(L) */
                       L.id_item_tabela_pcp, L.id_tabela_pcp, TRUNC(L.data_producao) data_producao,
                       ls.data_lote, ls.sequencia_lote,
                       SUM(L.quantidade) quantidade, COUNT(1) volume, SUM(L.peso) peso
                  FROM (SELECT DISTINCT numero FROM tulmo.clausula_in WHERE chave = 1) K
                       CROSS JOIN tulmo_pcp.lote_entrada L
                       LEFT JOIN tulmo_pcp.producao_automatica pa ON pa.id_lote_entrada = L.id_lote_entrada
                       LEFT JOIN tulmo_pcp.pre_etiqueta pe ON pe.id_pre_etiqueta = pa.id_pre_etiqueta
                       LEFT JOIN tulmo_pcp.lote_separacao ls ON ls.id_lote_separacao = pe.id_lote_separacao
                 WHERE L.id_tabela_pcp = K.numero
                   AND L.data_producao BETWEEN :data_producao_inicial AND :data_producao_final
                   AND ((:filtrar_data_abate = 1 AND L.Data_Abate BETWEEN :data_abate_inicial AND :data_abate_final)
                        OR :filtrar_data_abate = 0)
                   AND L.Id_Item_Lote_Devolucao IS NULL
                   AND L.id_item_recepcao_produto IS NULL
                   AND (ls.id_lote_separacao IS NOT NULL
                        OR pa.id_producao_automatica IS NULL
                        OR (pa.id_producao_automatica = (SELECT MIN(pa2.id_producao_automatica)
                                                           FROM tulmo_pcp.producao_automatica pa2
                                                          WHERE pa2.id_lote_entrada = L.id_lote_entrada)
                            AND NOT EXISTS (SELECT 1
                                              FROM tulmo_pcp.producao_automatica pa3,
                                                   tulmo_pcp.pre_etiqueta pe3,
                                                   tulmo_pcp.lote_separacao ls3
                                             WHERE pa3.id_lote_entrada = L.id_lote_entrada
                                               AND pe3.id_pre_etiqueta = pa3.id_pre_etiqueta
                                               AND ls3.id_lote_separacao = pe3.id_lote_separacao)))
                 GROUP BY L.id_item_tabela_pcp, L.id_tabela_pcp, TRUNC(L.data_producao), ls.data_lote,
                          ls.sequencia_lote) L,
               (SELECT DISTINCT numero id_tabela_pcp
                  FROM tulmo.clausula_in
                 WHERE chave = 1) filtroOP
         WHERE emp.codigo_empresa = lp.codigo_empresa
           AND lp.id_linha_producao = tp.id_linha_producao
           AND g.id_familia = f.id_familia
           AND g.id_grupo = p.id_grupo
           AND p.sequencial_produto = i.sequencial_produto
           AND i.id_item_tabela_pcp = l.id_item_tabela_pcp
           AND i.id_tabela_pcp = tp.id_tabela_pcp
           AND tp.id_tabela_pcp = l.id_tabela_pcp
           AND tp.id_tabela_pcp = filtroOP.id_tabela_pcp
           AND LP.tipo_processo = 'D'
           AND LP.codigo_empresa IN (SELECT codigo_empresa FROM tulmo.empresas_permitidas)
           AND P.CODIGO_PRODUTO = DECODE(:CODIGO_PRODUTO, 0, P.CODIGO_PRODUTO, :CODIGO_PRODUTO)
           AND LP.id_linha_producao = DECODE(:ID_LINHA_PRODUCAO, 0, LP.id_linha_producao, :ID_LINHA_PRODUCAO)
           AND ((:filtrar_tipo_peca = 1
                 AND f.referencia_rastreabilidade IN (SELECT numero FROM tulmo.clausula_in WHERE chave = 2))
                OR :filtrar_tipo_peca = 0)
           AND ((:filtrar_destino = 1
                 AND I.sigla IN (SELECT caracter FROM tulmo.clausula_in WHERE chave = 3))
                OR :filtrar_destino = 0)
           AND NOT EXISTS (SELECT 1 FROM tulmo.clausula_in c4
                            WHERE c4.chave = 4 AND c4.numero = tp.id_tabela_pcp)
         GROUP BY emp.sif, emp.cidade, emp.uf, lp.sif, lp.local_producao, LP.tipo_processo,
                  L.data_producao, P.codigo_produto, P.descricao, P.conservacao,
                  I.habilitacao, I.prioridade, LP.sif, I.data_abate,
                  i.rastreabilidade, tp.id_tabela_pcp, f.referencia_rastreabilidade, I.pais,
                  I.codigo_empresa, L.data_lote, L.sequencia_lote
        UNION ALL
        SELECT DISTINCT 'Serviço de Inspeção Federal - SIF ' || EMP.SIF || ' - ' || EMP.CIDADE || '-' || EMP.UF sif,
               TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(I.codigo_empresa, EMP.SIF, I.DATA_ABATE)
                 codigo_rastreabilidade,
               0 quantidade,
               0 volume,
               0 peso,
               0 media_volume,
               0 media_pecas,
               f.referencia_rastreabilidade referencia_rastreabilidade,
               TRUNC(i.data_producao) data_producao,
               TO_NUMBER(p.codigo_produto) codigo_produto,
               p.descricao descricao_produto,
               '-' conservacao,
               'MI' habilitacao,
               0 prioridade,
               '' tipo_processo,
               DECODE(LP.tipo_processo,
                      'M', 'Rastreabilidade - Síntese de Produção (Abate)',
                      'D', 'Rastreabilidade - Síntese de Produção (Desossa)') processo,
               USER Nome_Usuario,
               tp.id_tabela_pcp op,
               'MERCADO INTERNO' destino,
               NULL id_lote_separacao
          FROM tulmo_pcp.tabela_pcp tp,
               tulmo_pcp.item_tabela_pcp i,
               tulmo_pcp.linha_producao LP,
               tulmo_fis.empresa EMP,
               tulmo_ven.produto P,
               tulmo_pcp.grupo g,
               tulmo_pcp.familia f
         WHERE lp.codigo_empresa = emp.codigo_empresa
           AND lp.id_linha_producao = tp.id_linha_producao
           AND g.id_familia = f.id_familia
           AND g.id_grupo = p.id_grupo
           AND p.sequencial_produto = i.sequencial_produto
           AND i.id_tabela_pcp = tp.id_tabela_pcp
           AND emp.codigo_empresa = lp.codigo_empresa
           AND tp.id_tabela_pcp IN (SELECT numero FROM tulmo.clausula_in WHERE chave = 4)
           AND LP.codigo_empresa IN (SELECT codigo_empresa FROM tulmo.empresas_permitidas)) v
 ORDER BY v.op NULLS LAST, v.data_producao NULLS LAST, v.prioridade NULLS LAST,
          v.habilitacao NULLS LAST, v.id_lote_separacao NULLS LAST, v.destino NULLS LAST,
          v.codigo_produto NULLS LAST
