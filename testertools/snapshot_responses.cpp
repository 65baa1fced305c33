/*
 * Parses the snapshot service's JSON replies into plain records and turns a file list into
 * GameSnapshot entries. Each Read goes through Object, which rejects unusable bodies, and Text,
 * which makes missing or mistyped fields empty. Read does not judge the status, so the caller
 * compares it with ResponseCodes. Dates stay text until GetGameSnapshots, where a bad one raises
 * an exception.
 */
#include "testertools/snapshot_responses.h"

#include <ctime>
#include <stdexcept>

#include "core/culture_date.h"
#include "engine/data/json.h"
#include "engine/platform/culture.h"

namespace Quorvik::SavedDataManager::Data {
namespace {

std::optional<kiln::Json> Object(const std::string& body) {
  if (body.empty()) return std::nullopt;
  // The last argument turns off parse exceptions; bad input comes back as a discarded value
  // instead.
  kiln::Json json = kiln::Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

std::string Text(const kiln::Json& json, const char* key) {
  auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// True when the text ends in a zone ("Z" or an offset after the time).
bool HasZone(const std::string& text) {
  std::string t = text;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  if (t.empty()) return false;
  if (t.back() == 'Z' || t.back() == 'z') return true;
  // The last sign counts only after the "T": "2024-05-01T10:00:00+02:00" has a zone, while in
  // "2024-05-01T10:00:00" the last "-" belongs to the date.
  size_t sign = t.find_last_of("+-");
  return sign != std::string::npos && t.find('T') != std::string::npos && sign > t.find('T');
}

}  // namespace

std::optional<BaseResponse> BaseResponse::Read(const std::string& body) {
  auto json = Object(body);
  if (!json) return std::nullopt;
  return BaseResponse{Text(*json, "status")};
}

std::optional<LoginResponse> LoginResponse::Read(const std::string& body) {
  auto json = Object(body);
  if (!json) return std::nullopt;
  LoginResponse r;
  r.status = Text(*json, "status");
  r.SID = Text(*json, "SID");
  return r;
}

std::optional<UploadResponse> UploadResponse::Read(const std::string& body) {
  auto json = Object(body);
  if (!json) return std::nullopt;
  UploadResponse r;
  r.status = Text(*json, "status");
  return r;
}

std::optional<GetSnapshotsResponse> GetSnapshotsResponse::Read(const std::string& body) {
  auto json = Object(body);
  if (!json) return std::nullopt;
  GetSnapshotsResponse r;
  r.status = Text(*json, "status");
  auto files = json->find("files");
  if (files != json->end() && files->is_array()) {
    for (const auto& f : *files) {
      // An entry that is no object is left out, and the rest of the list is still read.
      if (!f.is_object()) continue;
      r.files.push_back({Text(f, "creation_date"), Text(f, "name"), Text(f, "url")});
    }
  }
  return r;
}

std::vector<GameSnapshot> GetSnapshotsResponse::GetGameSnapshots() const {
  std::vector<GameSnapshot> out;
  for (const auto& f : files) {
    DateTime date;
    std::string error;
    // One unreadable date ends the whole conversion, so no partial list is returned.
    if (!TryParseDate(f.creation_date, kiln::Culture::Current(), date, error)) throw std::runtime_error(error);
    GameSnapshot s;
    s.storage_type = SnapshotStorageType::Online;
    if (HasZone(f.creation_date)) {
      s.creation_date = std::chrono::system_clock::time_point(date.time_since_epoch());
    } else {
      // A date without zone is local time.
      auto secs = std::chrono::floor<std::chrono::seconds>(date);
      std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::time_point(secs.time_since_epoch()));
      std::tm parts{};
      // gmtime_r only splits the value into clock fields, which mktime then reads as local time:
      // 12:00 in a UTC+2 zone becomes 10:00 UTC.
      gmtime_r(&t, &parts);
      // -1 lets mktime find out whether daylight saving applies on that date.
      parts.tm_isdst = -1;
      std::time_t local = std::mktime(&parts);
      // time_t holds whole seconds here, so the fraction cut off by floor is added back.
      s.creation_date = std::chrono::system_clock::from_time_t(local) + (date - secs);
    }
    s.name = f.name;
    s.path = f.url;
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace Quorvik::SavedDataManager::Data
