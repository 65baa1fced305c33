#include "engine/platform/culture.h"

#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <deque>
#include <mutex>

namespace kiln {
namespace {

// Every culture ever made current is kept, so references handed out by Current() never dangle.
struct CultureStore {
  std::mutex mutex;
  std::deque<CultureInfo> kept{CultureInfo{}};
  std::atomic<const CultureInfo*> current{&kept.front()};
};

CultureStore& Store() {
  static CultureStore* store = new CultureStore;
  return *store;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Rewrites culture text into the plain "C" form ("-1234.5e3"); false if it is not a number.
bool Normalize(const std::string& text, const CultureInfo& c, bool allowFraction, std::string& out) {
  size_t i = 0, n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  while (n > i && IsSpace(text[n - 1])) --n;
  out.clear();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  bool digits = false;
  for (; i < n; ++i) {
    char ch = text[i];
    if (IsDigit(ch)) {
      out += ch;
      digits = true;
    } else if (ch == c.groupSeparator && c.groupSeparator != c.decimalSeparator && digits) {
      continue;  // group separators only between digits of the integer part
    } else {
      break;
    }
  }
  if (i < n && text[i] == c.decimalSeparator) {
    if (!allowFraction) return false;
    out += '.';
    ++i;
    for (; i < n && IsDigit(text[i]); ++i) {
      out += text[i];
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    if (!allowFraction) return false;
    out += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) out += text[i++];
    bool expDigits = false;
    for (; i < n && IsDigit(text[i]); ++i) {
      out += text[i];
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  return i == n;
}

}  // namespace

const CultureInfo& Culture::Current() { return *Store().current.load(std::memory_order_acquire); }

void Culture::SetCurrent(CultureInfo culture) {
  CultureStore& s = Store();
  std::lock_guard lock(s.mutex);
  for (const CultureInfo& k : s.kept) {
    if (k.name == culture.name && k.decimalSeparator == culture.decimalSeparator &&
        k.groupSeparator == culture.groupSeparator) {
      s.current.store(&k, std::memory_order_release);
      return;
    }
  }
  s.kept.push_back(std::move(culture));
  s.current.store(&s.kept.back(), std::memory_order_release);
}

CultureInfo Culture::Invariant() { return CultureInfo{}; }

CultureInfo Culture::Named(const std::string& name) {
  static const char* comma[] = {"de", "fr", "es", "it", "pt", "ru", "tr", "nl", "pl", "sv",
                                "da", "fi", "nb", "cs", "id", "uk", "ro", "hu", "el", "vi"};
  CultureInfo c;
  c.name = name;
  std::string lang = name.substr(0, name.find_first_of("-_"));
  for (const char* l : comma) {
    if (lang == l) {
      c.decimalSeparator = ',';
      c.groupSeparator = (lang == "fr" || lang == "ru" || lang == "sv" || lang == "fi" ||
                          lang == "nb" || lang == "cs" || lang == "pl" || lang == "uk" ||
                          lang == "hu")
                             ? ' '
                             : '.';
      break;
    }
  }
  return c;
}

bool Culture::TryParseDouble(const std::string& text, double& out, const CultureInfo& culture) {
  std::string plain;
  if (!Normalize(text, culture, true, plain)) return false;
  double value = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool Culture::TryParseInt(const std::string& text, int& out, const CultureInfo& culture) {
  std::string plain;
  if (!Normalize(text, culture, false, plain)) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size()) return false;
  out = value;
  return true;
}

std::string Culture::Format(double value, int decimals, const CultureInfo& culture) {
  if (decimals < 0) decimals = 0;
  if (decimals > 17) decimals = 17;
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[400];  // enough for the largest double in fixed form with 17 decimals
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  for (char& ch : s)
    if (ch == '.') ch = culture.decimalSeparator;
  return s;
}

}  // namespace kiln
