/*
 * Draws a set of scene objects into one transparent picture and stores how far its centre lies
 * from the smart object. GenerateSmart drives the run: it gathers the objects under a temporary
 * parent, cancels the smart object's scale and turn, then measures and draws. CalculateLocalBounds
 * must come before GenerateSmartObj, because it sets smartBounds, the collider the camera is
 * placed by, and its result in combinedBounds gives the picture size. With an empty object list
 * the run ends in SaveEmpty, which writes a marker file if the smart object shows a named picture.
 */
#include "progression/smart_object_generator_template45.h"

#include <algorithm>

#include "engine/anim/skeleton.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/debug.h"
#include "engine/platform/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "progression/creation_picture.h"

namespace Quorvik {

namespace {

// Reaches two levels, the children and grandchildren of parent; the parent itself and deeper
// objects keep their layer. PlayObj components are switched off on the direct children.
void SetLayers(kiln::GameObject* parent, int layer, bool disablePlayObj) {
  for (kiln::Transform* child : parent->transform()->children()) {
    kiln::GameObject* go = child->gameObject();
    go->layer = layer;
    if (disablePlayObj)
      if (auto* p = go->GetComponent<Vellum::PlayObj>()) p->set_enabled(false);
    for (kiln::Transform* grand : child->children()) grand->gameObject()->layer = layer;
  }
}

bool Listed(const std::vector<kiln::GameObject*>& list, const kiln::GameObject* go) {
  return std::find(list.begin(), list.end(), go) != list.end();
}

}  // namespace

void SmartObjectGeneratorTemplate45::GenerateSmart(Vellum::PlayObj* sObj, const std::vector<kiln::GameObject*>& objects) {
  smartObject = sObj;
  if (!sObj) return;
  if (objects.empty()) {
    SaveEmpty();
    return;
  }
  // Makes the first render target about 1536 pixels high whatever the screen height: 768 gives 2,
  // 1536 gives 1. The max keeps a height of 0 from dividing by zero.
  multipler = static_cast<float>(default_height) / static_cast<float>(std::max(1, kiln::Screen::height())) * 2;
  // The camera sits on this component's own object, so placing it later moves that object too.
  kiln::Camera* cam = gameObject()->AddComponent<kiln::Camera>();
  cam->set_enabled(true);
  cam->forceIntoRenderTexture = true;
  cam->orthographic = true;
  cam->orthographicSize = 3.84f;
  cam->clearFlags = kiln::CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0, 0};
  renderCamera = cam;

  kiln::GameObject* parent = kiln::GameObject::Create("smartGenerator");
  parent->transform()->set_position(sObj->transform()->position());
  for (kiln::GameObject* go : objects) {
    if (!go) continue;
    kiln::Transform* up = go->transform()->parent();
    // An object whose direct parent is listed travels with that parent; moving it as well would
    // pull it out of its place in the hierarchy.
    if (up && Listed(objects, up->gameObject())) continue;
    go->transform()->SetParent(parent->transform(), true);
  }
  const kiln::Vector3 e = sObj->transform()->eulerAngles();
  const kiln::Vector3 s = sObj->transform()->localScale();
  const float sx = s.x == 0 ? 1 : s.x, sy = s.y == 0 ? 1 : s.y;
  SetLayers(parent, RENDER_LAYER, true);
  // Inactive listed objects take part in the measurement but are not drawn.
  for (kiln::GameObject* go : objects) {
    if (!go || go->activeSelf()) continue;
    if (auto* sr = go->GetComponent<kiln::SpriteRenderer>()) sr->set_enabled(false);
    else if (auto* mr = go->GetComponent<kiln::MeshRenderer>()) mr->set_enabled(false);
    go->SetActive(true);
  }
  const kiln::Vector3 keptScale = parent->transform()->localScale();
  // Divides by twice the smart object's scale: for a scale of 2, a parent at 1 becomes 0.25.
  // GenerateSmartObj divides by this reduced scale to get the pixel size, so it must stay in place
  // until the picture is drawn.
  parent->transform()->set_localScale({keptScale.x / (sx * 2), keptScale.y / (sy * 2), 1});
  parent->transform()->Rotate({-e.x, -e.y, -e.z});
  combinedBounds = CalculateLocalBounds(parent);
  GenerateSmartObj(parent);
  // Undone after drawing, as the drawing depends on the reduced scale. The objects stay under the
  // parent, back on the scene layer, with the PlayObj of the direct children off.
  parent->transform()->set_localScale(keptScale);
  parent->transform()->set_eulerAngles({0, 0, 0});
  SetLayers(parent, SCENE_LAYER, true);
}

// The marker's file name comes from the texture at the end of the chain, so a break at any link
// means a warning and no file.
void SmartObjectGeneratorTemplate45::SaveEmpty() {
  Vellum::PlayObj* sObj = smartObject.get();
  auto* sr = sObj ? sObj->GetComponent<kiln::SpriteRenderer>() : nullptr;
  if (!sr || !sr->sprite || !sr->sprite->texture() || sr->sprite->texture()->name.empty()) {
    kiln::Debug::LogWarning("SmartObjectGeneratorTemplate45::SaveEmpty: the smart object shows no named picture, no marker written");
    return;
  }
  kiln::Texture2D empty(0, 0);
  CreationPicture::Write("SmartObjectGeneratorTemplate45::SaveEmpty",
                         CreationPicture::Folder() + sr->sprite->texture()->name + "_smart.png", empty.EncodeToPNG());
}

// Measures, but also changes the scene: children lose their rigid bodies and gain boxes, the
// parent gains a composite collider, and the centre is stored through SaveCenterDifference. The
// parent's turn is taken out while the boxes are made and put back before the composite measures
// them.
kiln::Bounds SmartObjectGeneratorTemplate45::CalculateLocalBounds(kiln::GameObject* parent) {
  kiln::Transform* pt = parent->transform();
  const kiln::Quaternion kept = pt->rotation();
  pt->set_rotation(kiln::Quaternion::identity());
  for (kiln::Transform* child : pt->children()) {
    kiln::GameObject* go = child->gameObject();
    // Removed at once, since a child with its own body would keep its box out of the parent's
    // composite, which is built later in this same call.
    if (auto* body = go->GetComponent<kiln::Rigidbody2D>()) kiln::DestroyImmediate(body);
    auto* box = go->GetComponent<kiln::BoxCollider2D>();
    if (!box) box = go->AddComponent<kiln::BoxCollider2D>();
    // Enlarges the box of a skeleton on both axes: 2 x 1 becomes 3.2 x 1.6.
    if (go->GetComponent<kiln::SkeletonAnimation>()) box->set_size(box->size() * 1.6f);
    box->set_usedByComposite(true);
  }
  pt->set_rotation(kept);
  auto* body = parent->GetComponent<kiln::Rigidbody2D>();
  if (!body) body = parent->AddComponent<kiln::Rigidbody2D>();
  body->set_bodyType(kiln::RigidbodyType2D::Kinematic);
  body->set_simulated(false);
  auto* composite = parent->AddComponent<kiln::CompositeCollider2D>();
  smartBounds = composite;
  const kiln::Bounds world = composite->compositeBounds();
  const kiln::Vector3 s = smartObject ? smartObject->transform()->localScale() : kiln::Vector3{1, 1, 1};
  kiln::Bounds local;
  // Extents are divided by the smart object's scale (2 at a scale of 4 gives 0.5), with a scale of
  // 0 counted as 1, as in GenerateSmart. The centre stays in world units, as an offset from the
  // parent.
  local.extents = {world.extents.x / (s.x == 0 ? 1 : s.x), world.extents.y / (s.y == 0 ? 1 : s.y), world.extents.z};
  local.center = world.center - pt->position();
  SaveCenterDifference({local.center.x, local.center.y});
  return local;
}

void SmartObjectGeneratorTemplate45::SaveCenterDifference(kiln::Vector2 diff) {
  Vellum::PlayObj* sObj = smartObject.get();
  if (!sObj) return;
  const float px = CreationPicture::ReadOffset(sObj->smartObjectID, 'x');
  const float py = CreationPicture::ReadOffset(sObj->smartObjectID, 'y');
  CreationPicture::WriteOffset(sObj->imgID, 'x', px + diff.x);
  CreationPicture::WriteOffset(sObj->imgID, 'y', py + diff.y);
}

void SmartObjectGeneratorTemplate45::GenerateSmartObj(kiln::GameObject* parent) {
  kiln::Camera* cam = renderCamera.get();
  kiln::CompositeCollider2D* collider = smartBounds.get();
  if (!cam || !collider) return;
  const int screenW = kiln::Screen::width(), screenH = kiln::Screen::height();
  auto target = std::make_shared<kiln::RenderTexture>(CreationPicture::Nearest(multipler * screenW),
                                                      CreationPicture::Nearest(multipler * screenH), 24);
  // Set first because pixelWidth and pixelHeight, read below as the limits of the capture, follow
  // the camera's target.
  cam->targetTexture = target;
  cam->cullingMask = 1 << RENDER_LAYER;
  const std::shared_ptr<kiln::RenderTexture> keptTarget = nullptr;
  const kiln::CameraClearFlags keptClear = cam->clearFlags;
  const std::shared_ptr<kiln::RenderTexture> keptActive = kiln::RenderTexture::active();

  const kiln::Vector3 parentScale = parent->transform()->localScale();
  // The smart object's scale cancels out here: it was divided out of the extents and is also in
  // the parent's divisor. With a parent scale of 1 before the run, that leaves 400 pixels per
  // world unit of extent, so 1.92 gives 768, even for a mirrored scale of -1.
  const int w = CreationPicture::Nearest(combinedBounds.extents.x * 100 * 2 / parentScale.x);
  const int h = CreationPicture::Nearest(combinedBounds.extents.y * 100 * 2 / parentScale.y);
  int capW = w, capH = h;
  // A creation taller than the camera is captured smaller with its proportions kept: 1000 x 3072
  // on 1536 rows is captured as 500 x 1536.
  if (cam->pixelHeight() < h && h > 0) {
    capW = CreationPicture::Nearest(static_cast<double>(w) * cam->pixelHeight() / h);
    capH = cam->pixelHeight();
  }
  // Pixels run from the bottom-left here, so the capture starts at row 0.
  capW = std::max(0, std::min(capW, cam->pixelWidth()));
  capH = std::max(0, std::min(capH, cam->pixelHeight()));
  const kiln::Rect read(0, 0, static_cast<float>(capW), static_cast<float>(capH));
  // The capture fills the bottom-left capW x capH of the camera's target; a temporary target of
  // just that size gives the same pixels with less to clear and read.
  std::shared_ptr<kiln::RenderTexture> temp;
  if (capW > 0 && capH > 0) temp = kiln::RenderTexture::GetTemporary(capW, capH, 24);

  // Both ways out from here on run this, as the camera already has a target. The active target is
  // put back before the temporary one is released, so a released texture is not left active.
  auto finish = [&] {
    cam->clearFlags = keptClear;
    cam->targetTexture = keptTarget;
    kiln::RenderTexture::set_active(keptActive);
    if (temp) kiln::RenderTexture::ReleaseTemporary(temp);
    cam->set_enabled(false);
  };
  // A zero or negative size draws nothing, and lastPicture_ keeps its earlier value.
  if (capW == 0 || capH == 0 || w <= 0 || h <= 0) {
    finish();
    return;
  }
  cam->targetTexture = temp;
  cam->rect = kiln::Rect(0, 0, 1, 1);
  // Half the view height in world units: 768 rows give 1.92, the half height those rows were
  // worked out from, so the box fills the view from bottom to top.
  cam->orthographicSize = static_cast<float>(h) / 400.0f;
  const kiln::Bounds box = collider->compositeBounds();
  const float halfWidth = cam->orthographicSize * cam->aspect();
  // Puts the box's right edge on the view's right edge and its bottom on the view's bottom.
  cam->transform()->set_position({box.center.x + box.extents.x - halfWidth, box.min().y + cam->orthographicSize, -9});
  if (kiln::Camera* main = kiln::Camera::main()) {
    const float rightEdge = main->ViewportToWorldPoint({1, 0, 0}).x;
    if (rightEdge < box.extents.x) cam->transform()->set_position(cam->transform()->position() - kiln::Vector3{box.extents.x - rightEdge, 0, 0});
  }
  kiln::Texture2D black(capW, capH), white(capW, capH);
  kiln::RenderTexture::set_active(temp);
  cam->clearFlags = kiln::CameraClearFlags::SolidColor;
  cam->allowMSAA = false;
  cam->allowHDR = false;
  cam->backgroundColor = {0, 0, 0, 0};
  // Nothing may move between the two renders, because their pixels are compared one to one: an
  // opaque pixel looks the same on black and on white, a clear one takes the background.
  cam->Render();
  black.ReadPixels(read, 0, 0);
  cam->backgroundColor = {1, 1, 1, 1};
  cam->Render();
  white.ReadPixels(read, 0, 0);

  auto picture = std::make_shared<kiln::Texture2D>(capW, capH);
  const kiln::Color32* b = black.pixels();
  const kiln::Color32* wh = white.pixels();
  kiln::Color32* out = picture->pixels();
  for (int i = 0; i < capW * capH; ++i) out[i] = CreationPicture::Recover(b[i], wh[i]);
  picture->Apply();
  // Meant for a capture that was limited in height; it is set to the measured size, 1000 x 3072 in
  // the example above.
  if (picture->height() != h) picture->Resize(w, h);
  lastPicture_ = picture;
  SaveToFile(*picture);
  finish();
}

void SmartObjectGeneratorTemplate45::SaveToFile(const kiln::Texture2D& texture) {
  Vellum::PlayObj* sObj = smartObject.get();
  if (!sObj) return;
  CreationPicture::Write("SmartObjectGeneratorTemplate45::SaveToFile", CreationPicture::PicturePath(std::to_string(sObj->imgID)),
                         texture.EncodeToPNG());
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::SmartObjectGeneratorTemplate45)
