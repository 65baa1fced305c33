#pragma once
// The text of the preferences file: the JSON library's pretty form (one tab a level, keys in
// order) of the sections "floats", "ints" and "strings", each holding the entries of one value
// type on lines of their own, two tabs in, or {} when there are none. The text is kept in
// pieces of neighbouring keys, so that a save makes again only the pieces whose keys changed
// since the last one and copies the rest.
#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace kiln {

using PrefValue = std::variant<int, float, std::string>;
using PrefValues = std::map<std::string, PrefValue>;

class PlayerPrefsText {
 public:
  static constexpr size_t PIECE_KEYS = 64;  // keys a piece is cut to

  // The piece holding `key` is made again next time (its value was set, changed or deleted).
  void Changed(const std::string& key);
  // Every piece is made again next time (the values were replaced as a whole).
  void Forget() { pieces_.clear(); }
  // The file text of `values` into `out`. Every change of `values` since the last call must
  // have been passed to Changed or Forget.
  void Write(const PrefValues& values, std::string& out);

 private:
  struct Piece {
    std::string sections[3];  // entries of floats, ints, strings, joined by ",\n\t\t"
    bool made = false;
  };
  void Make(PrefValues::const_iterator from, PrefValues::const_iterator to, Piece& piece);
  // From its first key up to the next piece's first key; the first piece starts at "".
  std::map<std::string, Piece> pieces_;
};

}  // namespace kiln
