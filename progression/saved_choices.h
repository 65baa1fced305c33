// The records of a dress-up or decoration scene's saved choices (the items in use and the items
// bought) and the two saved texts that hold them, one record text per entry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/field_table.h"
#include "engine/data/json.h"

namespace Quorvik {

// An item in use: its list and entry, and where a placed decoration stands.
struct Template45Item {
  int32_t category = 0;
  double pos_x = 0;
  double pos_y = 0;
  int32_t item_index = 0;
  double depth_index = 0;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("category", &Template45Item::category)
        .add("pos_x", &Template45Item::pos_x)
        .add("pos_y", &Template45Item::pos_y)
        .add("item_index", &Template45Item::item_index)
        .add("depth_index", &Template45Item::depth_index);
  }
};

// A bought item; the positions are always 0.
struct Template45Purchase {
  int32_t category = 0;
  int32_t pos_x = 0;
  int32_t pos_y = 0;
  int32_t item_index = 0;
  int32_t depth_index = 0;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("category", &Template45Purchase::category)
        .add("pos_x", &Template45Purchase::pos_x)
        .add("pos_y", &Template45Purchase::pos_y)
        .add("item_index", &Template45Purchase::item_index)
        .add("depth_index", &Template45Purchase::depth_index);
  }
};

struct SavedChoices {
  static constexpr const char* USED_PREFIX = "{\"items\":[";
  static constexpr const char* BOUGHT_PREFIX = "{\"bought_items\":[";
  static constexpr const char* SUFFIX = "]}";

  static std::string UsedKey(const std::string& sceneID) { return "_Scene_id_" + sceneID + "_Used_Items"; }
  static std::string BoughtKey(const std::string& sceneID) { return "_Scene_id_" + sceneID + "_Purchased_Items"; }

  // The record texts joined by commas inside the prefix and the closing "]}".
  static std::string Write(const std::string& prefix, const std::vector<std::string>& texts);
  // The used text: "" when nothing is in use.
  static std::string WriteUsed(const std::vector<std::string>& texts);

  // Reads a saved text back into its record texts: the prefix's length and the closing two
  // characters are cut, the rest is split at "},". A text too short to hold the prefix and
  // the closing part is an empty list. A text that is valid JSON is read element by element;
  // otherwise it is cut into pieces as written. A piece that is not a record (damaged, or of another
  // version) is skipped with a log line, and the other pieces are kept.
  static std::vector<std::string> ReadUsed(const std::string& text);
  static std::vector<std::string> ReadBought(const std::string& text);

  // One record text parsed by field name; none (and a log line) when it is not a record.
  static std::optional<Template45Item> ParseItem(const std::string& text);
  static std::optional<Template45Purchase> ParsePurchase(const std::string& text);
  static std::string Text(const Template45Item& r);
  static std::string Text(const Template45Purchase& r);

  // Puts r into the used list, one record per category: records of r's category are removed;
  // r is appended unless one of them was r's own entry (a second tap takes it out) or r is
  // the remove entry (item_index -1 with a remove button). With keepSameEntry (the second tap
  // leaves the item shown) r's own record stays in the list.
  static void AddItemToList(std::vector<std::string>& list, const Template45Item& r, bool showRemoveBtn,
                            bool keepSameEntry = false);

 private:
  static void ReadPieces(const std::string& body, bool skipBare, const std::function<bool(const kiln::Json&)>& isRecord,
                         std::vector<std::string>& out, int& skipped);
  static std::vector<std::string> Read(const std::string& text, size_t prefixLength, bool skipBare, const char* what);
};

}  // namespace Quorvik
