#include "errors/catalogue.h"

namespace errors {

namespace {

// The text of each id, in UTF-8. A switch rather than an array: the compiler refuses an id
// without a text here (the warning below is an error in this file) and two ids with one number
// (a duplicate case value).
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
const char *utf8Text(Message id)
{
    switch (id) {
    // 10xx: message boxes of the report window and the search dialogs.
    case Message::ProductNotFound: return "ATENÇÃO! Produto não localizado. Por favor verifique.";
    case Message::InvalidDataType: return "Tipo de dado inválido!";
    case Message::ServerClockDiffers:
        return "Data/hora do servidor é muito diferente do computador local.";
    case Message::ChooseActiveOrInactive:
        return "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";
    case Message::InvalidSearchOperator: return "Operador de pesquisa inválido: '%1'";
    case Message::InvalidNumber: return "'%1' não é um número válido.";
    case Message::InvalidInteger: return "'%1' não é um número inteiro válido.";
    case Message::InvalidPageNumber: return "'%1' não é um número de página válido.";
    case Message::UnknownError: return "Erro desconhecido.";
    case Message::DatabaseError: return "Erro no banco de dados: %1";
    case Message::RoutineNotImplemented: return "Rotina Não Implementada";
    // 11xx: status texts of the preview, its find bar and the request's progress.
    case Message::ReportHasNoPages: return "O relatório não tem páginas";
    case Message::PageOfPages: return "Página %1 de %2";
    case Message::TextNotFound: return "Texto não encontrado";
    case Message::MatchOfMatches: return "%1 de %2";
    case Message::GeneratingReport: return "Gerando o relatório...";
    case Message::Printing: return "Imprimindo...";
    case Message::SavingPdf: return "Salvando o PDF...";
    case Message::ExportingWorkbook: return "Exportando para o Excel...";
    case Message::PdfSaved: return "PDF salvo em %1";
    case Message::WorkbookSaved: return "Planilha salva em %1";
    case Message::SelectingReportData: return "Selecionando os dados do relatório...";
    case Message::BuildingPages: return "Montando as páginas: %1";
    // 12xx: files and the printer.
    case Message::CannotCreateFile: return "Não foi possível criar o arquivo %1: %2";
    case Message::CannotWriteFile: return "Não foi possível gravar o arquivo %1.";
    case Message::CannotWriteFileBecause: return "Não foi possível gravar o arquivo %1: %2";
    case Message::WorkbookWrittenInPart: return "a planilha foi gravada só em parte";
    case Message::WorkbookNotCreated: return "a planilha não pôde ser criada";
    case Message::CannotStartPrinting: return "Não foi possível iniciar a impressão em %1.";
    case Message::CannotOpenLog: return "Não foi possível abrir o arquivo de log %1: %2";
    case Message::CannotWriteLog: return "Não foi possível gravar o arquivo de log %1: %2";
    case Message::InvalidLogName:
        return "Nome de log inválido \"%1\": não pode conter '/', '\\', ':' nem '..'";
    case Message::WorkbookTextCut:
        return "Texto cortado: tinha %1 caracteres, e uma célula do Excel aceita até %2.";
    case Message::WorkbookTooManyRows: return "a folha \"%1\" passou do limite de linhas do Excel";
    case Message::WorkbookLibraryError:
        return "a biblioteca de planilhas recusou um valor (erro %1: %2)";
    // 13xx: reports whose definition and data do not match.
    case Message::ReportFieldMissing: return "Relatório %1: os dados não têm o campo %2.";
    case Message::ReportElementMissing: return "O relatório %1 não tem o elemento %2.";
    case Message::ReportDatesMissing: return "As datas de produção e de abate devem ser informadas.";
    case Message::StatementMissing: return "A instrução %1 não existe no módulo.";
    // 14xx: search statements the search dialogs cannot run.
    case Message::ConnectionNotOpen: return "A conexão com o banco de dados não está aberta.";
    case Message::SearchFieldNotFound: return "Campo '%1' não encontrado.";
    case Message::SearchFieldOutOfRange: return "Índice de campo fora dos limites: %1";
    case Message::SearchWithoutKeyColumn: return "A instrução da pesquisa não tem coluna chave.";
    case Message::SearchTooManyColumns: return "A pesquisa tem mais de %1 colunas para mostrar.";
    case Message::SearchMarkersLost: return "A instrução da pesquisa perdeu suas marcas.";
    // 15xx: the module towards its host and its settings.
    case Message::ModuleReleased: return "O módulo R20 já foi liberado (LibExit).";
    case Message::HostWithoutWidgets:
        return "O programa hospedeiro não tem um QApplication: o módulo R20 não pode abrir suas "
               "janelas.";
    case Message::UnexpectedModuleError: return "Erro inesperado no módulo R20.";
    case Message::RolePasswordNotSet:
        return "A senha do papel não está definida (R20_ROLE_PASSWORD ou %1 em %2).";
    case Message::RolePasswordMalformed:
        return "A senha do papel em %1 é inválida: não pode ter aspas duplas nem o caractere nulo, "
               "e tem no máximo 1024 bytes.";
    case Message::SettingsFileIsLink:
        return "O arquivo de configurações %1 é um link simbólico: nada é gravado através de um link.";
    case Message::SettingsFileNotSettings:
        return "%1 existe e não é um arquivo de configurações: nada foi gravado nele.";
    case Message::SettingsFileOtherOwner:
        return "O arquivo de configurações %1 pertence a outro usuário.";
    case Message::CompanyNotWholeNumber: return "Código de empresa inválido: '%1'.";
    case Message::CompanyNotPermitted: return "O usuário não tem permissão para a empresa %1.";
    case Message::ConnectionTextTooLong: return "O texto de conexão passa de %1 bytes.";
    case Message::ConnectionFileNotText:
        return "%1 não é um texto de conexão: não é texto UTF-8 (linhas NOME=valor).";
    case Message::ConnectionFileWithoutServer:
        return "O texto de conexão %1 não tem SERVER NAME (o banco de dados).";
    case Message::ConnectionFileCompanyNotNumber:
        return "O texto de conexão %1 tem DEFAULT COMPANY='%2': o código da empresa é um número "
               "inteiro.";
    // 16xx: the database's failures as the error box says them; the Oracle session's own.
    case Message::DatabaseUnreachable:
        return "Sem conexão com o banco de dados (%1): a conexão caiu ou não pôde ser aberta. "
               "Verifique a rede e tente de novo.";
    case Message::DatabaseLoginRefused:
        return "O banco de dados recusou o acesso (%1): verifique o usuário e a senha.";
    case Message::DatabaseConstraint:
        return "O banco de dados recusou a gravação por uma regra de integridade (%1).";
    case Message::DatabaseErrorWithoutCode: return "Erro no banco de dados.";
    case Message::ErrorReference: return "Código do erro: %1";
    case Message::OracleEnvironmentFailed:
        return "Não foi possível iniciar o cliente Oracle (situação %1).";
    case Message::OracleErrorHandleFailed:
        return "Não foi possível preparar o cliente Oracle para receber erros.";
    case Message::OracleCallFailed: return "Uma chamada ao cliente Oracle falhou (situação %1).";
    case Message::ConnectionWasLost:
        return "A conexão com o banco de dados foi perdida (ORA-%1); abra a conexão de novo "
               "para continuar.";
    // 17xx: why a file or folder could not be written.
    case Message::CannotCreateFolder: return "Não foi possível criar a pasta %1: %2";
    case Message::ReasonNameTooLong: return "o nome é longo demais para o sistema de arquivos";
    case Message::ReasonAccessDenied: return "acesso negado";
    case Message::ReasonDiskFull: return "não há espaço no disco";
    case Message::ReasonFileTooLarge: return "o arquivo passou do tamanho permitido";
    case Message::ReasonQuotaExceeded: return "a cota de disco do usuário acabou";
    case Message::ReasonFolderMissing: return "a pasta não existe";
    case Message::ReasonNotAFolder: return "uma parte do caminho não é uma pasta";
    case Message::ReasonIsAFolder: return "é uma pasta";
    case Message::ReasonReadOnlyFileSystem: return "o sistema de arquivos só permite leitura";
    case Message::ReasonSystemError: return "erro %1 do sistema (%2)";
    case Message::FileNotRegular: return "%1 não é um arquivo comum.";
    case Message::FileTooLarge: return "O arquivo %1 passa de %2 bytes.";
    case Message::CannotReadFile: return "Não foi possível ler o arquivo %1: %2";
    case Message::ReasonFolderReplaced:
        return "a pasta foi trocada por outra durante a gravação; nada foi gravado nela";
    // 11xx: the preview while the pages are being laid out.
    case Message::PageWhilePagesArrive: return "Página %1 - Gerando páginas... %2";
    case Message::WaitingForPage: return "Aguardando a página %1 - Gerando páginas... %2";
    case Message::WaitingForLastPage: return "Aguardando a última página - Gerando páginas... %1";
    case Message::DatabaseCallTimedOut:
        return "O banco de dados não respondeu a tempo à consulta %1 (%2), que foi interrompida. "
               "Uma tabela pode estar bloqueada por outro programa: tente de novo mais tarde.";
    // 18xx: files and folders that other users could change.
    case Message::ReasonFolderNotPrivate:
        return "a pasta pertence a outro usuário ou outros usuários podem entrar nela";
    case Message::FileIsLink:
        return "%1 é um link simbólico: o módulo não lê nem grava através de um link.";
    case Message::FileChangeableByOthers:
        return "O arquivo %1 pertence a outro usuário e outros usuários podem alterá-lo.";
    case Message::FolderIsLink:
        return "A pasta %1 é um link simbólico: nada é gravado através de um link.";
    case Message::FolderOtherOwner: return "A pasta %1 pertence a outro usuário: nada é gravado nela.";
    case Message::SettingsFolderShared:
        return "A pasta %1 pode ser alterada por outros usuários: as configurações não são "
               "gravadas nela.";
    case Message::ReasonTemporaryReplaced:
        return "o arquivo temporário foi trocado ou removido por outro programa durante a gravação";
    case Message::ReasonFileMissing: return "o arquivo não existe";
    // 19xx: the trace.
    case Message::TraceNothingFound:
        return "Nada encontrado para rastrear: %1. Verifique os dados informados.";
    case Message::TraceWeighingWithoutCarcass: return "Pesagem %1 sem carcaça (registro de abate).";
    case Message::TraceCarcassWithoutSlaughterLot:
        return "Carcaça de sequência %1 (abate %2) sem lote de abate.";
    case Message::TraceBoxWithoutSalesOrder: return "Caixa %1 sem ordem de venda.";
    case Message::TraceBoxWithoutDestination: return "Caixa %1: a ordem de venda %2 não tem destino.";
    case Message::TraceOrderWithoutCertificate: return "Ordem %1 sem certificado sanitário.";
    case Message::TraceInputWithoutSif: return "Pesagem %1 sem SIF de origem.";
    case Message::TraceMixedSlaughterSifs:
        return "Ordem %1: quartos de %2 SIFs de abate; o lote de desossa deve vir de um só "
               "abatedouro.";
    case Message::TraceMixedProductionDays:
        return "Ordem %1: caixas de %2 dias de produção; o lote de desossa deve ser de um só dia.";
    case Message::TraceDone: return "Rastreio concluído em %1 s; %2 ordens, %3 caixas";
    case Message::TraceNumberInvalid:
        return "'%1' não serve como %2: informe um número inteiro maior que zero.";
    case Message::TraceTextMissing: return "Informe %1.";
    // 20xx: the PDF as evidence.
    case Message::RequestFieldInvalid:
        return "O pedido gravado em %1 não pode ser lido: o campo %2 falta ou não é do tipo esperado.";
    case Message::CertificateNotPkcs12:
        return "O arquivo %1 não é um certificado digital PKCS#12 (.pfx ou .p12).";
    case Message::CertificateWrongPassword:
        return "A senha não abre o certificado %1. Confira a senha e tente de novo.";
    case Message::CertificateExpired:
        return "O certificado de %1 venceu em %2; renove o certificado para assinar.";
    case Message::CertificateNotYetValid: return "O certificado de %1 só vale a partir de %2.";
    case Message::CertificateWithoutKey:
        return "O arquivo %1 não traz a chave privada do certificado, sem a qual não se assina.";
    case Message::SigningFailed: return "Não foi possível assinar o PDF: %1";
    case Message::SignPasswordMissing:
        return "Falta a senha do certificado: informe-a num arquivo (--sign-password-file) ou na "
               "variável de ambiente R20_SIGN_PASSWORD.";
    case Message::NotAReadablePdf: return "%1 não é um PDF que se possa conferir: %2";
    }
    return nullptr;
}
#pragma GCC diagnostic pop

} // namespace

QString reference(Message id)
{
    return QStringLiteral("R20-%1").arg(number(id));
}

QList<Message> allMessages()
{
    QList<Message> ids;
    for (int n = kFirstNumber; n <= kLastNumber; ++n)
        if (utf8Text(Message(n)))
            ids << Message(n);
    return ids;
}

QString pattern(Message id)
{
    return QString::fromUtf8(utf8Text(id));
}

QString text(Message id, const QStringList &arguments)
{
    const QString p = pattern(id);
    QString out;
    out.reserve(p.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        const bool placeholder =
            p[i] == u'%' && i + 1 < p.size() && p[i + 1] >= u'1' && p[i + 1] <= u'9';
        const qsizetype index = placeholder ? p[i + 1].unicode() - u'1' : -1;
        if (placeholder && index < arguments.size()) {
            out += arguments[index];
            ++i;
        } else {
            out += p[i];
        }
    }
    return out;
}

} // namespace errors
