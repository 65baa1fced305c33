#pragma once
// The network wrappers the hub makes by network id when no factory is registered for it.
#include <memory>

#include "ads/ad_service.h"

namespace Quorvik {

// The wrapper of network `network_id`, or nullptr for a network without one.
std::shared_ptr<AdService> MakeNetworkWrapper(int network_id);

}  // namespace Quorvik
