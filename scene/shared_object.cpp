/*
 * Turns the bytes of a shared-object file into key and value records. Parse loads the file and
 * hands its bytes to ParseBytes, which checks the header, skips over the object's name and type,
 * then reads records until the declared end. Keys and string values share one string table, filled
 * in reading order, so records cannot be skipped or read out of order. Values reach the caller's
 * object only after the loop ends without damage.
 */
#include "scene/shared_object.h"

#include <filesystem>

#include "engine/platform/debug.h"
#include "scene/so_reader.h"

namespace Vellum {

// An absent key gives a value of type TYPE_UNDEFINED, so callers can tell it from a stored false
// or 0.
SOValue SharedObject::Get(const std::string& key) const {
  for (const SOValue& v : values)
    if (v.key == key) return v;
  return {};
}

namespace {

void Damaged(const std::string& name, const std::string& why) {
  kiln::Debug::LogWarning("SharedObjectParser::Parse: " + name + " is damaged (" + why + "), nothing imported from it");
}

// A string in AMF3 form: a header whose bit 0 marks inline text (length = header >> 1) or a
// reference into the file's table (index = header >> 1). The empty string is never a table
// entry.
bool ReadAmfString(SOReader& r, int end, std::vector<std::string>& table, std::string& out, bool& found, bool& inlineText,
                   int& index) {
  int32_t header = r.ReadCompressedInt();
  if (r.failed() || header < 0) return false;
  inlineText = header & 1;
  // Header 7 means inline text of 3 bytes; header 4 means a reference to table entry 2.
  uint32_t n = static_cast<uint32_t>(header) >> 1;
  if (inlineText) {
    // The sum is made in 64 bits so that a huge length cannot wrap round and pass the test.
    if (r.pos + static_cast<int64_t>(n) > end) return false;
    out = r.ReadString(n);
    if (r.failed()) return false;
    if (!out.empty()) table.push_back(out);
    found = true;
    return true;
  }
  index = static_cast<int>(n);
  // A bad index still returns true with found unset, leaving the caller to decide: ParseBytes
  // rejects it for a key but keeps the record for a string value.
  found = n < table.size();
  out = found ? table[n] : std::string();
  return true;
}

}  // namespace

bool SharedObjectParser::Parse(const std::string& path, SharedObject& so) {
  // With an error code the check reports failure instead of throwing, so a path that cannot be
  // examined is treated as absent.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    kiln::Debug::Log("SharedObject " + path + " doesn't exist.");
    return false;
  }
  SOReader probe(path);
  if (!probe.opened() || probe.failed()) {
    Damaged(path, "unreadable or larger than " + std::to_string(SOReader::MAX_FILE_BYTES) + " bytes");
    return false;
  }
  return ParseBytes(probe.file_data, path, so);
}

bool SharedObjectParser::ParseBytes(const std::vector<uint8_t>& bytes, const std::string& name, SharedObject& so) {
  SOReader r(bytes);
  SOHeader h;
  h.padding1 = r.Read16();
  h.file_size = r.Read32();
  h.padding2 = r.Read32();
  h.padding3 = r.Read16();
  h.padding4 = r.Read32();
  if (r.failed()) {
    Damaged(name, "shorter than its header");
    return false;
  }
  // The declared size does not count the first 6 bytes, padding1 and the size field itself: 100
  // declared bytes end at offset 106. The 64-bit sum keeps a size near the 32-bit maximum from
  // wrapping to a small number.
  const uint64_t end64 = static_cast<uint64_t>(h.file_size) + 6;
  if (end64 > bytes.size()) {
    Damaged(name, "its header gives " + std::to_string(h.file_size) + " bytes, the file has " + std::to_string(bytes.size()));
    return false;
  }
  const int end = static_cast<int>(end64);
  r.file_size = end;
  kiln::Debug::Log("Data size: " + std::to_string(h.file_size));
  uint16_t nameLength = r.Read16();
  std::string soName = r.ReadString(nameLength);
  uint32_t soType = r.Read32();
  if (r.failed() || r.pos > end) {
    Damaged(name, "its name runs past the end");
    return false;
  }
  kiln::Debug::Log("SO name: " + soName);
  kiln::Debug::Log("SO type: " + std::to_string(soType));

  // Collected locally so that damage in a later record leaves the caller's object untouched.
  std::vector<SOValue> read;
  std::vector<std::string> table;
  while (r.pos < end) {
    SOValue v;
    std::string key;
    bool found = false, inlineText = false;
    int index = 0;
    // A key that ends exactly at the limit is damage too, because a type marker must follow it.
    if (!ReadAmfString(r, end, table, key, found, inlineText, index) || r.pos >= end) {
      Damaged(name, "a key runs past the end");
      return false;
    }
    if (!found) {
      Damaged(name, "a key refers to string " + std::to_string(index) + " of " + std::to_string(table.size()));
      return false;
    }
    v.key = key;
    kiln::Debug::Log(key);
    uint8_t marker = r.Read8();
    bool known = true;
    switch (marker) {
      case SOTypes::TYPE_BOOL_FALSE:
      case SOTypes::TYPE_BOOL_TRUE:
        v.bool_val = marker == SOTypes::TYPE_BOOL_TRUE;
        kiln::Debug::Log(v.bool_val ? "\tTrue" : "\tFalse");
        break;
      case SOTypes::TYPE_INT:
        v.int_val = r.ReadCompressedInt();
        kiln::Debug::Log("\t" + std::to_string(v.int_val));
        break;
      case SOTypes::TYPE_DOUBLE:
        v.double_val = r.ReadDouble();
        kiln::Debug::Log("\t" + std::to_string(v.double_val));
        break;
      case SOTypes::TYPE_STRING: {
        std::string s;
        if (!ReadAmfString(r, end, table, s, found, inlineText, index)) {
          Damaged(name, "a string runs past the end");
          return false;
        }
        if (inlineText) {
          kiln::Debug::Log("\t" + s + " (" + std::to_string(s.size()) + ")");
        } else {
          kiln::Debug::Log("\tReference to string: " + std::to_string(index));
          if (found) kiln::Debug::Log("\t" + s);
        }
        v.string_val = s;
        // Separates a reference that was not found from a genuinely empty string, as string_val is
        // empty in both cases.
        v.has_string = found;
        break;
      }
      default:
        known = false;
    }
    if (r.failed() || r.pos > end) {
      Damaged(name, "a value runs past the end");
      return false;
    }
    if (!known) {
      kiln::Debug::Log("Type not implemented yet: " + std::to_string(marker));
      // Leaves the record loop, not the switch. The length of an unknown value is not known, so
      // the next record cannot be located; the records read so far are still added.
      break;
    }
    v.type = marker;
    read.push_back(std::move(v));
    // The last record needs this byte as well; without it the whole file is rejected.
    r.Read8();  // the byte after each record
    if (r.failed() || r.pos > end) {
      Damaged(name, "the last record runs past the end");
      return false;
    }
  }
  // Appended after existing values, so on a duplicate key Get returns the earlier one.
  so.values.insert(so.values.end(), read.begin(), read.end());
  return true;
}

}  // namespace Vellum
