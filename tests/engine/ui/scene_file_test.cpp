// The render and UI components load from scene files by their class names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/registry.h"
#include "engine/platform/application.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_raycaster.h"
#include "tests/engine/platform/temp_dir.h"
#include "ui_fixture.h"

namespace kiln {
namespace {

// Turns JSON text into live objects with SceneFile::Instantiate and checks what comes out, from
// single fields up to drawn pixels. The first scene needs a real image on disk, so its test writes
// one to a temporary folder and points the data path there before loading, then renders a frame
// and raycasts into it. The second scene is checked by reading fields back and by running the
// layout once. The data path is shared by the whole process, so the fixture remembers it and puts
// it back after each test.
class SceneFileTest : public test::UITest {
 protected:
  // Runs even when an ASSERT leaves the test body early, so the path of a deleted temporary folder
  // does not leak into later tests.
  void TearDown() override {
    Application::SetDataPath(saved_);
    test::UITest::TearDown();
  }
  // Read while the fixture is constructed, which is before the test body can change the path.
  std::string saved_ = Application::dataPath();
};

// Uses EXPECT rather than ASSERT, so one run reports each unregistered name instead of stopping at
// the first.
TEST_F(SceneFileTest, ComponentsAreRegisteredByName) {
  for (const char* name : {"SpriteRenderer", "MeshFilter", "MeshRenderer", "TextMesh", "SpriteMask", "Camera",
                           "RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "Image", "Text", "Button"})
    EXPECT_NE(Registry<Component>::Instance().Create(name), nullptr) << name;
}

TEST_F(SceneFileTest, ASceneOfSpritesCameraAndCanvasLoadsAndDraws) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "sprites");
  Texture2D red(16, 16);
  red.Fill(Color32{255, 0, 0, 255});
  auto png = red.EncodeToPNG();
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the
  // complete file is on disk before the scene is loaded.
  std::ofstream(dir / "sprites/red.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  // The scene names its sprite relative to this folder, so the path has to be set before
  // Instantiate runs.
  Application::SetDataPath(dir.path());

  // Four root objects: camera, hero, ghost and canvas. The ghost is inactive and names an image
  // that was not written, yet it still counts as a root. The scaler's 256 x 192 reference on a 128
  // x 96 screen makes a canvas unit half a pixel.
  Json scene = Json::parse(R"({"objects": [
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 2.4, "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "hero", "position": [0, 1, 0],
     "components": [{"type": "SpriteRenderer", "sprite": "sprites/red.png", "sortingOrder": 2}]},
    {"name": "ghost", "components": [{"type": "SpriteRenderer", "sprite": "sprites/missing.png"}], "active": false},
    {"name": "Canvas", "components": [
       {"type": "Canvas", "renderMode": 0, "sortingOrder": 1},
       {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [256, 192]}],
     "children": [
       {"name": "bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 0], "sizeDelta": [0, 20]},
          {"type": "Image", "color": [0, 0, 1, 1], "imageType": 3, "fillMethod": 0, "fillAmount": 0.5}]},
       {"name": "play", "components": [
          {"type": "RectTransform", "anchoredPosition": [60, 40], "sizeDelta": [40, 30]},
          {"type": "Image", "color": [0, 1, 0, 1]}, {"type": "Button"}],
        "children": [{"name": "label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Go", "fontSize": 14, "alignment": 4, "raycastTarget": false}]}]}]}]})");
  World::BeginCreation(World::ActiveScene());
  auto roots = SceneFile::Instantiate(scene, "test scene");
  World::EndCreation();
  // Nested objects such as the bar and the button are not in the returned list, which holds the
  // roots.
  ASSERT_EQ(roots.size(), 4u);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 2.4f);

  // An orthographic size of 2.4 shows 4.8 units over 96 rows, hence 20 pixels per unit. Pixels are
  // indexed as x + y * 128 with y counted from the bottom.
  RenderSystem::RenderFrame(screen);
  // The sprite (1 unit = 20 px, centred one unit up) is red, the half bar at the bottom blue.
  EXPECT_EQ(screen->pixels()[64 + (48 + 20) * 128], (Color32{255, 0, 0, 255}));
  // The bar is 20 units or 10 pixels high and spans the full 128 pixels, so a fill of 0.5 ends at
  // x = 64. Column 10 is inside it.
  EXPECT_EQ(screen->pixels()[10 + 2 * 128], (Color32{0, 0, 255, 255}));
  // Column 100 is past the end of the fill and shows the camera's black background.
  EXPECT_EQ(screen->pixels()[100 + 2 * 128], (Color32{0, 0, 0, 255}));
  // The button (canvas units are half pixels) is at (64 + 30, 48 + 20) on the screen.
  auto hit = UIRaycaster::Raycast({94, 68});
  // The label covers the whole button but has raycastTarget off, so the ray has to report the
  // button's own object.
  ASSERT_NE(hit.gameObject, nullptr);
  EXPECT_EQ(hit.gameObject->name, "play");
  EXPECT_NE(hit.gameObject->GetComponent<Button>(), nullptr);
  auto* label = hit.gameObject->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Go");
  // Enum fields are written as numbers in the file; the 4 given there reads back as this value.
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
}

TEST_F(SceneFileTest, TheToolkitsComponentsAreRegisteredAndLoadWithTheirFields) {
  for (const char* name : {"ScrollRect", "Scrollbar", "RectMask2D", "Mask", "LayoutElement", "HorizontalLayoutGroup",
                           "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter", "Toggle", "ToggleGroup",
                           "InputField", "Dropdown"})
    EXPECT_NE(Registry<Component>::Instance().Create(name), nullptr) << name;
  // ScrollRect names its content by id, and that object appears further on, among the children of
  // the view. The reference therefore has to be resolved after both objects exist.
  Json scene = Json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"id": "view", "name": "View", "components": [
         {"type": "RectTransform", "sizeDelta": [60, 40]}, {"type": "Image"}, {"type": "RectMask2D"},
         {"type": "ScrollRect", "content": "content", "horizontal": false, "movementType": 2, "inertia": false}],
       "children": [{"id": "content", "name": "Content", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
         {"type": "GridLayoutGroup", "cellSize": [20, 20], "constraint": 1, "constraintCount": 3},
         {"type": "ContentSizeFitter", "verticalFit": 2}],
         "children": [
           {"name": "a", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "b", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "c", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "d", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
      {"name": "Field", "components": [{"type": "RectTransform"}, {"type": "Image"},
         {"type": "InputField", "text": "from file", "contentType": 7, "characterLimit": 12}]},
      {"name": "Switch", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle", "isOn": false}]},
      {"name": "Choice", "components": [{"type": "RectTransform"}, {"type": "Image"},
         {"type": "Dropdown", "options": [{"text": "One"}, {"text": "Two"}], "value": 1}]}]}]})");
  World::BeginCreation(World::ActiveScene());
  auto roots = SceneFile::Instantiate(scene, "toolkit scene");
  World::EndCreation();
  ASSERT_EQ(roots.size(), 1u);
  Transform* canvas = roots[0]->transform();
  auto* scroll = canvas->Find("View")->gameObject()->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  // The content reference is checked before it is dereferenced, so an unresolved id fails the test
  // here instead of crashing it.
  ASSERT_NE(scroll->content.get(), nullptr);
  EXPECT_EQ(scroll->content->gameObject()->name, "Content");
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(scroll->horizontal);
  // No frame is played in this test, so the layout is run by hand. The content starts with a
  // height of 0; four tiles in three columns need two rows, and the fitter turns that into a
  // height of 40.
  Canvas::UpdateAllLayouts();
  EXPECT_FLOAT_EQ(scroll->content->rect().height, 40);  // two rows of 20
  auto* field = canvas->Find("Field")->gameObject()->GetComponent<InputField>();
  EXPECT_EQ(field->text(), "from file");
  // The file sets this through contentType 7.
  EXPECT_TRUE(field->isPassword());
  EXPECT_EQ(field->characterLimit, 12);
  EXPECT_FALSE(canvas->Find("Switch")->gameObject()->GetComponent<Toggle>()->isOn());
  auto* choice = canvas->Find("Choice")->gameObject()->GetComponent<Dropdown>();
  // Stops the test if the list is short, since the next line indexes its second entry.
  ASSERT_EQ(choice->options.size(), 2u);
  EXPECT_EQ(choice->options[1].text, "Two");
  EXPECT_EQ(choice->value(), 1);
}

}  // namespace
}  // namespace kiln
