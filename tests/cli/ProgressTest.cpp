// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The sign of life of a long run: on standard error when it is a terminal,
// never in the answers on standard output, and nothing for a short run or
// when standard error is not a terminal.
#include "JsonReader.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sorvane::cli {
namespace {

struct TerminalRun {
    int status = -1;
    std::string output;   // standard output, a file
    std::string terminal; // what reached the terminal that is standard error
};

std::string ReadAll(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    return text;
}

// The program with standard error on a pseudo-terminal.
TerminalRun RunWithTerminalErrors(const std::vector<std::string>& arguments,
                                  const std::string& input) {
    TerminalRun run;
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    int master = -1;
    int slave = -1;
    if (in == nullptr || out == nullptr || ::openpty(&master, &slave, nullptr, nullptr, nullptr)) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    std::vector<std::string> argv = {SORVANE_CALC_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::fileno(in), STDIN_FILENO);
        ::dup2(::fileno(out), STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::close(master);
        std::vector<char*> pointers;
        for (std::string& argument : argv) {
            pointers.push_back(argument.data());
        }
        pointers.push_back(nullptr);
        char locale[] = "LC_ALL=C";
        char* environment[] = {locale, nullptr};
        ::execve(pointers[0], pointers.data(), environment);
        ::_exit(127);
    }
    ::close(slave);
    char buffer[4096];
    ssize_t count = 0;
    // EIO once the child, the last holder of the terminal, has ended.
    while ((count = ::read(master, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) {
            run.terminal.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadAll(out);
    std::fclose(in);
    std::fclose(out);
    return run;
}

// 150000 samples take some 5 s a line here (65 s for a million): over a
// second even on a machine four times as fast.
const std::vector<std::string> kLongSummary = {"--summary", "--samples", "150000"};

TEST(ALongRun, ShowsWhatItDoesOnTheTerminalAndWipesItBeforeTheAnswer) {
    std::vector<std::string> arguments = kLongSummary;
    arguments.push_back("47");
    const TerminalRun run = RunWithTerminalErrors(arguments, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.terminal.find("\rsorvane-calc: working on --summary (150000 samples, 50 points "
                                "a decade), 1 s"),
              std::string::npos)
        << run.terminal;
    // The line is blanked and the cursor back at its start.
    EXPECT_EQ(run.terminal.back(), '\r');
    // The answer is whole and holds nothing of it.
    EXPECT_TRUE(run.output.starts_with("Pot resistance R1 = R3: 47 kΩ\n")) << run.output;
    EXPECT_NE(run.output.find("\nAdvice:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("sorvane-calc"), std::string::npos) << run.output;
}

TEST(ALongBatch, CountsTheLinesAnsweredOnTheTerminalOnly) {
    std::vector<std::string> arguments = kLongSummary;
    arguments.push_back("--batch");
    const TerminalRun run = RunWithTerminalErrors(arguments, "47\n100\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.terminal.find(", 1 line answered"), std::string::npos) << run.terminal;
    const auto records = test::SplitLines(run.output);
    ASSERT_EQ(records.size(), 2u) << run.output;
    for (const std::string& line : records) {
        const auto record = test::ReadJsonObject(line);
        ASSERT_TRUE(record.has_value()) << line;
        EXPECT_EQ(line.find("sorvane-calc"), std::string::npos) << line;
    }
}

TEST(ALongRunWithoutATerminal, WritesNothingToStandardError) {
    std::vector<std::string> arguments = kLongSummary;
    arguments.push_back("47");
    const auto result = test::RunProgram(arguments, "", test::kPlainEnvironment);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
}

TEST(AShortRun, ShowsNothing) {
    const TerminalRun run = RunWithTerminalErrors({"--response", "47"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.terminal, "");
}

} // namespace
} // namespace sorvane::cli
