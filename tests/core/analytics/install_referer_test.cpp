// The install referrer: parsed once, saved, read back on later runs; refused whole when a pair
// has no "=" or a key is named twice.
#include <gtest/gtest.h>

#include "core/install_referer_data.h"
#include "core/install_referrer_source.h"
#include "tests/core/analytics/analytics_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::InstallRefererData;
using Quorvik::SavedData;

using InstallRefererTest = AnalyticsTest;

// Feeds referrer texts to the install referrer parser and checks the resulting record together
// with what is kept in saved data. A text that parses is saved at once, and later runs and the
// default source read that saved record instead of parsing again. The saved record is therefore
// shared state, which the tests delete or check for between steps.
TEST_F(InstallRefererTest, ReferrerTexts) {
  // Records list name, medium and source. Percent codes are decoded before the text is split, so
  // %3D and %26 act as "=" and "&". Of "a=b=c" just "a" is kept. A trailing "&" leaves an empty
  // pair without "=", which refuses the whole text.
  struct Case {
    std::string text;
    bool accepted;
    InstallRefererData record;
  } cases[] = {
      {"utm_source=google-play&utm_medium=organic", true, {"", "organic", "google-play"}},
      {"utm_campaign=spring&utm_source=store&utm_medium=cpc&extra=1", true, {"spring", "cpc", "store"}},
      {"utm_source%3Dgoogle-play%26utm_medium%3Dorganic", true, {"", "organic", "google-play"}},
      {"utm_source=a=b=c", true, {"", "", "a"}},
      {"utm_source=", true, {"", "", ""}},
      {"", false, {}},
      {"utm_source=a&", false, {}},
      {"utm_source=a&utm_medium", false, {}},
      {"utm_source=a&utm_source=b", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A record saved by an earlier case would make the HasKey check true for a refused text.
    SavedData::DeleteKey(InstallRefererData::SAVED_DATA_KEY);
    log.Clear();
    std::optional<InstallRefererData> record = InstallRefererData::FromReferrer(c.text);
    EXPECT_EQ(record.has_value(), c.accepted);
    EXPECT_EQ(SavedData::HasKey(InstallRefererData::SAVED_DATA_KEY), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(*record, c.record);
    } else {
      EXPECT_EQ(log.CountErrors(), 1);
    }
  }
}

TEST_F(InstallRefererTest, NoTextGivesAnEmptyRecordThatIsNotSaved) {
  // No text at all differs from an empty text, which the table above lists as refused.
  std::optional<InstallRefererData> record = InstallRefererData::FromReferrer(std::nullopt);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(*record, InstallRefererData{});
  EXPECT_FALSE(SavedData::HasKey(InstallRefererData::SAVED_DATA_KEY));
}

TEST_F(InstallRefererTest, SavedRecordIsReadOnLaterRunsWithoutParsing) {
  // The quote in the campaign name checks that the saved JSON is escaped and reads back unchanged.
  ASSERT_TRUE(InstallRefererData::FromReferrer("utm_campaign=c\"q&utm_source=s").has_value());
  EXPECT_EQ(SavedData::GetJSON(InstallRefererData::SAVED_DATA_KEY), R"({"name":"c\"q","medium":"","source":"s"})");
  Restart();
  std::optional<InstallRefererData> saved = InstallRefererData::TryGetFromSavedData();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->ToString(), "Name: 'c\"q', medium: '', source: 's'");

  // The default source (no native bridge) answers with the saved record, and with nothing
  // when there is none.
  std::vector<InstallRefererData> heard;
  Quorvik::InstallReferrerSource::Current()->RequestInstallReferer([&](const InstallRefererData& r) { heard.push_back(r); });
  // The source has called back by the time the request returns, so no draining is needed.
  EXPECT_EQ(heard.size(), 1u);
  SavedData::DeleteKey(InstallRefererData::SAVED_DATA_KEY);
  Quorvik::InstallReferrerSource::Current()->RequestInstallReferer([&](const InstallRefererData& r) { heard.push_back(r); });
  // Still one: without a saved record the callback is not called, not even with an empty record.
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_FALSE(InstallRefererData::TryGetFromSavedData().has_value());
}

}  // namespace
}  // namespace QuorvikTest
