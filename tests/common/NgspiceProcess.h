// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// ngspice as a program the tests run: found on the PATH, started in batch
// mode without a shell in a directory of its own, where the commands of a
// .control block write their files.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvane::testcases {

inline std::filesystem::path FindNgspice() {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(directory) / "ngspice";
        if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

struct NgspiceBatchRun {
    int status = -1;
    std::string messages; // standard output and standard error
};

// Writes the deck into `dir` and runs `ngspice -b` on it there.
inline NgspiceBatchRun RunNgspiceBatch(const std::filesystem::path& ngspice,
                                       const std::string& deck, const std::filesystem::path& dir) {
    const std::filesystem::path deckPath = dir / "network.cir";
    const std::filesystem::path log = dir / "ngspice.log";
    std::ofstream(deckPath, std::ios::binary) << deck;
    const pid_t child = fork();
    if (child == 0) {
        std::FILE* out = std::fopen(log.c_str(), "w");
        if (out == nullptr || chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(out), STDERR_FILENO);
        execl(ngspice.c_str(), "ngspice", "-b", deckPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    NgspiceBatchRun run;
    int wstatus = 0;
    if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    }
    run.messages = ReadWholeFile(log);
    return run;
}

} // namespace sorvane::testcases
