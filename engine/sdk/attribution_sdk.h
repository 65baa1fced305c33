#pragma once
// The attribution service, as the kit sees it: its scene object (present or not), stopping and
// resuming all tracking, key and secret, session timeout, privacy switches, start, and events
// with optional text attributes. The simulated back end logs what it would send (never the
// key or the secret); the recording one keeps the calls for tests.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kiln {

using AttributionAttributes = std::map<std::string, std::string>;

// One ad-revenue report: the ad platform, the currency and the revenue, and optional members
// ("" = not set).
struct AttributionAdRevenue {
  std::string source;  // the ad platform
  double revenue = 0;
  std::string currency;
  std::string ad_unit_id, ad_unit_name, impression_id, network_name, placement_name, ad_type;
};

// Hears the service's conversion-value updates (on the main thread).
class AttributionConversionValueHandler {
 public:
  virtual ~AttributionConversionValueHandler() = default;
  virtual void OnConversionValueUpdated(int value) = 0;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual bool ObjectPresent() const { return true; }
  virtual void StopTracking() = 0;
  virtual void ResumeTracking() = 0;
  virtual bool IsStopped() const = 0;
  virtual void SetApiKey(const std::string& key) = 0;
  virtual void SetApiSecret(const std::string& secret) = 0;
  virtual void SetSessionTimeout(int seconds) = 0;
  virtual void SetLimitedDataSharing(bool on) = 0;
  virtual void SetUnder13Tracking(bool on) = 0;
  virtual void Start() = 0;
  virtual void TrackEvent(const std::string& name, const AttributionAttributes& attributes = {}) = 0;
  virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
  // The handler of conversion-value updates; nullptr removes it. Kept weakly.
  virtual void SetConversionValueHandler(std::weak_ptr<AttributionConversionValueHandler> handler) = 0;

  static std::shared_ptr<AttributionSdk> Current();  // simulated until one is set
  static void Set(std::shared_ptr<AttributionSdk> sdk);
};

class SimulatedAttributionSdk : public AttributionSdk {
 public:
  void StopTracking() override;
  void ResumeTracking() override;
  bool IsStopped() const override;
  void SetApiKey(const std::string& key) override;
  void SetApiSecret(const std::string& secret) override;
  void SetSessionTimeout(int seconds) override {}
  void SetLimitedDataSharing(bool on) override {}
  void SetUnder13Tracking(bool on) override {}
  void Start() override;
  void TrackEvent(const std::string& name, const AttributionAttributes& attributes) override;
  void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
  void SetConversionValueHandler(std::weak_ptr<AttributionConversionValueHandler> handler) override;
  // What the service does when its conversion value changes: the handler hears it on the main
  // thread (the next drain of the main-thread queue).
  void UpdateConversionValue(int value);

 protected:
  mutable std::mutex mutex_;
  bool stopped_ = false, started_ = false, has_key_ = false, has_secret_ = false;
  std::weak_ptr<AttributionConversionValueHandler> handler_;
};

// Keeps every call as a line ("start", "event app_open", "key set" ...). The key and secret are
// kept only as "set" / "empty" so that a test can check they were handed over.
class RecordingAttributionSdk : public AttributionSdk {
 public:
  bool present = true;
  bool ObjectPresent() const override { return present; }
  void StopTracking() override;
  void ResumeTracking() override;
  bool IsStopped() const override;
  void SetApiKey(const std::string& key) override;
  void SetApiSecret(const std::string& secret) override;
  void SetSessionTimeout(int seconds) override;
  void SetLimitedDataSharing(bool on) override;
  void SetUnder13Tracking(bool on) override;
  void Start() override;
  void TrackEvent(const std::string& name, const AttributionAttributes& attributes) override;
  // Kept as "revenue <source> <revenue> <currency>" and each set member as " name=value".
  void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
  void SetConversionValueHandler(std::weak_ptr<AttributionConversionValueHandler> handler) override;
  std::shared_ptr<AttributionConversionValueHandler> handler() const;

  std::vector<std::string> calls() const;
  // Only the lines of events ("event ...") and revenue reports ("revenue ...").
  std::vector<std::string> events() const;
  void Clear();
  std::string key, secret;  // what was handed over (tests compare them; never logged)

 private:
  void Add(std::string line);
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  bool stopped_ = false;
  std::weak_ptr<AttributionConversionValueHandler> handler_;
};

}  // namespace kiln
