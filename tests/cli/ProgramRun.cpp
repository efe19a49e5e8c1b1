// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ProgramRun.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvane::cli::test {

namespace {

// Files rather than pipes: a megabyte in and out cannot deadlock.
std::FILE* TemporaryFile() {
    // tmpfile opens the file for reading and writing and removes it when it is closed, so a run
    // leaves nothing behind on disk.
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("no temporary file");
    }
    return file;
}

// Takes over the file and closes it, so the caller must not touch it afterwards. The child wrote
// through the same open file and moved its position to the end, hence the rewind before reading.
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

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// execve has used them.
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
    ProgramSetting setting;
    setting.outputPath = outputPath;
    return RunProgram(arguments, input, environment, setting);
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::vector<std::string>& environment,
                         const ProgramSetting& setting) {
    std::FILE* in = TemporaryFile();
    std::fwrite(input.data(), 1, input.size(), in);
    // The child reads the descriptor and not this stream's buffer, so the bytes must be flushed
    // and the shared position set back to 0 before fork.
    std::fflush(in);
    std::rewind(in);
    const std::string& outputPath = setting.outputPath;
    std::FILE* out = outputPath.empty() ? TemporaryFile() : std::fopen(outputPath.c_str(), "w");
    if (out == nullptr) {
        throw std::runtime_error("cannot open " + outputPath);
    }
    std::FILE* err = TemporaryFile();
    int outputPipe[2] = {-1, -1};
    if (setting.outputPipeClosed) {
        if (pipe(outputPipe) != 0) {
            throw std::runtime_error("no pipe");
        }
        // Closed before fork so that no process holds a reading end: a write by the child then
        // raises SIGPIPE, or fails with EPIPE where the signal is ignored.
        close(outputPipe[0]);
    }

    std::vector<std::string> argv = {SORVANE_CALC_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = environment;
    // Built before fork, so the child has nothing to allocate on its way to execve.
    std::vector<char*> argvPointers = NullTerminated(argv);
    std::vector<char*> envpPointers = NullTerminated(envp);

    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        switch (setting.input) {
        case ProgramSetting::Input::File:
            dup2(fileno(in), STDIN_FILENO);
            break;
        case ProgramSetting::Input::Directory:
            // Opening a directory for reading succeeds; it is the later read that fails, with
            // EISDIR.
            dup2(open("/", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
            break;
        case ProgramSetting::Input::Closed:
            close(STDIN_FILENO);
            break;
        }
        // The closed pipe takes precedence over an output path, though the file at that path has
        // already been created or truncated.
        dup2(setting.outputPipeClosed ? outputPipe[1] : fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        if (setting.sigpipeIgnored) {
            std::signal(SIGPIPE, SIG_IGN); // kept across execve
        }
        if (setting.addressSpaceLimit > 0) {
            // Soft and hard limit are equal, and both survive execve.
            const rlimit limit{setting.addressSpaceLimit, setting.addressSpaceLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        execve(argvPointers[0], argvPointers.data(), envpPointers.data());
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    if (setting.outputPipeClosed) {
        close(outputPipe[1]);
    }
    ProgramResult result;
    int wstatus = 0;
    rusage usage{};
    // wait4 reports the usage of this child alone. A child ended by a signal fails WIFEXITED and
    // leaves the status at -1.
    if (child > 0 && wait4(child, &wstatus, 0, &usage) == child && WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
    }
    result.peakResidentKiB = usage.ru_maxrss;
    // The child shared this open file, and with it the position it read to.
    result.inputRead = lseek(fileno(in), 0, SEEK_CUR);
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
