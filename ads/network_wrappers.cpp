#include "ads/network_wrappers.h"

#include "ads/mediation_wrapper.h"

namespace Quorvik {

std::shared_ptr<AdService> MakeNetworkWrapper(int network_id) {
  switch (network_id) {
    case AdService::SERVICE_MEDIATION: return std::make_shared<MediationWrapper>();
    default: return nullptr;
  }
}

}  // namespace Quorvik
