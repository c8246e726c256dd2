-- Q_LinhaProducao: the active production lines of the companies the user may see, after
-- "<Todas>" (id 0, all lines).
select /*PRG #7867*/ l.id_linha_producao id_linha_producao,
       l.id_linha_producao || ' - ' || l.descricao descricao
  from tulmo_pcp.linha_producao l
 where l.ativa = 1
   and l.codigo_empresa in (select codigo_empresa from tulmo.empresas_permitidas)
union
select 0, '<Todas>'
  from dual
 order by id_linha_producao
