// The text of the store file: writing it, padding it and parsing it back.
#include <nlohmann/json.hpp>
#include <algorithm>
#include <memory>
#include <string_view>

#include "core/json_error_place.h"
#include "core/saved_data_files.h"
#include "engine/platform/debug.h"
#include "engine/platform/json_plain_run.h"

namespace Quorvik {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and values above U+10FFFF are not valid).
size_t Utf8SequenceLength(const std::string& s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  size_t n = s.size() - i;
  auto cont = [&](size_t k) { return (byte(i + k) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return n >= 2 && cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (n < 3 || !cont(1) || !cont(2)) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (n < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

// Appends `s` as the inside of a JSON string. False when bad UTF-8 had to be replaced.
bool AppendEscaped(std::string& out, const std::string& s) {
  bool clean = true;
  size_t run = 0;  // start of the bytes copied as they are
  for (size_t i = 0; i < s.size();) {
    i += kiln::JsonPlainRun(s.data() + i, s.size() - i);
    if (i == s.size()) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      size_t len = Utf8SequenceLength(s, i);
      if (len) {
        i += len;
        continue;
      }
    }
    out.append(s, run, i - run);
    if (c < 0x80) {
      kiln::AppendJsonEscape(out, c);
    } else {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid character
      clean = false;
    }
    run = ++i;
  }
  out.append(s, run, std::string::npos);
  return clean;
}

enum class Role { Root, Pairs, Pair, Other };

// Reads the store record straight from the parser's events, without building a document.
class StoreReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  StoreReader(SavedDataParserPairs& out, size_t text_size) : out_(out), text_size_(text_size) {}
  std::string error;

  bool null() override { return Scalar(""); }
  bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& text) override { return Scalar(text); }
  bool string(string_t& value) override { return Scalar(std::move(value)); }
  bool binary(binary_t&) override { return Scalar(""); }

  bool start_object(std::size_t) override {
    if (stack_.empty()) {
      stack_.push_back(Role::Root);
    } else if (stack_.back() == Role::Pairs) {
      out_.pairs.emplace_back();
      stack_.push_back(Role::Pair);
    } else if (stack_.back() == Role::Root && key_ == "pairs") {
      return Fail("\"pairs\" is not a list");
    } else {
      stack_.push_back(Role::Other);
    }
    return true;
  }
  bool start_array(std::size_t) override {
    if (stack_.empty()) return Fail("the text is not an object");
    if (stack_.back() == Role::Root && key_ == "pairs") {
      stack_.push_back(Role::Pairs);
    } else if (stack_.back() == Role::Pairs) {
      return Fail("an entry of \"pairs\" is not an object");
    } else {
      stack_.push_back(Role::Other);
    }
    return true;
  }
  bool key(string_t& name) override {
    if (stack_.back() == Role::Root || stack_.back() == Role::Pair) key_ = std::move(name);
    return true;
  }
  bool end_object() override { return Pop(); }
  bool end_array() override { return Pop(); }
  // The place only: the parser's message quotes the text, and values may be private.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    return Fail(ParseErrorPlace(position, position >= text_size_));
  }

 private:
  bool Scalar(std::string value) {
    if (stack_.empty()) return Fail("the text is not an object");
    switch (stack_.back()) {
      case Role::Root:
        // "pairs": null is an empty list; any other value is not a list.
        if (key_ == "pairs" && !value.empty()) return Fail("\"pairs\" is not a list");
        break;
      case Role::Pairs: return Fail("an entry of \"pairs\" is not an object");
      case Role::Pair:
        if (key_ == "k") out_.pairs.back().k = std::move(value);
        if (key_ == "v") out_.pairs.back().v = std::move(value);
        break;
      case Role::Other: break;
    }
    return true;
  }
  bool Pop() {
    stack_.pop_back();
    if (!stack_.empty() && stack_.back() != Role::Pairs) key_.clear();
    return true;
  }
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  SavedDataParserPairs& out_;
  size_t text_size_;
  std::vector<Role> stack_;
  std::string key_;
};

}  // namespace

SavedDataPairs SavedDataParserPairs::ToDictionary() const {
  SavedDataPairs map;
  for (const SavedDataParserPair& p : pairs) map.Set(p.k, p.v);
  return map;
}

std::string SavedDataFiles::GenerateJSON(const SavedDataPairs& pairs) { return GenerateJSON(pairs.entries()); }

namespace {

// One pair of the file text: a comma before every pair but the first, then the record.
void AppendPair(std::string& text, const SavedDataPairs::Pair& pair, bool first) {
  using namespace std::string_view_literals;
  const auto& [k, v] = pair;
  if (!first) text += ',';
  text += "\n\t\t{\n\t\t\t\"k\":\""sv;
  bool clean = AppendEscaped(text, k);
  text += "\",\n\t\t\t\"v\":\""sv;
  clean = AppendEscaped(text, v) && clean;
  text += "\"\n\t\t}"sv;
  if (!clean)
    kiln::Debug::LogWarning("SavedData::GenerateJSON: the pair of key \"" + k +
                            "\" holds bytes that are not UTF-8; they are written as U+FFFD");
}

size_t TextSizeOf(const SavedDataPairs::Pair* from, const SavedDataPairs::Pair* to) {
  size_t size = 0;
  for (const auto* p = from; p != to; ++p) size += p->first.size() + p->second.size() + 32;
  return size + size / 8;
}

}  // namespace

std::vector<SavedDataPairs::TextPiece> SavedDataPairs::TextPieces() const {
  pieces_.resize((entries_.size() + PIECE_PAIRS - 1) / PIECE_PAIRS);
  for (size_t piece = 0; piece < pieces_.size(); ++piece) {
    if (pieces_[piece]) continue;
    const Pair* from = entries_.data() + piece * PIECE_PAIRS;
    const Pair* to = entries_.data() + std::min(entries_.size(), (piece + 1) * PIECE_PAIRS);
    auto text = std::make_shared<std::string>();
    text->reserve(TextSizeOf(from, to));
    for (const Pair* p = from; p != to; ++p) AppendPair(*text, *p, p == entries_.data());
    pieces_[piece] = std::move(text);
  }
  return pieces_;
}

std::string SavedDataFiles::GenerateJSON(const std::vector<SavedDataPairs::Pair>& pairs) {
  std::string text;
  text.reserve(32 + TextSizeOf(pairs.data(), pairs.data() + pairs.size()));
  text += TEXT_START;
  for (size_t i = 0; i < pairs.size(); ++i) AppendPair(text, pairs[i], i == 0);
  text += TEXT_END;
  return text;
}

std::string SavedDataFiles::GenerateJSON(const std::vector<SavedDataPairs::TextPiece>& pieces) {
  size_t size = 32;
  for (const auto& piece : pieces) size += piece->size();
  std::string text;
  text.reserve(size);
  text += TEXT_START;
  for (const auto& piece : pieces) text += *piece;
  text += TEXT_END;
  return text;
}

size_t SavedDataFiles::Utf16Length(const std::string& utf8) {
  // Without branches, so that the count runs many bytes at a time: every character starts with
  // a non-continuation byte, and four-byte characters are surrogate pairs in UTF-16.
  size_t units = 0;
  for (unsigned char c : utf8) units += static_cast<size_t>((c & 0xC0) != 0x80) + static_cast<size_t>((c & 0xF8) == 0xF0);
  return units;
}

void SavedDataFiles::AddPadding(std::string& text) {
  // A character has at most four bytes and at least one unit: a text of 4 * PADDED_LENGTH bytes
  // or more is long enough without counting.
  if (text.size() / 4 >= PADDED_LENGTH) return;
  size_t length = Utf16Length(text);
  if (length >= PADDED_LENGTH) return;
  text += '\n';
  text.append(PADDED_LENGTH - length - 1, ' ');
}

bool SavedDataFiles::ParseStore(const std::string& text, SavedDataParserPairs& out, std::string& error) {
  out.pairs.clear();
  StoreReader reader(out, text.size());
  bool ok = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
  if (ok) return true;
  error = reader.error.empty() ? "the text is not a store record" : reader.error;
  out.pairs.clear();
  return false;
}

}  // namespace Quorvik
