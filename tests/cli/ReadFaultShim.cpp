// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Preloaded into sorvane-calc by the tests to make its standard input fail
// the way a disk or a terminal does, which no file or pipe can be made to:
//   SORVANE_TEST_EIO_AFTER=N   reads of fd 0 fail with EIO once N bytes are read
//   SORVANE_TEST_EINTR=1       every read of fd 0 is first interrupted (EINTR)
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

ReadFunction realRead() {
    static const auto function = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    return function;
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
    const ssize_t count = realRead()(fd, buffer, size);
    if (fd == STDIN_FILENO && count > 0) {
        delivered += count;
    }
    return count;
}
