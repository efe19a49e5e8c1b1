// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// Beside NgspiceRun.h, for decks whose .control block writes its own raw
// files: a scratch directory to run them in (RunNgspice runs ngspice there)
// and a reader of the rows those files hold.

#include "NgspiceRun.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace sorvane::testcases {

// A fresh directory under the system's temporary one (mkdtemp), so that
// parallel runs from several build folders never share files; removed with
// the object.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvane-ngspice-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The rows of an ASCII raw file, each the point's values in variable order;
// of a complex value ("re,im") the real part, which is all a vector such as
// vdb(out) has.
inline std::vector<std::vector<double>> ReadRawRows(const std::string& raw) {
    std::istringstream in(raw);
    std::string line;
    std::size_t variables = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("No. Variables:")) {
            variables = static_cast<std::size_t>(std::stoi(line.substr(14)));
        } else if (line == "Values:") {
            break;
        }
    }
    std::vector<std::vector<double>> rows;
    std::vector<double> row;
    std::string token;
    bool index = true;
    while (variables > 0 && in >> token) {
        if (index) {
            index = false; // the point's number
            continue;
        }
        row.push_back(std::strtod(token.c_str(), nullptr));
        if (row.size() == variables) {
            rows.push_back(row);
            row.clear();
            index = true;
        }
    }
    return rows;
}

} // namespace sorvane::testcases
