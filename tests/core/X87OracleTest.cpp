// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// On x86 hosts the x87 unit itself is the oracle: with 64-bit precision and
// rounding to nearest (the Linux default, checked below), long double
// arithmetic rounds exactly as the core's integer arithmetic must.
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Extended.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using sorvane::core::Extended;

// Checks the core's Extended arithmetic, decimal parsing and element calculation against the
// processor's own long double results. Two converters move values between Extended and long double
// by their bits, so the comparison itself adds no rounding. Random operands cover arithmetic and
// narrowing, generated texts cover parsing, and the element test walks through every float in the
// accepted range. The fixture checks the x87 control word before each test, because the expected
// values depend on it.
static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "the oracle needs x87 extended precision");

// Builds the x87 memory layout: eight little-endian bytes of significand, including its explicit
// integer bit, then two bytes with the sign in bit 15 and the biased exponent below it.
long double ToLongDouble(const Extended& value) {
    // long double takes more than ten bytes in memory on common ABIs, so the zero fill gives the
    // padding a defined value.
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = value.significand();
    const std::uint16_t signAndExponent = value.signAndExponent();
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

// Inverse of ToLongDouble: reads the ten value bytes and ignores the padding. The result of
// fromBits is dereferenced unchecked, so the argument must be an encoding it accepts; Reported
// filters out infinities first.
Extended FromLongDouble(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return *Extended::fromBits(signAndExponent, significand);
}

// The long double result as the core reports it: no value beyond the range.
std::optional<Extended> Reported(long double value) {
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return FromLongDouble(value);
}

std::string Describe(const std::optional<Extended>& value) {
    if (!value) {
        return "overflow";
    }
    // Large enough for the longest text: sign, 21 digits, point and an exponent such as e-4932
    // take 29 characters, the bracketed bits with their leading space 24, and the terminator one.
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg [%04x %016llx]", ToLongDouble(*value),
                  value->signAndExponent(), static_cast<unsigned long long>(value->significand()));
    return text;
}

// Compares first and describes only a mismatch: formatting every value would
// dominate the run time.
testing::AssertionResult Same(const std::optional<Extended>& actual,
                              const std::optional<Extended>& expected) {
    // Two empty optionals compare equal, so an overflow on both sides counts as agreement.
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << Describe(actual) << " instead of " << Describe(expected);
}

class X87Oracle : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a wrong mode is reported once
    // instead of as a flood of rounding mismatches.
    void SetUp() override {
        std::uint16_t control = 0;
        asm volatile("fnstcw %0" : "=m"(control));
        // Bits 8 and 9 select the precision, and both set means a 64-bit significand. Bits 10 and
        // 11 select the rounding, and both clear means nearest, ties to even.
        ASSERT_EQ(control & 0x0300, 0x0300) << "x87 precision control is not 64 bits";
        ASSERT_EQ(control & 0x0C00, 0) << "x87 does not round to nearest";
    }
};

// Random finite extended values whose exponents cover the given range, with
// significands that are often near a rounding boundary.
class ExtendedSource {
public:
    // Both exponent bounds are inclusive. The fixed seed makes a failing run repeatable with the
    // same build.
    ExtendedSource(std::uint64_t seed, int minBiased, int maxBiased)
        : random_(seed), exponent_(minBiased, maxBiased) {}

    Extended next() {
        std::uint64_t significand = random_();
        switch (random_() % 4) {
        case 0: // few bits set: exact results and ties
            // Shifting by k clears the low k bits: k = 60 leaves only the top four. The count
            // stays below 64, as a shift by the full width would be undefined.
            significand &= ~std::uint64_t{0} << (random_() % 64);
            break;
        case 1: // long runs of ones: carries
            significand |= ~std::uint64_t{0} >> (random_() % 64);
            break;
        default:
            break;
        }
        // Extended stores the integer bit explicitly, so it has to agree with the exponent: set
        // for normal numbers, clear when the biased exponent is 0. With exponent 0 and no other
        // bits left, the result is a zero, which callers must expect.
        const int biased = exponent_(random_);
        if (biased > 0) {
            significand |= std::uint64_t{1} << 63;
        } else {
            significand &= ~(std::uint64_t{1} << 63);
        }
        const std::uint16_t sign = (random_() & 1) != 0 ? 0x8000 : 0;
        return *Extended::fromBits(static_cast<std::uint16_t>(sign | biased), significand);
    }

private:
    std::mt19937_64 random_;
    std::uniform_int_distribution<int> exponent_;
};

constexpr int kBias = 16383;

TEST_F(X87Oracle, MultiplicationDivisionAndAdditionRoundAlike) {
    // Exponents around the middle, and near both ends of the range so that
    // products and quotients overflow or become subnormal.
    struct Range {
        int min, max;
    };
    // 32766 is the largest finite biased exponent, since 32767 encodes infinities and NaNs. The
    // last range mixes operands of very different size.
    const Range ranges[] = {{kBias - 70, kBias + 70}, {0, 60}, {32700, 32766}, {0, 32766}};
    for (const auto& range : ranges) {
        // Adding the maximum gives the two ranges that start at 0 different seeds.
        ExtendedSource source(static_cast<std::uint64_t>(range.min) * 7919 +
                                  static_cast<std::uint64_t>(range.max),
                              range.min, range.max);
        for (int i = 0; i < 300000; ++i) {
            const Extended a = source.next();
            Extended b = source.next();
            const long double x = ToLongDouble(a), y = ToLongDouble(b);
            ASSERT_TRUE(Same(Extended::multiply(a, b), Reported(x * y)))
                << Describe(a) << " * " << Describe(b);
            ASSERT_TRUE(Same(Extended::add(a, b), Reported(x + y)))
                << Describe(a) << " + " << Describe(b);
            // A zero divisor yields infinity or, for 0 / 0, a NaN, which is no rounding result to
            // compare.
            if (!b.isZero()) {
                ASSERT_TRUE(Same(Extended::divide(a, b), Reported(x / y)))
                    << Describe(a) << " / " << Describe(b);
            }
        }
    }
}

TEST_F(X87Oracle, NarrowingToSingleRoundsAlikeAndOverflowsAtTheSamePoint) {
    // Single precision spans biased extended exponents of about 16383 +- 150.
    ExtendedSource source(42, kBias - 160, kBias + 130);
    for (int i = 0; i < 2000000; ++i) {
        const Extended value = source.next();
        // The conversion rounds once, straight from 64 to 24 significant bits, and gives infinity
        // from the midpoint above the largest float upwards.
        const float narrowed = static_cast<float>(ToLongDouble(value));
        const auto result = value.toFloat();
        if (std::isinf(narrowed)) {
            ASSERT_FALSE(result.has_value()) << Describe(value);
        } else {
            ASSERT_TRUE(result.has_value()) << Describe(value);
            // Comparing bits also catches a wrong sign on zero, which == on floats would miss.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(*result), std::bit_cast<std::uint32_t>(narrowed))
                << Describe(value);
        }
    }
}

// The number grammar evaluated literally with long double arithmetic; powers
// of ten come from strtold, which rounds them correctly. Powers beyond 10^4932
// are not representable here; those texts are counted as not comparable.
struct LiteralOutcome {
    bool comparable = true;
    std::optional<long double> value; // no value: the text is invalid
};

// Returns an empty value for invalid text and comparable = false where the oracle cannot judge.
// The digits are accumulated as one integer and scaled once at the end: "4.7" gives value 47,
// fraction 1 and power -1, hence 47 / 10.
LiteralOutcome ParseLiterally(const std::string& text, char separator) {
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    const auto digit = [&](std::size_t k) {
        return k < text.size() && text[k] >= '0' && text[k] <= '9';
    };
    while (at(i) == ' ' && i < text.size()) {
        ++i;
    }
    long double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    long double value = 0;
    long fraction = 0;
    bool consumed = false;
    bool overflowed = false;
    for (; digit(i); ++i) {
        value = value * 10 + (text[i] - '0');
        // Overflow while accumulating makes the text invalid even if a negative exponent would
        // bring the number back into range.
        overflowed = overflowed || std::isinf(value);
        consumed = true;
    }
    if (i < text.size() && text[i] == separator) {
        // The separator alone counts as a mantissa, so "." reads as zero.
        consumed = true;
        for (++i; digit(i); ++i) {
            value = value * 10 + (text[i] - '0');
            overflowed = overflowed || std::isinf(value);
            ++fraction;
        }
    }
    if (!consumed) {
        return {};
    }
    long exponent = 0;
    long exponentSign = 1;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponentSign = text[i] == '-' ? -1 : 1;
            ++i;
        }
        // Reading stops once the exponent has reached 500. "4999" is read whole because 499 is
        // still below the limit, but "5000" stops after 500, and the leftover 0 makes the text
        // invalid below.
        for (; digit(i) && exponent < 500; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
    }
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i != text.size() || overflowed) {
        return {};
    }
    const long power = exponentSign * exponent - fraction;
    // Zero returns before the magnitude check, so it stays comparable with any exponent.
    if (value == 0 || power == 0) {
        return {true, sign * value};
    }
    const long magnitude = power < 0 ? -power : power;
    if (magnitude > 4932) {
        return {false, {}};
    }
    const long double scale = std::strtold(("1e" + std::to_string(magnitude)).c_str(), nullptr);
    // Dividing by a positive power avoids the rounding error of a negative one: 10^n is exact in
    // 64 bits up to n = 27, while 0.1 is not.
    const long double scaled = power > 0 ? value * scale : value / scale;
    // Overflow in scaling counts as invalid text too, so the parser is expected to reject it.
    if (std::isinf(scaled)) {
        return {};
    }
    return {true, sign * scaled};
}

std::vector<std::string> GeneratedTexts() {
    std::mt19937_64 random(2026);
    const auto digits = [&](std::size_t count) {
        std::string text;
        for (std::size_t k = 0; k < count; ++k) {
            text.push_back(static_cast<char>('0' + random() % 10));
        }
        return text;
    };
    // Picks evenly among the entries, so a repeated option is more likely: two empty strings in
    // four leave half the texts without a sign.
    const auto pick = [&](std::initializer_list<const char*> options) {
        return std::string(*(options.begin() + random() % options.size()));
    };
    std::vector<std::string> texts;
    // Every power of ten the grammar can reach by its exponent.
    for (int n = 0; n <= 4999; ++n) {
        texts.push_back("1e" + std::to_string(n));
        texts.push_back("1e-" + std::to_string(n));
        texts.push_back("9.99999999999999999999e" + std::to_string(n));
        // The 25 fraction digits lower the power further: from n = 4908 on it passes -4932, and a
        // nonzero text is not comparable.
        texts.push_back("." + digits(25) + "e-" + std::to_string(n));
    }
    for (int i = 0; i < 150000; ++i) {
        std::string text = pick({"", "", " ", "   "}) + pick({"", "", "+", "-"});
        const std::size_t lengths[] = {0, 1, 3, 8, 17, 19, 20, 21, 25, 40, 300, 4930, 4940};
        // The index is normally 0 to 9. One draw in twenty adds 3, which is the only way to reach
        // the lengths 300, 4930 and 4940, so costly long texts stay rare.
        text += digits(lengths[random() % 10 + (random() % 20 == 0 ? 3 : 0)]);
        if (random() % 2 == 0) {
            text += "." + digits(lengths[random() % 10 + (random() % 20 == 0 ? 3 : 0)]);
        }
        switch (random() % 6) {
        case 0:
            break;
        case 1:
            text += pick({"e", "E"}) + pick({"", "+", "-"}) + std::to_string(random() % 60);
            break;
        case 2:
            text += pick({"e", "E"}) + pick({"", "+", "-"}) + std::to_string(random() % 700);
            break;
        case 3: // near the end of the extended range and the exponent cut-off
            text += "e" + pick({"", "-"}) + std::to_string(4900 + random() % 100);
            break;
        case 4:
            // Gives exponents from 4900 to 5099, on both sides of the cut-off: 4997 is read whole,
            // 5007 leaves its last digit unread.
            text += "e" + pick({"", "+", "-"}) + std::to_string(490 + random() % 20) + digits(1);
            break;
        default:
            // An exponent mark without digits is valid and means exponent zero.
            text += pick({"e", "e+", "E-"});
            break;
        }
        // Trailing spaces are allowed by the grammar; a letter, a tab or the foreign separator
        // makes the text invalid.
        text += pick({"", "", " ", "  ", "x", "\t", ",", "."});
        texts.push_back(text);
    }
    return texts;
}

TEST_F(X87Oracle, ParsingAgreesWithTheLiteralGrammarInLongDouble) {
    std::size_t compared = 0, accepted = 0, notComparable = 0;
    for (const auto& text : GeneratedTexts()) {
        const LiteralOutcome expected = ParseLiterally(text, '.');
        if (!expected.comparable) {
            ++notComparable;
            continue;
        }
        std::optional<Extended> actual;
        // Only EConvertError counts as a rejection and leaves actual empty. An exception of an
        // unrelated type fails the test.
        try {
            actual = sorvane::core::ParseDecimal(text, '.');
        } catch (const sorvane::core::EConvertError&) {
        }
        ++compared;
        if (!expected.value) {
            ASSERT_FALSE(actual.has_value()) << '"' << text << "\" read as " << Describe(actual);
            continue;
        }
        ASSERT_TRUE(actual.has_value()) << '"' << text << "\" rejected";
        ++accepted;
        ASSERT_TRUE(Same(actual, FromLongDouble(*expected.value))) << '"' << text << '"';
    }
    // The generator must exercise both outcomes, not skip its way to green.
    EXPECT_GT(accepted, compared / 4);
    // At least these shares of rejected and comparable texts keep the agreement from resting on
    // one kind of input.
    EXPECT_GT(compared - accepted, compared / 10);
    EXPECT_LT(notComparable, compared / 8);
}

struct ElementsInLongDouble {
    bool outOfRange;
    // Order: R2, R4, R5, C1, C2, C3, C4. The array built from the core's result must match it.
    float values[7];
};

// The calculation written as plain long double code.
ElementsInLongDouble CalculateInLongDouble(float r1) {
    // The lower limit is compared in double. 0.1f is slightly above the double 0.1, so it is in
    // range itself, while 15000 is not.
    if (!(static_cast<double>(r1) > 0.1 && r1 < 15000.0f)) {
        return {true, {}};
    }
    const long double r = r1;
    const float c1 = static_cast<float>(static_cast<long double>(100.0f) / r);
    // 0.1 is a double constant widened to long double; writing 0.1L would change the product and
    // could change the rounded result.
    const float r2 = static_cast<float>(static_cast<long double>(0.1) * r);
    const float r4 = static_cast<float>(static_cast<long double>(0.01) * r);
    const float r5 = static_cast<float>(static_cast<long double>(0.06) * r);
    // m is narrowed to float before use, and c1 was too, so C2 to C4 build on rounded values. For
    // r1 = 47, c1 is about 2.1277, m about 0.0021277 and c2 about 0.0319.
    const float m = static_cast<float>(static_cast<long double>(0.001) * c1);
    const float c2 = static_cast<float>(static_cast<long double>(15.0f) * m);
    const float c3 = static_cast<float>(static_cast<long double>(22.0f) * m);
    const float c4 = static_cast<float>(static_cast<long double>(220.0f) * m);
    return {false, {r2, r4, r5, c1, c2, c3, c4}};
}

TEST_F(X87Oracle, ExhaustiveElementsForEverySinglePrecisionInputInRange) {
    // From a few values below the lower limit to a few above the upper one.
    const std::uint32_t first = std::bit_cast<std::uint32_t>(0.1f) - 64;
    const std::uint32_t last = std::bit_cast<std::uint32_t>(15000.0f) + 64;
    // hardware_concurrency may return 0, which would leave no workers and a stride of zero.
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    std::atomic<std::uint64_t> mismatches{0}, inRange{0};
    std::atomic<std::uint32_t> firstMismatch{0};

    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it. The other locals are captured by
        // reference and outlive the workers, which are joined below.
        workers.emplace_back([&, t] {
            std::uint64_t localInRange = 0;
            // Each worker starts at its own offset and strides by the thread count, so no input is
            // skipped or done twice: with four threads, worker 1 takes first + 1, first + 5 and so
            // on.
            for (std::uint32_t bits = first + t; bits <= last; bits += threads) {
                const float r1 = std::bit_cast<float>(bits);
                const ElementsInLongDouble expected = CalculateInLongDouble(r1);
                const sorvane::core::ElementOutcome actual =
                    sorvane::core::CalculateElements(Extended::fromFloat(r1));
                const sorvane::core::ElementValues& v = actual.values;
                const float got[7] = {v.R2, v.R4, v.R5, v.C1, v.C2, v.C3, v.C4};
                bool same = actual.OutOfRange == expected.outOfRange;
                if (!expected.outOfRange) {
                    ++localInRange;
                    same = same && std::memcmp(got, expected.values, sizeof got) == 0;
                }
                if (!same) {
                    // The increment returns the old count, so one worker alone sees 0. The input
                    // it records is the first found in time, not necessarily the smallest.
                    if (mismatches++ == 0) {
                        firstMismatch = bits;
                    }
                }
            }
            // Added once per worker, which spares the shared counter an atomic update for every
            // input.
            inRange += localInRange;
        });
    }
    for (auto& worker : workers) {
        // The totals are complete only after every join, and destroying a joinable thread would
        // end the program.
        worker.join();
    }
    EXPECT_EQ(mismatches.load(), 0U) << "first at " << std::bit_cast<float>(firstMismatch.load());
    // Every single-precision value in (0.1, 15000) was computed.
    EXPECT_EQ(inRange.load(),
              std::bit_cast<std::uint32_t>(15000.0f) - std::bit_cast<std::uint32_t>(0.1f));
    // The expected count includes 0.1f and excludes 15000, about 144.5 million inputs.
    std::printf("compared %llu inputs in range\n", static_cast<unsigned long long>(inRange.load()));
}

} // namespace
