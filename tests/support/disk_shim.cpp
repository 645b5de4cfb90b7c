// Loaded into vemo-settings with LD_PRELOAD, it makes the tool meet what the tests cannot
// make otherwise without root and kernel modules:
//   VEMO_LINK_ERRNO=N       link() and linkat() fail with errno N for a new name under the
//   VEMO_LINK_UNDER=FOLDER  folder, as on a vfat or exfat disk or some network shares
//                           (EPERM, EOPNOTSUPP, ...);
//   VEMO_RENAME_ONTO=NAME   at a rename onto a file of that name (rename(), renameat()
//   VEMO_RENAME_DOES=WHAT   and renameat2(), which mv calls), "kill": the tool is killed
//                           there (SIGKILL); "stop": it stops there (SIGSTOP) until it is
//                           continued; "stop after": it renames, then stops; a number N:
//                           the rename fails with errno N;
//   VEMO_FLOCK_ERRNO=N      flock() fails with errno N, as on a disk that takes no locks
//                           (ENOLCK on some network shares);
//   VEMO_EXCHANGE_ERRNO=N   renameat2() with RENAME_EXCHANGE or RENAME_NOREPLACE fails
//                           with errno N (after its stop or kill, as above), as on a disk
//                           that takes neither (EINVAL on some network shares).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

namespace {

bool linkRefused(const char *to)
{
    const char *error = std::getenv("VEMO_LINK_ERRNO");
    const char *under = std::getenv("VEMO_LINK_UNDER");
    if (error == nullptr || under == nullptr || std::strncmp(to, under, std::strlen(under)) != 0)
        return false;
    errno = std::atoi(error);
    return true;
}

// What a rename onto `to` does: Go on; Refused (errno set); or go on, then Stop. A kill,
// or a stop before the rename, happens here.
enum Turn { Go, Refused, Stop };
Turn renameTurn(const char *to)
{
    const char *onto = std::getenv("VEMO_RENAME_ONTO");
    const char *does = std::getenv("VEMO_RENAME_DOES");
    const char *name = std::strrchr(to, '/');
    if (onto == nullptr || does == nullptr || std::strcmp(name != nullptr ? name + 1 : to, onto) != 0)
        return Go;
    if (std::strcmp(does, "kill") == 0) {
        std::raise(SIGKILL);
    } else if (std::strcmp(does, "stop") == 0) {
        std::raise(SIGSTOP);
        return Go;
    } else if (std::strcmp(does, "stop after") == 0) {
        return Stop;
    }
    errno = std::atoi(does);
    return Refused;
}

// Renames with `rename` where `to` is to be renamed onto, as renameTurn says.
template <typename Rename>
int renamed(const char *to, Rename rename)
{
    const Turn turn = renameTurn(to);
    if (turn == Refused)
        return -1;
    const int done = rename();
    if (turn == Stop) {
        const int saved = errno;
        std::raise(SIGSTOP);
        errno = saved;
    }
    return done;
}

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int link(const char *from, const char *to)
{
    if (linkRefused(to))
        return -1;
    return real<int (*)(const char *, const char *)>("link")(from, to);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    if (linkRefused(to))
        return -1;
    return real<int (*)(int, const char *, int, const char *, int)>("linkat")(fromFolder, from, toFolder, to, flags);
}

int flock(int fd, int operation)
{
    if (const char *error = std::getenv("VEMO_FLOCK_ERRNO")) {
        errno = std::atoi(error);
        return -1;
    }
    return real<int (*)(int, int)>("flock")(fd, operation);
}

int rename(const char *from, const char *to)
{
    return renamed(to, [&] { return real<int (*)(const char *, const char *)>("rename")(from, to); });
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    return renamed(to, [&] {
        return real<int (*)(int, const char *, int, const char *)>("renameat")(fromFolder, from, toFolder, to);
    });
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    return renamed(to, [&] {
        const char *error = std::getenv("VEMO_EXCHANGE_ERRNO");
        if (error != nullptr && (flags & (RENAME_EXCHANGE | RENAME_NOREPLACE)) != 0) {
            errno = std::atoi(error);
            return -1;
        }
        return real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(fromFolder, from,
                                                                                             toFolder, to, flags);
    });
}

} // extern "C"
