/*
 * Lets the player paint on a sprite with the pointer or the tip of a tool. Start swaps the
 * sprite's texture for a readable copy, keeps the unpainted pixels as the bound for the paint and
 * sets an unpainted twin behind the layer. During updates a world point becomes a pixel, a disc or
 * a stroke from the previous point is painted there, and the texture is applied if something
 * visible changed. Both inputs share the previous point, where (0, 0) means that no stroke is
 * under way. Painting waits until a colour has been set; in magic mode that colour drifts with the
 * distance dragged.
 */
#include "templates/creative/painting/template44_layer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "effects/particle_preset_controller.h"
#include "effects/particles_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "scene/audio_player.h"
#include "scene/play_obj.h"
#include "templates/creative/common/color_indicator.h"
#include "templates/creative/common/readable_texture.h"
#include "templates/creative/painting/brush.h"
#include "templates/creative/painting/template44.h"
#include "templates/creative/painting/template44_tool.h"

namespace Vellum {

void Template44Layer::Start() {
  layerCollider.reset(GetComponent<kiln::BoxCollider2D>());
  spriteRender.reset(GetComponent<kiln::SpriteRenderer>());
  kiln::SpriteRenderer* r = spriteRender.get();
  PlayObj* own = GetComponent<PlayObj>();

  if (r && r->sprite) {
    // The unpainted copy, just behind the layer and apart from it.
    kiln::GameObject* copy = kiln::GameObject::Create("original_layer_texture");
    auto* cr = copy->AddComponent<kiln::SpriteRenderer>();
    cr->sprite = r->sprite;
    cr->set_sortingLayerID(r->sortingLayerID());
    cr->sortingOrder = r->sortingOrder;
    // The copy is switched off while its PlayObj is added and filled in, so it does not become
    // active half set up.
    copy->SetActive(false);
    auto* cp = copy->AddComponent<PlayObj>();
    cp->set_enabled(false);
    cp->shouldDrawIntoSmart = true;
    cp->drawIntoSmartByID = own ? own->drawIntoSmartByID : "";
    copy->SetActive(true);
    // Parenting without keeping the world pose puts the copy in the layer's own frame; unparenting
    // with the pose kept then leaves it at the same place and size in the world.
    copy->transform()->SetParent(transform(), false);
    copy->transform()->set_localPosition({0, 0, 0});
    copy->transform()->SetParent(nullptr, true);
    kiln::Vector3 p = copy->transform()->position();
    copy->transform()->set_position({p.x, p.y, p.z + 0.001f});
    originalTextureLayer.reset(copy);
  }
  drawingLayer = 1 << gameObject()->layer;
  selectorMagicColor = static_cast<int>(std::nearbyint(kiln::Random::value() * 5));
  if (own) own->shouldDrawIntoSmart = true;

  if (r && r->sprite && r->sprite->texture()) {
    drawable_sprite = r->sprite;
    drawable_sprite_rect_size = {drawable_sprite->rect().width, drawable_sprite->rect().height};
    // Taken before the sprite is replaced below, because ResetLayer makes its fresh copy from this
    // texture.
    originalTexture = drawable_sprite->texture();
    drawableTexture = ReadableTexture::MakeTextureReadable(originalTexture.get());
    // This snapshot must come before the first paint: it supplies the alpha that the brush
    // restores and is bounded by.
    originalPixelsColors.assign(drawableTexture->pixels(),
                                drawableTexture->pixels() + drawableTexture->width() * drawableTexture->height());
    float ppu = own && own->createdBySmart ? 100.0f : 50.0f;
    drawable_sprite = ReadableTexture::ShowWhole(*r, drawableTexture, ppu);
  }
  if (!solidBrushOpacity) brushOpacity = 1;
  if (kiln::Camera* cam = kiln::Camera::main()) template44.reset(cam->GetComponent<Template44>());
  if (kiln::GameObject* particles = kiln::GameObject::Find("template_particles")) {
    kiln::GameObject* carrier = kiln::GameObject::Create("magicColorEffectTransform");
    carrier->transform()->SetParent(transform(), false);
    magicColorEffect.reset(carrier);
    // The template's particles follow the carrier, which follows the brush.
    if (auto* presets = particles->GetComponent<Quorvik::Particles::ParticlePresetController>())
      for (auto& slot : presets->GetSlotsList())
        if (auto* c = slot.particlesController()) {
          c->anchor = {0, 0, 0};
          c->tParent.reset(carrier->transform());
        }
  }
  if (drawSound.hasClip()) audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
  // A clear start colour selects nothing, so painting then waits for a later SetColor.
  if (!(startColor == kiln::Color::clear())) SetColor(startColor);
}

void Template44Layer::Update() {
  Template44Tool* tool = activeTool.get();
  if (tool && tool->followingMouse) {
    kiln::Vector3 tip = tool->TipWorldPoint();
    PaintWithPenBrush(tip);
    MagicEffectStep(tip);
  } else {
    DrawWithMouse();
    if (kiln::Input::GetMouseButton(0))
      if (kiln::Camera* cam = kiln::Camera::main()) MagicEffectStep(cam->ScreenToWorldPoint(kiln::Input::mousePosition()));
  }
  // The copy is not a child of the layer, so it has to be moved along here; it keeps its own z to
  // stay behind.
  if (kiln::GameObject* copy = originalTextureLayer.get()) {
    kiln::Vector3 mine = transform()->position(), p = copy->transform()->position();
    copy->transform()->set_position({mine.x, mine.y, p.z});
  }
}

void Template44Layer::SetColor(kiln::Color color) {
  colorSelected = true;
  selectedColor = color;
  if (!isMagic)
    if (ColorIndicator* i = kiln::FindObjectOfType<ColorIndicator>()) i->SetIndicatorColor(color, false);
}

void Template44Layer::SetColor(bool) {
  // Set before the colour is picked, so that the other SetColor skips the indicator and it is told
  // only once, as magic.
  isMagic = true;
  colorSelected = true;
  InitMagicColor();
  if (ColorIndicator* i = kiln::FindObjectOfType<ColorIndicator>()) i->SetIndicatorColor(selectedColor, true);
}

void Template44Layer::SetBrushWidth(float width) {
  // Dividing by the layer's scale keeps the brush the same size on screen: 36 on a layer scaled by
  // 2 becomes 18 pixels. Fractions are cut off, and a zero scale leaves the old width.
  float sx = transform()->localScale().x;
  if (sx == 0) return;
  brushWidth = static_cast<int>(width / sx);
}

void Template44Layer::ResetLayer() {
  kiln::SpriteRenderer* r = spriteRender.get();
  if (!r || !originalTexture) return;
  float ppu = r->sprite ? r->sprite->pixelsPerUnit() : 50.0f;
  // The snapshot of unpainted pixels stays valid, since the new copy comes from the same texture.
  drawableTexture = ReadableTexture::MakeTextureReadable(originalTexture.get());
  drawable_sprite = ReadableTexture::ShowWhole(*r, drawableTexture, ppu);
}

void Template44Layer::StopDrawSound() {
  if (kiln::AudioSource* s = audioSource.get()) s->Stop();
}

kiln::Vector2 Template44Layer::WorldToPixel(kiln::Vector3 worldPoint) const {
  if (!drawable_sprite || !drawableTexture) return {};
  kiln::Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
  // Pixels per local unit of the picture as it is shown.
  float bw = drawable_sprite->bounds().size().x;
  // If a picture 512 pixels wide is shown 10.24 units wide, k is 50, and local x = 1 gives pixel
  // 50 + 256 = 306. The same k serves y. With no width, k is 0 and the result is the picture's
  // centre.
  float k = bw > 0 ? drawable_sprite_rect_size.x / bw : 0;
  return {std::nearbyint(local.x * k + drawableTexture->width() * 0.5f),
          std::nearbyint(local.y * k + drawableTexture->height() * 0.5f)};
}

void Template44Layer::DrawWithMouse() {
  if (!colorSelected) return;
  kiln::Camera* cam = kiln::Camera::main();
  if (cam && kiln::Input::GetMouseButton(0)) {
    kiln::Vector3 w = cam->ScreenToWorldPoint(kiln::Input::mousePosition());
    if (kiln::Physics2D::OverlapPoint({w.x, w.y}, drawingLayer)) {
      PaintWithPenBrush(w);
      return;
    }
  }
  // Letting go or leaving the collider ends the stroke; otherwise the next touch would be joined
  // to the old point by a line of paint.
  previous_drag_position = {0, 0};
}

void Template44Layer::PaintWithPenBrush(kiln::Vector3 worldPoint) {
  // The brush uses one index for both pixel arrays, so their sizes must agree before it may run.
  if (!colorSelected || !drawableTexture || originalPixelsColors.size() !=
      static_cast<size_t>(drawableTexture->width()) * drawableTexture->height())
    return;
  kiln::Vector2 c = WorldToPixel(worldPoint);
  BrushCanvas canvas{drawableTexture->pixels(), originalPixelsColors.data(), drawableTexture->width(),
                     drawableTexture->height()};
  bool first = previous_drag_position.x == 0 && previous_drag_position.y == 0;
  // The colour moves on before the brush is built, because Brush takes it in its constructor. The
  // first point of a stroke has no distance and keeps the colour.
  if (!first && isMagic) SetMagicColor((c - previous_drag_position).magnitude());
  Brush brush(selectedColor, brushOpacity, hardEdges);
  if (first) pixelsChanged |= brush.Disc(canvas, c.x, c.y, brushWidth, !hardEdges);
  else pixelsChanged |= brush.Stroke(canvas, previous_drag_position, c, brushWidth);
  ApplyChanges();
  previous_drag_position = c;
}

void Template44Layer::ApplyChanges() {
  Template44Tool* tool = activeTool.get();
  PlayObj* toolObj = tool ? tool->playObj.get() : nullptr;
  // Reached after each paint attempt. If no visible pixel was painted, as with a tool held outside
  // the picture, the tool's particles and sound stop and the texture is left alone.
  if (pixelsChanged) {
    if (tool) {
      if (toolObj) toolObj->TriggerEvent(PlayObj::INTERACTIVE);
      // Started only when silent, so that a long stroke does not restart the clip on each update.
      if (drawSound.hasClip() && audioSource && !audioSource->isPlaying())
        AudioPlayer::PlayAudioClip(drawSound.audioClip, audioSource.get(), 1, false, false);
    }
    drawableTexture->Apply();
    pixelsChanged = false;
  } else if (tool) {
    if (toolObj) toolObj->StopParticle(PlayObj::INTERACTIVE);
    StopDrawSound();
  }
}

void Template44Layer::InitMagicColor() {
  const kiln::Vector3& m = mainColors[kiln::Random::Range(0, static_cast<int>(mainColors.size()) - 1)];
  SetColor(kiln::Color(m.x, m.y, m.z, brushOpacity));
}

void Template44Layer::SetMagicColor(float m) {
  float rgb[3] = {selectedColor.r, selectedColor.g, selectedColor.b};
  const int count = static_cast<int>(mainColors.size());
  // The double remainder brings a negative index into range too: with 6 colours, -1 becomes 5. The
  // list must not be empty, as count is the divisor.
  selectorMagicColor = ((selectorMagicColor % count) + count) % count;
  kiln::Vector3 t = mainColors[selectorMagicColor];
  // The target is replaced only once all three channels equal it exactly.
  if (rgb[0] == t.x && rgb[1] == t.y && rgb[2] == t.z) {
    selectorMagicColor = kiln::Random::Range(0, count - 1);
    kiln::Vector3 n = mainColors[selectorMagicColor];
    // From (1, 0, 0) to a drawn (1, 1, 0) the sum is 3, and 3 / 3 = 1 is over the limit, so the
    // next entry is taken untested. To (0, 0, 1) it is 2 / 3, and the draw stands.
    if ((rgb[0] + rgb[1] + rgb[2] + n.x + n.y + n.z) / 3 > 0.86274517f) selectorMagicColor = (selectorMagicColor + 1) % count;
    t = mainColors[selectorMagicColor];
  }
  const float target[3] = {t.x, t.y, t.z};
  for (int k = 0; k < 3; ++k) {
    // Channels rise faster than they fall: a drag of 20 pixels adds 10/255 or takes 4/255. A
    // channel lifted past its target also takes the downward step in the same call.
    if (rgb[k] < target[k]) rgb[k] = std::min(1.0f, rgb[k] + m / 10 * 5 / 255);
    if (rgb[k] > target[k]) rgb[k] = std::max(0.0f, rgb[k] - m / 10 * 2 / 255);
  }
  SetColor(kiln::Color(rgb[0], rgb[1], rgb[2], brushOpacity));
}

void Template44Layer::MagicEffectStep(kiln::Vector3 worldPoint) {
  if (!isMagic) return;
  // The counter runs from 0 to 5, so the effect plays on one call in six, while the carrier below
  // moves on each call to keep the particles at the brush.
  if (skip == 0)
    if (Template44* t = template44.get()) t->PlayTemplateEffect(PlayObj::CLICK);
  skip = (skip + 1) % 6;
  if (kiln::GameObject* carrier = magicColorEffect.get()) carrier->transform()->set_position(worldPoint);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template44Layer)
