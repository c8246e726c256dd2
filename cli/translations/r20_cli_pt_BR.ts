<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Text</name>
    <message>
        <source>option --%1 given twice</source>
        <translation>opção --%1 informada duas vezes</translation>
    </message>
    <message>
        <source>missing --%1 %2</source>
        <translation>falta --%1 %2</translation>
    </message>
    <message>
        <source>Usage: r20 COMMAND [options]   (r20 COMMAND --help for its options)</source>
        <translation>Uso: r20 COMANDO [opções]   (r20 COMANDO --help mostra as opções do comando)</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Comandos:</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>este texto</translation>
    </message>
    <message>
        <source>the program&apos;s version</source>
        <translation>a versão do programa</translation>
    </message>
    <message>
        <source>Shows this text.</source>
        <translation>Mostra este texto.</translation>
    </message>
    <message>
        <source>Shows the version.</source>
        <translation>Mostra a versão.</translation>
    </message>
    <message>
        <source>Usage: r20 %1 [options]</source>
        <translation>Uso: r20 %1 [opções]</translation>
    </message>
    <message>
        <source>missing command</source>
        <translation>falta o comando</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>comando desconhecido &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--seed must be a whole number from 0 to 18446744073709551615</source>
        <translation>--seed deve ser um número inteiro de 0 a 18446744073709551615</translation>
    </message>
    <message>
        <source>missing subcommand: create</source>
        <translation>falta o subcomando: create</translation>
    </message>
    <message>
        <source>unknown subcommand; the only one is create</source>
        <translation>subcomando desconhecido; o único é create</translation>
    </message>
    <message>
        <source>missing the folder DIR</source>
        <translation>falta a PASTA</translation>
    </message>
    <message>
        <source>only one folder DIR may be given</source>
        <translation>só se pode informar uma PASTA</translation>
    </message>
    <message>
        <source>--settings needs a file name</source>
        <translation>--settings precisa de um nome de arquivo</translation>
    </message>
    <message>
        <source>Created the demo database in %1</source>
        <translation>Banco de demonstração criado em %1</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 linhas</translation>
    </message>
    <message>
        <source>Connection text for user %1 (companies %2): %3</source>
        <translation>Texto de conexão do usuário %1 (empresas %2): %3</translation>
    </message>
    <message>
        <source>the database was created, but its role password could not be stored: %1</source>
        <translation>o banco foi criado, mas a senha do papel não pôde ser gravada: %1</translation>
    </message>
    <message>
        <source>Remove %1 and create it again with --settings FILE.</source>
        <translation>Remova %1 e crie o banco de novo com --settings ARQUIVO.</translation>
    </message>
    <message>
        <source>Role password of %1 stored in %2 (it replaces any stored before)</source>
        <translation>Senha do papel %1 gravada em %2 (substitui a que estava gravada antes)</translation>
    </message>
    <message>
        <source>Note: R20_ROLE_PASSWORD is set in this environment and takes precedence over the stored role password.</source>
        <translation>Observação: R20_ROLE_PASSWORD está definida neste ambiente e vale no lugar da senha do papel gravada.</translation>
    </message>
    <message>
        <source>Creates an embedded demo database and its connection texts.</source>
        <translation>Cria um banco de demonstração embutido e os seus textos de conexão.</translation>
    </message>
    <message>
        <source>create DIR</source>
        <translation>create PASTA</translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation>TAMANHO</translation>
    </message>
    <message>
        <source>Seed of the generated data.</source>
        <translation>Semente dos dados gerados.</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>The last production day, YYYY-MM-DD or dd/mm/yyyy; default: today.</source>
        <translation>O último dia de produção, AAAA-MM-DD ou dd/mm/aaaa; padrão: hoje.</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>DATA</translation>
    </message>
    <message>
        <source>Settings file that receives the role password.</source>
        <translation>Arquivo de configurações que recebe a senha do papel.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ARQUIVO</translation>
    </message>
    <message>
        <source>--%1 and --%2 name the same file %3</source>
        <translation>--%1 e --%2 indicam o mesmo arquivo %3</translation>
    </message>
    <message>
        <source>missing --csv DIR, --pdf FILE or --xlsx FILE</source>
        <translation>falta --csv PASTA, --pdf ARQUIVO ou --xlsx ARQUIVO</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>PASTA</translation>
    </message>
    <message>
        <source>Writes the report as PDF; into a folder as R20_FROM_TO.pdf.</source>
        <translation>Grava o relatório em PDF; numa pasta, como R20_INÍCIO_FIM.pdf.</translation>
    </message>
    <message>
        <source>FILE|DIR</source>
        <translation>ARQUIVO|PASTA</translation>
    </message>
    <message>
        <source>Writes the PDF as PDF/A-1b.</source>
        <translation>Grava o PDF como PDF/A-1b.</translation>
    </message>
    <message>
        <source>Writes the report as an Excel workbook; into a folder as R20_FROM_TO.xlsx.</source>
        <translation>Grava o relatório como planilha do Excel; numa pasta, como R20_INÍCIO_FIM.xlsx.</translation>
    </message>
    <message>
        <source>Runs the report&apos;s request and writes its data as CSV, the report as PDF or as a workbook.</source>
        <translation>Executa a consulta do relatório e grava os dados em CSV, o relatório em PDF ou em planilha.</translation>
    </message>
    <message>
        <source>%1: written</source>
        <translation>%1: gravado</translation>
    </message>
    <message>
        <source>--auto-close needs a whole number of milliseconds, not &quot;%1&quot;</source>
        <translation>--auto-close precisa de um número inteiro de milissegundos, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Closes the preview MS milliseconds after it opens.</source>
        <translation>Fecha a visualização MS milissegundos depois de aberta.</translation>
    </message>
    <message>
        <source>MS</source>
        <translation>MS</translation>
    </message>
    <message>
        <source>Runs the report&apos;s request and shows the report in the preview window.</source>
        <translation>Executa a consulta do relatório e mostra o relatório na janela de visualização.</translation>
    </message>
    <message>
        <source>%1 pages previewed</source>
        <translation>%1 páginas visualizadas</translation>
    </message>
    <message>
        <source>%1 pages laid out before the preview closed</source>
        <translation>%1 páginas montadas antes de a visualização fechar</translation>
    </message>
    <message>
        <source>--%1 takes FROM or FROM,TO, not &quot;%2&quot;</source>
        <translation>--%1 aceita INÍCIO ou INÍCIO,FIM, não &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 needs a whole number of 0 or more, not &quot;%2&quot;</source>
        <translation>%1 precisa de um número inteiro de 0 para cima, não &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 needs a comma-separated list without empty items</source>
        <translation>%1 precisa de uma lista separada por vírgulas, sem itens vazios</translation>
    </message>
    <message>
        <source>--pieces: &quot;%1&quot; is none of traseiro, ponta, dianteiro, none</source>
        <translation>--pieces: &quot;%1&quot; não é traseiro, ponta, dianteiro nem none</translation>
    </message>
    <message>
        <source>The connection text (SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY).</source>
        <translation>O texto de conexão (SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY).</translation>
    </message>
    <message>
        <source>Production line (ID_LINHA_PRODUCAO); 0, the default, is all lines.</source>
        <translation>Linha de produção (ID_LINHA_PRODUCAO); 0, o padrão, são todas as linhas.</translation>
    </message>
    <message>
        <source>Production dates, YYYY-MM-DD or dd/mm/yyyy; default: the server&apos;s day.</source>
        <translation>Datas de produção, AAAA-MM-DD ou dd/mm/aaaa; padrão: o dia do servidor.</translation>
    </message>
    <message>
        <source>FROM[,TO]</source>
        <translation>INÍCIO[,FIM]</translation>
    </message>
    <message>
        <source>Switches the production dates off.</source>
        <translation>Desliga o filtro das datas de produção.</translation>
    </message>
    <message>
        <source>Slaughter dates (switched off unless given); default: the day before.</source>
        <translation>Datas de abate (desligadas quando não informadas); padrão: o dia anterior.</translation>
    </message>
    <message>
        <source>Piece types: traseiro, ponta, dianteiro, or none; default: all three.</source>
        <translation>Tipos de peça: traseiro, ponta, dianteiro, ou none; padrão: os três.</translation>
    </message>
    <message>
        <source>LIST</source>
        <translation>LISTA</translation>
    </message>
    <message>
        <source>Production orders (ID_TABELA_PCP), or @FILE with one a line; default: those of the line and dates.</source>
        <translation>Ordens de produção (ID_TABELA_PCP), ou @ARQUIVO com uma por linha; padrão: as da linha e das datas.</translation>
    </message>
    <message>
        <source>N,N...|@FILE</source>
        <translation>N,N...|@ARQUIVO</translation>
    </message>
    <message>
        <source>Destination abbreviations (SIGLA), or @FILE with one a line; default: all.</source>
        <translation>Siglas dos destinos (SIGLA), ou @ARQUIVO com uma por linha; padrão: todos.</translation>
    </message>
    <message>
        <source>XX,YY...|@FILE</source>
        <translation>XX,YY...|@ARQUIVO</translation>
    </message>
    <message>
        <source>Product code (CODIGO_PRODUTO); 0, the default, is all products.</source>
        <translation>Código do produto (CODIGO_PRODUTO); 0, o padrão, são todos os produtos.</translation>
    </message>
    <message>
        <source>Entries by piece type and qualification.</source>
        <translation>Entradas por tipo de peça e habilitação.</translation>
    </message>
    <message>
        <source>Leaves the signature lines out.</source>
        <translation>Omite as linhas de assinatura.</translation>
    </message>
    <message>
        <source>Breaks the outputs by US lot.</source>
        <translation>Quebra as saídas por Lote EUA.</translation>
    </message>
    <message>
        <source>Prints each order&apos;s yield and a yield summary at the end of the report.</source>
        <translation>Imprime o rendimento de cada OP e um resumo de rendimento no fim do relatório.</translation>
    </message>
    <message>
        <source>--%1: &quot;%2&quot; is not a date written YYYY-MM-DD or dd/mm/yyyy</source>
        <translation>--%1: &quot;%2&quot; não é uma data escrita AAAA-MM-DD ou dd/mm/aaaa</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argumento inesperado &quot;%1&quot;</translation>
    </message>
    <message>
        <source>missing the statement</source>
        <translation>falta a instrução</translation>
    </message>
    <message>
        <source>give the statement as one argument</source>
        <translation>informe a instrução como um só argumento</translation>
    </message>
    <message>
        <source>Runs a query with the user&apos;s own rights (not the module&apos;s role) and prints its rows as CSV.</source>
        <translation>Executa uma consulta com os direitos do próprio usuário (não os do papel do módulo) e imprime as linhas em CSV.</translation>
    </message>
    <message>
        <source>SQL</source>
        <translation>SQL</translation>
    </message>
    <message>
        <source>The connection text.</source>
        <translation>O texto de conexão.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not %3</source>
        <translation>%1: &quot;%2&quot; não é %3</translation>
    </message>
    <message>
        <source>%1: line %2 of %3 holds an item that is not %4</source>
        <translation>%1: a linha %2 de %3 tem um item que não é %4</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>um número inteiro</translation>
    </message>
    <message>
        <source>a destination&apos;s abbreviation (1 to 10 characters)</source>
        <translation>uma sigla de destino (de 1 a 10 caracteres)</translation>
    </message>
    <message>
        <source>--max-rows needs a whole number of 1 or more, not &quot;%1&quot;</source>
        <translation>--max-rows precisa de um número inteiro de 1 ou mais, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the statement is empty</source>
        <translation>a instrução está vazia</translation>
    </message>
    <message>
        <source>stopped after %1 rows: the result has more (--max-rows %2)</source>
        <translation>parou após %1 linhas: o resultado tem mais (--max-rows %2)</translation>
    </message>
    <message>
        <source>stopped after %1 rows: the next would pass %2 bytes of text</source>
        <translation>parou após %1 linhas: a próxima passaria de %2 bytes de texto</translation>
    </message>
    <message>
        <source>Stops after N rows (default 100000).</source>
        <translation>Para após N linhas (padrão 100000).</translation>
    </message>
    <message>
        <source>warning: --%1 runs from %2 back to %3 and selects nothing</source>
        <translation>aviso: --%1 vai de %2 para trás até %3 e não seleciona nada</translation>
    </message>
    <message>
        <source>--%1 needs a file or folder name, not an empty one</source>
        <translation>--%1 precisa de um nome de arquivo ou pasta, não de um vazio</translation>
    </message>
    <message>
        <source>--issued-at: &quot;%1&quot; is not a time written YYYY-MM-DDTHH:MM:SS</source>
        <translation>--issued-at: &quot;%1&quot; não é uma hora escrita AAAA-MM-DDTHH:MM:SS</translation>
    </message>
    <message>
        <source>--%1 goes with --pdf FILE</source>
        <translation>--%1 só vale com --pdf ARQUIVO</translation>
    </message>
    <message>
        <source>Writes relatorio.csv, entradas.csv, entradas_habilitacao.csv and rendimento.csv into DIR.</source>
        <translation>Grava relatorio.csv, entradas.csv, entradas_habilitacao.csv e rendimento.csv em PASTA.</translation>
    </message>
    <message>
        <source>Writes the PDF as PDF/A-3b with the CSV files, the request (parametros.json) and their SHA-256 (manifesto.json) inside.</source>
        <translation>Grava o PDF como PDF/A-3b com os arquivos CSV, o pedido (parametros.json) e os seus SHA-256 (manifesto.json) dentro.</translation>
    </message>
    <message>
        <source>The issue time the report prints and the PDF carries, for a re-run; default: now.</source>
        <translation>A hora de emissão que o relatório imprime e o PDF leva, para uma nova execução; padrão: agora.</translation>
    </message>
    <message>
        <source>--size must be demo, bench or year, not &quot;%1&quot;</source>
        <translation>--size deve ser demo, bench ou year, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--history-years must be a whole number from 0 to %1</source>
        <translation>--history-years deve ser um número inteiro de 0 a %1</translation>
    </message>
    <message>
        <source>demo (a few thousand lots, the default), bench (300 orders in 30 days) or year (3,650 orders in 365 days).</source>
        <translation>demo (alguns milhares de lotes, o padrão), bench (300 ordens em 30 dias) ou year (3.650 ordens em 365 dias).</translation>
    </message>
    <message>
        <source>Years of earlier production before those days, at the same rate.</source>
        <translation>Anos de produção anterior a esses dias, no mesmo ritmo.</translation>
    </message>
    <message>
        <source>Shows no progress on the terminal.</source>
        <translation>Não mostra o andamento no terminal.</translation>
    </message>
    <message>
        <source>Running the request...</source>
        <translation>Executando a consulta...</translation>
    </message>
    <message>
        <source>Writing the CSV files...</source>
        <translation>Gravando os arquivos CSV...</translation>
    </message>
    <message>
        <source>PDF: laying out the first page...</source>
        <translation>PDF: montando a primeira página...</translation>
    </message>
    <message>
        <source>PDF: %1 pages written</source>
        <translation>PDF: %1 páginas gravadas</translation>
    </message>
    <message>
        <source>Writing the workbook...</source>
        <translation>Gravando a planilha...</translation>
    </message>
</context>
</TS>
