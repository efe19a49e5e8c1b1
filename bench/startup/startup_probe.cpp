// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// sorvane-startup-probe: launches one X11 program and measures, from the X
// server's own events, how long it takes to map its top-level window and to
// paint it, what memory it holds once shown, how many shared libraries it
// maps and, optionally, how long a keyboard command takes to repaint a region.
//
// Clock. Every time below is CLOCK_MONOTONIC of this machine. The X server
// stamps its events with GetTimeInMillis(), which on Linux reads
// CLOCK_MONOTONIC (or CLOCK_MONOTONIC_COARSE, the same clock at tick
// resolution) in milliseconds, truncated to 32 bits. The probe checks this at
// start with a property-change round trip (the PropertyNotify's server time
// must lie between the monotonic readings taken before and after it) and
// prints the offset it found as clock_offset_ms; a figure far from 0 means
// the two clocks are not comparable and the run should not be trusted.
//
// - start: CLOCK_MONOTONIC read immediately before posix_spawn().
// - map: MapNotify carries no server time, so the probe reads
//   CLOCK_MONOTONIC when the event reaches it (it waits in poll() on the X
//   connection, so this is the server's send time plus one wake-up).
// - first paint: the first DamageNotify with a non-empty area on the mapped
//   window (or its inferiors) at or after the map; figure by the same
//   receipt clock as the map, so that the two are comparable, and the
//   server's own stamp is printed beside it (paint_server_ms). For a window
//   whose background the server fills when it is mapped (xcalc's Athena
//   widgets) this first damage is that fill, and the program's own drawing
//   follows within a millisecond; Qt and GTK windows have no server-filled
//   background, so their first damage is their own first frame.
// - cpu_ms / wait_ms: CPU time of all the program's threads, and their time
//   waiting for a CPU, up to the first paint (/proc/PID/task/*/schedstat).
//   The CPU time hardly changes when other work shares the machine, so it
//   is the steadier figure for comparing changes; the wait shows how much a
//   run was delayed by that other work.
// - click: the KeyPress of the command key and the first DamageNotify that
//   intersects the watched region both carry server times; their difference
//   is click_ms (1 ms resolution). click_rx_ms is the same interval by the
//   probe's clock, from just before the key press is sent to the receipt
//   of that DamageNotify (microsecond resolution, includes two deliveries).
//
// Output: one line of key=value pairs on stdout; a value of -1 means the
// figure could not be taken. Exit status 0 when the window was mapped and
// painted, 1 otherwise, 2 for a usage or set-up error.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Options {
    std::vector<std::string> command;
    std::string match;          // WM_NAME / _NET_WM_NAME / WM_CLASS to accept
                                // when the window carries no _NET_WM_PID
    int settleMs = 500;         // wait after the first paint before reading memory
    int timeoutMs = 20000;      // give up on map / paint after this long
    bool click = false;         // measure the keyboard command
    std::string clickText;      // typed into the focused field before the command
    std::string clickKey = "c"; // pressed with Alt
    // Watched region, in coordinates of a client area of clientW x clientH
    // that is aligned to the bottom-left of the X window (a menu bar, if the
    // toolkit puts one inside the window, sits above it).
    int regionX = 242, regionY = 79, regionW = 405, regionH = 209;
    int clientW = 647, clientH = 302;
    bool trace = false;
    bool listLibs = false;
};

double monoMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Server time (32-bit milliseconds) to this process' monotonic milliseconds,
// given the offset server - monotonic found at start.
double serverToMono(Time server, double offsetMs, double nearMono) {
    // Unwrap the 32-bit stamp around a monotonic reading taken near it.
    const double wrap = 4294967296.0;
    double s = double(uint32_t(server)) - offsetMs;
    double k = std::floor((nearMono - s) / wrap + 0.5);
    return s + k * wrap;
}

void usage() {
    std::fprintf(stderr,
                 "usage: sorvane-startup-probe [--match NAME] [--settle-ms N] [--timeout-ms N]\n"
                 "         [--click] [--click-text TEXT] [--click-key KEY]\n"
                 "         [--region X,Y,W,H] [--client W,H] [--trace] [--list-libs]\n"
                 "         -- PROGRAM [ARGS...]\n");
}

bool parseInts(const std::string& s, std::vector<int>& out, size_t n) {
    out.clear();
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) {
        int v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc() || p != part.data() + part.size())
            return false;
        out.push_back(v);
    }
    return out.size() == n;
}

std::optional<Options> parseArgs(int argc, char** argv) {
    Options o;
    int i = 1;
    auto need = [&](const char* what) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "missing value for %s\n", what);
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (; i < argc; ++i) {
        std::string a = argv[i];
        std::vector<int> v;
        if (a == "--") {
            ++i;
            break;
        } else if (a == "--match") {
            auto s = need("--match");
            if (!s)
                return std::nullopt;
            o.match = *s;
        } else if (a == "--settle-ms") {
            auto s = need("--settle-ms");
            if (!s)
                return std::nullopt;
            o.settleMs = std::atoi(s->c_str());
        } else if (a == "--timeout-ms") {
            auto s = need("--timeout-ms");
            if (!s)
                return std::nullopt;
            o.timeoutMs = std::atoi(s->c_str());
        } else if (a == "--click") {
            o.click = true;
        } else if (a == "--click-text") {
            auto s = need("--click-text");
            if (!s)
                return std::nullopt;
            o.clickText = *s;
        } else if (a == "--click-key") {
            auto s = need("--click-key");
            if (!s)
                return std::nullopt;
            o.clickKey = *s;
        } else if (a == "--region") {
            auto s = need("--region");
            if (!s || !parseInts(*s, v, 4))
                return std::nullopt;
            o.regionX = v[0];
            o.regionY = v[1];
            o.regionW = v[2];
            o.regionH = v[3];
        } else if (a == "--client") {
            auto s = need("--client");
            if (!s || !parseInts(*s, v, 2))
                return std::nullopt;
            o.clientW = v[0];
            o.clientH = v[1];
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--list-libs") {
            o.listLibs = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return std::nullopt;
        }
    }
    for (; i < argc; ++i)
        o.command.emplace_back(argv[i]);
    if (o.command.empty())
        return std::nullopt;
    return o;
}

int ignoreXErrors(Display*, XErrorEvent*) {
    // Windows of the measured program may vanish between an event and the
    // probe's request about them; such errors are expected.
    return 0;
}

std::optional<unsigned long> cardinalProperty(Display* dpy, Window w, Atom prop) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, prop, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) != Success)
        return std::nullopt;
    std::optional<unsigned long> r;
    if (data && type == XA_CARDINAL && format == 32 && n == 1)
        r = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return r;
}

std::string stringProperty(Display* dpy, Window w, Atom prop) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string r;
    if (XGetWindowProperty(dpy, w, prop, 0, 1024, False, AnyPropertyType, &type, &format, &n,
                           &after, &data) == Success &&
        data && format == 8)
        r.assign(reinterpret_cast<char*>(data), n);
    if (data)
        XFree(data);
    std::replace(r.begin(), r.end(), '\0', ' ');
    return r;
}

struct ProcFigures {
    long rssKb = -1;
    long hwmKb = -1;
    int libs = -1;
    std::vector<std::string> libList;
};

long statusField(const std::string& status, const char* key) {
    auto p = status.find(key);
    if (p == std::string::npos)
        return -1;
    return std::strtol(status.c_str() + p + std::strlen(key), nullptr, 10);
}

ProcFigures readProc(pid_t pid) {
    ProcFigures f;
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string s = ss.str();
        f.rssKb = statusField(s, "VmRSS:");
        f.hwmKb = statusField(s, "VmHWM:");
    }
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    if (!maps)
        return f;
    std::set<std::string> libs;
    std::string line;
    while (std::getline(maps, line)) {
        auto slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        std::string path = line.substr(slash);
        if (path.size() > 10 && path.ends_with(" (deleted)"))
            path.resize(path.size() - 10);
        auto base = path.substr(path.rfind('/') + 1);
        // A shared object: name.so or name.so.VERSION.
        auto so = base.find(".so");
        if (so == std::string::npos)
            continue;
        if (so + 3 != base.size() && base[so + 3] != '.')
            continue;
        libs.insert(path);
    }
    f.libs = int(libs.size());
    f.libList.assign(libs.begin(), libs.end());
    return f;
}

// CPU time and run-queue wait of every thread of the process so far, from
// /proc/PID/task/*/schedstat (nanoseconds). Unlike wall-clock time these do
// not grow when other work on the machine delays the program; the wait tells
// how much it was delayed.
struct CpuFigures {
    double cpuMs = -1;
    double waitMs = -1;
};

CpuFigures readSchedstat(pid_t pid) {
    CpuFigures f;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    double cpu = 0, wait = 0;
    bool any = false;
    if (auto* d = opendir(dir.c_str())) {
        while (auto* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream in(dir + "/" + e->d_name + "/schedstat");
            unsigned long long run = 0, queued = 0;
            if (in >> run >> queued) {
                cpu += double(run) / 1e6;
                wait += double(queued) / 1e6;
                any = true;
            }
        }
        closedir(d);
    }
    if (any) {
        f.cpuMs = cpu;
        f.waitMs = wait;
    }
    return f;
}

struct Rect {
    int x, y, w, h;
    bool intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

class Probe {
public:
    Probe(Display* dpy, Options opt) : dpy_(dpy), opt_(std::move(opt)) {}

    int run();

private:
    // Reads every pending event, or waits for one up to the deadline.
    // Returns false when the deadline passed without an event.
    bool waitEvent(double deadlineMono, XEvent& ev, double& rxMono);
    void handle(const XEvent& ev, double rx);
    bool calibrateClock();
    bool windowMatches(Window w);
    void clickPhase();
    void sendKey(KeySym sym, bool press);
    void typeText(const std::string& text);
    Time serverNow();
    void stopChild();

    Display* dpy_;
    Options opt_;
    Window root_ = None;
    Window own_ = None;
    Atom atomPid_ = None, atomNetName_ = None, atomProbe_ = None;
    int damageEvent_ = 0, damageError_ = 0;
    pid_t pid_ = -1;
    double start_ = 0;
    double clockOffset_ = 0; // server ms - monotonic ms
    std::map<Window, Damage> damages_;
    Window target_ = None;
    double mapRx_ = -1, paintRx_ = -1;
    Time paintServer_ = 0;
    bool painted_ = false;
    CpuFigures paintCpu_;
    // click phase
    bool clicking_ = false;
    Rect region_{};
    Time pressServer_ = 0;
    bool pressSeen_ = false;
    double pressSentRx_ = -1;
    Time clickDamageServer_ = 0;
    double clickDamageRx_ = -1;
    int winW_ = 0, winH_ = 0;
    bool exited_ = false;
};

bool Probe::waitEvent(double deadlineMono, XEvent& ev, double& rx) {
    for (;;) {
        if (XPending(dpy_) > 0) {
            XNextEvent(dpy_, &ev);
            rx = monoMs();
            return true;
        }
        double now = monoMs();
        if (now >= deadlineMono)
            return false;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        int ms = int(std::min(deadlineMono - now, 50.0)) + 1;
        poll(&p, 1, ms);
        if (!exited_ && pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                exited_ = true;
        }
    }
}

Time Probe::serverNow() {
    // A property change on the probe's own window returns the server's time.
    static const unsigned char byte = 0;
    XChangeProperty(dpy_, own_, atomProbe_, XA_INTEGER, 8, PropModeReplace, &byte, 1);
    XFlush(dpy_);
    XEvent ev;
    for (;;) {
        XWindowEvent(dpy_, own_, PropertyChangeMask, &ev);
        if (ev.xproperty.atom == atomProbe_)
            return ev.xproperty.time;
    }
}

bool Probe::calibrateClock() {
    // Several round trips; keep the tightest.
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        double before = monoMs();
        Time t = serverNow();
        double after = monoMs();
        double span = after - before;
        // server time lies in [floor(before), after]; take the offset from
        // the midpoint, keep the one with the shortest round trip.
        double mid = (before + after) / 2;
        double off = double(uint32_t(t)) - std::fmod(mid, 4294967296.0);
        if (span < best) {
            best = span;
            clockOffset_ = off;
        }
    }
    // The stamp is truncated to the millisecond (and the coarse clock may lag
    // by a tick), so an offset within about [-5, +1] ms means one clock.
    return clockOffset_ > -5.5 && clockOffset_ < 1.5;
}

bool Probe::windowMatches(Window w) {
    if (auto p = cardinalProperty(dpy_, w, atomPid_))
        return pid_t(*p) == pid_;
    if (opt_.match.empty())
        return true; // only the launched program runs on this display
    std::string names = stringProperty(dpy_, w, XA_WM_NAME) + "|" +
                        stringProperty(dpy_, w, atomNetName_) + "|" +
                        stringProperty(dpy_, w, XA_WM_CLASS);
    return names.find(opt_.match) != std::string::npos;
}

void Probe::handle(const XEvent& ev, double rx) {
    if (ev.type == CreateNotify) {
        const auto& c = ev.xcreatewindow;
        if (c.parent != root_ || c.override_redirect || c.window == own_)
            return;
        // Watch every top-level window the program creates from its
        // creation on, so that no paint after the map can be missed.
        XSelectInput(dpy_, c.window, KeyPressMask | StructureNotifyMask);
        damages_[c.window] = XDamageCreate(dpy_, c.window, XDamageReportRawRectangles);
        XFlush(dpy_);
        if (opt_.trace)
            std::fprintf(stderr, "%9.3f create 0x%lx %dx%d\n", rx - start_, c.window, c.width,
                         c.height);
    } else if (ev.type == MapNotify) {
        const auto& m = ev.xmap;
        if (opt_.trace)
            std::fprintf(stderr, "%9.3f map 0x%lx (event 0x%lx) or=%d\n", rx - start_, m.window,
                         m.event, m.override_redirect);
        if (target_ != None || m.event != root_ || m.override_redirect)
            return;
        if (!damages_.count(m.window))
            return; // not created by the launched program
        if (!windowMatches(m.window))
            return;
        target_ = m.window;
        mapRx_ = rx;
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy_, target_, &a)) {
            winW_ = a.width;
            winH_ = a.height;
        }
    } else if (ev.type == damageEvent_ + XDamageNotify) {
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
        if (opt_.trace)
            std::fprintf(stderr, "%9.3f damage 0x%lx srv=%lu (%+.3f) %d,%d %dx%d more=%d\n",
                         rx - start_, d.drawable, (unsigned long)d.timestamp,
                         serverToMono(d.timestamp, clockOffset_, rx) - start_, d.area.x, d.area.y,
                         d.area.width, d.area.height, d.more);
        if (d.drawable != target_ || d.area.width <= 0 || d.area.height <= 0)
            return;
        if (!painted_) {
            painted_ = true;
            paintRx_ = rx;
            paintServer_ = d.timestamp;
            paintCpu_ = readSchedstat(pid_);
        }
        if (clicking_ && pressSeen_ && clickDamageRx_ < 0) {
            Rect r{d.area.x, d.area.y, d.area.width, d.area.height};
            if (r.intersects(region_)) {
                clickDamageRx_ = rx;
                clickDamageServer_ = d.timestamp;
            }
        }
    } else if (ev.type == KeyPress) {
        const auto& k = ev.xkey;
        KeySym sym = XkbKeycodeToKeysym(dpy_, KeyCode(k.keycode), 0, 0);
        if (opt_.trace)
            std::fprintf(stderr, "%9.3f keypress 0x%lx srv=%lu sym=%s state=0x%x\n", rx - start_,
                         k.window, (unsigned long)k.time, XKeysymToString(sym), k.state);
        if (clicking_ && !pressSeen_ && sym == XStringToKeysym(opt_.clickKey.c_str()) &&
            (k.state & Mod1Mask)) {
            pressSeen_ = true;
            pressServer_ = k.time;
        }
    } else if (ev.type == Expose && opt_.trace) {
        std::fprintf(stderr, "%9.3f expose 0x%lx\n", rx - start_, ev.xexpose.window);
    }
}

void Probe::sendKey(KeySym sym, bool press) {
    KeyCode code = XKeysymToKeycode(dpy_, sym);
    if (code == 0) {
        std::fprintf(stderr, "no keycode for %s\n", XKeysymToString(sym));
        return;
    }
    XTestFakeKeyEvent(dpy_, code, press ? True : False, CurrentTime);
}

void Probe::typeText(const std::string& text) {
    for (char ch : text) {
        char name[2] = {ch, 0};
        KeySym sym = ch == '.' ? XK_period : ch == ',' ? XK_comma : XStringToKeysym(name);
        sendKey(sym, true);
        sendKey(sym, false);
    }
    XFlush(dpy_);
}

void Probe::clickPhase() {
    // The client area is aligned to the bottom-left corner of the X window.
    int offX = 0;
    int offY = std::max(0, winH_ - opt_.clientH);
    region_ = Rect{opt_.regionX + offX, opt_.regionY + offY, opt_.regionW, opt_.regionH};
    if (opt_.trace)
        std::fprintf(stderr, "window %dx%d, watched region %d,%d %dx%d\n", winW_, winH_, region_.x,
                     region_.y, region_.w, region_.h);

    XSetInputFocus(dpy_, target_, RevertToParent, CurrentTime);
    XSync(dpy_, False);
    auto drain = [&](double ms) {
        double until = monoMs() + ms;
        XEvent ev;
        double rx = 0;
        while (waitEvent(until, ev, rx))
            handle(ev, rx);
    };
    drain(150);
    if (!opt_.clickText.empty()) {
        // Replace the field's text: select all, then type.
        sendKey(XK_Control_L, true);
        sendKey(XK_a, true);
        sendKey(XK_a, false);
        sendKey(XK_Control_L, false);
        typeText(opt_.clickText);
        drain(200);
    }
    clicking_ = true;
    sendKey(XK_Alt_L, true);
    XSync(dpy_, False);
    drain(50); // the toolkit may repaint on Alt alone (mnemonic underlines)
    pressSentRx_ = monoMs();
    sendKey(XStringToKeysym(opt_.clickKey.c_str()), true);
    XFlush(dpy_);
    double deadline = monoMs() + 2000;
    XEvent ev;
    double rx = 0;
    while (clickDamageRx_ < 0 && waitEvent(deadline, ev, rx))
        handle(ev, rx);
    sendKey(XStringToKeysym(opt_.clickKey.c_str()), false);
    sendKey(XK_Alt_L, false);
    XSync(dpy_, False);
    clicking_ = false;
}

void Probe::stopChild() {
    if (pid_ <= 0)
        return;
    if (!exited_) {
        kill(-pid_, SIGTERM); // the program runs in its own process group
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                break;
            }
            usleep(10000);
        }
        if (!exited_) {
            kill(-pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            exited_ = true;
        }
    }
    kill(-pid_, SIGKILL); // whatever it left behind in its group
}

int Probe::run() {
    root_ = DefaultRootWindow(dpy_);
    atomPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    atomNetName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
    atomProbe_ = XInternAtom(dpy_, "SORVANE_STARTUP_PROBE", False);
    int major = 0, minor = 0;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &damageError_) ||
        !XDamageQueryVersion(dpy_, &major, &minor)) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 2;
    }
    int xt1, xt2, xt3, xt4;
    if (opt_.click && !XTestQueryExtension(dpy_, &xt1, &xt2, &xt3, &xt4)) {
        std::fprintf(stderr, "the X server has no XTEST extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);
    XSetWindowAttributes swa{};
    swa.event_mask = PropertyChangeMask;
    swa.override_redirect = True;
    own_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         CWEventMask | CWOverrideRedirect, &swa);
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    XSync(dpy_, False);
    bool clockOk = calibrateClock();
    if (!clockOk)
        std::fprintf(stderr, "warning: X server time is %+.1f ms from CLOCK_MONOTONIC\n",
                     clockOffset_);

    std::vector<char*> argv;
    for (auto& a : opt_.command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    start_ = monoMs();
    int rc = posix_spawnp(&pid_, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        return 2;
    }

    double deadline = start_ + opt_.timeoutMs;
    XEvent ev;
    double rx = 0;
    while (!painted_ && !exited_ && waitEvent(deadline, ev, rx))
        handle(ev, rx);
    // Let it settle, still following its events, then read its figures.
    if (painted_) {
        double settleUntil = monoMs() + opt_.settleMs;
        while (waitEvent(settleUntil, ev, rx))
            handle(ev, rx);
    }
    ProcFigures proc;
    if (!exited_ && target_ != None)
        proc = readProc(pid_);
    if (opt_.click && painted_ && !exited_)
        clickPhase();
    stopChild();

    auto ms = [&](double t) { return t < 0 ? -1.0 : t - start_; };
    double clickMs = (pressSeen_ && clickDamageRx_ >= 0)
                         ? double(int64_t(uint32_t(clickDamageServer_) - uint32_t(pressServer_)))
                         : -1.0;
    double clickRx = (clickDamageRx_ >= 0) ? clickDamageRx_ - pressSentRx_ : -1.0;
    std::printf("map_ms=%.2f paint_ms=%.2f paint_server_ms=%.2f cpu_ms=%.2f wait_ms=%.2f "
                "rss_kb=%ld hwm_kb=%ld libs=%d clock_offset_ms=%.2f",
                ms(mapRx_), ms(paintRx_),
                painted_ ? serverToMono(paintServer_, clockOffset_, paintRx_) - start_ : -1.0,
                paintCpu_.cpuMs, paintCpu_.waitMs, proc.rssKb, proc.hwmKb, proc.libs, clockOffset_);
    if (opt_.click)
        std::printf(" click_ms=%.0f click_rx_ms=%.2f", clickMs, clickRx);
    std::printf(" window=%dx%d\n", winW_, winH_);
    if (opt_.listLibs)
        for (auto& l : proc.libList)
            std::fprintf(stderr, "lib %s\n", l.c_str());
    if (opt_.click && painted_ && clickMs < 0)
        std::fprintf(stderr, "no repaint of the watched region after the key press\n");
    // A missing click figure is reported as -1 but does not void the
    // start-up figures of the run.
    return target_ != None && painted_ ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    auto opt = parseArgs(argc, argv);
    if (!opt) {
        usage();
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open display %s\n", XDisplayName(nullptr));
        return 2;
    }
    Probe probe(dpy, std::move(*opt));
    int rc = probe.run();
    XCloseDisplay(dpy);
    return rc;
}
