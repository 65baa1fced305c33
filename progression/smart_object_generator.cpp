/*
 * Renders a set of scene objects into a PNG with transparency and stores where their centre lies
 * relative to a smart object. GenerateSmart gathers the objects under a new parent, measures them,
 * writes the offset, then has SaveToFile render and write the picture; an empty set writes an
 * empty marker instead. smartObject, multipler, combinedBounds and renderCamera are set along the
 * way and read by later steps, so the order of calls matters. The objects stay under the new
 * parent afterwards.
 */
#include "progression/smart_object_generator.h"

#include <algorithm>
#include <regex>

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/debug.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "progression/creation_picture.h"

namespace Quorvik {

namespace {

bool Listed(const std::vector<kiln::GameObject*>& list, const kiln::GameObject* go) {
  return std::find(list.begin(), list.end(), go) != list.end();
}

void Descendants(kiln::Transform* t, std::vector<kiln::Transform*>& out) {
  for (kiln::Transform* c : t->children()) {
    out.push_back(c);
    Descendants(c, out);
  }
}

}  // namespace

// Takes the first run of digits: "hat_12_3" gives 12, and a name without digits gives an empty
// string.
std::string SmartObjectGenerator::DigitsOf(const std::string& textureName) {
  static const std::regex digits("\\d+");
  std::smatch m;
  return std::regex_search(textureName, m, digits) ? m[0].str() : std::string();
}

std::string SmartObjectGenerator::TextureName() const {
  Vellum::PlayObj* s = smartObject.get();
  auto* sr = s ? s->GetComponent<kiln::SpriteRenderer>() : nullptr;
  return sr && sr->sprite && sr->sprite->texture() ? sr->sprite->texture()->name : std::string();
}

void SmartObjectGenerator::GenerateSmart(Vellum::PlayObj* sObj, const std::vector<kiln::GameObject*>& objects) {
  smartObject = sObj;
  if (!sObj) return;
  if (objects.empty()) {
    SaveEmpty();
    return;
  }
  // Ties the picture to default_height instead of the screen: before rounding, the render height
  // comes to 2 * default_height whatever the screen height. The lower limit of 1 prevents a
  // division by zero.
  multipler = 2.0f * default_height / static_cast<float>(std::max(1, kiln::Screen::height()));
  kiln::Camera* cam = gameObject()->AddComponent<kiln::Camera>();
  cam->orthographicSize = 3.84f;
  cam->clearFlags = kiln::CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0, 0};
  cam->forceIntoRenderTexture = true;
  renderCamera = cam;
  kiln::GameObject* parent = kiln::GameObject::Create("smartGenerator");
  // Standing at the smart object's position makes the bounds, which are taken relative to the
  // parent, offsets from the smart object.
  parent->transform()->set_position(sObj->transform()->position());
  for (kiln::GameObject* go : objects) {
    if (!go) continue;
    kiln::Transform* up = go->transform()->parent();
    // A listed object whose direct parent is also listed travels with that parent; moving it
    // separately would break up the hierarchy.
    if (up && Listed(objects, up->gameObject())) continue;
    go->transform()->SetParent(parent->transform(), true);
  }
  combinedBounds = CalculateLocalBounds(parent);
  SaveCenterDifference({combinedBounds.center.x, combinedBounds.center.y});
  renderTexture = std::make_shared<kiln::RenderTexture>(CreationPicture::Nearest(multipler * kiln::Screen::width()),
                                                        CreationPicture::Nearest(multipler * kiln::Screen::height()), 24);
  cam->targetTexture = renderTexture;
  SaveToFile(GetScreenRect(combinedBounds), parent);
}

void SmartObjectGenerator::SaveEmpty() {
  const std::string name = TextureName();
  if (name.empty()) {
    kiln::Debug::LogWarning("SmartObjectGenerator::SaveEmpty: the smart object shows no named picture, no marker written");
    return;
  }
  kiln::Texture2D empty(0, 0);
  CreationPicture::Write("SmartObjectGenerator::SaveEmpty", CreationPicture::Folder() + name + ".png", empty.EncodeToPNG());
}

kiln::Bounds SmartObjectGenerator::CalculateLocalBounds(kiln::GameObject* parent) {
  kiln::Transform* pt = parent->transform();
  const kiln::Quaternion kept = pt->rotation();
  pt->set_rotation(kiln::Quaternion::identity());
  // Seeded with an empty box at the parent, so the parent's own position is part of the result
  // even if the renderers lie to one side.
  kiln::Bounds box(pt->position(), {0, 0, 0});
  std::vector<kiln::Transform*> all;
  Descendants(pt, all);
  for (kiln::Transform* t : all)
    for (kiln::Renderer* r : t->gameObject()->GetComponents<kiln::Renderer>()) box.Encapsulate(r->bounds());
  box.center = box.center - pt->position();
  pt->set_rotation(kept);
  auto* body = parent->GetComponent<kiln::Rigidbody2D>();
  if (!body) body = parent->AddComponent<kiln::Rigidbody2D>();
  body->set_bodyType(kiln::RigidbodyType2D::Kinematic);
  body->set_simulated(false);
  auto* composite = parent->AddComponent<kiln::CompositeCollider2D>();
  for (kiln::Transform* child : pt->children()) {
    kiln::GameObject* go = child->gameObject();
    // Direct children give up their own body, leaving the parent's unsimulated one, and lend a box
    // collider each to the composite, which serves here as a second measure of size.
    if (auto* rb = go->GetComponent<kiln::Rigidbody2D>()) kiln::DestroyImmediate(rb);
    auto* bc = go->GetComponent<kiln::BoxCollider2D>();
    if (!bc) bc = go->AddComponent<kiln::BoxCollider2D>();
    bc->set_usedByComposite(true);
  }
  const kiln::Bounds c = composite->compositeBounds();
  // A renderer box more than twice as large as the composite gives way to it: half sizes 5x1
  // against 2x1 become 2x1, since 5 > 4, while 3x1 stays. The centre is kept either way.
  if (box.extents.x > 2 * c.extents.x || box.extents.y > 2 * c.extents.y) box.extents = c.extents;
  // The draw-to-reveal template (named, as the templates stand on this module) keeps the box.
  kiln::Camera* main = kiln::Camera::main();
  bool revealTemplate = false;
  if (main)
    for (const auto& c : main->gameObject()->components()) revealTemplate |= std::string(c->className()) == "Template40";
  if (!revealTemplate) {
    // Converts to the smart object's units: at scale 2 a half width of 3 becomes 1.5. A scale of 0
    // counts as 1 to avoid dividing by zero.
    const kiln::Vector3 s = smartObject ? smartObject->transform()->localScale() : kiln::Vector3{1, 1, 1};
    const float sy = s.y == 0 ? 1 : s.y, sx = s.x == 0 ? 1 : s.x;
    box.center = box.center * (1.0f / sy);
    box.extents = {box.extents.x / sx, box.extents.y / sy, box.extents.z};
  }
  return box;
}

void SmartObjectGenerator::SaveCenterDifference(kiln::Vector2 centre) {
  Vellum::PlayObj* s = smartObject.get();
  if (!s) return;
  CreationPicture::WriteOffset(s->imgID, 'x', centre.x);
  CreationPicture::WriteOffset(s->imgID, 'y', centre.y);
}

kiln::Rect SmartObjectGenerator::GetScreenRect(const kiln::Bounds& box) const {
  kiln::Camera* main = kiln::Camera::main();
  if (!main) return kiln::Rect(0, 0, 0, 0);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // The bits of i choose the signs, so i = 5 is +x, -y, +z and the eight values cover each corner
  // once. SaveToFile uses just the width and height of the result.
  for (int i = 0; i < 8; ++i) {
    kiln::Vector3 corner{box.center.x + ((i & 1) ? box.extents.x : -box.extents.x),
                         box.center.y + ((i & 2) ? box.extents.y : -box.extents.y),
                         box.center.z + ((i & 4) ? box.extents.z : -box.extents.z)};
    kiln::Vector3 p = main->WorldToScreenPoint(corner);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return kiln::Rect(x0, y0, x1 - x0, y1 - y0);
}

void SmartObjectGenerator::SaveToFile(const kiln::Rect& rect, kiln::GameObject* parent) {
  kiln::Camera* cam = renderCamera.get();
  Vellum::PlayObj* sObj = smartObject.get();
  if (!cam || !sObj) return;
  const int w = CreationPicture::Nearest(rect.width * multipler), h = CreationPicture::Nearest(rect.height * multipler);
  cam->orthographicSize = 3.84f;
  const kiln::Vector3 sp = sObj->transform()->position();
  // Puts the view's top-left corner on that of the bounds. With min().x = -1 and aspect 1 the
  // camera stands 2.84 right of the smart object, and its left edge, 3.84 further left, falls at
  // -1.
  cam->transform()->set_position({sp.x + combinedBounds.min().x + cam->orthographicSize * cam->aspect(),
                                  sp.y + combinedBounds.max().y - cam->orthographicSize, -3});
  const kiln::Vector3 se = sObj->transform()->eulerAngles();
  for (kiln::Transform* child : parent->transform()->children()) {
    child->gameObject()->layer = RENDER_LAYER;
    kiln::Vector3 e = child->eulerAngles();
    child->set_eulerAngles({e.x - se.x, e.y - se.y, e.z - se.z});
    for (kiln::Transform* grand : child->children()) grand->gameObject()->layer = RENDER_LAYER;
  }
  const kiln::Vector3 keptScale = parent->transform()->localScale();
  const kiln::Vector3 s = sObj->transform()->localScale();
  const float sx = s.x == 0 ? 1 : s.x, sy = s.y == 0 ? 1 : s.y;
  // Undoes the smart object's scale and halves the result: scale 2 divides the parent's by 4.
  // keptScale returns after both renders.
  parent->transform()->set_localScale({keptScale.x / (sx * 2), keptScale.y / (sy * 2), 1});
  cam->cullingMask = 1 << RENDER_LAYER;

  const int pw = cam->pixelWidth(), ph = cam->pixelHeight();
  auto output = std::make_shared<kiln::Texture2D>(std::max(0, w), std::max(0, h));
  kiln::Texture2D black(pw, ph), white(pw, ph);
  const auto keptTarget = cam->targetTexture;
  const kiln::CameraClearFlags keptClear = cam->clearFlags;
  const auto keptActive = kiln::RenderTexture::active();
  auto temp = kiln::RenderTexture::GetTemporary(pw, ph, 24);
  kiln::RenderTexture::set_active(temp);
  cam->targetTexture = temp;
  cam->clearFlags = kiln::CameraClearFlags::SolidColor;
  const kiln::Rect whole(0, 0, static_cast<float>(pw), static_cast<float>(ph));
  // The same view is taken over black and over white. An opaque pixel reads equal in both and an
  // empty one shows each background, which lets Recover work out colour and alpha; nothing may
  // move between the two renders.
  cam->backgroundColor = {0, 0, 0, 1};
  cam->Render();
  black.ReadPixels(whole, 0, 0);
  cam->backgroundColor = {1, 1, 1, 1};
  cam->Render();
  white.ReadPixels(whole, 0, 0);
  parent->transform()->set_localScale(keptScale);

  // The creation's top-left corner meets the view's: the block is the capture's top rows.
  const int blockH = ph < h ? ph : h, readRow = ph < h ? 0 : ph - h, writeRow = ph < h ? h - ph : 0;
  const int blockW = std::min(w, pw);
  if (blockW < w || blockH < h) output->Fill({0, 0, 0, 0});
  for (int y = 0; y < blockH; ++y)
    for (int x = 0; x < blockW; ++x)
      output->SetPixel32(x, writeRow + y, CreationPicture::Recover(black.GetPixel32(x, readRow + y), white.GetPixel32(x, readRow + y)));
  output->Apply();

  cam->clearFlags = keptClear;
  cam->targetTexture = keptTarget;
  kiln::RenderTexture::set_active(keptActive);
  // Released only after the camera and the active slot have let go of it.
  kiln::RenderTexture::ReleaseTemporary(temp);
  cam->targetTexture = nullptr;
  cam->set_enabled(false);
  lastPicture_ = output;
  CreationPicture::Write("SmartObjectGenerator::SaveToFile", CreationPicture::PicturePath(DigitsOf(TextureName())), output->EncodeToPNG());
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::SmartObjectGenerator)
