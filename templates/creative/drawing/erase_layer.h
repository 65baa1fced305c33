// EraseLayer: a picture of the scene (its reference sprite) covered by a layer that shows it
// until the player rubs it away with the scene's tool. While the tool is dragged and moves,
// stamps of its footprint cut the picture away; a check reads one block of a 3 x 3 grid a frame
// and counts the pixels that have gone dark or transparent; at 98 % of the grid the layer
// disappears and pays coins and experience. The cut is CPU pixels (the layer's own sprite
// renderer draws what is left).
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/movable_tool.h"
#include "scene/play_obj.h"
#include "scene/tool_layers.h"
#include "templates/creative/drawing/draw_completion.h"
#include "templates/creative/drawing/reveal_mask.h"

namespace Vellum {

class EraseLayer : public kiln::MonoBehaviour, public ToolEraseLayer, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(EraseLayer, kiln::MonoBehaviour)

 public:
  std::shared_ptr<kiln::AudioClip> useSound;
  float useSoundsVolume = 1;
  int coinValue = 0;
  float completionThresh = 0.98f;
  float grayscaleSensitivity = 0.1f;
  int maxBlockCount = 9;
  kiln::Ref<kiln::GameObject> referenceSprite;
  float eraseTextureSize = 128;

  bool isDone = false;
  kiln::Ref<Tool> tool;
  kiln::Vector2 toolOffset;
  float eraseSize = 0;
  kiln::Vector2 lastToolPos;
  bool wasDrawing = false;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::SpriteRenderer> meshRend;
  kiln::Ref<kiln::BoxCollider2D> boxCollider;
  kiln::Ref<kiln::AudioSource> audioSource;
  std::shared_ptr<kiln::Texture2D> texture;
  RevealMask mask;
  DrawCompletion completion;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(kiln::Collider2D* other) override;
  void OnTriggerExit2D(kiln::Collider2D* other) override;

  float StampRadius() const;
  kiln::Vector2 WorldToPixel(kiln::Vector3 world) const;
  void StampAt(kiln::Vector3 world);
  float completedProgress() const { return completion.completedProgress; }

  static std::vector<kiln::Ref<EraseLayer>>& eraseLayers();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("useSound", &EraseLayer::useSound)
        .add("useSoundsVolume", &EraseLayer::useSoundsVolume)
        .add("coinValue", &EraseLayer::coinValue)
        .add("completionThresh", &EraseLayer::completionThresh)
        .add("grayscaleSensitivity", &EraseLayer::grayscaleSensitivity)
        .add("maxBlockCount", &EraseLayer::maxBlockCount)
        .add("referenceSprite", &EraseLayer::referenceSprite)
        .add("eraseTextureSize", &EraseLayer::eraseTextureSize);
  }

 private:
  float pixelsPerUnit_ = 100;
};

}  // namespace Vellum
