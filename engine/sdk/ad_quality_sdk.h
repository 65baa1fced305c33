#pragma once
// The ad-quality service (an add-on of the ad mediation SDK), as the kit sees it: a start-up
// configuration with a user id, a consent switch, and a start call whose listener hears success
// or failure exactly once, on a thread of the service's choosing. One back end is installed at a
// time: the simulated service (the default) or a recording one for tests.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kiln {

enum class AdQualityInitError { NONE, AD_QUALITY_ALREADY_INITIALIZED, EXCEPTION_ON_INIT, ILLEGAL_APP_KEY };
const char* AdQualityInitErrorName(AdQualityInitError error);

class AdQualityInitListener {
 public:
  virtual ~AdQualityInitListener() = default;
  virtual void adQualitySdkInitSuccess() = 0;
  virtual void adQualitySdkInitFailed(AdQualityInitError error, const std::string& message) = 0;
};

struct AdQualityConfig {
  std::string user_id;
  bool test_mode = false;
  std::shared_ptr<AdQualityInitListener> listener;
};

class AdQualitySdk {
 public:
  virtual ~AdQualitySdk() = default;
  virtual void SetUserConsent(bool consent) = 0;
  // Starts the service; config.listener is called once later.
  virtual void Initialize(const std::string& app_key, const AdQualityConfig& config) = 0;

  // The installed back end; the simulated service until one is set. nullptr restores it.
  static std::shared_ptr<AdQualitySdk> Current();
  static void Set(std::shared_ptr<AdQualitySdk> sdk);
};

// Answers success on a thread of its own after `delay` of real time (failure for an empty key).
class SimulatedAdQualitySdk : public AdQualitySdk {
 public:
  explicit SimulatedAdQualitySdk(std::chrono::milliseconds delay = std::chrono::milliseconds(300)) : delay_(delay) {}
  void SetUserConsent(bool consent) override {}
  void Initialize(const std::string& app_key, const AdQualityConfig& config) override;

 private:
  std::chrono::milliseconds delay_;
};

// Keeps the calls; the test answers when it likes (from any thread) through the kept listener.
class RecordingAdQualitySdk : public AdQualitySdk {
 public:
  struct Start {
    std::string app_key, user_id;
    bool test_mode = false;
  };
  void SetUserConsent(bool consent) override;
  void Initialize(const std::string& app_key, const AdQualityConfig& config) override;

  std::vector<Start> starts() const;
  std::vector<bool> consents() const;
  std::shared_ptr<AdQualityInitListener> listener() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Start> starts_;
  std::vector<bool> consents_;
  std::shared_ptr<AdQualityInitListener> listener_;
};

}  // namespace kiln
