// The driver's candidates: the table printed for the wanted value in the search boxes, as text
// and as JSON, and --apply-candidate as the dialog's "Apply".

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/CliRun.h"

namespace tw::cli {
namespace {

using testing::CliRun;
using testing::Keys;
using testing::RunCli;
using testing::RunJson;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// 20 MHz, Timer2, 1 ms typed into the period box (without SEARCH).
const std::vector<std::string> kTimer2OneMs = {"--preset",        "10",     "--timer", "2",
                                               "--wanted-period", "1000000"};

std::vector<std::string> With(std::vector<std::string> args,
                              std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

TEST(DriverCandidates, PrintsAnAlignedTableInTheUnitsOfTheWindow) {
  const CliRun run = RunCli(With(kTimer2OneMs, {"--candidates"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u + 48u);
  EXPECT_EQ(lines[0], "Candidates for 1000000 ns");
  EXPECT_EQ(lines[1],
            "   #  Prescaler  Postscaler  Register  Hex  Period (ns)  Frequency (Hz)   Error %"
            "         ppm  Chip (ns)  Chip error %  Note");
  EXPECT_EQ(lines[2],
            "   1  1:4        1:5              250   FA    1,000,000        1,000.00         0"
            "           0  1,004,000       +0.4000  SEARCH");
  EXPECT_EQ(lines[3],
            "   2  1:4        1:10             125   7D    1,000,000        1,000.00         0"
            "           0  1,008,000       +0.8000");
  // Every line is as wide as its columns, none ends in a blank.
  for (const std::string& line : lines) {
    EXPECT_NE(line.back(), ' ') << line;
  }
}

TEST(DriverCandidates, AppliesNothing) {
  Json before = RunJson(kTimer2OneMs);
  Json after = RunJson(With(kTimer2OneMs, {"--candidates"}));
  EXPECT_EQ(after["controls"], before["controls"]);
  EXPECT_EQ(after["controls"]["sl1"]["value"].get<double>(), 0);
  EXPECT_EQ(after["controls"]["cbPre"]["text"].get<std::string>(), "1:1");
  EXPECT_EQ(after["controls"]["txtSearchInt"]["text"].get<std::string>(), "1000000");
  EXPECT_TRUE(after["messages"].empty());
}

TEST(DriverCandidates, BeyondTheRangeNamesSearchsRefusalAndTheLimits) {
  // Timer0 at 4 MHz with Fosc/4 counts at most 65.536 ms.
  const CliRun run = RunCli(
      {"--fosc4", "on", "--wanted-period", "100ms", "--frequency-unit", "kHz", "--candidates"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u + 9u);
  EXPECT_EQ(lines[0], "Candidates for 100 ms");
  EXPECT_EQ(lines[1],
            "SEARCH would refuse it: Number input is higher than max. interrupt. Use 16-Bit or "
            "counter in loop!");
  EXPECT_EQ(lines[2],
            "  #  Prescaler  Register  Hex  Period (ms)  Frequency (kHz)   Error %         ppm  "
            "Chip (ms)  Chip error %  Note");
  EXPECT_EQ(lines[3],
            "  1  1:256             0    0       65.536          0.01526  -34.4640  -344,640.0  "
            "   65.545      -34.4550  at limit");
}

TEST(DriverCandidates, WithoutAWantedValueSaysWhatToType) {
  const CliRun run = RunCli({"--candidates"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Type a wanted period or frequency in the search boxes first.\n");

  Json document = RunJson({"--candidates"});
  EXPECT_EQ(Keys(document), (std::vector<std::string>{"controls", "device", "timer", "messages",
                                                      "chip", "candidates"}));
  EXPECT_TRUE(document["candidates"].is_array());
  EXPECT_TRUE(document["candidates"].empty());
}

TEST(DriverCandidates, JsonHasTheRowsWithTheirNumbersUnformatted) {
  Json document = RunJson(With(kTimer2OneMs, {"--candidates"}));
  EXPECT_EQ(Keys(document), (std::vector<std::string>{"controls", "device", "timer", "messages",
                                                      "chip", "candidates"}));
  Json& rows = document["candidates"];
  ASSERT_EQ(rows.size(), 48u);
  Json& best = rows[0];
  EXPECT_EQ(Keys(best), (std::vector<std::string>{
                            "row", "prescaler", "postscaler", "registerValue", "registerHex",
                            "periodNs", "frequencyHz", "errorPercent", "errorPpm", "chipPeriodNs",
                            "chipErrorPercent", "exact", "clamped", "search"}));
  EXPECT_EQ(best["row"].get<double>(), 1);
  EXPECT_EQ(best["prescaler"].get<std::string>(), "1:4");
  EXPECT_EQ(best["postscaler"].get<std::string>(), "1:5");
  EXPECT_EQ(best["registerValue"].get<double>(), 250);
  EXPECT_EQ(best["registerHex"].get<std::string>(), "FA");
  EXPECT_EQ(best["periodNs"].get<double>(), 1e6);
  EXPECT_EQ(best["frequencyHz"].get<double>(), 1000);
  EXPECT_EQ(best["errorPercent"].get<double>(), 0);
  EXPECT_TRUE(best["exact"].get<bool>());
  EXPECT_FALSE(best["clamped"].get<bool>());
  EXPECT_TRUE(best["search"].get<bool>());

  // 1:4 with 1:9 and 139 counts: 1,000,800 ns, 0.08 % long; the number is not rounded for show.
  Json& third = rows[2];
  EXPECT_EQ(third["postscaler"].get<std::string>(), "1:9");
  EXPECT_NEAR(third["periodNs"].get<double>(), 1000800, 1e-6);
  EXPECT_NEAR(third["errorPercent"].get<double>(), 0.08, 1e-12);
  EXPECT_NEAR(third["errorPpm"].get<double>(), 800, 1e-9);
  EXPECT_FALSE(third["search"].get<bool>());

  // Timers without a postscaler say so.
  Json timer0 = RunJson({"--wanted-frequency", "1kHz", "--candidates"});
  ASSERT_FALSE(timer0["candidates"].empty());
  EXPECT_TRUE(timer0["candidates"][0]["postscaler"].is_null());
}

TEST(DriverCandidates, ApplyCandidateSetsTheRowAsTheDialogDoes) {
  // Row 1 is SEARCH's pick: the same state as a SEARCH click, without its message.
  Json applied = RunJson(With(kTimer2OneMs, {"--apply-candidate", "1"}));
  Json searched = RunJson({"--preset", "10", "--timer", "2", "--search-period", "1000000"});
  // The search box keeps the typed value in both; the unit buttons stay at "ns".
  EXPECT_EQ(applied["controls"], searched["controls"]);
  EXPECT_TRUE(applied["messages"].empty());
  EXPECT_EQ(applied["controls"]["cbPost"]["text"].get<std::string>(), "1:5");
  EXPECT_EQ(applied["controls"]["sl1"]["value"].get<double>(), 250);

  // Row 2: the other exact pair.
  Json second = RunJson(With(kTimer2OneMs, {"--apply-candidate=2"}));
  EXPECT_EQ(second["controls"]["cbPre"]["text"].get<std::string>(), "1:4");
  EXPECT_EQ(second["controls"]["cbPost"]["text"].get<std::string>(), "1:10");
  EXPECT_EQ(second["controls"]["sl1"]["value"].get<double>(), 125);
  EXPECT_TRUE(second["messages"].empty());

  // A device whose Timer2 has four prescalers (1:64 on the PIC16F1823) takes the row's
  // postscaler too: the window then shows the row's period.
  const std::vector<std::string> enhanced = {"--device", "PIC16F1823",         "--timer",
                                             "2",        "--wanted-frequency", "9"};
  Json table = RunJson(With(enhanced, {"--candidates"}));
  Json row = table["candidates"][1];
  ASSERT_EQ(row["periodNs"].get<double>(), 111104000);  // 1:64 x 1:8 x 217 counts at 4 MHz
  // The chip column is the device's: its Timer2 takes 1:64, and counts PR2 + 1.
  ASSERT_TRUE(row["chipPeriodNs"].is_number()) << row.dump();
  EXPECT_EQ(row["chipPeriodNs"].get<double>(), 218 * 64 * 8 * 1000.0);
  Json onDevice = RunJson(With(enhanced, {"--apply-candidate", "2"}));
  EXPECT_EQ(onDevice["controls"]["cbPre"]["text"], row["prescaler"]);
  EXPECT_EQ(onDevice["controls"]["cbPost"]["text"], row["postscaler"]);
  EXPECT_EQ(onDevice["controls"]["sl1"]["value"], row["registerValue"]);
  EXPECT_EQ(onDevice["controls"]["lblInterrupt"]["caption"].get<std::string>(), "111,104,000");
}

TEST(DriverCandidates, ApplyCandidateRefusesWhatTheTableDoesNotHold) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {"no wanted value",
       {"--apply-candidate", "1"},
       "tickwright-cli: --apply-candidate 1: no candidates: type a wanted period or frequency "
       "first\n"},
      {"row 0", With(kTimer2OneMs, {"--apply-candidate", "0"}),
       "tickwright-cli: --apply-candidate 0: expected a row 1..48\n"},
      {"past the last row",
       {"--wanted-period", "1ms", "--apply-candidate", "10"},
       "tickwright-cli: --apply-candidate 10: expected a row 1..9\n"},
      {"not a number",
       {"--wanted-period", "1ms", "--apply-candidate", "first"},
       "tickwright-cli: --apply-candidate first: expected a row 1..9\n"},
      {"with --listing",
       {"--candidates", "--listing"},
       "tickwright-cli: --listing: cannot be combined with --candidates\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.error);
    EXPECT_EQ(run.out, "");
  }
}

TEST(DriverCandidates, AnInexactSearchOffersTheCloserRowAndApplyCloserSetsIt) {
  // The frequency search keeps the prescaler at 1:1, where Timer0 cannot slow to 1 kHz.
  const CliRun offered = RunCli({"--search-frequency", "1000"});
  EXPECT_EQ(offered.status, 0);
  EXPECT_NE(offered.out.find("No exact match found! Setting nearest value.   \n"
                             "An exact setting exists: prescaler 1:16, preload 6 "
                             "(--apply-closer sets it)\n"),
            std::string::npos)
      << offered.out;
  Json json = RunJson({"--search-frequency", "1000"});
  EXPECT_TRUE(json["controls"]["lblCloser"]["visible"].get<bool>());
  EXPECT_TRUE(json["controls"]["cmdApplyCloser"]["visible"].get<bool>());

  Json applied = RunJson({"--search-frequency", "1000", "--apply-closer"});
  EXPECT_EQ(applied["controls"]["lblHz"]["caption"].get<std::string>(), "1,000.00");
  EXPECT_EQ(applied["controls"]["cbPre"]["text"].get<std::string>(), "1:16");
  EXPECT_FALSE(applied["controls"]["lblCloser"]["visible"].get<bool>());
  EXPECT_EQ(applied["messages"].size(), 1u);

  // Nothing offered, nothing to click.
  const CliRun refused = RunCli({"--search-period", "1ms", "--apply-closer"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(
      refused.err,
      "tickwright-cli: --apply-closer: cannot click cmdApplyCloser \"Apply\": it is hidden\n");
}

}  // namespace
}  // namespace tw::cli
