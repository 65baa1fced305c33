// Dropdown: shows the chosen option (captionText, captionImage) and, on a click, a list of
// every option made from `template` (an inactive rect under it holding one item: a Toggle
// with itemText / itemImage). The list opens on the root canvas above a full-screen blocker;
// choosing an item sets `value` and closes it, a press on the blocker only closes it. The
// template's items are stacked from its first item down; the list shrinks when the items need
// less room than the template has.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace kiln {

class Dropdown : public Selectable, public IPointerClickHandler {
  KILN_COMPONENT(Dropdown, Selectable)

 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    template <class T>
    static void Fields(FieldTable<T>& t) {
      t.add("text", &OptionData::text).add("image", &OptionData::image);
    }
  };

  Ref<RectTransform> templateRect;  // "template" in scene files
  Ref<Text> captionText;
  Ref<Image> captionImage;
  Ref<Text> itemText;
  Ref<Image> itemImage;
  std::vector<OptionData> options;
  UIEvent<int> onValueChanged;

  int value() const { return value_; }
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);
  void ClearOptions();
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.get() != nullptr; }
  // The open list's object (null when closed).
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void OnDisable() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("template", &Dropdown::templateRect)
        .add("captionText", &Dropdown::captionText)
        .add("captionImage", &Dropdown::captionImage)
        .add("itemText", &Dropdown::itemText)
        .add("itemImage", &Dropdown::itemImage)
        .add("options", &Dropdown::options)
        .add("value", [](const Json& j, T& o, FieldContext& c) { int v = o.value_; if (FieldIO<int>::Read(j, v, c)) o.value_ = v; },
             [](const T& o, FieldContext& c) { return FieldIO<int>::Write(o.value_, c); });
  }

 private:
  void Set(int v, bool notify);
  void Choose(int index);
  int value_ = 0;
  Ref<GameObject> list_, blocker_;
};

}  // namespace kiln
