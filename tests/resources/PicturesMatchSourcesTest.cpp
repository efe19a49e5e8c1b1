// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The shipped pictures are the drawing program's output: regenerate them and
// compare. When this fails after a change to tools/draw-pictures, rebuild the
// target update-pictures and commit resources/images.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PictureComparison.h"

namespace {

namespace fs = std::filesystem;
using sorvane::test::PictureComparison;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const fs::path shippedImages = SORVANE_SHIPPED_IMAGES;

class PicturesMatchSources : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::temp_directory_path() /
               ("sorvane-pictures-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(work);
        drawn = work / "drawn";
        const std::string command =
            std::string("'") + SORVANE_DRAW_PICTURES + "' '" + drawn.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void TearDown() override { fs::remove_all(work); }

    fs::path work;
    fs::path drawn;
};

TEST_F(PicturesMatchSources, EveryShippedPictureIsTheDrawingProgramsOutput) {
    EXPECT_THAT(PictureComparison::differences(shippedImages, drawn), IsEmpty());
}

TEST_F(PicturesMatchSources, DrawingTwiceGivesTheSamePictures) {
    const fs::path again = work / "again";
    const std::string command =
        std::string("'") + SORVANE_DRAW_PICTURES + "' '" + again.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_THAT(PictureComparison::differences(drawn, again), IsEmpty());
}

// The comparison itself notices each way in which the shipped set can go
// stale: one changed pixel in a bitmap, a changed PNG pixel, a missing file
// and a file that nothing draws.
TEST_F(PicturesMatchSources, StaleShippedPicturesAreReported) {
    const fs::path stale = work / "stale";
    fs::copy(drawn, stale);
    {
        std::fstream schematic(stale / "schematic.bmp",
                               std::ios::in | std::ios::out | std::ios::binary);
        schematic.seekp(-1, std::ios::end);
        schematic.put('\x01');
    }
    fs::copy_file(stale / "icon.bmp", stale / "sorvane-64.png",
                  fs::copy_options::overwrite_existing);
    fs::remove(stale / "exit.bmp");
    fs::copy_file(stale / "about.bmp", stale / "about-old.bmp");

    EXPECT_THAT(PictureComparison::differences(stale, drawn),
                ElementsAre("exit.bmp: drawn but not shipped",
                            "schematic.bmp: shipped file differs from the drawing",
                            "sorvane-64.png: shipped file differs from the drawing",
                            "about-old.bmp: shipped but drawn by nothing"));
}

} // namespace
