#pragma once
// While one of these lives, the C library formats and reads numbers in the calling thread as the
// "C" locale does ('.' decimal mark, no grouping), whatever locale the process runs under; other
// threads and the process-wide locale are left alone (the module lives in its host's process).
// For libraries that write numbers meant for programs with printf (the workbook's cells), where
// Qt's start-up has set LC_NUMERIC from the workstation's regional settings.

namespace plaintext {

class CNumericScope {
public:
    CNumericScope();
    ~CNumericScope(); // the thread's earlier locale again
    CNumericScope(const CNumericScope &) = delete;
    CNumericScope &operator=(const CNumericScope &) = delete;

private:
#if defined(_WIN32)
    int previousMode_ = 0;          // per-thread locales or not, before
    char previousNumeric_[64] = {}; // the thread's LC_NUMERIC before
#else
    void *scoped_ = nullptr;   // the locale in use while the scope lives (locale_t)
    void *previous_ = nullptr; // the thread's locale before it (locale_t)
#endif
};

} // namespace plaintext
