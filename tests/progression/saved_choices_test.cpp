// The saved lists of a dress-up or decoration scene: their exact texts, the one-per-category
// rule, and the tolerant reader that never loses good entries to a damaged one.
#include <gtest/gtest.h>

#include "progression/decorate_item.h"
#include "progression/saved_choices.h"

namespace Quorvik {
namespace {

// Expected lists are put together with the program's own writer, so the cases below do not depend
// on the record's layout; the first test pins that layout by its literal text.
std::string Used(int category, int index) {
  Template45Item r;
  r.category = category;
  r.item_index = index;
  return SavedChoices::Text(r);
}

TEST(SavedChoicesTest, RecordsAndListsHaveTheirExactTexts) {
  Template45Purchase p;
  p.category = 1;
  p.item_index = 3;
  EXPECT_EQ(SavedChoices::Text(p), R"({"category":1,"pos_x":0,"pos_y":0,"item_index":3,"depth_index":0})");
  // An empty list is saved as an empty text, not as a prefix with empty brackets. The reader takes
  // both forms as no entries.
  EXPECT_EQ(SavedChoices::WriteUsed({}), "");
  EXPECT_EQ(SavedChoices::WriteUsed({Used(2, 4)}), "{\"items\":[" + Used(2, 4) + "]}");
  EXPECT_EQ(SavedChoices::Write(SavedChoices::BOUGHT_PREFIX, {SavedChoices::Text(p), SavedChoices::Text(p)}),
            "{\"bought_items\":[" + SavedChoices::Text(p) + "," + SavedChoices::Text(p) + "]}");
  EXPECT_EQ(SavedChoices::UsedKey("7"), "_Scene_id_7_Used_Items");
  EXPECT_EQ(SavedChoices::BoughtKey("7"), "_Scene_id_7_Purchased_Items");
}

TEST(SavedChoicesTest, WrittenListsReadBackWhole) {
  // The index -1 is among them because a tap can save it, and it has to survive the round trip
  // like the others.
  std::vector<std::string> used{Used(0, 1), Used(1, -1), Used(2, 5)};
  EXPECT_EQ(SavedChoices::ReadUsed(SavedChoices::WriteUsed(used)), used);
  std::vector<std::string> bought{Used(3, 3)};
  EXPECT_EQ(SavedChoices::ReadBought(SavedChoices::Write(SavedChoices::BOUGHT_PREFIX, bought)), bought);
}

struct DamagedCase {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

TEST(SavedChoicesTest, DamagedUsedListsKeepTheirGoodEntries) {
  const std::string a = Used(1, 2), b = Used(2, 0);
  // The reader insists on the prefix and then judges the pieces one by one, so a bad piece costs
  // only itself: a, {nonsense}, b gives a and b in their old order. Without the prefix nothing is
  // read, even if the entry inside is good. A record counts only if its numbers are there and are
  // numbers, so "1" in quotes is dropped.
  const DamagedCase cases[] = {
      {"empty", "", {}},
      {"shorter than the prefix", "{\"it", {}},
      {"prefix and one character", "{\"items\":[]", {}},
      {"empty list", "{\"items\":[]}", {}},
      {"one bare brace", "{\"items\":[}]}", {}},
      {"cut in the middle", "{\"items\":[" + a + ",{\"category\":2,\"pos", {a}},
      {"garbage between good ones", "{\"items\":[" + a + ",{nonsense}," + b + "]}", {a, b}},
      {"a piece of another kind", "{\"items\":[" + a + ",[1,2]," + b + "]}", {a, b}},
      {"a record without its numbers", "{\"items\":[{\"colour\":3}," + b + "]}", {b}},
      {"a number as text", "{\"items\":[{\"category\":\"1\",\"item_index\":2}," + b + "]}", {b}},
      {"an older list without the prefix", "[" + a + "]", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SavedChoices::ReadUsed(c.text), c.expected) << c.name;
}

TEST(SavedChoicesTest, DamagedBoughtListsKeepTheirGoodEntries) {
  const std::string a = Used(1, 2);
  // The third case puts the damage first, which shows that a bad entry does not end the reading.
  const DamagedCase cases[] = {
      {"shorter than the prefix", "{}", {}},
      {"empty list", "{\"bought_items\":[]}", {}},
      {"a damaged first entry", "{\"bought_items\":[{\"category\":,\"item_index\":1}," + a + "]}", {a}},
  };
  for (const auto& c : cases) EXPECT_EQ(SavedChoices::ReadBought(c.text), c.expected) << c.name;
}

struct AddCase {
  const char* name;
  std::vector<std::string> before;
  Template45Item tapped;
  bool showRemoveBtn;
  bool keepSameEntry;
  std::vector<std::string> after;
};

Template45Item Tap(int category, int index) {
  Template45Item r;
  r.category = category;
  r.item_index = index;
  return r;
}

TEST(SavedChoicesTest, OneUsedItemPerCategory) {
  // A tap first removes what the list holds of its category, then appends the tapped record.
  // Nothing is appended when the same index was there and keepSameEntry is false, or when index -1
  // is tapped with the remove button on; -2 is still stored as a record. Order shows this: Used(0,
  // 1) stays in front while Used(1, 2) makes way for Used(1, 4).
  const AddCase cases[] = {
      {"first item", {}, Tap(1, 2), false, false, {Used(1, 2)}},
      {"another item replaces it", {Used(1, 2)}, Tap(1, 4), false, false, {Used(1, 4)}},
      {"other categories stay", {Used(0, 1), Used(1, 2)}, Tap(1, 4), false, false, {Used(0, 1), Used(1, 4)}},
      {"the same item again takes it out", {Used(1, 4)}, Tap(1, 4), false, false, {}},
      {"the same item again while it stays shown keeps it", {Used(1, 4)}, Tap(1, 4), false, true, {Used(1, 4)}},
      {"remove entry of an item list", {Used(1, 4)}, Tap(1, -1), true, false, {}},
      {"entry 0 without a remove button is an item", {Used(1, 4)}, Tap(1, -1), false, false, {Used(1, -1)}},
      {"remove entry of the main list adds its own", {Used(0, 3)}, Tap(0, -2), true, false, {Used(0, -2)}},
      {"duplicates of a category all go", {Used(1, 1), Used(1, 2)}, Tap(1, 3), false, false, {Used(1, 3)}},
      {"a damaged entry is dropped from nothing else", {"{bad", Used(2, 0)}, Tap(1, 3), false, false,
       {"{bad", Used(2, 0), Used(1, 3)}},
  };
  for (const auto& c : cases) {
    // A copy, because AddItemToList edits the list in place and the case is const.
    std::vector<std::string> list = c.before;
    SavedChoices::AddItemToList(list, c.tapped, c.showRemoveBtn, c.keepSameEntry);
    EXPECT_EQ(list, c.after) << c.name;
  }
}

TEST(SavedChoicesTest, PositionsAreSavedWithThreeDecimalsHalvesToEven) {
  // 1234.56 thousandths round to 1235. 0.0625 is exact in binary, so 62.5 thousandths are a true
  // tie and go to the even 62; rounding halves up would give 0.063.
  EXPECT_DOUBLE_EQ(Round3(1.23456), 1.235);
  EXPECT_DOUBLE_EQ(Round3(0.0625), 0.062);
  EXPECT_DOUBLE_EQ(Round3(-2.0), -2.0);
}

}  // namespace
}  // namespace Quorvik
