// Numbers as the player reads them, the same on every machine.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "state/NumberText.h"

namespace {

// Checks generalNumber against one table of values and expected texts, first in the locale the
// process already has and then under a comma-decimal one, so both tests hold the same rows.
struct NumberCase {
    float value;
    const char* text;
};

// Rows keep at most seven significant digits, so 12.345678f reads 12.34568, and negative zero
// loses its sign.
constexpr NumberCase kNumbers[] = {
    {61.0f, "61"},       {83.4f, "83.4"},   {0.05f, "0.05"},       {59.99f, "59.99"},   {12.5f, "12.5"},
    {0.0f, "0"},         {-0.0f, "0"},      {-0.75f, "-0.75"},     {25000.0f, "25000"}, {0.3f, "0.3"},
    {1234567.0f, "1234567"}, {12.345678f, "12.34568"}, {100.01f, "100.01"}, {0.1f + 0.2f, "0.3"},
};

void expectTable() {
    for (const NumberCase& c : kNumbers) EXPECT_EQ(generalNumber(c.value), c.text) << "value " << c.value;
}

}  // namespace

TEST(NumberText, GeneralFormTable) { expectTable(); }

TEST(NumberText, ACommaDecimalLocaleChangesNothing) {
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "ru_RU.utf8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    if (!found) GTEST_SKIP() << "no comma-decimal locale is installed on this machine";
    const bool comma = std::string(std::localeconv()->decimal_point) == ",";
    expectTable();
    // The locale belongs to the whole process, so it is put back for later tests; a failed EXPECT
    // in the table doesn't return early and skip this.
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(comma) << found << " uses a comma, or the row proves nothing";
}
