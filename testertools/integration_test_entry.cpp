/*
 * Shows a test result as its first line or in full, switching on each tap. Init copies the
 * complete text from the label, so the label must be filled first; Update then applies the new
 * height once per change.
 */
#include "testertools/integration_test_entry.h"

#include "engine/data/field_io.h"

namespace Quorvik {

void IntegrationTestEntry::Init() {
  update_size = true;
  full_text = short_text = text ? text->text : "";
  if (size_t nl = short_text.find('\n'); nl != std::string::npos) short_text = short_text.substr(0, nl);
  if (text) text->text = show_full ? full_text : short_text;
  if (kiln::Button* b = button.get()) {
    // Without this, a second Init would stack listeners, and one tap would toggle twice.
    b->onClick.RemoveAllListeners();
    kiln::Ref<IntegrationTestEntry> self(this);
    b->onClick.AddListener([self] {
      IntegrationTestEntry* e = self.get();
      if (!e) return;
      e->show_full = !e->show_full;
      if (e->text) e->text->text = e->show_full ? e->full_text : e->short_text;
      e->update_size = true;
    });
  }
}

void IntegrationTestEntry::Update() {
  if (!update_size) return;
  update_size = false;
  if (rt && text) rt->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, text->preferredHeight() + 8);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::IntegrationTestEntry)
