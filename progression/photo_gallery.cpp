/*
 * Turns the camera's view or a finished picture into a saved photo with a card, and lays the cards
 * out in a scrolling strip. A photo is written to disk before its card is made, and the card keeps
 * the file's path so that DeletePhoto can remove that file. The photos list sets the order in the
 * strip, with new cards at the end; cards may vanish on their own, so DisplayPhotos and Update
 * drop dead references first. DisplayPhotos sets state to ENABLED, which lets Update watch the
 * scroll position and switch to BOUNCING and back.
 */
#include "progression/photo_gallery.h"

#include <cmath>
#include <ctime>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/debug.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/routine/time.h"
#include "progression/category_controller.h"
#include "progression/creation_picture.h"
#include "progression/image_file_list.h"
#include "progression/photo_files.h"
#include "progression/scroll_view_arrow.h"
#include "progression/template53.h"
#include "scene/bars_container.h"
#include "scene/object_sub_type.h"
#include "scene/template.h"

namespace Quorvik {

PhotoGallery* PhotoGallery::Find() { return kiln::FindObjectOfType<PhotoGallery>(true); }

std::string PhotoGallery::SceneId() {
  kiln::Camera* cam = kiln::Camera::main();
  auto* t = cam ? cam->GetComponent<Vellum::Template>() : nullptr;
  return t ? t->sceneID : std::string();
}

bool PhotoGallery::AddPicture(const kiln::Texture2D& picture) {
  const std::string scene = SceneId();
  const std::string name = PhotoFiles::NewName(scene, std::time(nullptr));
  if (!PhotoFiles::Save(scene, name, picture)) return false;
  PhotoGallery* g = Find();
  // Without a gallery the picture is still saved, and that counts as success.
  if (!g) return true;
  // The picture is only borrowed from the caller, so the card's sprite gets its own copy of the
  // pixels.
  auto texture = std::make_shared<kiln::Texture2D>(picture.width(), picture.height());
  std::copy(picture.pixels(), picture.pixels() + picture.width() * picture.height(), texture->pixels());
  texture->Apply();
  auto sprite = kiln::Sprite::Create(texture, kiln::Rect(0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())),
                                     {0.5f, 0.5f}, 100);
  if (PhotoGalleryCard* card = g->NewCard(sprite)) {
    card->fileName = name;
    // Must be built just as PhotoFiles::Save builds it, because deletion goes by this path.
    card->path = PhotoFiles::Root() + scene + "/" + name + ".png";
    g->photos.emplace_back(card);
    g->DisplayPhotos(0);
  }
  return true;
}

bool PhotoGallery::InGalleryScene() {
  kiln::Camera* cam = kiln::Camera::main();
  return cam && cam->GetComponent<Template53>() != nullptr;
}

void PhotoGallery::Awake() {
  Vellum::PhotoGalleryService::SetInstance(this);
  if (auto* bg = bgMask.get()) {
    bg->sortingLayerName = "UI";
    bg->sortingOrder = 2;
  }
  if (auto* bars = kiln::FindObjectOfType<Vellum::BarsContainer>(true)) barsContainer = bars->gameObject();
  scrollArrows.clear();
  for (ScrollViewArrow* a : kiln::FindObjectsOfType<ScrollViewArrow>(true)) scrollArrows.emplace_back(a);
}

void PhotoGallery::Start() {
  // A gallery shown for a photo starts after that photo's layout, which already enabled it.
  if (photos.empty()) state = DISABLED;
  canvas = kiln::GameObject::Find("Canvas");
  // LoadPhotos clears the list, so running it with a card already shown would drop that card from
  // the strip.
  if (photos.empty()) LoadPhotos();
  if (InGalleryScene()) DeactivateUnplacedCards();
}

// Hides or shows one fixed set of objects. TakePhoto fills the lists before hiding and must call
// this with false on each way out, or the scene would stay without its interface.
void PhotoGallery::HideNotPhotogenicObjects(bool hide) {
  const bool show = !hide;
  if (auto* bg = bgMask.get()) bg->gameObject()->SetActive(show);
  if (auto* c = canvas.get()) c->SetActive(show);
  if (auto* b = barsContainer.get()) b->SetActive(show);
  for (auto& a : scrollArrows)
    if (a) a->gameObject()->SetActive(show);
  for (auto& c : catControllers)
    if (c) c->gameObject()->SetActive(show);
  for (auto& p : playObjectsToHide)
    if (p) p->gameObject()->SetActive(show);
}

// Centres the square on the target and pushes it back inside the render. For side 768 and width
// 1024, a target at 512 gives 128, one at 900 gives 516 and is cut to 256, and one at 100 gives
// -284 and becomes 0. The inner max keeps the clamp's bounds in order when the side is larger than
// the width.
int PhotoGallery::SquareLeft(int targetX, int side, int width) {
  int e = CreationPicture::Nearest(static_cast<double>(targetX) - side / 2);
  if (e + side > width) e = width - side;
  // A target far left would start the square outside the render.
  return std::clamp(e, 0, std::max(0, width - side));
}

// Hides the interface, renders the main camera into a texture, cuts a square from it, saves it and
// then adds the card. The return value tells only whether the file was written: a missing card
// template still gives true.
bool PhotoGallery::TakePhoto() {
  playObjectsToHide.clear();
  for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>())
    if (p->hideInPhoto || p->subtype == Vellum::ObjectSubType::TYPE_BUTTON) playObjectsToHide.emplace_back(p);
  catControllers.clear();
  for (CategoryController* c : kiln::FindObjectsOfType<CategoryController>(true)) catControllers.emplace_back(c);
  HideNotPhotogenicObjects(true);

  kiln::Camera* cam = kiln::Camera::main();
  // Scales the render to a height of 768 whatever the screen: 2048 by 1536 gives 0.5 and a render
  // of 1024 by 768. The lower bound of 1 prevents a division by zero.
  const double k = 768.0 / std::max(1, kiln::Screen::height());
  const int width = CreationPicture::Nearest(k * kiln::Screen::width());
  const int height = CreationPicture::Nearest(k * kiln::Screen::height());
  float x = 0;
  // The square is centred on photoTarget if set, otherwise on "smart_obj", otherwise on world x 0.
  if (kiln::GameObject* smart = kiln::GameObject::Find("smart_obj")) x = smart->transform()->position().x;
  if (kiln::GameObject* target = photoTarget.get()) x = target->transform()->position().x;
  // Taken while the camera still draws to the screen, since the result is in screen pixels and is
  // multiplied by k later. At k 0.5, a screen x of 1200 becomes 600 in the render, and the square
  // starts at 216.
  const int sx = cam ? static_cast<int>(cam->WorldToScreenPoint({x, 0, 0}).x) : 0;

  auto render = std::make_shared<kiln::RenderTexture>(width, height, 24);
  const auto keptActive = kiln::RenderTexture::active();
  if (cam) {
    cam->targetTexture = render;
    cam->Render();
  }
  // ReadPixels copies from the active render texture, so the render has to be active until the
  // square is read.
  kiln::RenderTexture::set_active(render);
  const int s = std::min(height, width);
  const int e = SquareLeft(static_cast<int>(k * sx), s, width);
  auto texture = std::make_shared<kiln::Texture2D>(s, s);
  texture->ReadPixels(kiln::Rect(static_cast<float>(e), 0, static_cast<float>(s), static_cast<float>(s)), 0, 0);
  texture->Apply();
  // Without this the camera would go on drawing into the texture instead of the screen.
  if (cam) cam->targetTexture = nullptr;
  kiln::RenderTexture::set_active(keptActive);

  const std::string scene = SceneId();
  const std::string name = PhotoFiles::NewName(scene, std::time(nullptr));
  if (!PhotoFiles::Save(scene, name, *texture)) {
    HideNotPhotogenicObjects(false);
    return false;
  }
  PhotoGalleryCard* card = NewCard(kiln::Sprite::Create(texture, kiln::Rect(0, 0, static_cast<float>(s), static_cast<float>(s)), {0.5f, 0.5f}, 100));
  if (card) {
    card->gameObject()->name = "new photo";
    card->fileName = name;
    card->path = PhotoFiles::Root() + scene + "/" + name + ".png";
  }
  HideNotPhotogenicObjects(false);
  // The card must be in the list before DisplayPhotos, which places cards by index, and before the
  // animation, which plays on the last one.
  if (card) photos.emplace_back(card);
  DisplayPhotos(0);
  StartCoroutine(PlayPhotoTakenAnimation());
  return true;
}

PhotoGalleryCard* PhotoGallery::NewCard(std::shared_ptr<kiln::Sprite> sprite) {
  kiln::GameObject* tmpl = photoCardObj.get();
  kiln::RectTransform* parent = cont.get();
  if (!tmpl || !parent) {
    kiln::Debug::LogWarning("PhotoGallery: no card template or content set, the photo is not shown");
    return nullptr;
  }
  kiln::GameObject* clone = kiln::Instantiate(tmpl, parent, false);
  clone->SetActive(true);
  auto* card = clone->GetComponent<PhotoGalleryCard>();
  if (!card) {
    kiln::Debug::LogWarning("PhotoGallery: the card template has no PhotoGalleryCard");
    // The clone is of no use without its card component, so it is removed rather than left in the
    // strip.
    kiln::Destroy(clone);
    return nullptr;
  }
  if (auto* img = card->image.get()) img->sprite = std::move(sprite);
  return card;
}

// Makes the strip 768 high for 2.6 seconds while the newest card plays its animation, then sets it
// back and hides cards that have no place in the layout.
kiln::Routine PhotoGallery::PlayPhotoTakenAnimation() {
  SetMaxContSize();
  if (!photos.empty())
    if (PhotoGalleryCard* last = photos.back().get()) last->PlayAnimation(TAKE_PHOTO_STATE);
  co_await kiln::WaitForSeconds{2.6f};
  SetOriginalContSize();
  DeactivateUnplacedCards();
}

void PhotoGallery::DeactivateUnplacedCards() {
  for (PhotoGalleryCard* c : kiln::FindObjectsOfType<PhotoGalleryCard>()) {
    kiln::RectTransform* rt = c->rectTransform();
    if (!rt) continue;
    kiln::Vector2 p = rt->anchoredPosition();
    kiln::Vector3 e = rt->localEulerAngles();
    // A card counts as unplaced when it lies within 0.00001 of the origin and has no rotation. A
    // single photo is also laid out at the origin, so only its random tilt tells it apart.
    if (p.x * p.x + p.y * p.y < 1e-10f && e.x == 0 && e.y == 0 && e.z == 0) c->gameObject()->SetActive(false);
  }
}

// Takes the scaled width of the first card still alive as the width of them all; 0 when there is
// none.
float PhotoGallery::CardWidth() const {
  for (const auto& ref : photos)
    if (PhotoGalleryCard* c = ref.get())
      if (kiln::RectTransform* rt = c->rectTransform()) return rt->rect().width * rt->localScale().x;
  return 0;
}

void PhotoGallery::ScrollToGalleryEnd() {
  // The wider the content, the further left it moves: a width of 3000 gives x -1900. The width
  // must therefore be set before this call, as DisplayPhotos does.
  if (kiln::RectTransform* c = cont.get()) c->set_anchoredPosition({1100 - c->sizeDelta().x, c->anchoredPosition().y});
}

void PhotoGallery::SetMaxContSize() {
  kiln::RectTransform* sv = scrollView.get();
  kiln::RectTransform* c = cont.get();
  if (!sv || !c) return;
  // The stored height is the constant 580, not the current one, because DisplayPhotos has already
  // set the content to 768 and that would otherwise be restored as the original.
  originalScrollViewSize = {sv->sizeDelta().x, 580};
  originalContSize = {c->sizeDelta().x, 580};
  sv->set_sizeDelta({sv->sizeDelta().x, 768});
  c->set_sizeDelta({c->sizeDelta().x, 768});
}

void PhotoGallery::SetOriginalContSize() {
  if (kiln::RectTransform* sv = scrollView.get()) sv->set_sizeDelta(originalScrollViewSize);
  if (kiln::RectTransform* c = cont.get()) c->set_sizeDelta(originalContSize);
}

void PhotoGallery::DisplayPhotos(float) {
  state = ENABLED;
  // The layout below uses the entries without a null check, so dead references have to go first.
  std::erase_if(photos, [](const kiln::Ref<PhotoGalleryCard>& c) { return !c; });
  const int n = static_cast<int>(photos.size());
  if (n == 0) return;
  const float w = CardWidth();
  const float S = static_cast<float>(spacingBetweenPhotos), P = static_cast<float>(paddingX);
  kiln::RectTransform* c = cont.get();
  // Leaves room for two more cards than there are. With cards 200 wide, spacing 10 and 3 photos,
  // this gives 200 + 210 * 5 = 1250.
  if (c) c->set_sizeDelta({w + (w + S) * (n + 2), 768});
  ScrollToGalleryEnd();
  if (n == 1) {
    if (kiln::RectTransform* rt = photos[0]->rectTransform()) {
      rt->set_anchoredPosition({0, 0});
      rt->set_localEulerAngles({0, 0, kiln::Random::Range(0.0f, 20.0f)});
    }
    return;
  }
  const float contW = c ? c->sizeDelta().x : 0;
  // With the same numbers and a padding of 400, x0 is 205 - 625 - 100 + 400 = -120. The cards then
  // stand at -120, 90 and 400, the last one half a card width further right than the even spacing.
  const float x0 = (contW - (w + S) * (n + 1)) * 0.5f - contW * 0.5f - w * 0.5f + P;
  for (int i = 0; i < n; ++i) {
    PhotoGalleryCard* card = photos[i].get();
    kiln::RectTransform* rt = card->rectTransform();
    if (!rt) continue;
    float x = x0 + i * (w + S) + (i == n - 1 ? w * 0.5f : 0);
    rt->set_anchoredPosition({x, 0});
    if (kiln::Image* f = card->frame.get()) {
      kiln::Color32 tint = colors[kiln::Random::Range(0, static_cast<int>(colors.size()))];
      f->color = {tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, tint.a / 255.0f};
    }
    card->StopAnimator();
    rt->set_localEulerAngles({0, 0, kiln::Random::Range(-10.0f, 10.0f)});
  }
}

void PhotoGallery::LoadPhotos() {
  photos.clear();
  auto* list = gameObject()->AddComponent<ImageFileList>();
  // The gallery scene shows the photos of all scenes, other scenes only their own. Sprites, names
  // and paths share one index.
  std::vector<std::shared_ptr<kiln::Sprite>> sprites = list->GetAllImageFiles(InGalleryScene());
  for (size_t i = 0; i < sprites.size(); ++i) {
    PhotoGalleryCard* card = NewCard(sprites[i]);
    // A missing template would fail in the same way for each remaining sprite and log a line every
    // time.
    if (!card) break;
    card->fileName = list->fileNames[i];
    card->path = list->paths[i];
    photos.emplace_back(card);
  }
}

void PhotoGallery::DeletePhoto(PhotoGalleryCard* photoCard) {
  if (!photoCard) return;
  // Measured before the card is removed, since it may be the only one left to measure.
  const float w = CardWidth();
  auto it = std::find_if(photos.begin(), photos.end(), [&](const kiln::Ref<PhotoGalleryCard>& c) { return c.get() == photoCard; });
  // Cards before the removed one move right to close the gap, and later ones stay. At width 200, a
  // card at 90 is sent to 285.
  for (auto b = photos.begin(); b != it && b != photos.end(); ++b)
    if (PhotoGalleryCard* c = b->get())
      if (kiln::RectTransform* rt = c->rectTransform()) c->Move(rt->anchoredPosition().x + w - 5);
  if (it != photos.end()) photos.erase(it);
  // Copied out because the card must not be read once it has been handed to Destroy.
  const std::string path = photoCard->path;
  kiln::Destroy(photoCard->gameObject());
  SetOriginalContSize();
  // Exactly the file this card was made from; a card without one (never saved) deletes nothing.
  if (!path.empty()) PhotoFiles::Delete(path);
  // Elsewhere the strip lies over a scene, so removing the last photo brings that scene's objects
  // back and tells the listener. The gallery scene has nothing to return to.
  if (InGalleryScene()) return;
  if (photos.empty()) {
    HideNotPhotogenicObjects(false);
    deletedLastPhoto.Invoke();
  }
}

void PhotoGallery::Update() {
  kiln::RectTransform* c = cont.get();
  if (!c) return;
  if (state == BOUNCING) {
    // The strip glides left, losing 2 percent of its speed each frame, until it reaches the target
    // or the player presses again.
    if (!kiln::Input::GetMouseButtonDown(0) && bouncedPositionX < c->anchoredPosition().x) {
      c->set_anchoredPosition({c->anchoredPosition().x - bounceSpeed * kiln::Time::deltaTime(), c->anchoredPosition().y});
      bounceSpeed *= 0.98f;
    } else {
      state = ENABLED;
    }
  }
  // A bounce that has just ended goes on with the checks below in the same frame.
  if (state != ENABLED) return;
  std::erase_if(photos, [](const kiln::Ref<PhotoGalleryCard>& p) { return !p; });
  // Checked only while the button is up, so the strip is not pulled away during a drag.
  if (!kiln::Input::GetMouseButton(0) && !photos.empty()) {
    const float w = CardWidth();
    // The rightmost position allowed. With 3 cards 200 wide and a content width of 1250, L is 210
    // * 5 - 1250 = -200. At x -50 the bounce starts with speed 150 * 3 = 450 and heads for -300.
    const float L = (10 + w) * (static_cast<float>(photos.size()) + 2) - c->sizeDelta().x;
    if (L < c->anchoredPosition().x) {
      bounceSpeed = std::fabs(std::fabs(c->anchoredPosition().x) - std::fabs(L)) * 3;
      // Stops the scroll view's own movement, which would otherwise work against the glide.
      if (auto* sv = scrollView.get())
        if (auto* sr = sv->gameObject()->GetComponent<kiln::ScrollRect>()) sr->StopMovement();
      bouncedPositionX = L - 100;
      state = BOUNCING;
    }
  }
  // The strip lies over the scene: a press on the next, back or home button that the strip's
  // interface took still reaches the button (a press the button took itself is its own).
  if (kiln::Input::GetMouseButtonDown(0) && kiln::EventSystem::IsPointerOverGameObject())
    if (kiln::Camera* cam = kiln::Camera::main()) {
      kiln::Vector3 w = cam->ScreenToWorldPoint(kiln::Input::mousePosition());
      for (kiln::Collider2D* hit : kiln::Physics2D::OverlapPointAll({w.x, w.y})) {
        kiln::GameObject* go = hit->gameObject();
        auto* p = go->GetComponent<Vellum::PlayObj>();
        if ((go->name == "btn_next" || go->name == "btn_back" || go->name == "btn_home") && p && p->onClick) {
          p->onClick.Invoke();
          // One press triggers at most one button, even where several overlap.
          break;
        }
      }
    }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::PhotoGallery)
