/*
 * Carries one thrown object from its waiting place below the screen through launch, halving,
 * payment and removal. Start prepares the physics body and measures the span that SetStartPosition
 * and Launch rely on, so it has to run before them. After Launch, Update watches for the fall,
 * while a trigger contact can lead to PerformSlicing. The halving and the payment are linked by
 * flags alone: PerformSlicing sets sliced, a later Update sees it and pays, and awarded stops a
 * second payment.
 */
#include "templates/creative/slicing/template41_layer.h"

#include <algorithm>
#include <cmath>

#include "effects/particle_preset_controller.h"
#include "engine/core/copy_fields.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"

namespace Vellum {

void Template41Layer::Start() {
  // A second call returns here, so the AudioSource and the two subscriptions are not added twice.
  if (started_) return;
  started_ = true;
  gameObject()->layer = SCENE_LAYER;
  if (kiln::Rigidbody2D* body = rb.get()) {
    // The body waits as kinematic so that gravity does not pull it down before Launch; the gravity
    // scale and mass set below matter once it turns dynamic.
    body->set_bodyType(kiln::RigidbodyType2D::Kinematic);
    body->set_useFullKinematicContacts(true);
    body->set_gravityScale(1);
    body->set_angularDrag(0.1f);
    body->set_mass(1);
  }
  if (!spriteRenderer) spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  if (!playObj) playObj.reset(GetComponent<PlayObj>());
  auto* a = gameObject()->AddComponent<kiln::AudioSource>();
  a->playOnAwake = false;
  audio_.reset(a);
  if (kiln::Camera* cam = kiln::Camera::main()) {
    float z = cam->transform()->position().z;
    // The depth -z reaches the plane z = 0 from the camera. With screen edges at x = -5 and 5 and
    // the lower edge at y = -9, the span runs from -4 to 4 and bottom_line is -12.
    kiln::Vector3 lo = cam->ViewportToWorldPoint({0, 0, -z});
    kiln::Vector3 hi = cam->ViewportToWorldPoint({1, 0, -z});
    spanLeft = lo.x + 1;
    spanRight = hi.x - 1;
    bottom_line = lo.y - initial_y_offset;
  }
  SetStartPosition();
  kiln::Ref<Template41Layer> self(this);
  // The callbacks hold a Ref instead of a bare pointer, so one that runs after the object is gone
  // does nothing.
  Subscribe([self](const std::vector<kiln::GameObject*>*) {
    if (self) self->PlaySound(self->swipe_sound);
  });
  Subscribe([self](const std::vector<kiln::GameObject*>*) {
    if (self) self->PlaySound(self->hit_sound);
  });
}

void Template41Layer::SetStartPosition() {
  kiln::Vector3 at{kiln::Random::Range(spanLeft, spanRight), bottom_line, 0};
  kiln::Transform* t = playObj ? playObj->transform() : transform();
  t->set_position(at);
  // The PlayObj's own record of its place is kept equal to the transform, in local coordinates.
  if (PlayObj* p = playObj.get()) p->m_position = t->localPosition();
}

void Template41Layer::Launch() {
  layerState = STATE_LAUNCHED;
  kiln::Rigidbody2D* body = rb.get();
  if (!body) return;
  // An impulse moves only a dynamic body, so the type has to change before the force is added.
  body->set_bodyType(kiln::RigidbodyType2D::Dynamic);
  const float span = spanRight - spanLeft;
  // t is the place across the span and turns the sideways push towards the middle: at t = 0 the x
  // impulse lies between 0 and 5, at t = 1 between -5 and 0, at t = 0.5 between -2.5 and 2.5. An
  // empty span counts as the middle, which also avoids a division by zero.
  float t = span > 0 ? std::clamp((transform()->position().x - spanLeft) / span, 0.f, 1.f) : 0.5f;
  body->AddForce({kiln::Random::Range(-5 * t, 5 * (1 - t)), 12}, kiln::ForceMode2D::Impulse);
  body->AddTorque(kiln::Random::Range(-100.f, 100.f), kiln::ForceMode2D::Impulse);
}

void Template41Layer::GiveCoins() {
  kiln::Vector3 at = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
  // Set even when the wallet or the progress is absent, so the payment is attempted a single time.
  awarded = true;
}

void Template41Layer::PlaySound(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (clip && audio_) audio_->PlayOneShot(clip);
}

void Template41Layer::Update() {
  kiln::Vector3 m = kiln::Input::mousePosition();
  kiln::Vector2 now{m.x, m.y};
  // The first frame has no earlier position and gives zero; otherwise the distance from (0, 0)
  // would pass for a swipe.
  direction = havePointer_ ? now - lastPointer_ : kiln::Vector2{};
  lastPointer_ = now;
  havePointer_ = true;
  if (sliced && !awarded) GiveCoins();
  // The two branches exclude each other, so STATE_MISSED stays visible to other code between one
  // Update and the next. A halved object leaves by this route too.
  if (layerState == STATE_MISSED) {
    layerState = STATE_DESTROYED;
    kiln::Destroy(gameObject());
  } else if (layerState == STATE_LAUNCHED && transform()->position().y < bottom_line) {
    layerState = STATE_MISSED;
  }
}

void Template41Layer::OnDestroy() {
  // Moving the list out first lets a callback change OnDestroyed without disturbing the loop.
  std::vector<std::function<void()>> run = std::move(OnDestroyed);
  OnDestroyed.clear();
  for (auto& f : run)
    if (f) f();
}

void Template41Layer::OnTriggerEnter2D(kiln::Collider2D* other) {
  if (dynamic_cast<kiln::CircleCollider2D*>(other)) PerformSlicing();
}

void Template41Layer::PerformSlicing() {
  // A held mouse button counts as a touch, so a mouse swipe halves too.
  if (kiln::Input::touchCount() == 0 || sliced) return;
  kiln::GameObject* left = Slice(true);
  kiln::GameObject* right = Slice(false);
  // Slice reads this sprite for each half, so it is cleared only after both exist.
  if (kiln::SpriteRenderer* r = spriteRenderer.get()) r->sprite = nullptr;
  kiln::Rigidbody2D* body = rb.get();
  kiln::Rigidbody2D* lb = CopyRigidbody2D(body, left);
  kiln::Rigidbody2D* rbody = CopyRigidbody2D(body, right);
  if (lb && rbody) {
    // For a body of mass 1 both halves start at 0.5 and this one drops to about 0.33, so the equal
    // force below speeds it up 1.5 times as much and the halves separate.
    lb->set_mass(rbody->mass() / 1.5f);
    lb->set_angularVelocity(kiln::Random::Range(15.f, 20.f));
  }
  kiln::Vector2 f = direction * throwForceMultiplier;
  float len = f.magnitude();
  // The cap shortens the force but keeps its direction: with a limit of 250, (300, 400) has length
  // 500 and becomes (150, 200).
  if (len > maxForceVectorMagnitude && len > 0) f = f * (maxForceVectorMagnitude / len);
  if (lb) lb->AddForce(f);
  if (rbody) rbody->AddForce(f);
  if (auto* p = particles.get()) p->PlaySlot(PlayObjEvent::CLICK);
  // Set before the callbacks run, so one that leads back here is stopped by the check at the top.
  sliced = true;
  InvokeOnSliced();
}

kiln::GameObject* Template41Layer::Slice(bool hideLeft) {
  kiln::GameObject* half = kiln::GameObject::Create(gameObject()->name + (hideLeft ? " right" : " left"));
  half->layer = gameObject()->layer;
  Copy(gameObject(), half);
  if (auto* r = half->GetComponent<kiln::SpriteRenderer>()) {
    // Each half needs a material of its own, because _Left differs between them and a shared one
    // would show the same side twice.
    auto m = halfHiddenMaterial ? std::make_shared<kiln::Material>(*halfHiddenMaterial) : std::make_shared<kiln::Material>("Sprites/HalfHidden");
    m->SetFloat("_Left", hideLeft ? 0.f : 1.f);
    r->set_material(m);
    if (spriteRenderer) r->sprite = spriteRenderer->sprite;
  }
  kiln::GameObject* holder = kiln::GameObject::Create(gameObject()->name + " half");
  holder->transform()->set_localScale({1, 1, 1});
  kiln::Transform* t = transform();
  half->transform()->set_localScale(t->localScale());
  half->transform()->set_rotation(t->rotation());
  half->transform()->set_position(t->position());
  holder->transform()->set_position(t->position());
  half->transform()->SetParent(holder->transform(), true);
  holder->transform()->SetParent(t, true);
  return half;
}

kiln::Rigidbody2D* Template41Layer::CopyRigidbody2D(kiln::Rigidbody2D* body, kiln::GameObject* half) {
  if (!body || !half) return nullptr;
  auto* b = half->GetComponent<kiln::Rigidbody2D>();
  // Copy normally brings a body over with the other parts; this covers a half that has none.
  if (!b) b = half->AddComponent<kiln::Rigidbody2D>();
  b->set_isKinematic(body->isKinematic());
  b->set_velocity(body->velocity());
  b->set_angularVelocity(body->angularVelocity());
  b->set_drag(body->drag());
  b->set_angularDrag(body->angularDrag());
  b->set_constraints(body->constraints());
  b->set_gravityScale(body->gravityScale());
  b->set_collisionDetectionMode(body->collisionDetectionMode());
  b->set_sharedMaterial(body->sharedMaterial());
  b->set_mass(body->mass() * 0.5f);
  b->set_centerOfMass({0, 0});
  return b;
}

void Template41Layer::Copy(kiln::GameObject* layer, kiln::GameObject* object) {
  for (const auto& c : layer->components()) {
    if (!c || c->destroyed()) continue;
    // A half gets no collider and no Template41Layer, so it cannot be sliced or paid for in its
    // turn; its Transform already exists, and sounds stay with the whole object.
    if (dynamic_cast<const kiln::Transform*>(c.get()) || dynamic_cast<const kiln::Collider2D*>(c.get()) ||
        dynamic_cast<const kiln::AudioSource*>(c.get()) || dynamic_cast<const Template41Layer*>(c.get()))
      continue;
    kiln::AddComponentCopy(object, c.get());
  }
  // Each switchable part takes the state of the layer's first part of its type.
  for (const auto& c : object->components()) {
    auto* b = dynamic_cast<kiln::Behaviour*>(c.get());
    if (!b) continue;
    for (const auto& m : layer->components())
      if (m && std::string_view(m->className()) == b->className()) {
        if (auto* mb = dynamic_cast<kiln::Behaviour*>(m.get())) b->set_enabled(mb->enabled());
        break;
      }
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template41Layer)
