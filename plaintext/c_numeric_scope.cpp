#include "plaintext/c_numeric_scope.h"

#include <clocale>
#include <cstring>
#include <new>

#if !defined(_WIN32)
#include <locale.h>
#endif

namespace plaintext {

#if defined(_WIN32)

CNumericScope::CNumericScope()
{
    previousMode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    std::strncpy(previousNumeric_, numeric ? numeric : "C", sizeof previousNumeric_ - 1);
    std::setlocale(LC_NUMERIC, "C");
}

CNumericScope::~CNumericScope()
{
    std::setlocale(LC_NUMERIC, previousNumeric_);
    _configthreadlocale(previousMode_);
}

#else

CNumericScope::CNumericScope()
{
    // The thread's own locale (the global one unless it set another), with C numbers.
    const locale_t current = uselocale(locale_t(nullptr));
    const locale_t copy = duplocale(current);
    const locale_t scoped = copy ? newlocale(LC_NUMERIC_MASK, "C", copy) : locale_t(nullptr);
    if (!scoped) {
        if (copy)
            freelocale(copy);
        throw std::bad_alloc(); // newlocale fails for "C" only when memory is short
    }
    scoped_ = scoped;
    previous_ = uselocale(scoped);
}

CNumericScope::~CNumericScope()
{
    uselocale(locale_t(previous_));
    freelocale(locale_t(scoped_));
}

#endif

} // namespace plaintext
