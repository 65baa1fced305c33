#include "ads/no_fill_wrapper.h"

#include "ads/ad_data.h"
#include "engine/platform/debug.h"

namespace Quorvik {

bool NoFillWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  if (log_lines < MAX_LOG_LINES) {
    ++log_lines;
    kiln::Debug::Log("NoFillWrapper.ShowAd: no ad to show for type " + (ad ? ad->type : std::string("?")));
  }
  return false;
}

}  // namespace Quorvik
