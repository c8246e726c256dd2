-- Whether the company's reports print their issue date (1 = yes).
SELECT /*PRG #7867*/ data_emissao_relatorio
  FROM tulmo_pec.parametros
 WHERE codigo_empresa = :codigo_empresa
