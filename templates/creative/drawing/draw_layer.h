// DrawLayer: a picture of the scene (its reference sprite) that the player reveals by moving a
// drawing tool over it. The picture itself is hidden at start; the layer shows it only where
// the tools' stamps (a circle at the tool point and a bar to the previous point) have painted
// its mask; a tool of another relation rubs the mask away again. A check measures one block a
// frame; when enough is revealed the picture fades in, coins and experience are paid and the
// status bars rise. In erase mode a layer that starts revealed is done once rubbed dark.
//
// The mask and the shown picture are CPU pixels (the layer's own sprite renderer draws the shown
// picture), and the measure is the CPU check: there is no pixel-counting shader here.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/movable_tool.h"
#include "scene/play_obj.h"
#include "scene/tool_layers.h"
#include "templates/creative/drawing/draw_completion.h"
#include "templates/creative/drawing/reveal_mask.h"

namespace Vellum {

class DrawLayer : public kiln::MonoBehaviour, public ToolDrawLayer {
  KILN_COMPONENT(DrawLayer, kiln::MonoBehaviour)

 public:
  static constexpr int LAYER = 8;  // the scene layer of draw, erase and rub layers

  // Settings.
  bool showOnStart = false;
  bool shouldCheckIfDone = false;
  bool autoComplete = false;
  bool eraseLayerToComplete = false;
  int toolRelation = 0;
  int coinValue = 0;
  std::shared_ptr<kiln::AudioClip> useSound;
  float useSoundVolume = 1;
  kiln::Ref<kiln::GameObject> referenceSprite;
  float completionThresh = 0.9f;
  int blocksResolution = 6;
  float textureSize = 128;
  float grayscaleSensitivity = 0.1f;
  int maxBlockCount = 9;
  int skipFrames = 10;

  // State.
  bool isDone = false;
  float drawSize = 0;
  kiln::Ref<Tool> activeTool;
  std::vector<kiln::Ref<Tool>> allTools;
  kiln::Vector2 toolOffset;
  kiln::Vector2 lastToolPos;
  bool isErasing = false;
  bool wasDrawing = false;
  bool playingFadeAnimation = false;
  bool isFlipped = false;
  bool statusRaised = false;  // the status bars rose for this layer
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::SpriteRenderer> layerSpriteRenderer;  // the reference sprite's renderer
  kiln::Ref<kiln::SpriteRenderer> meshRend;             // the layer's own picture
  kiln::Ref<kiln::BoxCollider2D> boxCollider;
  kiln::Ref<kiln::AudioSource> audioSource;
  std::shared_ptr<kiln::Texture2D> refTex;
  RevealMask mask;
  DrawCompletion completion;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlayDrawEffect() override;
  void StopDrawEffect() override;
  // The stamp radius in picture pixels of the active tool's footprint.
  float StampRadius() const;
  // The picture pixel of a world point.
  kiln::Vector2 WorldToPixel(kiln::Vector3 world) const;
  // One stamp at a world point (a circle, and a bar from the previous one).
  void StampAt(kiln::Vector3 world);
  void CheckProgress();
  void CheckEraseProgress();
  float completedProgress() const { return completion.completedProgress; }

  static std::vector<kiln::Ref<DrawLayer>>& drawLayers();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("showOnStart", &DrawLayer::showOnStart)
        .add("shouldCheckIfDone", &DrawLayer::shouldCheckIfDone)
        .add("autoComplete", &DrawLayer::autoComplete)
        .add("eraseLayerToComplete", &DrawLayer::eraseLayerToComplete)
        .add("toolRelation", &DrawLayer::toolRelation)
        .add("coinValue", &DrawLayer::coinValue)
        .add("useSound", &DrawLayer::useSound)
        .add("useSoundVolume", &DrawLayer::useSoundVolume)
        .add("referenceSprite", &DrawLayer::referenceSprite)
        .add("completionThresh", &DrawLayer::completionThresh)
        .add("blocksResolution", &DrawLayer::blocksResolution)
        .add("textureSize", &DrawLayer::textureSize)
        .add("grayscaleSensitivity", &DrawLayer::grayscaleSensitivity)
        .add("maxBlockCount", &DrawLayer::maxBlockCount)
        .add("skipFrames", &DrawLayer::skipFrames)
        .add("playObj", &DrawLayer::playObj);
  }

 private:
  void Complete();
  void PlayFadeInAnimation();
  void RaiseStatusOnce();
  void Pay();
  float pixelsPerUnit_ = 100;
};

}  // namespace Vellum
