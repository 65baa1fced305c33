#include "ads/network_wrappers.h"

#include "ads/kid_safe_network3_wrapper.h"
#include "ads/mediation_wrapper.h"

namespace Quorvik {

std::shared_ptr<AdService> MakeNetworkWrapper(int network_id) {
  switch (network_id) {
    case AdService::SERVICE_MEDIATION: return std::make_shared<MediationWrapper>();
    case AdService::SERVICE_KID_SAFE_NETWORK_3: return std::make_shared<KidSafeNetwork3Wrapper>();
    default: return nullptr;
  }
}

}  // namespace Quorvik
