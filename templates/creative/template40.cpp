#include "templates/creative/template40.h"

#include "templates/creative/common/unlocked_tools_store.h"

namespace Vellum {

void Template40::Start() {
  Template::Start();
  unlockedToolsList = UnlockedToolsStore::Read(PurchasedToolsKey());
  // The locks of the listed tools come off (without animation) once tools and their locks exist.
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template40)
