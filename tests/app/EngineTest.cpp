// The web page's engine: the page's clicks and keystrokes reach the window's controls by name as
// the user's actions, what cannot be done says why, and questions go to whoever answers them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/cli/Report.h"
#include "app/web/Engine.h"

namespace tw::web {
namespace {

TEST(Engine, ActsOnTheControlsByName) {
  Engine engine;
  EXPECT_EQ(engine.Click("opPIC18"), "");
  EXPECT_EQ(engine.Choose("cbDevice", engine.Session().Form().cbDevice.Find("PIC18F26K22")), "");
  EXPECT_EQ(engine.Click("opTmr(2)"), "");
  EXPECT_EQ(engine.Choose("cbPre", 1), "");  // 1:4
  EXPECT_EQ(engine.Edit("txtRegVal", "124"), "");
  EXPECT_EQ(engine.Click("btnInterrupt"), "");  // ns -> µs
  EXPECT_EQ(engine.Move("slTimeout", 3), "");
  EXPECT_EQ(engine.Act("--postscaler", "1:10"), "");
  const auto& form = engine.Session().Form();
  EXPECT_EQ(form.cbPre.Text(), "1:4");
  EXPECT_EQ(form.cbPost.Text(), "1:10");
  EXPECT_EQ(form.sl1.Value(), 124);
  EXPECT_EQ(form.btnInterrupt.Caption(), "\xC2\xB5s");
  EXPECT_EQ(form.txtTimeout.Text(), "3");
  EXPECT_EQ(engine.Output("listing", ""), form.txtTimer[2].Text());
  EXPECT_EQ(engine.Output("chip", ""), cli::BuildChipText(engine.Session()));

  // The link it prints opens the same window in a fresh engine.
  Engine opened;
  EXPECT_EQ(opened.OpenLink(engine.Output("link", "")), "");
  EXPECT_EQ(opened.Output("configuration", ""), engine.Output("configuration", ""));
  EXPECT_EQ(opened.Output("listing", "2"), engine.Output("listing", "2"));

  // A listing tab's click selects its timer.
  EXPECT_EQ(engine.Choose("Ts1", 1), "");
  EXPECT_EQ(form.Ts1.Selected(), 2);
  EXPECT_EQ(form.CurrentTimer(), 1);
  EXPECT_EQ(engine.Output("listing", ""), form.txtTimer[1].Text());
}

TEST(Engine, SaysWhyAnActionCannotBeDone) {
  Engine engine;
  const std::string json = engine.Output("json", "");
  EXPECT_EQ(engine.Click("opTmr(5)"), "cannot click opTmr(5): it is hidden");
  EXPECT_EQ(engine.Choose("cbPost", 2), "cannot choose from cbPost: it is disabled");
  EXPECT_EQ(engine.Click("nothing"), "no control nothing");
  EXPECT_EQ(engine.Edit("cbPre", "1:2"), "no control cbPre");
  EXPECT_EQ(engine.Choose("cbPre", 99), "no entry 99 in cbPre");
  EXPECT_EQ(engine.Choose("Ts1", 5), "no tab 5 shown on Ts1");
  EXPECT_EQ(engine.Click("Ts1"), "Ts1 takes no click");
  EXPECT_EQ(engine.Act("--nothing", ""), "--nothing: unknown option (see --help)");
  EXPECT_EQ(engine.OpenLink("c=2.e30"),
            "it is a link of form 2, which this Tickwright cannot read (it reads form 1)");
  EXPECT_EQ(
      engine.OpenConfiguration("{}"),
      "it is not a Tickwright configuration (\"format\" is not \"tickwright-configuration\")");
  EXPECT_EQ(engine.Output("json", ""), json);
  EXPECT_EQ(engine.Output("nothing", ""), "");
}

TEST(Engine, NamesTheDialogsTheWindowOpens) {
  Engine engine;
  const std::vector<std::pair<std::string, std::string>> clicks = {{"cmdInfo", "about"},
                                                                   {"cmdHelp", "help"},
                                                                   {"cmdProgram", "program"},
                                                                   {"cmdCandidates", "candidates"},
                                                                   {"cmdSearch", ""}};
  for (const auto& [button, dialog] : clicks) {
    EXPECT_EQ(engine.Click(button), "") << button;
    EXPECT_EQ(engine.TakeDialog(), dialog) << button;
  }
  EXPECT_EQ(engine.TakeDialog(), "");
  EXPECT_NE(engine.Output("example", "18"), engine.Output("example", "16"));
  EXPECT_NE(engine.Output("oscillator-modes", "").find("\"caption\": \"XT\""), std::string::npos);
}

TEST(Engine, AsksItsUserTheWindowsQuestions) {
  for (const bool ok : {false, true}) {
    Engine engine;
    std::string asked;
    engine.Session().Messages().ask = [&](const ui::RecordingMessageBox::Shown& shown) {
      asked = shown.text;
      return ok ? ui::MessageAnswer::Ok : ui::MessageAnswer::Cancel;
    };
    ASSERT_EQ(engine.Edit("txtFreq", "20"), "");
    ASSERT_EQ(engine.Click("cmdResetData"), "");
    EXPECT_EQ(asked, "Please confirm to reset all values.   ");
    EXPECT_EQ(engine.Session().Form().txtFreq.Text(), ok ? "4" : "20");
  }
}

}  // namespace
}  // namespace tw::web
