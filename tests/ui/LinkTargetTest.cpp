#include "ui/LinkTarget.h"

#include <gtest/gtest.h>

#include "tests/ui/RecordingShell.h"

namespace tw::ui {
namespace {

using Kind = LinkTarget::Kind;
using Result = DesktopShell::OpenResult;
using Calls = std::vector<std::string>;

struct TagCase {
  const char* name;
  const char* tag;
  LinkTarget expected;
};

class ClassifyLinkTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(ClassifyLinkTagTest, FollowsTheTagRules) {
  EXPECT_EQ(ClassifyLinkTag(GetParam().tag), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ClassifyLinkTagTest,
    ::testing::Values(TagCase{"HttpKeptAsItIs",
                              "http://tickwright.example.org",
                              {Kind::Web, "http://tickwright.example.org"}},
                      TagCase{"WwwGetsHttpInFront",
                              "www.tickwright.example.org",
                              {Kind::Web, "http://www.tickwright.example.org"}},
                      TagCase{
                          "HttpWwwNotDoubled", "http://www.x.org", {Kind::Web, "http://www.x.org"}},
                      TagCase{"HttpsIsNotAWebTag", "https://tickwright.example.org", {}},
                      TagCase{"CapitalWwwIsNotAWebTag", "WWW.tickwright.example.org", {}},
                      TagCase{"CapitalHttpIsNotAWebTag", "HTTP://tickwright.example.org", {}},
                      TagCase{"WwwWithoutDotIsNotAWebTag", "wwwtickwright.org", {}},
                      TagCase{"MailtoHandedOverUnchanged",
                              "mailto:tickwright@example.org",
                              {Kind::Mail, "mailto:tickwright@example.org"}},
                      TagCase{"CapitalMailtoIsNotAMailTag", "MAILTO:a@b.org", {}},
                      TagCase{"AppTagGivesThePathAfterIt",
                              "App:/home/user/read me.txt",
                              {Kind::Document, "/home/user/read me.txt"}},
                      TagCase{"LowerCaseAppIsNotADocumentTag", "app:/tmp/x.txt", {}},
                      TagCase{"EmptyTagDoesNothing", "", {}},
                      TagCase{"TooShortForAnyPrefix", "ww", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenLinkTargetTest, HandsEachKindToItsShellOperation) {
  testing::RecordingShell shell;
  OpenLinkTarget(shell, "www.tickwright.example.org");
  OpenLinkTarget(shell, "mailto:tickwright@example.org");
  OpenLinkTarget(shell, "https://tickwright.example.org");
  OpenLinkTarget(shell, "App:/tmp/notes.txt");
  EXPECT_EQ(shell.calls, (Calls{"web:http://www.tickwright.example.org",
                                "mail:mailto:tickwright@example.org", "doc:/tmp/notes.txt"}));
}

struct DocumentCase {
  const char* name;
  Result answer;
  Calls expected;
};

class OpenDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(OpenDocumentTest, OffersAProgramOnlyWithoutAnAssociation) {
  testing::RecordingShell shell;
  shell.documentResult = GetParam().answer;
  OpenDocument(shell, "/tmp/data.xyz");
  EXPECT_EQ(shell.calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OpenDocumentTest,
    ::testing::Values(
        DocumentCase{"Opened", Result::Ok, {"doc:/tmp/data.xyz"}},
        DocumentCase{
            "NoAssociation", Result::NoAssociation, {"doc:/tmp/data.xyz", "choose:/tmp/data.xyz"}},
        DocumentCase{"MissingFileEndsQuietly", Result::NotFound, {"doc:/tmp/data.xyz"}},
        DocumentCase{"FailureEndsQuietly", Result::Failed, {"doc:/tmp/data.xyz"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::ui
