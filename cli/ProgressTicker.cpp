// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/ProgressTicker.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace sorvane::cli {

namespace {

void WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written <= 0) {
            return; // a sign of life is not worth an error of its own
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

ProgressTicker::ProgressTicker(int descriptor, std::string what)
    : descriptor_(descriptor), what_(std::move(what)) {
    if (descriptor_ >= 0) {
        thread_ = std::thread([this] { run(); });
    }
}

ProgressTicker::~ProgressTicker() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_one();
    thread_.join();
}

std::string ProgressTicker::text(const std::string& what, long long seconds, long long lines) {
    std::string line = "sorvane-calc: " + what + ", " + std::to_string(seconds) + " s";
    if (lines > 0) {
        line += ", " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + " answered";
    }
    return line;
}

std::unique_lock<std::mutex> ProgressTicker::quiet() {
    if (!thread_.joinable()) {
        return {};
    }
    std::unique_lock lock(mutex_);
    wipe();
    return lock;
}

void ProgressTicker::wipe() {
    if (shown_ > 0) {
        WriteAll(descriptor_, "\r" + std::string(shown_, ' ') + "\r");
        shown_ = 0;
    }
}

void ProgressTicker::run() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::unique_lock lock(mutex_);
    for (int second = 1;; ++second) {
        if (stopped_.wait_until(lock, start + std::chrono::seconds(second),
                                [this] { return stop_; })) {
            break;
        }
        const std::string line = text(what_, second, lines_.load(std::memory_order_relaxed));
        // Carriage return, the line, and blanks over what a longer one left.
        WriteAll(descriptor_,
                 "\r" + line + std::string(shown_ > line.size() ? shown_ - line.size() : 0, ' '));
        shown_ = std::max(shown_, line.size());
    }
    wipe();
}

} // namespace sorvane::cli
