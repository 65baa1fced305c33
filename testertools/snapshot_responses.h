#pragma once
// Reply records of the snapshot service. Each is read from a JSON object by field name; a
// missing key leaves its field empty; a body that is no JSON object gives no record.
#include <optional>
#include <string>
#include <vector>

#include "testertools/game_snapshot.h"

namespace Quorvik::SavedDataManager::Data {

struct ResponseCodes {
  static constexpr const char* STATUS_SUCCESS = "success";
  static constexpr const char* STATUS_FAILED = "failed";
  static constexpr const char* STATUS_UNAUTHENTICATED = "unauthenticated";
};

struct BaseResponse {
  std::string status;
  static std::optional<BaseResponse> Read(const std::string& body);
};

struct LoginResponse : BaseResponse {
  std::string SID;
  static std::optional<LoginResponse> Read(const std::string& body);
};

struct UploadResponse : BaseResponse {
  static std::optional<UploadResponse> Read(const std::string& body);
};

struct GetSnapshotsResponse : BaseResponse {
  struct File {
    std::string creation_date;
    std::string name;
    std::string url;
  };
  std::vector<File> files;
  static std::optional<GetSnapshotsResponse> Read(const std::string& body);
  // One online snapshot per file in reply order; a date that cannot be read throws.
  std::vector<GameSnapshot> GetGameSnapshots() const;
};

}  // namespace Quorvik::SavedDataManager::Data
