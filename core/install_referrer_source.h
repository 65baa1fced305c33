#pragma once
// Where the install referrer comes from: the native tools bridge implements this and installs
// itself; until then the default source has none and never answers. The kit asks through
// Current() only.
#include <functional>
#include <memory>

#include "core/install_referer_data.h"

namespace Quorvik {

class InstallReferrerSource {
 public:
  using Listener = std::function<void(const InstallRefererData&)>;
  virtual ~InstallReferrerSource() = default;
  // Asks for the referrer; `on_received` hears the parsed record later (or at once when saved
  // data already holds it). A source with no referrer never calls it.
  virtual void RequestInstallReferer(Listener on_received) = 0;

  static std::shared_ptr<InstallReferrerSource> Current();  // NoInstallReferrerSource until set
  static void Set(std::shared_ptr<InstallReferrerSource> source);
};

// The default: no native bridge, no referrer. A referrer saved on an earlier run still answers.
class NoInstallReferrerSource : public InstallReferrerSource {
 public:
  void RequestInstallReferer(Listener on_received) override;
};

}  // namespace Quorvik
