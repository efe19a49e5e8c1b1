// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "PictureComparison.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace sorvane::test {
namespace {

// Collects the picture names of two directories and reports where the sets or the file contents
// differ, one line for each finding. Only regular files directly in a directory count, and their
// extension must be in lower case. The names sit in sorted sets, so the findings come in a fixed
// order: first those for drawn names, then the shipped names left over. An empty result means that
// the sets match.
bool isPicture(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".bmp" || extension == ".ico" || extension == ".png";
}

std::set<std::string> pictureNames(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.is_regular_file() && isPicture(entry.path())) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

std::vector<char> bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture that cannot be loaded counts as different, even if both fail.
bool samePixels(const std::filesystem::path& a, const std::filesystem::path& b) {
    const QImage first(QString::fromStdString(a.string()));
    const QImage second(QString::fromStdString(b.string()));
    if (first.isNull() || second.isNull()) {
        return false;
    }
    // QImage compares equal only in matching formats, so both are brought to one; a palette PNG
    // can then equal a true-colour one.
    return first.convertToFormat(QImage::Format_ARGB32) ==
           second.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::vector<std::string> PictureComparison::differences(const std::filesystem::path& shipped,
                                                        const std::filesystem::path& drawn) {
    std::vector<std::string> found;
    const std::set<std::string> shippedNames = pictureNames(shipped);
    const std::set<std::string> drawnNames = pictureNames(drawn);
    for (const std::string& name : drawnNames) {
        // Presence is tested first, so the contents are compared only for names found in both
        // directories.
        if (!shippedNames.contains(name)) {
            found.push_back(name + ": drawn but not shipped");
        } else if (std::filesystem::path(name).extension() == ".png"
                       ? !samePixels(shipped / name, drawn / name)
                       : bytes(shipped / name) != bytes(drawn / name)) {
            found.push_back(name + ": shipped file differs from the drawing");
        }
    }
    for (const std::string& name : shippedNames) {
        if (!drawnNames.contains(name)) {
            found.push_back(name + ": shipped but drawn by nothing");
        }
    }
    return found;
}

} // namespace sorvane::test
