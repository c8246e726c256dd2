#include "errors/catalogue.h"

namespace errors {

namespace {

struct Entry {
    Message id;
    const char *text;   // UTF-8
};

// One line per id, in the enum's order (checked below).
constexpr Entry kCatalogue[] = {
    {Message::ProductNotFound, "ATENÇÃO! Produto não localizado. Por favor verifique."},
    {Message::InvalidDataType, "Tipo de dado inválido!"},
    {Message::ServerClockDiffers, "Data/hora do servidor é muito diferente do computador local."},
    {Message::ChooseActiveOrInactive, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"},
    {Message::InvalidSearchOperator, "Operador de pesquisa inválido: '%1'"},
    {Message::InvalidNumber, "'%1' não é um número válido."},
    {Message::InvalidInteger, "'%1' não é um número inteiro válido."},
    {Message::InvalidPageNumber, "'%1' não é um número de página válido."},
    {Message::UnknownError, "Erro desconhecido."},
    {Message::DatabaseError, "Erro no banco de dados: %1"},
    {Message::RoutineNotImplemented, "Rotina Não Implementada"},

    {Message::ReportHasNoPages, "O relatório não tem páginas"},
    {Message::PageOfPages, "Página %1 de %2"},
    {Message::TextNotFound, "Texto não encontrado"},
    {Message::MatchOfMatches, "%1 de %2"},
    {Message::GeneratingReport, "Gerando o relatório..."},
    {Message::Printing, "Imprimindo..."},
    {Message::SavingPdf, "Salvando o PDF..."},
    {Message::ExportingWorkbook, "Exportando para o Excel..."},
    {Message::PdfSaved, "PDF salvo em %1"},
    {Message::WorkbookSaved, "Planilha salva em %1"},
    {Message::SelectingReportData, "Selecionando os dados do relatório..."},
    {Message::BuildingPages, "Montando as páginas: %1"},

    {Message::CannotCreateFile, "Não foi possível criar o arquivo %1: %2"},
    {Message::CannotWriteFile, "Não foi possível gravar o arquivo %1."},
    {Message::CannotWriteFileBecause, "Não foi possível gravar o arquivo %1: %2"},
    {Message::WorkbookWrittenInPart, "a planilha foi gravada só em parte"},
    {Message::WorkbookNotCreated, "a planilha não pôde ser criada"},
    {Message::CannotStartPrinting, "Não foi possível iniciar a impressão em %1."},
    {Message::CannotOpenLog, "Não foi possível abrir o arquivo de log %1: %2"},
    {Message::CannotWriteLog, "Não foi possível gravar o arquivo de log %1: %2"},
    {Message::InvalidLogName, "Nome de log inválido \"%1\": não pode conter '/', '\\', ':' nem '..'"},

    {Message::ReportFieldMissing, "Relatório %1: os dados não têm o campo %2."},
    {Message::ReportElementMissing, "O relatório %1 não tem o elemento %2."},
    {Message::ReportDatesMissing, "As datas de produção e de abate devem ser informadas."},
    {Message::StatementMissing, "A instrução %1 não existe no módulo."},

    {Message::ConnectionNotOpen, "A conexão com o banco de dados não está aberta."},
    {Message::SearchFieldNotFound, "Campo '%1' não encontrado."},
    {Message::SearchFieldOutOfRange, "Índice de campo fora dos limites: %1"},
    {Message::SearchWithoutKeyColumn, "A instrução da pesquisa não tem coluna chave."},
    {Message::SearchTooManyColumns, "A pesquisa tem mais de %1 colunas para mostrar."},
    {Message::SearchMarkersLost, "A instrução da pesquisa perdeu suas marcas."},

    {Message::ModuleReleased, "O módulo R20 já foi liberado (LibExit)."},
    {Message::HostWithoutWidgets,
     "O programa hospedeiro não tem um QApplication: o módulo R20 não pode abrir suas janelas."},
    {Message::UnexpectedModuleError, "Erro inesperado no módulo R20."},
    {Message::RolePasswordNotSet, "A senha do papel não está definida (R20_ROLE_PASSWORD ou %1 em %2)."},
    {Message::RolePasswordMalformed,
     "A senha do papel em %1 é inválida: só letras maiúsculas e dígitos, começando por uma letra, "
     "no máximo 30, e nenhuma palavra reservada do Oracle."},
    {Message::CompanyNotWholeNumber, "Código de empresa inválido: '%1'."},
    {Message::CompanyNotPermitted, "O usuário não tem permissão para a empresa %1."},
    {Message::ConnectionTextTooLong, "O texto de conexão passa de %1 bytes."},
    {Message::FileNotRegular, "%1 não é um arquivo comum."},
    {Message::FileTooLarge, "O arquivo %1 passa de %2 bytes."},
    {Message::CannotReadFile, "Não foi possível ler o arquivo %1: %2"},
};

constexpr bool inEnumOrder()
{
    int i = 0;
    for (const Entry &entry : kCatalogue)
        if (int(entry.id) != i++)
            return false;
    return i == kMessageCount;
}
static_assert(inEnumOrder(), "the catalogue needs one line per id, in the enum's order");

} // namespace

QString pattern(Message id)
{
    return QString::fromUtf8(kCatalogue[int(id)].text);
}

QString text(Message id, const QStringList &arguments)
{
    const QString p = pattern(id);
    QString out;
    out.reserve(p.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        const bool placeholder = p[i] == u'%' && i + 1 < p.size() && p[i + 1] >= u'1' && p[i + 1] <= u'9';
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
