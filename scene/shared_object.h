// The earlier edition's stored values: shared-object files (".sol", AMF3 values) read into a
// list of key and value records.
//
// SharedObjectParser::Parse treats every file as outside input. A file that is truncated, whose
// header's size runs past its bytes, or whose record runs past the end adds none of its values
// (one log line "SharedObjectParser::Parse: ..."); a value of a kind this reader does not know
// ends the file with the values read before it kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vellum {

struct SOTypes {
  static constexpr uint8_t TYPE_UNDEFINED = 0;
  static constexpr uint8_t TYPE_NULL = 1;
  static constexpr uint8_t TYPE_BOOL_FALSE = 2;
  static constexpr uint8_t TYPE_BOOL_TRUE = 3;
  static constexpr uint8_t TYPE_INT = 4;
  static constexpr uint8_t TYPE_DOUBLE = 5;
  static constexpr uint8_t TYPE_STRING = 6;
};

struct SOValue {
  std::string key;
  uint8_t type = SOTypes::TYPE_UNDEFINED;
  std::string string_val;
  bool has_string = false;  // a string value whose text was found (a bad reference has none)
  bool bool_val = false;
  int int_val = 0;
  double double_val = 0;
};

struct SOHeader {
  uint16_t padding1 = 0;
  uint32_t file_size = 0;
  uint32_t padding2 = 0;
  uint16_t padding3 = 0;
  uint32_t padding4 = 0;
};

struct SharedObject {
  std::vector<SOValue> values;
  // The first value with that key, or an empty value.
  SOValue Get(const std::string& key) const;
};

class SharedObjectParser {
 public:
  // Reads one file into `so` (values appended). False when the file was missing or damaged;
  // `so` then holds only what it held before.
  static bool Parse(const std::string& path, SharedObject& so);
  static bool ParseBytes(const std::vector<uint8_t>& bytes, const std::string& name, SharedObject& so);
};

}  // namespace Vellum
