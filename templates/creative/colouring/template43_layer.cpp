/*
 * Gives a picture its own paintable copy and runs the fills that taps start on it. Start must come
 * first, as it makes the copy and keeps the unpainted pixels that the masks and the outline test
 * read. A press becomes a pixel, TryFillAt vets it, and Fill paints in slices. The fills report
 * through the shared state, which tells Update when to upload.
 */
#include "templates/creative/colouring/template43_layer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/data/field_io.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "templates/creative/colouring/template43.h"
#include "templates/creative/common/colors.h"
#include "templates/creative/common/readable_texture.h"

namespace Vellum {

void Template43Layer::Start() {
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  kiln::SpriteRenderer* r = spriteRenderer.get();
  if (r && r->sprite && r->sprite->texture()) {
    float ppu = r->sprite->pixelsPerUnit();
    // With the default values this lowers the range from 3 to 2.
    if (ppu == 50) coloringRange = maxColoringRange;
    texture = ReadableTexture::MakeTextureReadable(r->sprite->texture().get());
    ReadableTexture::ShowWhole(*r, texture, ppu);
    // Taken before any fill can paint, so the outlines stay those of the untouched picture.
    original.assign(texture->pixels(), texture->pixels() + texture->width() * texture->height());
  }
  state = STATE_NOT_FILLING;
}

const FillMasks& Template43Layer::masks() {
  int w = texture ? texture->width() : 0, h = texture ? texture->height() : 0;
  int range = std::max(0, coloringRange);
  // The first call builds the masks; later ones reuse them until the size or range differs.
  if (masks_.width != w || masks_.height != h || masks_.range != range || masks_.fillable.size() != original.size())
    masks_.Build(w, h, range, [&](int i) { return Colors::IsOutline(original[i]); });
  return masks_;
}

void Template43Layer::OnPointerDown(kiln::PointerEventData& e) {
  if (!texture || !spriteRenderer) return;
  Point p;
  if (PixelPicker::PixelAt(*spriteRenderer, e.position, p)) TryFillAt(p);
}

bool Template43Layer::TryFillAt(Point p) {
  if (!texture || p.x < 0 || p.y < 0 || p.x >= texture->width() || p.y >= texture->height()) return false;
  kiln::Color fill = Template43::fillColor;
  // The initial transparent colour stops here; the negated test also turns away a NaN alpha.
  if (!(fill.a > 0.1f)) return false;
  int i = p.x + p.y * texture->width();
  kiln::Color c = texture->pixels()[i].ToColor();
  if (Colors::Equal(c, fill)) return false;
  // Outlines are read in the unpainted picture, so an area filled with a dark colour stays
  // fillable.
  if (Colors::IsOutline(original[i])) return false;
  StartCoroutine(Fill(p, Colors::Word(kiln::Color32::From(fill))));
  return true;
}

kiln::Routine Template43Layer::Fill(Point p, uint32_t target) {
  ++runningFills_;
  // The picture (and so the masks) stays the same while the layer lives.
  FloodFill fill(masks(), reinterpret_cast<uint32_t*>(texture->pixels()), target, p.x, p.y, kiln::Random::NextUInt());
  // The fill holds a bare pointer to the pixels, so this shared owner keeps them valid across the
  // waits.
  std::shared_ptr<kiln::Texture2D> keep = texture;
  // An area of 20000 pixels takes at most three steps of 9000. One that ends in its first step
  // never waits and goes straight to the finishing state.
  while (fill.Step(ITERATIONS_PER_FRAME)) {
    state = STATE_FILLING;
    co_await kiln::EndOfFrame{};
  }
  --runningFills_;
  state = STATE_FINISH_FILLING;
}

void Template43Layer::Update() {
  if (!texture) return;
  if (state == STATE_FILLING) {
    texture->Apply();
  } else if (state == STATE_FINISH_FILLING) {
    // Uploads what the last step painted, once, before going idle.
    texture->Apply();
    state = STATE_NOT_FILLING;
  }
}

void Template43Layer::CompleteLayer() {
  // Pays whether or not anything was painted, and again on each call.
  kiln::Vector3 pos = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, pos);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, pos);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template43Layer)
