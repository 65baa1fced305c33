/*
 * Runs the JSON parser purely to find where a text breaks, building no document, and words that
 * place without quoting the text.
 */
#include "core/json_error_place.h"

#include <nlohmann/json.hpp>

namespace Quorvik {
namespace {

// Keeps only the position of the first error.
struct FirstError : nlohmann::json_sax<nlohmann::json> {
  size_t position = 0;
  bool failed = false;
  // The value and structure callbacks return true so that parsing goes on; only parse_error stops
  // it.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
    failed = true;
    position = at;
    return false;
  }
};

}  // namespace

std::string ParseErrorPlace(size_t position, bool at_end) {
  // The parser counts the failed read past the end as a byte. For "[1," it reports 4, and the
  // message names byte 3; position 0 stays 0 and doesn't wrap around.
  if (at_end) return "unexpected end of the text after byte " + std::to_string(position > 0 ? position - 1 : 0);
  return "syntax error at byte " + std::to_string(position);
}

std::string ParseErrorPlace(const std::string& text) {
  FirstError sax;
  // The last argument makes the parse strict, so extra text after a complete value is an error
  // too.
  nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true);
  if (!sax.failed) return "";
  return ParseErrorPlace(sax.position, sax.position >= text.size());
}

}  // namespace Quorvik
