/*
 * Converts between loosely formatted text and typed values: version strings, language names, dates
 * and optional numbers. Most helpers stand alone, but the date functions form a chain:
 * DateTimeParse tries one culture after another through TryDate, and the first reading goes to
 * GetValidatedDate, which may keep it, swap its day and month, or fall back to the default.
 * current_culture is the state kept between calls; it is set when the walk through the known
 * cultures succeeds, and tried earlier on the next call.
 */
#include "core/system_utils.h"

#include <cctype>
#include <limits>
#include <vector>

#include "core/known_cultures.h"
#include "core/math_utils.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace Quorvik {
namespace {

// NotInteger wins over Overflow when a part is both, because the caller logs a different error for
// each.
enum class PartResult { Ok, NotInteger, Overflow };

// A decimal integer as a version part: surrounding spaces and a sign allowed, nothing else.
PartResult ParseVersionPart(const std::string& text, int64_t& out) {
  size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
  bool negative = false;
  // Only one sign is skipped, and it must touch the digits: "- 5" is not an integer.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Catches an empty part, as in "1..2" or "1.", and a sign with no digits.
  if (i == n) return PartResult::NotInteger;
  int64_t value = 0;
  for (; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return PartResult::NotInteger;
    value = value * 10 + (text[i] - '0');
    // Stopping just above 2^32 keeps the next value * 10 far inside 64 bits, however many digits
    // follow.
    if (value > int64_t{1} << 32) {
      // Keep scanning: a later non-digit still makes the part "not an integer".
      for (++i; i < n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return PartResult::NotInteger;
      return PartResult::Overflow;
    }
  }
  out = negative ? -value : value;
  // Catches what the loop lets through, such as 3000000000, which is below 2^32 but above the
  // 32-bit signed maximum.
  if (out > std::numeric_limits<int32_t>::max() || out < std::numeric_limits<int32_t>::min())
    return PartResult::Overflow;
  return PartResult::Ok;
}

// Reduces a name to the form of the table keys, so "Serbo-Croatian" becomes "serbocroatian". The
// casts to unsigned char are needed because the character functions are undefined for negative
// values.
std::string LetterKey(const std::string& s) {
  std::string key;
  for (char c : s)
    if (std::isalpha(static_cast<unsigned char>(c))) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool TryDate(const std::string& text, const kiln::CultureInfo& culture, DateTime& out) {
  std::string error;
  if (TryParseDate(text, culture, out, error)) return true;
  kiln::Debug::Log("DateTime parse failed with error: " + error);
  return false;
}

}  // namespace

std::string SystemUtils::GetBundleID(const std::optional<std::string>& bundle_id) {
  std::string id = bundle_id ? *bundle_id : kiln::Application::identifier();
  // rfind with position 0 tests only the start of the text. One prefix is removed, and an id that
  // is given but empty is used as it is.
  if (id.rfind("air.", 0) == 0) id = id.substr(4);
  return id;
}

// "1.2.3" runs through 1, 1002 and 1002003. The number of parts matters: "2.5" gives 2005, not
// 2005000, so only versions with equally many parts compare sensibly. A part above 999 carries
// into the one before it, so "1.1000" and "2.0" both give 2000.
int32_t SystemUtils::ConvertVersionStringToCode(const std::string& version) {
  int64_t code = 0;
  size_t start = 0;
  while (true) {
    size_t dot = version.find('.', start);
    std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int64_t value = 0;
    PartResult r = ParseVersionPart(part, value);
    if (r == PartResult::NotInteger) {
      kiln::Debug::LogError(
          "SystemUtils.ConvertVersionStringToCode(string version) - string parameter couldn't be converted into an int");
      return -1;
    }
    if (r == PartResult::Ok) code = code * 1000 + value;
    if (r == PartResult::Overflow || code > std::numeric_limits<int32_t>::max() ||
        code < std::numeric_limits<int32_t>::min()) {
      kiln::Debug::LogError(
          "SystemUtils.ConvertVersionStringToCode(string version) - CHECKED and CAUGHT: Arithmetic operation resulted in an overflow.");
      return -1;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return static_cast<int32_t>(code);
}

// For 1002003 the middle part is 1002 - 1 * 1000 = 2. Three parts are assumed, so 2005 becomes
// "0_2_5". ConvertVersionStringToCode does not read the result back, as it splits at dots.
std::string SystemUtils::ConvertVersionCodeToString(int32_t code) {
  return std::to_string(code / 1000000) + "_" + std::to_string(code / 1000 - (code / 1000000) * 1000) + "_" +
         std::to_string(code % 1000);
}

std::string SystemUtils::GetSystemLanguageISOCode() {
  return GetSystemLanguageISOCode(kiln::Application::systemLanguage());
}

std::string SystemUtils::GetSystemLanguageISOCode(const std::string& language) {
  static const std::vector<std::pair<const char*, const char*>> table = {
      {"afrikaans", "af"}, {"arabic", "ar"},     {"basque", "eu"},    {"belarusian", "be"},
      {"bulgarian", "bg"}, {"catalan", "ca"},    {"chinese", "zh"},   {"czech", "cs"},
      {"danish", "da"},    {"dutch", "nl"},      {"english", "en"},   {"estonian", "et"},
      {"faroese", "fo"},   {"finnish", "fi"},    {"french", "fr"},    {"german", "de"},
      {"greek", "el"},     {"hebrew", "he"},     {"hungarian", "hu"}, {"icelandic", "is"},
      {"indonesian", "id"}, {"italian", "it"},   {"japanese", "ja"},  {"korean", "ko"},
      {"latvian", "lv"},   {"lithuanian", "lt"}, {"norwegian", "no"}, {"polish", "pl"},
      {"portuguese", "pt"}, {"romanian", "ro"},  {"russian", "ru"},   {"serbocroatian", "sr"},
      {"slovak", "sk"},    {"slovenian", "sl"},  {"spanish", "es"},   {"swedish", "sv"},
      {"thai", "th"},      {"turkish", "tr"},    {"ukrainian", "uk"}, {"vietnamese", "vi"}};
  std::string key = LetterKey(language);
  for (const auto& [name, code] : table)
    if (key == name) return code;
  return "en";  // also ChineseSimplified, ChineseTraditional and Unknown
}

DateTime SystemUtils::Now() {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(kiln::Time::Now());
}

// With no default given, a text that cannot be read or accepted yields the current time.
DateTime SystemUtils::DateTimeParse(const std::string& date_string) { return DateTimeParse(date_string, Now()); }

DateTime SystemUtils::DateTimeParse(const std::string& date_string, DateTime default_date) {
  return DateTimeParse(date_string, default_date, Now());
}

DateTime SystemUtils::DateTimeParse(const std::string& date_string, DateTime default_date, DateTime now) {
  DateTime parsed;
  // The first culture that can read the text decides: if its date is then rejected, the default is
  // returned and no other culture is tried.
  if (TryDate(date_string, kiln::Culture::Current(), parsed)) return GetValidatedDate(parsed, default_date, now);
  if (current_culture && TryDate(date_string, *current_culture, parsed))
    return GetValidatedDate(parsed, default_date, now);
  for (const kiln::CultureInfo& culture : KnownCultures()) {
    if (TryDate(date_string, culture, parsed)) {
      // Remembered before validation, so a culture is kept even when its date turns out too old.
      current_culture = culture;
      return GetValidatedDate(parsed, default_date, now);
    }
  }
  return default_date;
}

DateTime SystemUtils::GetValidatedDate(DateTime date, DateTime default_date) {
  return GetValidatedDate(date, default_date, Now());
}

// Suppose now is 6 October 2024 and the text meant 5 October but was read as 10 May. That is over
// seven days old, so day and month are swapped to 5 October, one day old, and this date is
// returned.
DateTime SystemUtils::GetValidatedDate(DateTime date, DateTime default_date, DateTime now) {
  using namespace std::chrono;
  const auto limit = seconds(MAX_DATE_DIFF_SECONDS);
  // A future date gives a negative difference and passes; one exactly seven days old does not.
  if (now - date < limit) return date;
  // Day and month may have been read the wrong way round: try them swapped.
  sys_days day_part = floor<days>(date);
  year_month_day ymd{day_part};
  milliseconds time_of_day = date - day_part;
  int swapped_month = static_cast<int>(static_cast<unsigned>(ymd.day()));
  int swapped_day = static_cast<int>(static_cast<unsigned>(ymd.month()));
  DateTime alternative;
  // A day above 12 cannot serve as a month, so such a date has no swapped form and the default is
  // returned.
  if (!MakeDate(static_cast<int>(ymd.year()), swapped_month, swapped_day, 0, 0, 0, 0, alternative)) {
    kiln::Debug::Log(
        "GetValidatedDate failed to retrieve alternative date with error: Year, Month, and Day parameters describe an "
        "un-representable DateTime.");
    return default_date;
  }
  // MakeDate was given midnight, so the original time of day is added back.
  alternative += time_of_day;
  // date has already failed the limit, so the swap helps only when it gives a later date.
  DateTime later = std::max(date, alternative);
  if (now - later < limit) return later;
  return default_date;
}

std::string SystemUtils::ConvertDoubleNullableToString(std::optional<double> value) {
  return value ? MathUtils::FormatDouble(*value) : std::string();
}

// A missing value gives "", which keeps it distinct from a stored 0.
std::string SystemUtils::ConvertIntegerNullableToString(std::optional<int> value) {
  return value ? std::to_string(*value) : std::string();
}

}  // namespace Quorvik
