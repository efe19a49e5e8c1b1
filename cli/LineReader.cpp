// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/LineReader.h"

#include "sorvane/analysis/JsonString.h"

#include <algorithm>
#include <new>

namespace sorvane::cli {

namespace {

// A line that is kept keeps its storage for the next one unless it was
// large, so that one long line does not hold its memory for the rest of a run.
constexpr std::size_t kStorageKept = std::size_t{1} << 20;

// The first bytes of a line, cut before a multi-byte character rather than
// through it when that leaves well-formed UTF-8.
std::string_view startOf(std::string_view line) {
    const std::string_view start = line.substr(0, LineReader::kShownStart);
    for (std::size_t cut = 0; cut < 4 && cut < start.size(); ++cut) {
        const std::string_view shorter = start.substr(0, start.size() - cut);
        if (analysis::JsonString::isUtf8(shorter)) {
            return shorter;
        }
    }
    return start;
}

} // namespace

LineReader::LineReader(ByteSource& source, std::size_t longestLine)
    : source_(source), longestLine_(longestLine) {}

bool LineReader::fill() {
    if (ended_) {
        return false;
    }
    begin_ = 0;
    end_ = source_.read(buffer_);
    ended_ = end_ == 0;
    return !ended_;
}

void LineReader::dropAllButStart(Kept reason) {
    std::string start(startOf(line_));
    line_.swap(start);
    std::string().swap(start);
    kept_ = reason;
}

void LineReader::append(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    length_ += bytes.size();
    lastWasCr_ = bytes.back() == '\r';
    if (kept_ != Kept::Whole) {
        return;
    }
    // One byte more than the limit may still be the CR of a CR LF.
    if (length_ > longestLine_ + 1) {
        line_.append(bytes.substr(0, std::min(bytes.size(), kShownStart)));
        dropAllButStart(Kept::TooLong);
        return;
    }
    try {
        line_.append(bytes);
    } catch (const std::bad_alloc&) {
        dropAllButStart(Kept::OutOfMemory);
    }
}

bool LineReader::next() {
    if (line_.capacity() > kStorageKept) {
        std::string().swap(line_);
    }
    line_.clear();
    length_ = 0;
    lastWasCr_ = false;
    kept_ = Kept::Whole;
    bool sawAnything = false;
    for (;;) {
        if (begin_ == end_ && !fill()) {
            if (!sawAnything) {
                return false;
            }
            break;
        }
        sawAnything = true;
        const std::string_view available(buffer_.data() + begin_, end_ - begin_);
        const std::size_t lf = available.find('\n');
        append(available.substr(0, lf));
        if (lf != std::string_view::npos) {
            begin_ += lf + 1;
            break;
        }
        begin_ = end_;
    }
    if (lastWasCr_) {
        --length_;
        if (kept_ == Kept::Whole) {
            line_.pop_back();
        }
    }
    if (kept_ == Kept::Whole && length_ > longestLine_) {
        dropAllButStart(Kept::TooLong);
    }
    ++lineCount_;
    return true;
}

} // namespace sorvane::cli
