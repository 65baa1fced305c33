/*
 * Formats package versions and hands the fixed version lists to the console. Init walks All in
 * order and makes a short-lived provider for each list, whose callback passes the console a
 * pointer to that list. The lists live in a function static, so these pointers outlast the
 * providers.
 */
#include "testertools/package_version.h"

#include <cctype>

#include "testertools/debug_console.h"

namespace Quorvik {

std::string PackageVersion::GetFormattedDate() const {
  if (!date) return "";
  static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  int m = date->month;
  // The check guards the table index below; a month outside 1 to 12 gives an empty date.
  if (m < 1 || m > 12) return "";
  char day[8];
  // D{2023, 5, 4} comes out as "May 04, 2023".
  std::snprintf(day, sizeof day, "%02d", date->day);
  return std::string(months[m - 1]) + " " + day + ", " + std::to_string(date->year);
}

// The blank before the date is added even when there is none, so an undated entry ends in a space.
std::string PackageVersion::ToString() const { return name + ": " + version + " " + GetFormattedDate(); }

std::string PackageVersion::GetFormattedName() const {
  std::string spaced;
  for (size_t i = 0; i < name.size(); ++i) {
    // The character tests of cctype are undefined for negative values, hence the unsigned char.
    unsigned char c = name[i];
    // Only a capital followed by a small letter gets a blank, which keeps runs of capitals whole:
    // "Mediation SDK" becomes " Mediation SDK" here and "Mediation SDK Package" at the end.
    if (std::isupper(c) && i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1])))
      spaced.push_back(' ');
    spaced.push_back(static_cast<char>(c));
  }
  // Removes each occurrence, 7 being the length of "Package"; every pass shortens the text, so the
  // loop ends.
  for (size_t at; (at = spaced.find("Package")) != std::string::npos;) spaced.erase(at, 7);
  spaced += " Package";
  size_t b = spaced.find_first_not_of(' ');
  size_t e = spaced.find_last_not_of(' ');
  return b == std::string::npos ? "" : spaced.substr(b, e - b + 1);
}

namespace {

// One provider per package; its list is its own entry (with a date) and then the outside SDKs
// it brings (without).
class ListProvider : public IOnPackageVersionAdd {
 public:
  // Holds a reference and no copy, so the list must outlive the provider.
  explicit ListProvider(const std::vector<PackageVersion>& list) : list_(list) {}
  void OnPackageVersionAdd() override { DebugConsole::AddSDKVersion(&list_); }

 private:
  const std::vector<PackageVersion>& list_;
};

}  // namespace

const std::vector<std::vector<PackageVersion>>& PackageVersions::All() {
  using D = CalendarDate;
  // Built on the first call and kept until exit. The order of the lists is the order in which Init
  // hands them over.
  static const std::vector<std::vector<PackageVersion>> all = {
      {{"Vellum  Package", "1.1.39", D{2023, 5, 4}}},
      {{"Mobile Analytics Package", "1.1.13", D{2023, 5, 2}},
       {"Mobile Analytics Engine SDK", "10.7.0"},
       {"Mobile Analytics Core SDK", "20.3.2"},
       {"Mobile Analytics SDK", "21.2.1"},
       {"Platform Services SDK", "18.2.0"}},
      {{"Mediation Package", "1.1.57", D{2023, 5, 4}},
       {"Mediation SDK", "7.3.0.1"},
       {"Network 5 SDK", "21.5.0"},
       {"Network 5 Mediation Adapter", "4.3.35"},
       {"Network 16 SDK", "4.6.1"},
       {"Network 16 Mediation Adapter", "4.3.27"},
       {"Network 15 SDK", "6.12.1"},
       {"Network 15 Mediation Adapter", "4.3.20"},
       {"Network 2 SDK", "10.1.2"},
       {"Network 2 Mediation Adapter", "4.3.17"}},
      {{"Kid-Safe Network 4 Package", "1.1.14", D{2023, 2, 3}}, {"Kid-Safe Network 4 SDK", "8.9.7"}},
      {{"Attribution Kids Package", "1.1.28", D{2023, 2, 20}},
       {"Attribution Engine Plugin", "4.0.13"},
       {"Attribution SDK", "12.0.6"}},
      {{"Ad Quality Package", "1.1.11", D{2023, 3, 21}}, {"Ad Quality SDK", "7.8.4"}, {"Ad Quality Engine Bridge", "7.8.4"}},
      {{"Kid-Safe Network 3 Package", "1.1.16", D{2023, 4, 18}},
       {"Kid-Safe Network 3 Engine SDK", "8.5.3"},
       {"Kid-Safe Network 3 Android SDK", "8.5.4"}},
      {{"Quor Ads Package", "1.3.9", D{2023, 4, 17}}, {"Video Player Library", "2.12.1"}, {"GIF Drawing Library", "1.2.24"}},
      {{"Quorvik Base Package", "1.3.207", D{2023, 5, 11}}},
      {{"Quorvik Intro Package", "development", D{2022, 7, 4}}},
      {{"Kiln Analytics Package", "1.0.1", D{2022, 5, 27}}, {"Kiln Analytics Services Package", "4.0.1"}},
  };
  return all;
}

void PackageVersions::Init() {
  for (const auto& list : All()) ListProvider(list).OnPackageVersionAdd();
}

}  // namespace Quorvik
