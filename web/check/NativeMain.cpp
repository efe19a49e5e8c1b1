// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The native side of the agreement tests: prints the units the WebAssembly
// module computes, one after the other, for the test to compare.
//   sorvane-web-oracle exhaustive [FIRST [COUNT]]   blocks of bit patterns
//   sorvane-web-oracle sample PER_STRATUM           the stratified sample
//   sorvane-web-oracle texts < FILE                 one typed text a line
//   sorvane-web-oracle analysis                     the ngspice cases
//   sorvane-web-oracle summary KOHM TREBLE BASS MID RS RL CL SEP
//                                                   one design's summary
#include "Agreement.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace check = sorvane::web::check;

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto print = [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    if (mode == "exhaustive") {
        const int first = argc > 2 ? std::atoi(argv[2]) : 0;
        const int count = argc > 3 ? std::atoi(argv[3]) : 1 << 30;
        for (int i = first; i - first < count; ++i) {
            const std::string line = check::ExhaustiveBlock(i);
            if (line.empty()) {
                break;
            }
            print(line);
        }
    } else if (mode == "sample" && argc > 2) {
        const int perStratum = std::atoi(argv[2]);
        for (int i = 0;; ++i) {
            const std::string line = check::SampleStratum(i, perStratum);
            if (line.empty()) {
                break;
            }
            print(line);
        }
    } else if (mode == "texts") {
        for (std::string text; std::getline(std::cin, text);) {
            print(check::TypedText(text));
        }
    } else if (mode == "analysis") {
        for (int i = 0;; ++i) {
            const std::string text = check::AnalysisCase(i);
            if (text.empty()) {
                break;
            }
            print(text);
        }
    } else if (mode == "designs") {
        for (int i = 0;; ++i) {
            const std::string line = check::DesignCase(i);
            if (line.empty()) {
                break;
            }
            print(line);
        }
    } else if (mode == "summary" && argc > 9) {
        const auto number = [argv](int i) { return std::strtod(argv[i], nullptr); };
        print(check::SummaryCase(static_cast<float>(number(2)), number(3), number(4), number(5),
                                 number(6), number(7), number(8), argv[9][0]));
    } else {
        std::fputs(
            "usage: sorvane-web-oracle exhaustive [FIRST [COUNT]] | sample N | texts | analysis\n"
            "       | designs\n"
            "       | summary KOHM TREBLE BASS MID RS RL CL SEP\n",
            stderr);
        return 2;
    }
    return 0;
}
