// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// Preloaded (LD_PRELOAD) into a Qt program run under callgrind by
// instructions.sh, to mark two points of its start in the instruction count:
//
//   first paint  the first image the program sends to the X server (the
//                backing store's xcb_shm_put_image, or xcb_put_image
//                without MIT-SHM);
//   idle         the first time after that the main thread would wait in
//                poll()/ppoll() with nothing ready: the event loop has done
//                all the start's work.
//
// At each point it asks callgrind to dump the counts (which also zeroes
// them), so part 1 of the output is exec to first paint and part 2 first
// paint to idle. At idle the program ends with _exit(0): what follows is
// waiting, not start-up. The same library is preloaded into Sorvane and the
// floor program, so it costs both the same; outside valgrind the client
// requests do nothing. Nothing of this is built into the shipped program.
#include <valgrind/callgrind.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<bool> gPainted{false};
std::atomic<bool> gIdle{false};

// The xcb libraries are loaded with the platform plugin, after this library;
// look the real functions up in them by name when first called.
void* realSymbol(const char* library, const char* name) {
    if (void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD))
        return dlsym(handle, name);
    return dlsym(RTLD_NEXT, name);
}

void markPaint(const char* function, uint32_t drawable) {
    // SORVANE_MARKS_TRACE=1 shows every call, to check that the first one is
    // the window's frame (compare the drawable with xwininfo's window id).
    static const bool trace = getenv("SORVANE_MARKS_TRACE") != nullptr;
    if (trace)
        fprintf(stderr, "startup-marks: %s to 0x%x\n", function, drawable);
    bool expected = false;
    if (gPainted.compare_exchange_strong(expected, true))
        CALLGRIND_DUMP_STATS_AT("first paint");
}

bool onMainThread() {
    return syscall(SYS_gettid) == getpid();
}

// Called before a poll that may block: if nothing is ready, the loop is idle.
bool becomesIdle(struct pollfd* fds, nfds_t count, bool mayBlock) {
    if (!mayBlock || !gPainted.load() || gIdle.load() || !onMainThread())
        return false;
    using PollFn = int (*)(struct pollfd*, nfds_t, int);
    static auto realPoll = reinterpret_cast<PollFn>(dlsym(RTLD_NEXT, "poll"));
    if (realPoll(fds, count, 0) != 0)
        return false;
    gIdle.store(true);
    CALLGRIND_DUMP_STATS_AT("idle");
    _exit(0);
}

} // namespace

extern "C" {

// xcb's cookies are structs of one unsigned int; the arguments are passed
// through unchanged, so the exact prototypes are not needed here.
struct Cookie {
    unsigned int sequence;
};

Cookie xcb_shm_put_image(void* c, uint32_t drawable, uint32_t gc, uint16_t totalWidth,
                         uint16_t totalHeight, uint16_t srcX, uint16_t srcY, uint16_t srcWidth,
                         uint16_t srcHeight, int16_t dstX, int16_t dstY, uint8_t depth,
                         uint8_t format, uint8_t sendEvent, uint32_t shmseg, uint32_t offset) {
    using Fn =
        Cookie (*)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                   uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
    static auto real = reinterpret_cast<Fn>(realSymbol("libxcb-shm.so.0", "xcb_shm_put_image"));
    markPaint("xcb_shm_put_image", drawable);
    return real(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX,
                dstY, depth, format, sendEvent, shmseg, offset);
}

Cookie xcb_put_image(void* c, uint8_t format, uint32_t drawable, uint32_t gc, uint16_t width,
                     uint16_t height, int16_t dstX, int16_t dstY, uint8_t leftPad, uint8_t depth,
                     uint32_t length, const uint8_t* data) {
    using Fn = Cookie (*)(void*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t, int16_t, int16_t,
                          uint8_t, uint8_t, uint32_t, const uint8_t*);
    static auto real = reinterpret_cast<Fn>(realSymbol("libxcb.so.1", "xcb_put_image"));
    markPaint("xcb_put_image", drawable);
    return real(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
    using Fn = int (*)(struct pollfd*, nfds_t, int);
    static auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "poll"));
    becomesIdle(fds, count, timeout != 0);
    return real(fds, count, timeout);
}

int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask) {
    using Fn = int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    static auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "ppoll"));
    becomesIdle(fds, count, timeout == nullptr || timeout->tv_sec != 0 || timeout->tv_nsec != 0);
    return real(fds, count, timeout, mask);
}

} // extern "C"
