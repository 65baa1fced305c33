/*
 * Parses date texts by hand with a cursor that moves left to right over the trimmed input.
 * TryParseDate first tries the ISO layout, otherwise reads three numbers and lets their lengths
 * and the culture decide which is the year. Both branches only collect numbers; MakeDate then
 * checks their ranges and builds the time point. The whole text must be consumed, so trailing
 * characters make the parse fail.
 */
#include "core/culture_date.h"

#include <cctype>

namespace Quorvik {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

// A left-to-right reader over one date text.
struct Cursor {
  std::string text;
  size_t i = 0;

  char Peek() const { return i < text.size() ? text[i] : '\0'; }
  bool AtEnd() const { return i == text.size(); }
  bool Eat(char ch) {
    // Peek returns '\0' at the end as well as for a real zero character, so AtEnd is needed to
    // keep the cursor from moving past the text.
    if (Peek() != ch || AtEnd()) return false;
    ++i;
    return true;
  }
  bool Spaces() {
    size_t start = i;
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i > start;
  }
  // min..max digits as a number; the count read, 0 when fewer than min.
  size_t Number(size_t min, size_t max, int& out) {
    size_t start = i;
    out = 0;
    while (!AtEnd() && i - start < max && std::isdigit(static_cast<unsigned char>(text[i]))) out = out * 10 + (text[i++] - '0');
    // A further digit after max is refused instead of being left for the next read: "12345" with
    // max 4 gives 0, not 1234. The cursor goes back to the start on failure.
    if (i - start < min || (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[i])))) {
      i = start;
      return 0;
    }
    return i - start;
  }
  // "H:mm[:ss[.fff]]"; a fraction of any length counts to the millisecond.
  bool Time(int& hour, int& minute, int& second, int& ms) {
    // Only the digit counts are checked here; an hour such as 25 is read and later refused by
    // MakeDate.
    if (!Number(1, 2, hour) || !Eat(':') || !Number(2, 2, minute)) return false;
    if (Eat(':')) {
      if (!Number(2, 2, second)) return false;
      if (Eat('.') || Eat(',')) {
        int scale = 100, digits = 0;
        ms = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[i]))) {
          // The scale runs 100, 10, 1, 0, so ".5" gives 500 ms and ".1239" gives 123 ms: digits
          // after the third are consumed but add nothing.
          ms += (text[i++] - '0') * scale;
          scale /= 10;
          ++digits;
        }
        if (!digits) return false;
      }
    }
    return true;
  }
  // 1 for AM, 2 for PM, 0 when neither follows.
  int HalfDay() {
    if (text.size() - i < 2) return 0;
    char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    char m = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    if ((h != 'a' && h != 'p') || m != 'm') return 0;
    i += 2;
    return h == 'a' ? 1 : 2;
  }
};

}  // namespace

DateOrder DateOrderOf(const kiln::CultureInfo& culture) {
  // Without a separator find_first_of returns npos and substr keeps the whole name, so "ja" and
  // "ja-JP" both give "ja".
  std::string lang = Lower(culture.name.substr(0, culture.name.find_first_of("-_")));
  if (culture.name.empty() || Lower(culture.name) == "en-us") return DateOrder::MonthDayYear;
  if (lang == "ja" || lang == "zh" || lang == "ko" || lang == "hu") return DateOrder::YearMonthDay;
  return DateOrder::DayMonthYear;
}

bool MakeDate(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTime& out) {
  using namespace std::chrono;
  if (year < 1 || year > 9999) return false;
  year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                     std::chrono::day(static_cast<unsigned>(day))};
  // The plain ints are tested too, because chrono's month and day hold reliable values only up to
  // 255. ymd.ok() adds the calendar check that refuses 30 February.
  if (month < 1 || month > 12 || day < 1 || day > 31 || !ymd.ok()) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  out = sys_days(ymd) + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
  return true;
}

bool TryParseDate(const std::string& input, const kiln::CultureInfo& culture, DateTime& out, std::string& error) {
  // The error is filled in up front so that every early return carries it; only success clears it.
  error = "String '" + input + "' was not recognized as a valid DateTime.";
  Cursor c{Trim(input)};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  int a = 0, b = 0, d = 0;
  int offsetMinutes = 0;
  size_t lengthA = c.Number(1, 4, a);
  if (!lengthA) return false;
  char sep = c.Peek();
  if (lengthA == 4 && sep == '-' && c.Eat('-') && c.Number(1, 2, b) && c.Eat('-') && c.Number(1, 2, d)) {
    // ISO order: year-month-day, optionally "T" or " " and the time, optionally "Z" or an
    // offset "+HH:MM" / "-HH:MM" / "+HHMM" (the date is then moved to UTC).
    year = a, month = b, day = d;
    if ((c.Eat('T') || c.Eat(' ')) && !c.Time(hour, minute, second, ms)) return false;
    if (!c.Eat('Z')) {
      char s = c.Peek();
      if (s == '+' || s == '-') {
        c.Eat(s);
        // Two digits of hours, then optionally ":" and two digits of minutes (or four digits).
        auto two = [&](int& out) {
          if (c.text.size() - c.i < 2 || !std::isdigit(static_cast<unsigned char>(c.text[c.i])) ||
              !std::isdigit(static_cast<unsigned char>(c.text[c.i + 1])))
            return false;
          out = (c.text[c.i] - '0') * 10 + (c.text[c.i + 1] - '0');
          c.i += 2;
          return true;
        };
        int oh = 0, om = 0;
        if (!two(oh)) return false;
        bool colon = c.Eat(':');
        // "+05" may end here, but a colon or any further text demands two minute digits, so "+05:"
        // fails.
        if ((colon || !c.AtEnd()) && !two(om)) return false;
        if (oh > 14 || om > 59) return false;
        // Ahead of UTC is positive and is subtracted at the end: 10:00+05:30 gives 330 minutes and
        // becomes 04:30.
        offsetMinutes = (s == '+' ? 1 : -1) * (oh * 60 + om);
      }
    }
  } else {
    if (sep != '/' && sep != '.' && sep != '-') return false;
    c.Eat(sep);
    if (!c.Number(1, 2, b) || !c.Eat(sep)) return false;
    size_t lengthD = c.Number(1, 4, d);
    if (!lengthD) return false;
    // One dot after the third number is accepted, as in "6.5.2024.".
    c.Eat('.');
    DateOrder order = lengthA == 4 ? DateOrder::YearMonthDay : DateOrderOf(culture);
    size_t yearLength = order == DateOrder::YearMonthDay ? lengthA : lengthD;
    switch (order) {
      case DateOrder::MonthDayYear: month = a, day = b, year = d; break;
      case DateOrder::DayMonthYear: day = a, month = b, year = d; break;
      case DateOrder::YearMonthDay: year = a, month = b, day = d; break;
    }
    if (yearLength == 3) return false;
    // The number of digits decides, not the value: "49" becomes 2049 and "50" becomes 1950, while
    // "0049" stays year 49. Three digits are refused above.
    if (yearLength <= 2) year += year <= 49 ? 2000 : 1900;
    c.Eat(',');
    // The input was trimmed, so a space here means more text follows, and it must be a time.
    if (c.Spaces()) {
      if (!c.Time(hour, minute, second, ms)) return false;
      c.Spaces();
      int half = c.HalfDay();
      if (half) {
        if (hour < 1 || hour > 12) return false;
        // The remainder turns 12 into 0 before the PM shift: 12 AM gives 0, 12 PM gives 12 and 3
        // PM gives 15.
        hour = hour % 12 + (half == 2 ? 12 : 0);
      }
    }
  }
  if (!c.AtEnd()) return false;
  if (!MakeDate(year, month, day, hour, minute, second, ms, out)) return false;
  out -= std::chrono::minutes(offsetMinutes);
  error.clear();
  return true;
}

}  // namespace Quorvik
