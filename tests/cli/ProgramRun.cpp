// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ProgramRun.h"

#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvane::cli::test {

namespace {

// Files rather than pipes: a megabyte in and out cannot deadlock.
std::FILE* TemporaryFile() {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("no temporary file");
    }
    return file;
}

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::vector<std::string>& environment,
                         const std::string& outputPath) {
    std::FILE* in = TemporaryFile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    std::FILE* out = outputPath.empty() ? TemporaryFile() : std::fopen(outputPath.c_str(), "w");
    if (out == nullptr) {
        throw std::runtime_error("cannot open " + outputPath);
    }
    std::FILE* err = TemporaryFile();

    std::vector<std::string> argv = {SORVANE_CALC_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = environment;
    std::vector<char*> argvPointers = NullTerminated(argv);
    std::vector<char*> envpPointers = NullTerminated(envp);

    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(in), STDIN_FILENO);
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        execve(argvPointers[0], argvPointers.data(), envpPointers.data());
        _exit(127);
    }
    ProgramResult result;
    int wstatus = 0;
    if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
    }
    std::fclose(in);
    if (outputPath.empty()) {
        result.output = ReadAll(out);
    } else {
        std::fclose(out);
    }
    result.errors = ReadAll(err);
    return result;
}

} // namespace sorvane::cli::test
