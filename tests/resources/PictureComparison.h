// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sorvane::test {

// Compares the pictures in a shipped directory with a freshly drawn set.
// Bitmaps and icon files must match byte for byte; PNG files pixel for pixel
// (their compressed bytes may change with the PNG library). A drawn picture
// missing from the shipped directory, and a shipped picture that nothing
// draws, are differences too.
class PictureComparison {
public:
    static std::vector<std::string> differences(const std::filesystem::path& shipped,
                                                const std::filesystem::path& drawn);
};

} // namespace sorvane::test
