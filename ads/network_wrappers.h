#pragma once
// The network wrappers the hub's factory table starts with, by network id.
#include <functional>
#include <map>
#include <memory>

#include "ads/ad_service.h"

namespace Quorvik {

std::map<int, std::function<std::shared_ptr<AdService>()>> NetworkWrapperFactories();

}  // namespace Quorvik
