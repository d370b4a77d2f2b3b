#pragma once

#include <csignal>
#include <sys/resource.h>

namespace nodewharf::test
{
/** While it lives, no file of this process may grow past `bytes`: a write beyond it fails with EFBIG, as one
    on a full disk fails with ENOSPC, without filling a disk or needing root. SIGXFSZ, which would end the
    process, is ignored meanwhile. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    struct rlimit previous
    {
    };
    void (*previousHandler) (int) = SIG_DFL;
};
} // namespace nodewharf::test
