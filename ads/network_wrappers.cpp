/*
 * Ties four network ids to factories that each make a new wrapper, handed back as its AdService
 * base, so a caller can create a service from the id alone.
 */
#include "ads/network_wrappers.h"

#include "ads/kid_safe_network3_wrapper.h"
#include "ads/kid_safe_network4_wrapper.h"
#include "ads/mediation_wrapper.h"
#include "ads/quor_ads_wrapper.h"

namespace Quorvik {

std::map<int, std::function<std::shared_ptr<AdService>()>> NetworkWrapperFactories() {
  // The map is built afresh on each call, so a caller may alter its copy.
  return {
      {AdService::SERVICE_MEDIATION, [] { return std::make_shared<MediationWrapper>(); }},
      {AdService::SERVICE_KID_SAFE_NETWORK_3, [] { return std::make_shared<KidSafeNetwork3Wrapper>(); }},
      {AdService::SERVICE_KID_SAFE_NETWORK_4, [] { return std::make_shared<KidSafeNetwork4Wrapper>(); }},
      {AdService::SERVICE_QUORADS, [] { return std::make_shared<Ads::QuorAdsWrapper>(); }},
  };
}

}  // namespace Quorvik
