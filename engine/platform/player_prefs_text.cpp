#include "engine/platform/player_prefs_text.h"

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/platform/json_plain_run.h"

namespace kiln {
namespace {

using json = nlohmann::json;

json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

// Appends `text` as a JSON string, as the JSON library writes it (no \u escapes above 0x7f, bad
// UTF-8 replaced). ASCII is escaped here in one pass, byte for byte as the library writes it; a
// text with bytes past ASCII goes to the library, which checks the UTF-8 and replaces what is not.
void AppendString(std::string& out, const std::string& text) {
  const size_t mark = out.size();
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    size_t plain = JsonPlainRun(text.data() + i, text.size() - i);
    out.append(text, i, plain);
    i += plain;
    if (i == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      out.resize(mark);
      out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
      return;
    }
    AppendJsonEscape(out, c);
  }
  out += '"';
}

}  // namespace

void PlayerPrefsText::Changed(const std::string& key) {
  if (pieces_.empty()) return;
  std::prev(pieces_.upper_bound(key))->second.made = false;
}

void PlayerPrefsText::Make(PrefValues::const_iterator from, PrefValues::const_iterator to, Piece& piece) {
  for (std::string& section : piece.sections) section.clear();
  for (auto it = from; it != to; ++it) {
    const PrefValue& v = it->second;
    std::string& out = piece.sections[std::holds_alternative<float>(v) ? 0 : std::holds_alternative<int>(v) ? 1 : 2];
    if (!out.empty()) out += ",\n\t\t";
    AppendString(out, it->first);
    out += ": ";
    if (auto* i = std::get_if<int>(&v)) out += std::to_string(*i);
    else if (auto* f = std::get_if<float>(&v)) out += FloatToJson(*f).dump();
    else AppendString(out, std::get<std::string>(v));
  }
  piece.made = true;
}

void PlayerPrefsText::Write(const PrefValues& values, std::string& out) {
  if (pieces_.empty()) pieces_.emplace("", Piece{});
  for (auto it = pieces_.begin(); it != pieces_.end();) {
    if (it->second.made) {
      ++it;
      continue;
    }
    auto next = std::next(it);
    auto from = values.lower_bound(it->first);
    auto to = next == pieces_.end() ? values.end() : values.lower_bound(next->first);
    size_t count = static_cast<size_t>(std::distance(from, to));
    if (count == 0 && it != pieces_.begin()) {  // its keys are gone: the piece before takes its range
      it = pieces_.erase(it);
      continue;
    }
    if (count > 2 * PIECE_KEYS) {
      // Grown too long: cut into pieces of PIECE_KEYS keys, made as the walk comes to them.
      auto cut = from;
      for (size_t at = PIECE_KEYS; at < count; at += PIECE_KEYS) {
        std::advance(cut, PIECE_KEYS);
        pieces_.emplace_hint(next, cut->first, Piece{});
      }
      next = std::next(it);
      to = values.lower_bound(next->first);
    }
    Make(from, to, it->second);
    it = next;
  }
  size_t size = 64;
  for (const auto& [first, piece] : pieces_)
    for (const std::string& section : piece.sections) size += section.size() + 4;
  out.clear();
  out.reserve(size);
  auto section = [&](int type) {
    bool any = false;
    for (const auto& [first, piece] : pieces_) {
      if (piece.sections[type].empty()) continue;
      out += any ? ",\n\t\t" : "{\n\t\t";
      out += piece.sections[type];
      any = true;
    }
    out += any ? "\n\t}" : "{}";
  };
  out += "{\n\t\"floats\": ";
  section(0);
  out += ",\n\t\"format\": 1,\n\t\"ints\": ";
  section(1);
  out += ",\n\t\"strings\": ";
  section(2);
  out += "\n}\n";
}

}  // namespace kiln
