// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace sorvane::cli {

// A sign of life for a long run, on a terminal's standard error: once the
// work has taken a second, one line that names it and counts the seconds
// (and the lines answered, in batch mode), rewritten in place every second
// and wiped when the work ends. A thread of its own writes it, so that one
// answer that takes a minute shows it too; it writes with write(2) to the
// descriptor, never through the program's streams, and never to standard
// output.
class ProgressTicker {
public:
    // Shows nothing when `descriptor` is negative (not a terminal).
    ProgressTicker(int descriptor, std::string what);
    ~ProgressTicker();
    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

    void countLine() { lines_.fetch_add(1, std::memory_order_relaxed); }

    // Wipes the line and keeps it off the terminal while the lock is held:
    // the answers are written under it, so that they never run into the line
    // when standard output is the same terminal.
    std::unique_lock<std::mutex> quiet();

    // The line shown after `seconds`, with `lines` answered (0: not counted).
    static std::string text(const std::string& what, long long seconds, long long lines);

private:
    void run();
    void wipe(); // with mutex_ held

    int descriptor_;
    std::string what_;
    std::atomic<long long> lines_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::size_t shown_ = 0; // the length of the line on the terminal
    std::thread thread_;
};

} // namespace sorvane::cli
