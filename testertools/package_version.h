#pragma once
// The version of one kit package or of an outside SDK it brings, and the providers that hand
// their lists to the console's Versions tab.
#include <optional>
#include <string>
#include <vector>

namespace Quorvik {

struct CalendarDate {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;
};

struct PackageVersion {
  PackageVersion(std::string name, std::string version, std::optional<CalendarDate> date = std::nullopt)
      : name(std::move(name)), version(std::move(version)), date(date) {}
  std::string name;
  std::string version;
  std::optional<CalendarDate> date;

  // name + ": " + version + " " + the formatted date.
  std::string ToString() const;
  // "" without a date, else the English month name, two-digit day, ", " and the year.
  std::string GetFormattedDate() const;
  // Blanks before capitalised words, "Package" removed, " Package" appended, trimmed.
  std::string GetFormattedName() const;
};

class IOnPackageVersionAdd {
 public:
  virtual ~IOnPackageVersionAdd() = default;
  virtual void OnPackageVersionAdd() = 0;
};

struct PackageVersions {
  // Calls every provider of the build in its fixed order; the console calls it once.
  static void Init();
  // The providers' lists, in calling order (what Init hands to the console).
  static const std::vector<std::vector<PackageVersion>>& All();
};

}  // namespace Quorvik
