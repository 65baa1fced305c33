#pragma once
// The engine maker's analytics service, as the kit sees it: the services' state and their
// asynchronous start, the list of consents the service requires (asked asynchronously), giving
// or refusing an opt-in consent by its identifier, and custom events with named parameters.
// The simulated back end answers on the main thread (the next drain of the main-thread queue);
// its start can be made to fail and its consent list set. The recording one keeps the calls.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/data/json.h"

namespace kiln {

enum class ServicesState { Uninitialized, Initializing, Initialized };

class EngineAnalyticsSdk {
 public:
  // Answers of the asynchronous calls: "" when it went well, else the failure message.
  using StartDone = std::function<void(const std::string& error)>;
  using ConsentsDone = std::function<void(const std::vector<std::string>& consents, const std::string& error)>;

  virtual ~EngineAnalyticsSdk() = default;
  virtual ServicesState state() const = 0;
  virtual void InitializeServices(StartDone done) = 0;
  virtual void CheckForRequiredConsents(ConsentsDone done) = 0;
  virtual void ProvideOptInConsent(const std::string& identifier, bool consent) = 0;
  // `parameters` is a JSON object.
  virtual void CustomData(const std::string& name, const Json& parameters) = 0;

  static std::shared_ptr<EngineAnalyticsSdk> Current();  // simulated until one is set
  static void Set(std::shared_ptr<EngineAnalyticsSdk> sdk);
};

class SimulatedEngineAnalyticsSdk : public EngineAnalyticsSdk,
                                    public std::enable_shared_from_this<SimulatedEngineAnalyticsSdk> {
 public:
  ServicesState state() const override;
  void InitializeServices(StartDone done) override;
  void CheckForRequiredConsents(ConsentsDone done) override;
  void ProvideOptInConsent(const std::string& identifier, bool consent) override;
  void CustomData(const std::string& name, const Json& parameters) override;

  // The next start fails with this message ("" = it succeeds).
  void SetStartFailure(const std::string& message);
  // What the consent check answers; a non-empty `error` makes it fail instead.
  void SetRequiredConsents(std::vector<std::string> consents, const std::string& error = "");
  // The services count as started already (as when another part of the game started them).
  void SetStarted();

 protected:
  void Finish(const std::string& failure);
  mutable std::mutex mutex_;
  ServicesState state_ = ServicesState::Uninitialized;
  std::string start_failure_;
  std::vector<std::string> consents_;
  std::string consents_error_;
};

class RecordingEngineAnalyticsSdk : public SimulatedEngineAnalyticsSdk {
 public:
  struct Consent {
    std::string identifier;
    bool given = false;
    bool operator==(const Consent&) const = default;
  };
  struct Event {
    std::string name;
    Json parameters;
  };
  void InitializeServices(StartDone done) override;
  void ProvideOptInConsent(const std::string& identifier, bool consent) override;
  void CustomData(const std::string& name, const Json& parameters) override;

  int starts() const;
  std::vector<Consent> consents() const;
  std::vector<Event> events() const;

 private:
  int starts_ = 0;
  std::vector<Consent> given_;
  std::vector<Event> events_;
};

}  // namespace kiln
