#include "db/reserved_words.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <vector>

namespace db {

namespace {

// The words of embedded/oracle/reserved_words.sql, which role.sql checks too; the build
// writes them out as a list of quoted words.
constexpr std::u16string_view kWords[] = {
#include "reserved_words.inc"
};

} // namespace

bool isOracleReservedWord(QStringView word)
{
    static const std::vector<std::u16string_view> sorted = [] {
        std::vector<std::u16string_view> words(std::begin(kWords), std::end(kWords));
        std::sort(words.begin(), words.end());
        return words;
    }();
    const QString upper = word.toString().toUpper();
    const std::u16string_view key(reinterpret_cast<const char16_t *>(upper.utf16()), upper.size());
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

} // namespace db
