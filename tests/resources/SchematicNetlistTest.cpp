// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Reads the circuit back out of the shipped schematic, as a reader of the
// picture would: with the element symbols and designators taken out, the
// black wires fall apart into nets, and every element terminal must land on
// the net the tone-control network puts it on. The table below gives where
// each symbol, designator and terminal sits in the picture; it changes only
// when the drawing is laid out anew.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path shippedImages = SORVANE_SHIPPED_IMAGES;

constexpr QRgb black = 0xFF000000U;
constexpr QRgb white = 0xFFFFFFFFU;

QRect box(int left, int top, int right, int bottom) {
    return {QPoint(left, top), QPoint(right, bottom)};
}

// Element bodies: resistor rectangles, capacitor plates with their gap, and
// wiper arrowheads (so that a wiper counts as a terminal of its own).
const std::map<std::string, QRect> bodies{
    {"R1", box(48, 70, 56, 110)},          {"R1 wiper", box(57, 87, 60, 93)},
    {"R2", box(126, 46, 134, 72)},         {"R3", box(126, 92, 134, 128)},
    {"R3 wiper", box(135, 107, 138, 113)}, {"R4", box(126, 147, 134, 167)},
    {"R5", box(172, 46, 180, 72)},         {"C1", box(44, 45, 60, 51)},
    {"C2", box(44, 130, 60, 136)},         {"C3", box(151, 75, 157, 89)},
    {"C4", box(151, 131, 157, 145)},
};

// Designators and the body each one names.
struct Designator {
    std::string element;
    QRect text;
};
const std::vector<Designator> designators{
    {"C1", box(30, 44, 40, 50)},   {"R1", box(60, 96, 70, 102)},    {"C2", box(30, 129, 40, 135)},
    {"R2", box(113, 55, 123, 61)}, {"R3", box(114, 96, 124, 102)},  {"R4", box(113, 153, 123, 159)},
    {"C3", box(148, 64, 158, 70)}, {"C4", box(148, 148, 158, 154)}, {"R5", box(184, 55, 194, 61)},
};

// The one place where two wires cross without joining: the R1 wiper's wire
// passing over the bass branch above R2.
const QPoint crossing(130, 34);

// A pixel of the lead of each terminal, just outside its body.
const std::map<std::string, QPoint> terminals{
    {"input", QPoint(16, 16)},          {"common left", QPoint(16, 176)},
    {"common right", QPoint(234, 176)}, {"output", QPoint(234, 34)},
    {"C1 top", QPoint(52, 44)},         {"C1 bottom", QPoint(52, 52)},
    {"R1 top", QPoint(52, 69)},         {"R1 bottom", QPoint(52, 111)},
    {"R1 wiper", QPoint(61, 90)},       {"C2 top", QPoint(52, 129)},
    {"C2 bottom", QPoint(52, 137)},     {"R2 top", QPoint(130, 45)},
    {"R2 bottom", QPoint(130, 73)},     {"R3 top", QPoint(130, 91)},
    {"R3 bottom", QPoint(130, 129)},    {"R3 wiper", QPoint(139, 110)},
    {"R4 top", QPoint(130, 146)},       {"R4 bottom", QPoint(130, 168)},
    {"C3 left", QPoint(150, 82)},       {"C3 right", QPoint(158, 82)},
    {"C4 left", QPoint(150, 138)},      {"C4 right", QPoint(158, 138)},
    {"R5 top", QPoint(176, 45)},        {"R5 bottom", QPoint(176, 73)},
};

// The network: which terminals each net joins.
const std::vector<std::set<std::string>> expectedNets{
    {"input", "C1 top", "R2 top"},
    {"common left", "common right", "C2 bottom", "R4 bottom"},
    {"output", "R1 wiper", "R5 top"},
    {"C1 bottom", "R1 top"},
    {"R1 bottom", "C2 top"},
    {"R2 bottom", "R3 top", "C3 left"},
    {"R3 bottom", "R4 top", "C4 left"},
    {"C3 right", "C4 right", "R3 wiper", "R5 bottom"},
};

class SchematicNetlist : public ::testing::Test {
protected:
    void SetUp() override {
        image = QImage(QString::fromStdString((shippedImages / "schematic.bmp").string()))
                    .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(251, 193));
    }

    bool isBlack(QPoint p) const {
        return image.rect().contains(p) && (image.pixel(p) | 0xFF000000U) == black;
    }

    // Numbers the nets: every black pixel outside the bodies and designators
    // gets the number of its 8-connected wire piece (0 for everything else).
    // At the crossing the two wires are cut apart and each is joined up again
    // straight across.
    std::vector<int> nets(int& count) const {
        std::vector<int> piece(static_cast<std::size_t>(image.width() * image.height()), 0);
        auto at = [&](QPoint p) -> int& {
            return piece[static_cast<std::size_t>(p.y() * image.width() + p.x())];
        };
        auto isWire = [&](QPoint p) {
            if (!isBlack(p) ||
                (std::abs(p.x() - crossing.x()) <= 1 && std::abs(p.y() - crossing.y()) <= 1)) {
                return false;
            }
            for (const auto& [name, body] : bodies) {
                if (body.contains(p)) {
                    return false;
                }
            }
            for (const Designator& d : designators) {
                if (d.text.contains(p)) {
                    return false;
                }
            }
            return true;
        };
        int pieces = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!isWire(QPoint(x, y)) || at(QPoint(x, y)) != 0) {
                    continue;
                }
                ++pieces;
                std::vector<QPoint> pending{QPoint(x, y)};
                while (!pending.empty()) {
                    const QPoint p = pending.back();
                    pending.pop_back();
                    if (!isWire(p) || at(p) != 0) {
                        continue;
                    }
                    at(p) = pieces;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            pending.push_back(p + QPoint(dx, dy));
                        }
                    }
                }
            }
        }
        std::vector<int> joined(static_cast<std::size_t>(pieces) + 1);
        for (int i = 0; i <= pieces; ++i) {
            joined[static_cast<std::size_t>(i)] = i;
        }
        auto root = [&](int i) {
            while (joined[static_cast<std::size_t>(i)] != i) {
                i = joined[static_cast<std::size_t>(i)];
            }
            return i;
        };
        for (const auto& [from, to] :
             {std::pair(QPoint(-2, 0), QPoint(2, 0)), std::pair(QPoint(0, -2), QPoint(0, 2))}) {
            const int a = at(crossing + from);
            const int b = at(crossing + to);
            if (a != 0 && b != 0) {
                joined[static_cast<std::size_t>(root(a))] = root(b);
            }
        }
        std::set<int> roots;
        for (int& number : piece) {
            if (number != 0) {
                number = root(number);
                roots.insert(number);
            }
        }
        count = static_cast<int>(roots.size());
        return piece;
    }

    QImage image;
};

TEST_F(SchematicNetlist, EveryTerminalIsOnItsNetAndNoWireIsLeftOver) {
    int count = 0;
    const std::vector<int> piece = nets(count);
    std::map<int, std::set<std::string>> joinedTerminals;
    for (const auto& [name, p] : terminals) {
        ASSERT_TRUE(isBlack(p)) << name << " has no lead at " << p.x() << "," << p.y();
        joinedTerminals[piece[static_cast<std::size_t>(p.y() * image.width() + p.x())]].insert(
            name);
    }
    std::vector<std::set<std::string>> found;
    for (const auto& [number, names] : joinedTerminals) {
        found.push_back(names);
    }
    EXPECT_THAT(found, ::testing::UnorderedElementsAreArray(expectedNets));
    EXPECT_EQ(count, static_cast<int>(expectedNets.size())) << "wire pieces that reach no terminal";
}

// The crossing joins nothing: the nets above join each wire only straight
// across it, and no junction dot marks it.
TEST_F(SchematicNetlist, TheWiresCrossingAboveR2CarryNoDot) {
    ASSERT_TRUE(isBlack(crossing));
    for (const QPoint corner : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)}) {
        EXPECT_FALSE(isBlack(crossing + corner));
    }
}

// Where three wires meet there is a dot: a solid 3 × 3 core.
TEST_F(SchematicNetlist, JunctionsCarryDots) {
    for (const QPoint centre :
         {QPoint(52, 16), QPoint(52, 176), QPoint(130, 82), QPoint(130, 138), QPoint(130, 176),
          QPoint(176, 82), QPoint(176, 110), QPoint(176, 34)}) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                EXPECT_TRUE(isBlack(centre + QPoint(dx, dy)))
                    << "no dot at " << centre.x() << "," << centre.y();
            }
        }
    }
}

// Each designator is black, touches no wire (a white frame around it) and
// stands within a few pixels of the element it names.
TEST_F(SchematicNetlist, DesignatorsStandFreeBesideTheirElements) {
    for (const Designator& d : designators) {
        int ink = 0;
        for (int y = d.text.top(); y <= d.text.bottom(); ++y) {
            for (int x = d.text.left(); x <= d.text.right(); ++x) {
                ink += isBlack(QPoint(x, y)) ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 10) << d.element;
        const QRect frame = d.text.adjusted(-1, -1, 1, 1);
        for (int x = frame.left(); x <= frame.right(); ++x) {
            for (const int y : {frame.top(), frame.bottom()}) {
                EXPECT_EQ(image.pixel(x, y) | 0xFF000000U, white) << d.element;
            }
        }
        for (int y = frame.top(); y <= frame.bottom(); ++y) {
            for (const int x : {frame.left(), frame.right()}) {
                EXPECT_EQ(image.pixel(x, y) | 0xFF000000U, white) << d.element;
            }
        }
        const QRect near = bodies.at(d.element).adjusted(-16, -16, 16, 16);
        EXPECT_TRUE(near.intersects(d.text)) << d.element << " stands far from its element";
    }
}

} // namespace
