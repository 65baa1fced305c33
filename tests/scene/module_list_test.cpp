// The module list: a module folder under tests/modules joins every program that plays scene
// files, so its component class loads from a scene file although nothing here names it.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/data/json.h"
#include "engine/data/registry.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/fixture.h"

namespace {

class ModuleListTest : public kiln::test::WorldTest {};

TEST_F(ModuleListTest, ATestModuleComponentLoadsFromASceneFile) {
  EXPECT_TRUE(kiln::Registry<kiln::Component>::Instance().Has("ModuleProbe"));
  kiln::Application::SetDataPath(KILN_SOURCE_DIR "/tests/modules/probe");
  kiln::Json data;
  ASSERT_TRUE(kiln::SceneFile::Read("probe_scene.json", data));
  ASSERT_NE(kiln::SceneManager::LoadSceneFromJson(data, "probe_scene"), nullptr);
  kiln::GameObject* probe = kiln::GameObject::Find("probe");
  ASSERT_NE(probe, nullptr);
  ASSERT_EQ(probe->components().size(), 2u);  // the transform and the probe
  kiln::Component* c = probe->components()[1].get();
  EXPECT_STREQ(c->className(), "ModuleProbe");
  kiln::FieldContext ctx;
  EXPECT_EQ(c->WriteFields(ctx)["word"], "found");
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
