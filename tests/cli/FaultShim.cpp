// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Preloaded into sorvane-calc and the export writer's test to make the
// system fail the way a disk, a terminal or a network file system does, which
// no file or pipe can be made to:
//   SORVANE_TEST_EIO_AFTER=N   reads of fd 0 fail with EIO once N bytes are read
//   SORVANE_TEST_EINTR=1       every read of fd 0 is first interrupted (EINTR)
//   SORVANE_TEST_SYNC_EIO=1    fsync and fdatasync fail with EIO
//   SORVANE_TEST_CLOSE_EIO=1   closing a regular file open for writing closes
//                              it but fails with EIO (as NFS reports a quota)
// The variables are read at each call, so that a test may set them in its
// own process between cases.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isSet(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr && text[0] == '1';
}

long long numberFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    return text == nullptr ? -1 : std::atoll(text);
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    static long long delivered = 0;
    static bool interruptNext = true;
    if (fd == STDIN_FILENO) {
        const long long failAfter = numberFromEnvironment("SORVANE_TEST_EIO_AFTER");
        if (failAfter >= 0 && delivered >= failAfter) {
            errno = EIO;
            return -1;
        }
        if (numberFromEnvironment("SORVANE_TEST_EINTR") == 1) {
            interruptNext = !interruptNext;
            if (!interruptNext) {
                errno = EINTR;
                return -1;
            }
        }
        if (failAfter >= 0 && static_cast<long long>(size) > failAfter - delivered) {
            size = static_cast<size_t>(failAfter - delivered);
        }
    }
    static const auto realRead = real<ssize_t (*)(int, void*, size_t)>("read");
    const ssize_t count = realRead(fd, buffer, size);
    if (fd == STDIN_FILENO && count > 0) {
        delivered += count;
    }
    return count;
}

extern "C" int fsync(int fd) {
    static const auto function = real<int (*)(int)>("fsync");
    if (isSet("SORVANE_TEST_SYNC_EIO")) {
        errno = EIO;
        return -1;
    }
    return function(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto function = real<int (*)(int)>("fdatasync");
    if (isSet("SORVANE_TEST_SYNC_EIO")) {
        errno = EIO;
        return -1;
    }
    return function(fd);
}

extern "C" int close(int fd) {
    static const auto function = real<int (*)(int)>("close");
    struct stat status {};
    const int flags = fcntl(fd, F_GETFL);
    const bool failing = isSet("SORVANE_TEST_CLOSE_EIO") && flags >= 0 &&
                         (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &status) == 0 &&
                         S_ISREG(status.st_mode);
    const int result = function(fd);
    if (failing && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}
