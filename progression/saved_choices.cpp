/*
 * Turns lists of record texts into one saved string and back, and keeps a list of choices up to
 * date. Each record stays a JSON text inside the list, and ParseItem, ParsePurchase and Text
 * convert single ones. Read tries the whole string as JSON first and falls back to ReadPieces, so
 * a damaged entry need not cost the rest of the list.
 */
#include "progression/saved_choices.h"

#include <cstring>

#include "engine/data/record.h"
#include "engine/platform/debug.h"

namespace Quorvik {

// Texts are joined as they are, so each must already be a JSON object; commas go only between
// entries.
std::string SavedChoices::Write(const std::string& prefix, const std::vector<std::string>& texts) {
  std::string out = prefix;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ',';
    out += texts[i];
  }
  return out + SUFFIX;
}

std::string SavedChoices::WriteUsed(const std::vector<std::string>& texts) {
  // An empty list is saved as an empty string, which ReadUsed turns back into an empty list
  // without a warning.
  return texts.empty() ? std::string() : Write(USED_PREFIX, texts);
}

std::vector<std::string> SavedChoices::ReadUsed(const std::string& text) {
  if (text.empty()) return {};
  return Read(text, std::strlen(USED_PREFIX), true, "used items");
}

std::vector<std::string> SavedChoices::ReadBought(const std::string& text) {
  return Read(text, std::strlen(BOUGHT_PREFIX), false, "bought items");
}

std::vector<std::string> SavedChoices::Read(const std::string& text, size_t prefixLength, bool skipBare,
                                            const char* what) {
  std::vector<std::string> out;
  // The 2 stands for the closing characters cut off below. The check also keeps that unsigned
  // subtraction from wrapping: with a prefix of 10, 11 characters are refused and 12 give an empty
  // body.
  if (text.size() < prefixLength + 2) {
    if (!text.empty()) kiln::Debug::LogWarning(std::string("Saved ") + what + ": too short to be a list, read as empty");
    return out;
  }
  int skipped = 0;
  auto isRecord = [](const kiln::Json& j) {
    // A record needs its two numbers; a piece without them is damaged.
    return j.is_object() && j.contains("category") && j["category"].is_number_integer() &&
           j.contains("item_index") && j["item_index"].is_number_integer();
  };
  // A whole, valid text is read as JSON, so a strange entry cannot swallow its neighbours.
  kiln::Json whole;
  std::string wholeError;
  // The single member's name is not compared, only that it holds an array.
  if (kiln::ParseJsonText(text, whole, wholeError) && whole.is_object() && whole.size() == 1 &&
      whole.begin().value().is_array()) {
    for (const kiln::Json& e : whole.begin().value()) {
      if (isRecord(e))
        out.push_back(e.dump());
      else
        ++skipped;
    }
  } else {
    // The prefix is removed by length alone, without comparing its text.
    ReadPieces(text.substr(prefixLength, text.size() - prefixLength - 2), skipBare, isRecord, out, skipped);
  }
  if (skipped)
    kiln::Debug::LogWarning(std::string("Saved ") + what + ": skipped " + std::to_string(skipped) +
                            " entr" + (skipped == 1 ? "y" : "ies") + " that are not records");
  return out;
}

// Cuts the body at each "}," and judges every piece by itself, so one bad piece only adds to
// skipped.
void SavedChoices::ReadPieces(const std::string& body, bool skipBare, const std::function<bool(const kiln::Json&)>& isRecord,
                              std::vector<std::string>& out, int& skipped) {
  if (body.empty()) return;  // an empty list
  size_t start = 0;
  while (start <= body.size()) {
    size_t cut = body.find("},", start);
    std::string piece = body.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    // The cut takes the closing brace with it: {"a":1},{"b":2} gives {"a":1 and {"b":2}, and only
    // the first needs its brace back.
    if (piece.empty() || piece.back() != '}') piece += '}';
    // An empty piece, such as the one after a trailing "},", has become a bare brace; it is passed
    // over silently for used items and counted as skipped for bought ones.
    if (!(skipBare && piece == "}")) {
      kiln::Json j;
      std::string position;
      if (kiln::ParseJsonText(piece, j, position) && isRecord(j))
        out.push_back(piece);
      else
        ++skipped;
    }
    if (cut == std::string::npos) break;
    start = cut + 2;
  }
}

std::optional<Template45Item> SavedChoices::ParseItem(const std::string& text) {
  Template45Item r;
  if (!kiln::FromJsonText(text, r, "used item")) return std::nullopt;
  return r;
}

std::optional<Template45Purchase> SavedChoices::ParsePurchase(const std::string& text) {
  Template45Purchase r;
  if (!kiln::FromJsonText(text, r, "bought item")) return std::nullopt;
  return r;
}

std::string SavedChoices::Text(const Template45Item& r) { return kiln::ToJson(r).dump(); }
std::string SavedChoices::Text(const Template45Purchase& r) { return kiln::ToJson(r).dump(); }

// Drops every readable entry of r's category, then appends r. With (1,3) and (2,5) stored as
// category and index, adding (1,4) leaves (2,5), (1,4). Entries that cannot be parsed stay.
void SavedChoices::AddItemToList(std::vector<std::string>& list, const Template45Item& r, bool showRemoveBtn,
                                 bool keepSameEntry) {
  bool had = false;
  for (size_t i = 0; i < list.size();) {
    auto rec = ParseItem(list[i]);
    if (rec && rec->category == r.category) {
      if (rec->item_index == r.item_index) had = true;
      // Erasing moves the next entry to index i, so i must not advance.
      list.erase(list.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  // Choosing the stored item again takes it off, unless keepSameEntry asks to keep it.
  if (had && !keepSameEntry) return;
  // With showRemoveBtn, index -1 only clears the category; without it, -1 is stored like any other
  // index.
  if (r.item_index == -1 && showRemoveBtn) return;
  list.push_back(Text(r));
}

}  // namespace Quorvik
