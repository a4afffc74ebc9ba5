// The candidates' JSON rows and CSV from a table made by hand: the columns in their order, the
// numbers unformatted, none as null (JSON) or an empty field (CSV), CR LF after every record.

#include <gtest/gtest.h>

#include "export/CandidateExport.h"

namespace tw::exports {
namespace {

search::CandidateTable TwoRows(bool postscaler) {
  search::CandidateTable table;
  table.hasPostscaler = postscaler;
  search::Candidate exact;
  exact.prescalerRatio = 4;
  exact.postscalerRatio = 5;
  exact.registerValue = 250;
  exact.periodNs = 1e6;
  exact.frequencyHz = 1000;
  exact.exact = true;
  exact.searchPick = true;
  exact.chipPeriodNs = 1004000;
  exact.chipErrorPercent = 0.4;
  search::Candidate clamped;
  clamped.prescalerRatio = 16;
  clamped.registerValue = 255;
  clamped.periodNs = 819200.5;
  clamped.frequencyHz = 1220.703125;
  clamped.errorPercent = -18.08;
  clamped.errorPpm = -180800;
  clamped.clamped = true;
  table.rows = {exact, clamped};
  return table;
}

TEST(CandidateExport, CsvHasAHeaderAndOneRecordPerRow) {
  const std::string header =
      "row,prescaler,postscaler,registerValue,registerHex,periodNs,frequencyHz,errorPercent,"
      "errorPpm,chipPeriodNs,chipErrorPercent,exact,clamped,search\r\n";
  EXPECT_EQ(CandidatesCsv(std::nullopt), header);
  EXPECT_EQ(CandidatesCsv(TwoRows(true)),
            header +
                "1,1:4,1:5,250,FA,1000000.0,1000.0,0.0,0.0,1004000.0,0.4,true,false,true\r\n"
                "2,1:16,1:1,255,FF,819200.5,1220.703125,-18.08,-180800.0,,,false,true,false\r\n");
  // Without a postscaler its field stays empty.
  EXPECT_EQ(CandidatesCsv(TwoRows(false)).substr(header.size(), 8), "1,1:4,,2");
}

TEST(CandidateExport, JsonRowsHoldNullWhereThereIsNone) {
  EXPECT_EQ(CandidateRows(std::nullopt), nlohmann::ordered_json::array());
  const nlohmann::ordered_json rows = CandidateRows(TwoRows(false));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["row"], 1);
  EXPECT_EQ(rows[0]["registerHex"], "FA");
  EXPECT_TRUE(rows[0]["postscaler"].is_null());
  EXPECT_EQ(rows[0]["chipPeriodNs"], 1004000.0);
  EXPECT_TRUE(rows[1]["chipPeriodNs"].is_null());
  EXPECT_TRUE(rows[1]["chipErrorPercent"].is_null());
  EXPECT_EQ(rows[1]["search"], false);
  EXPECT_EQ(rows[1].begin().key(), "row");
  EXPECT_EQ(rows[1].size(), 14u);
}

}  // namespace
}  // namespace tw::exports
