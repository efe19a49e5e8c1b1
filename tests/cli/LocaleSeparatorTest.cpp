// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/LocaleSeparator.h"

#include "../common/TestName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

// glibc's newlocale() keeps a copy of LOCPATH it never frees; that is the
// C library's leak, not ours, and it only happens with LOCPATH set.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by its fixed name and reads one "leak:" pattern per line; a
    // leak is dropped when a function in its allocation stack matches.
    return "leak:argz_add_sep\n";
}

namespace sorvane::cli {
namespace {

// A variable missing from the map reaches the code as nullptr, one mapped to "" as an empty
// string; the cases need both, since either must be passed over.
struct EnvironmentCase {
    std::string name;
    std::map<std::string, std::string> variables;
    std::string locale;
};

std::ostream& operator<<(std::ostream& os, const EnvironmentCase& c) {
    return os << c.name;
}

class TheNumericLocale : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(TheNumericLocale, IsTheFirstNonEmptyOfLcAllLcNumericAndLang) {
    const auto& variables = GetParam().variables;
    // The returned pointer refers to the string held in the test parameter, which outlives the
    // call, so nothing has to be copied here.
    const LocaleSeparator::Environment environment = [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(LocaleSeparator::numericLocaleName(environment), GetParam().locale);
}

INSTANTIATE_TEST_SUITE_P(
    , TheNumericLocale,
    testing::Values(EnvironmentCase{"LcAllFirst",
                                    {{"LC_ALL", "C"}, {"LC_NUMERIC", "de_DE"}, {"LANG", "fr_FR"}},
                                    "C"},
                    EnvironmentCase{"LcNumericBeforeLang",
                                    {{"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}},
                                    "de_DE.UTF-8"},
                    EnvironmentCase{"EmptyMeansUnset",
                                    {{"LC_ALL", ""}, {"LC_NUMERIC", ""}, {"LANG", "ru_RU.UTF-8"}},
                                    "ru_RU.UTF-8"},
                    EnvironmentCase{"OtherCategoriesDoNotCount",
                                    {{"LC_MONETARY", "de_DE"}, {"LC_CTYPE", "de_DE"}},
                                    "C"},
                    EnvironmentCase{"NothingSet", {}, "C"}),
    [](const testing::TestParamInfo<EnvironmentCase>& row) { return row.param.name; });

struct LocaleCase {
    std::string locale;
    char separator;
};

std::ostream& operator<<(std::ostream& os, const LocaleCase& c) {
    return os << c.locale;
}

class ALocaleName : public testing::TestWithParam<LocaleCase> {};

TEST_P(ALocaleName, MapsToItsSeparatorWithoutTheCLibrary) {
    EXPECT_EQ(LocaleSeparator::knownSeparator(GetParam().locale), GetParam().separator);
}

// The cases pin the language's rule and its regional exceptions: de_DE gives a comma but de_CH a
// point, es_ES a comma but es_MX a point. Codeset and modifier make no difference, and an unknown
// name such as xx_YY falls back to the point.
INSTANTIATE_TEST_SUITE_P(
    , ALocaleName,
    testing::Values(LocaleCase{"C", '.'}, LocaleCase{"POSIX", '.'}, LocaleCase{"C.UTF-8", '.'},
                    LocaleCase{"", '.'}, LocaleCase{"en_US.UTF-8", '.'},
                    LocaleCase{"en_DK.UTF-8", ','}, LocaleCase{"de_DE.UTF-8", ','},
                    LocaleCase{"de_DE@euro", ','}, LocaleCase{"de_CH.UTF-8", '.'},
                    LocaleCase{"fr_CA.UTF-8", ','}, LocaleCase{"fr_CH", '.'},
                    LocaleCase{"it_CH.UTF-8", '.'}, LocaleCase{"es_ES.UTF-8", ','},
                    LocaleCase{"es_MX.UTF-8", '.'}, LocaleCase{"pt_BR.UTF-8", ','},
                    LocaleCase{"ru_RU.KOI8-R", ','}, LocaleCase{"ru", ','},
                    LocaleCase{"ja_JP.UTF-8", '.'}, LocaleCase{"zh_CN.GB18030", '.'},
                    LocaleCase{"xx_YY.UTF-8", '.'}),
    [](const testing::TestParamInfo<LocaleCase>& row) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the dots,
        // hyphens and "@" of a locale cannot be used as they are.
        return sorvane::test::IdentifierFrom(row.param.locale);
    });

// Locales compiled into a private directory (LOCPATH), under names that
// make the table give the other answer: where the C library knows a locale,
// its radix decides.
class AnInstalledLocale : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/sorvane-locales-XXXXXX";
        // On failure directory_ stays empty and compiled_ false: the test then skips and the
        // teardown removes nothing.
        if (mkdtemp(pattern) == nullptr) {
            return;
        }
        directory_ = pattern;
        // Source and name are crossed on purpose: xx_YY.UTF-8 gets the German comma and
        // de_DE.UTF-8 the English point, each the opposite of the table's answer.
        compiled_ = Compile("de_DE", "xx_YY.UTF-8") && Compile("en_US", "de_DE.UTF-8");
        setenv("LOCPATH", directory_.c_str(), 1);
    }

    static void TearDownTestSuite() {
        // LOCPATH holds for the whole process; left set, it would send later tests to a directory
        // that is gone.
        unsetenv("LOCPATH");
        if (!directory_.empty()) {
            std::filesystem::remove_all(directory_);
        }
    }

    // The slash in the output path makes localedef write a directory there instead of adding to
    // the system's archive. Any status but 0 counts as not compiled, also the shell's 127 when
    // localedef is not found.
    static bool Compile(const std::string& source, const std::string& name) {
        const std::string command = "localedef -i " + source + " -f UTF-8 '" + directory_ + "/" +
                                    name + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    static inline std::string directory_;
    static inline bool compiled_ = false;
};

TEST_F(AnInstalledLocale, GivesItsOwnRadixOverTheTable) {
    if (!compiled_) {
        GTEST_SKIP() << "localedef or the locale sources are missing";
    }
    // Each name is asked twice, first of the table and then with the C library consulted; the
    // answers must differ, or the test could not tell which source decided.
    EXPECT_EQ(LocaleSeparator::knownSeparator("xx_YY.UTF-8"), '.');
    EXPECT_EQ(LocaleSeparator::forLocale("xx_YY.UTF-8"), ',');
    EXPECT_EQ(LocaleSeparator::knownSeparator("de_DE.UTF-8"), ',');
    EXPECT_EQ(LocaleSeparator::forLocale("de_DE.UTF-8"), '.');
}

TEST(TheCLocale, HasThePoint) {
    EXPECT_EQ(LocaleSeparator::forLocale("C"), '.');
    // With every variable unset the name falls back to "C", and so to the point.
    EXPECT_EQ(LocaleSeparator::fromEnvironment([](const char*) { return nullptr; }), '.');
}

} // namespace
} // namespace sorvane::cli
