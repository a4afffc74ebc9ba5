#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "SearchFixture.h"
#include "search/Search.h"

namespace tw::search {
namespace {

TEST(UnitFactor, TurnsPeriodCaptionsIntoNanoseconds) {
  EXPECT_EQ(PeriodUnitFactor("ns"), 1.0);
  EXPECT_EQ(PeriodUnitFactor("\xC2\xB5s"), 1000.0);  // micro sign U+00B5
  EXPECT_EQ(PeriodUnitFactor("ms"), 1e6);
  EXPECT_EQ(PeriodUnitFactor("s"), 1e9);
  EXPECT_EQ(PeriodUnitFactor("\xCE\xBCs"), 0.0);  // Greek mu is not the caption
  EXPECT_EQ(PeriodUnitFactor("us"), 0.0);
  EXPECT_EQ(PeriodUnitFactor("Hz"), 0.0);
  EXPECT_EQ(PeriodUnitFactor(""), 0.0);
}

TEST(UnitFactor, TurnsFrequencyCaptionsIntoHertz) {
  EXPECT_EQ(FrequencyUnitFactor("Hz"), 1.0);
  EXPECT_EQ(FrequencyUnitFactor("kHz"), 1000.0);
  EXPECT_EQ(FrequencyUnitFactor("MHz"), 1e6);
  EXPECT_EQ(FrequencyUnitFactor("khz"), 0.0);
  EXPECT_EQ(FrequencyUnitFactor("ns"), 0.0);
}

TEST(SearchMessages, NoExactMatchKeepsItsBlanks) {
  const SearchMessage m = NoExactMatchMessage();
  EXPECT_EQ(m.text, "No exact match found! Setting nearest value.   ");
  EXPECT_EQ(m.icon, MessageIcon::Information);
}

// A program that switched LC_NUMERIC to a comma locale must still write "83.3333333333333".
TEST(SearchMessages, MinimumIgnoresTheNumericLocale) {
  const char* comma = nullptr;
  for (const char* name :
       {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      comma = name;
      break;
    }
  }
  if (comma == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  const PeriodSearchResult r = SearchByPeriod(
      testing_support::PeriodInputs({12e6, false, testing_support::kTimer0x8}, 50.0, false));
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_TRUE(r.failure.has_value());
  EXPECT_EQ(r.failure->text,
            "Number input is lower than min. interrupt.\r\nUse min. 83.3333333333333 ns or higher");
}

}  // namespace
}  // namespace tw::search
