// Mesh particles and particle slots: bursts and continuous emission per type, the 50-quad
// mesh, slots played, looped and stopped by scene-object events, and the engine wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "effects/particle_preset_controller.h"
#include "effects/particle_wrapper.h"
#include "effects_fixture.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik::test {
namespace {

using Particles::CustomParticleTypes;
using Particles::ParticlePresetController;
using Particles::ParticlesController;
using Particles::ParticleSlot;

// Tests particle effects by making one, playing it or spawning into it, stepping frames and
// comparing its particles and mesh with values worked out in the test. MakeEffect sets the fields
// and runs the frame that starts the component; Play or SpawnParticles then gives the particles,
// and later frames move them and rebuild the mesh. Cases that loop reset the world first and make
// their effect anew. The last tests drive effects through the slots of a scene object, through an
// animator and through the engine wrapper, which also need a frame to start.
class ParticlesTest : public EffectsTest {
 protected:
  // The emitter is a separate object made at its default place, and without it tParent stays
  // unset. Playing is left to the caller, so a returned effect has started but holds whatever Play
  // or SpawnParticles later puts in it.
  ParticlesController* MakeEffect(CustomParticleTypes type, int amount, float speed, bool withEmitter = true) {
    kiln::GameObject* go = kiln::GameObject::Create("fx");
    auto* p = go->AddComponent<ParticlesController>();
    p->type = type;
    p->amount = amount;
    p->speed = speed;
    p->direction = {0, 1};
    p->bound = {40, 40};
    if (withEmitter) p->tParent.reset(kiln::GameObject::Create("emitter")->transform());
    // The fields are set before this frame so that the start sees them. Calls such as Play come
    // after it, on a component that has started.
    Frames(1);  // start
    return p;
  }
};

TEST_F(ParticlesTest, BurstSizes) {
  // A burst's count may vary from run to run, so each case gives a range; equal ends mean an exact
  // count. The explosion counts fit amount / 5 + 1 in whole numbers: 12 gives 3, 4 gives 1, and
  // the 300 used further down gives 61.
  struct Case {
    CustomParticleTypes type;
    int amount;
    int min, max;
  };
  const Case cases[] = {{CustomParticleTypes::Explosion, 12, 3, 3}, {CustomParticleTypes::Explosion, 4, 1, 1},
                        {CustomParticleTypes::Burst, 10, 4, 4},     {CustomParticleTypes::Sparkle, 10, 10, 11},
                        {CustomParticleTypes::Fireworks, 10, 40, 43}};
  for (const Case& c : cases) {
    // Five fresh rounds give a varying count several chances to leave its range.
    for (int round = 0; round < 5; ++round) {
      kiln::World::Reset();
      ParticlesController* p = MakeEffect(c.type, c.amount, 10);
      p->Play();
      int n = static_cast<int>(p->particles().size());
      EXPECT_GE(n, c.min) << int(c.type);
      EXPECT_LE(n, c.max) << int(c.type);
      EXPECT_FALSE(p->isPlaying);  // a burst never counts as playing
    }
  }
}

TEST_F(ParticlesTest, NoEmitterNoParticles) {
  ParticlesController* burst = MakeEffect(CustomParticleTypes::Burst, 10, 10, false);
  burst->Play();
  ParticlesController* bubbles = MakeEffect(CustomParticleTypes::Bubble, 10, 10, false);
  bubbles->Play();
  // At 60 frames a second this is over three seconds, time for several of the bubbles'
  // one-a-second births, so an empty list isn't just a matter of looking too early.
  Frames(200);
  EXPECT_TRUE(burst->particles().empty());
  EXPECT_TRUE(bubbles->particles().empty());
}

TEST_F(ParticlesTest, BubblesOnePerSecondLivingTwoSeconds) {
  ParticlesController* p = MakeEffect(CustomParticleTypes::Bubble, 10, 10);
  p->Play();
  EXPECT_TRUE(p->isPlaying);
  std::vector<size_t> counts;
  // The samples fall on whole seconds: 60 frames, at the fixture's step of 1/60 s.
  for (int second = 0; second < 5; ++second) {
    Frames(60);
    counts.push_back(p->particles().size());
  }
  // One new each second; from the third on the oldest dies as the next is born.
  EXPECT_EQ(counts[0], 1u);
  EXPECT_EQ(counts[1], 2u);
  // Around a whole second one particle is born and another lives out, and rounding in the timers
  // decides which comes first. Both two and three are therefore right.
  EXPECT_LE(counts[4], 3u);
  EXPECT_GE(counts[4], 2u);
  p->Stop();
  EXPECT_FALSE(p->isPlaying);
  // 200 frames outlast the two-second life of a bubble born just before Stop, so whatever is left
  // has to be gone by then.
  Frames(200);
  EXPECT_TRUE(p->particles().empty());  // existing particles finish
}

TEST_F(ParticlesTest, ThoseThatLiveOutLeaveWhereverTheyAre) {
  // Running the effect backwards makes older particles younger: the two that live out together
  // are the first and the last, with one that lives on between them.
  ParticlesController* p = MakeEffect(CustomParticleTypes::Bubble, 10, 10);
  // Spawning directly rather than through Play leaves the effect not emitting, so the three
  // particles made here stay the whole population.
  p->SpawnParticles();
  Frames(60);
  p->SpawnParticles();
  // A step adds dt * speed / lifetime to the age, so a negative speed subtracts. With 60 frames
  // worth half a life, the first goes 0, 0.5, 0 while the second goes 0, -0.5; the third is then
  // born at 0. First and third live out about 120 frames later, the second about 180.
  p->speed = -p->speed;
  Frames(60);
  p->SpawnParticles();
  p->speed = -p->speed;
  ASSERT_EQ(p->particles().size(), 3u);
  const float middle = p->particles()[1].lifeTime;
  ASSERT_LT(middle, p->particles()[0].lifeTime);
  size_t most = 3;
  // 200 frames cover the roughly 180 that the youngest particle needs to live out from an age near
  // -0.5.
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    const auto& now = p->particles();
    // With nothing being born the count may fall but not rise.
    ASSERT_LE(now.size(), most) << frame;
    most = now.size();
    // A particle that reaches age 1 has to leave in that same frame, not one frame later.
    for (const auto& part : now) ASSERT_LT(part.lifeTime, 1.0f) << frame;
    if (now.size() == 1) {
      // The survivor started near -0.5 and should be near 0.5 once the other two have gone. This
      // catches a removal that drops the wrong entry when two leave at once.
      EXPECT_GT(now[0].lifeTime, middle) << "the middle one is left";
    }
    // The mesh must lose the quads in the same frame as the list loses the particles.
    ASSERT_EQ(p->mesh()->vertexCount(), static_cast<int>(4 * now.size())) << frame;
  }
  EXPECT_TRUE(p->particles().empty());
}

TEST_F(ParticlesTest, OnlyTheFirstFiftyAreDrawnAllAge) {
  ParticlesController* p = MakeEffect(CustomParticleTypes::Explosion, 300, 10);
  p->Play();
  ASSERT_EQ(p->particles().size(), 61u);
  Frames(1);
  const auto& mesh = *p->mesh();
  // Fifty quads of four vertices make 200, and two triangles of three indices each make 300.
  ASSERT_EQ(mesh.vertices.size(), 200u);
  ASSERT_EQ(mesh.triangles.size(), 300u);
  for (int k = 0; k < 50; ++k) {
    const auto& part = p->particles()[k];
    // Vertices 4k and 4k + 3 are opposite corners of quad k, so their mean is its centre. The
    // object stands untransformed, so mesh and particle positions can be compared directly.
    kiln::Vector3 centre = (mesh.vertices[4 * k] + mesh.vertices[4 * k + 3]) * 0.5f;
    EXPECT_NEAR(centre.x, part.position.x, 1e-4);
    EXPECT_NEAR(centre.y, part.position.y, 1e-4);
  }
  // This runs over all 61, so the eleven without a quad must age as well; otherwise they would
  // stay behind and never live out.
  for (const auto& part : p->particles()) EXPECT_GT(part.lifeTime, 0);
  // With fewer particles only their quads are drawn, and the bounds are theirs.
  kiln::World::Reset();
  ParticlesController* q = MakeEffect(CustomParticleTypes::Burst, 10, 10);
  q->Play();
  Frames(1);
  const auto& m2 = *q->mesh();
  // Amount 10 gives a burst of four: 16 vertices and 24 indices, with no empty quads filling up to
  // fifty.
  EXPECT_EQ(m2.vertices.size(), 16u);
  EXPECT_EQ(m2.triangles.size(), 24u);
  EXPECT_GT(m2.colors[0].a, 0);
  for (const auto& part : q->particles())
    EXPECT_TRUE(m2.bounds().Contains({part.position.x, part.position.y, 0}));
  Frames(400);
  EXPECT_TRUE(q->particles().empty());
  // The mesh has to be emptied once the last particle goes, or its final quads would stay on
  // screen.
  EXPECT_TRUE(q->mesh()->vertices.empty());
}

// The mesh is built from the particles as they are after the frame: every quad from the
// particle's age and size, the bounds those the mesh itself computes from its vertices, to the
// bit, for an effect at the origin and one whose object is moved, turned and scaled.
TEST_F(ParticlesTest, MeshAndBoundsFollowTheParticlesExactly) {
  struct Case {
    CustomParticleTypes type;
    bool movedObject;
  };
  // Two cases leave the object untransformed and two move it, so both ways of writing the corners
  // are checked.
  const Case cases[] = {{CustomParticleTypes::Sparkle, false}, {CustomParticleTypes::Sparkle, true},
                        {CustomParticleTypes::Snow, false},    {CustomParticleTypes::Fireworks, true}};
  for (const Case& c : cases) {
    kiln::World::Reset();
    ParticlesController* p = MakeEffect(c.type, 20, 10);
    if (c.movedObject) {
      kiln::Transform* t = p->transform();
      t->set_position({1.5f, -2, 0});
      t->set_eulerAngles({0, 0, 30});
      t->set_localScale({2, 0.5f, 1});
    }
    p->Play();
    p->isPlaying = true;  // bursts, too, go on as a looped slot plays them
    for (int step = 0; step < 6; ++step) {
      Frames(17);
      const auto& parts = p->particles();
      const kiln::Mesh& mesh = *p->mesh();
      size_t n = std::min<size_t>(parts.size(), 50);
      ASSERT_EQ(mesh.vertices.size(), 4 * n) << int(c.type);
      // Particles keep world positions while the mesh is in the object's own space, so the corners
      // of a moved object go through this matrix.
      kiln::Matrix4x4 toLocal = p->transform()->worldToLocalMatrix();
      for (size_t k = 0; k < parts.size(); ++k) {
        const auto& part = parts[k];
        // The eases stored with a particle must equal the functions of its present age exactly,
        // also for particles past the fiftieth, which have no quad.
        EXPECT_EQ(part.easeIn, ParticlesController::EaseIn(part.lifeTime));
        EXPECT_EQ(part.easeOut, ParticlesController::EaseOut(part.lifeTime));
        if (k >= n) continue;
        int i = static_cast<int>(c.type);
        // q is half a side, since the corners lie at the position plus and minus q. A lerped size
        // of 2 on a particle of size 1 gives q = 0.3, a quad 0.6 wide. The equality below is
        // exact, so reordering these factors could fail it by rounding alone.
        float q = kiln::Mathf::LerpUnclamped(p->particleStartSizes[i], p->particleEndSizes[i],
                                             ParticlesController::EaseOut(part.lifeTime)) *
                  part.size * 0.15f;
        kiln::Vector3 corner{part.position.x + q, part.position.y + q, 0};  // the default sprite is square
        if (c.movedObject) corner = toLocal.MultiplyPoint(corner);
        EXPECT_EQ(mesh.vertices[4 * k + 3], corner) << int(c.type) << " quad " << k;
        EXPECT_EQ(mesh.colors[4 * k], part.color);
      }
      // The copy gets the vertices alone, so its bounds come from a plain recount and owe nothing
      // to how the effect set its own.
      kiln::Mesh copy;
      copy.vertices = mesh.vertices;
      copy.RecalculateBounds();
      kiln::Bounds a = mesh.bounds(), b = copy.bounds();
      // Comparing bytes is stricter than ==, which takes +0 and -0 as equal.
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << int(c.type) << " step " << step;
    }
  }
}

// The effect keeps its object's transform between frames: a transform put in its place (a
// RectTransform, which takes over the old one's values) is the one the quads then go into.
TEST_F(ParticlesTest, QuadsGoIntoTheTransformThatReplacedTheObjects) {
  ParticlesController* p = MakeEffect(CustomParticleTypes::Sparkle, 20, 10);
  p->Play();
  Frames(5);
  // Kept for comparing addresses alone; it isn't followed after the replacement.
  kiln::Transform* old = p->transform();
  auto* replaced = p->gameObject()->AddComponent<kiln::RectTransform>();
  ASSERT_NE(replaced, nullptr);
  ASSERT_EQ(p->transform(), replaced);
  ASSERT_NE(p->transform(), old);
  // The new transform is moved only after the swap. An effect still using the old one would write
  // its corners with other values and fail the comparison below.
  replaced->set_position({1.5f, -2, 0});
  replaced->set_localScale({2, 0.5f, 1});
  Frames(3);
  const auto& parts = p->particles();
  ASSERT_FALSE(parts.empty());
  const kiln::Mesh& mesh = *p->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4 * parts.size());
  const kiln::Matrix4x4 toLocal = replaced->worldToLocalMatrix();
  const int i = static_cast<int>(p->type);
  for (size_t k = 0; k < parts.size(); ++k) {
    const auto& part = parts[k];
    const float q = kiln::Mathf::LerpUnclamped(p->particleStartSizes[i], p->particleEndSizes[i], part.easeOut) *
                    part.size * 0.15f;
    EXPECT_EQ(mesh.vertices[4 * k + 3], toLocal.MultiplyPoint({part.position.x + q, part.position.y + q, 0})) << k;
  }
}

// Where corners are zeros (+0 and -0 are equal, and the order of the vertices picks one) or not
// numbers, the bounds are still exactly those the mesh computes from its vertices.
TEST_F(ParticlesTest, BoundsThroughZerosAndNaNsAreThoseOfTheVertices) {
  struct Case {
    const char* name;
    float size;
    kiln::Vector2 direction;
  };
  // With size 0 the four corners of a quad fall on one point. In the second case the NaN direction
  // enters x through the push, and speed * NaN * push stays NaN whatever the push, so every x is
  // NaN after one move.
  const Case cases[] = {{"quads of no size on both axes", 0, {0, 1}},
                        {"positions that are not numbers", 1, {std::nanf(""), 1}}};
  for (const Case& c : cases) {
    kiln::World::Reset();
    ParticlesController* p = MakeEffect(CustomParticleTypes::Sparkle, 20, 10);
    // These are set after the starting frame but before Play, so the particles are born with them.
    p->size = c.size;
    p->bound = {0, 0};
    p->direction = c.direction;
    p->Play();
    Frames(3);
    const kiln::Mesh& mesh = *p->mesh();
    ASSERT_FALSE(mesh.vertices.empty()) << c.name;
    kiln::Mesh copy;
    copy.vertices = mesh.vertices;
    copy.RecalculateBounds();
    kiln::Bounds a = mesh.bounds(), b = copy.bounds();
    // Bytes are compared because == would fail on equal NaNs and pass on zeros of different sign.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << c.name;
  }
}

// A quad is as wide as its texture: the longer side reaches further by the ratio of the sides,
// and the quads follow the texture when it changes size or the effect gets another sprite.
TEST_F(ParticlesTest, QuadsFollowTheTextureShape) {
  ParticlesController* p = MakeEffect(CustomParticleTypes::Smoke, 20, 10);
  // The test holds on to the texture so that the second step can resize it in place while the
  // sprite stays the same object.
  auto wide = std::make_shared<kiln::Texture2D>(32, 16);
  p->imageRes = kiln::Sprite::Create(wide, kiln::Rect(0, 0, 32, 16), {0.5f, 0.5f}, 100);
  p->Play();
  struct Step {
    std::function<void()> change;
    float fx, fy;
  };
  // The steps run in order on one effect, each starting from what the last one left. fx and fy are
  // the longer side over the shorter: 32 by 16 gives 2 and 1, 16 by 64 gives 1 and 4. In the
  // second step the sprite's rect still says 32 by 16, so the shape must come from the texture.
  // Without a sprite the quads are square.
  const Step steps[] = {
      {[] {}, 2, 1},
      {[&] { wide->Reinitialize(16, 64); }, 1, 4},
      {[&] { p->imageRes = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(8, 8), kiln::Rect(0, 0, 8, 8),
                                                {0.5f, 0.5f}, 100); },
       1, 1},
      {[&] { p->imageRes = nullptr; }, 1, 1},
  };
  for (const Step& step : steps) {
    step.change();
    Frames(40);
    const auto& parts = p->particles();
    const kiln::Mesh& mesh = *p->mesh();
    ASSERT_FALSE(parts.empty());
    for (size_t k = 0; k < parts.size(); ++k) {
      const auto& part = parts[k];
      int i = static_cast<int>(CustomParticleTypes::Smoke);
      float q = kiln::Mathf::LerpUnclamped(p->particleStartSizes[i], p->particleEndSizes[i], part.easeOut) *
                part.size * 0.15f;
      // The stretch applies to q per axis, around the particle's position, so a wide texture
      // widens the quad without shifting it.
      kiln::Vector3 low{part.position.x - q * step.fx, part.position.y - q * step.fy, 0};
      kiln::Vector3 high{part.position.x + q * step.fx, part.position.y + q * step.fy, 0};
      EXPECT_EQ(mesh.vertices[4 * k], low) << step.fx << "x" << step.fy << " quad " << k;
      EXPECT_EQ(mesh.vertices[4 * k + 3], high) << step.fx << "x" << step.fy << " quad " << k;
    }
  }
}

// Every frame moves, ages, fades and sizes the particles by that frame's speed, direction, type
// and frame time, also in the frame right after one of them changed.
TEST_F(ParticlesTest, EachFrameTakesItsOwnSpeedDirectionTypeAndTime) {
  struct Case {
    const char* name;
    std::function<void(ParticlesController&)> change;
  };
  const Case cases[] = {
      {"nothing", [](ParticlesController&) {}},
      {"speed", [](ParticlesController& p) { p.speed *= 3; }},
      {"direction", [](ParticlesController& p) { p.direction = {0.5f, -2}; }},
      {"type", [](ParticlesController& p) { p.type = CustomParticleTypes::Fireworks; }},
      {"type that does not fade", [](ParticlesController& p) { p.type = CustomParticleTypes::Snow; }},
      {"frame time", [](ParticlesController&) { kiln::Time::UseFixedStep(1.0 / 24.0); }},
  };
  for (const Case& c : cases) {
    kiln::World::Reset();
    // Set again for every case, because the frame time case leaves a longer step behind.
    kiln::Time::UseFixedStep(1.0 / 60.0);
    ParticlesController* p = MakeEffect(CustomParticleTypes::Burst, 10, 10);
    p->Play();  // four particles, no more while it does not play on
    // After twenty frames the eases have left zero, so the push and the fade depend on the
    // particle's age.
    Frames(20);
    // A copy, since the next frame changes the particles in place.
    const std::vector<Particles::CustomParticle> before = p->particles();
    ASSERT_EQ(before.size(), 4u) << c.name;
    c.change(*p);
    Frames(1);
    const auto& after = p->particles();
    ASSERT_EQ(after.size(), before.size()) << c.name;
    // Read after the change, so the per-type tables below are those of the new type.
    const int i = static_cast<int>(p->type);
    const float dt = kiln::Time::deltaTime(), speed = p->speed;
    const kiln::Mesh& mesh = *p->mesh();
    for (size_t k = 0; k < after.size(); ++k) {
      const auto &was = before[k], &now = after[k];
      // Gravity comes first, and the move below uses the new vy. With dt 1/60, speed 10 and a
      // gravity entry of 1, the velocity drops by 1/3.
      const float vy = was.velocity.y - 2 * dt * speed * p->particleGravity[i];
      // Push and fade take the ease-in from before the frame's ageing, while the quad's size takes
      // the ease-out from after it. Updating the eases any earlier would change every value
      // checked here.
      const float push = kiln::Mathf::LerpUnclamped(p->particleStartSpeed[i], p->particleEndSpeed[i], was.easeIn);
      EXPECT_FLOAT_EQ(now.velocity.y, vy) << c.name;
      EXPECT_FLOAT_EQ(now.position.x,
                      was.position.x + speed * dt * (was.velocity.x + speed * p->direction.x * push) * 0.02f)
          << c.name;
      EXPECT_FLOAT_EQ(now.position.y, was.position.y + speed * dt * (vy + speed * p->direction.y * push) * 0.02f)
          << c.name;
      // An entry of 20 at speed 10 adds 1/120 a frame, a life of two seconds. Speed thus shortens
      // lives as well as hastening the motion.
      EXPECT_FLOAT_EQ(now.lifeTime, was.lifeTime + dt * speed / p->particleLifeTime[i]) << c.name;
      // The fade holds full alpha until the ease-in reaches 1/3, gives 0.75 at 0.5 and 0 at 1.
      // Snow keeps the alpha it had.
      const float alpha = p->type == CustomParticleTypes::Snow ? was.color.a
                                                               : kiln::Mathf::Clamp01(1.5f - 1.5f * was.easeIn);
      EXPECT_FLOAT_EQ(now.color.a, alpha) << c.name;
      const float q = kiln::Mathf::LerpUnclamped(p->particleStartSizes[i], p->particleEndSizes[i], now.easeOut) *
                      now.size * 0.15f;
      EXPECT_EQ(mesh.vertices[4 * k + 3], kiln::Vector3(now.position.x + q, now.position.y + q, 0)) << c.name;
      EXPECT_EQ(mesh.colors[4 * k], now.color) << c.name;
    }
  }
  // The step is shared by the whole program, so it is put back for the tests that follow.
  kiln::Time::UseFixedStep(1.0 / 60.0);
}

TEST_F(ParticlesTest, SlotsPlayLoopAndStop) {
  Built o = Make("o", {});
  auto* slots = o.go->AddComponent<ParticlePresetController>();
  ParticlesController* burst = MakeEffect(CustomParticleTypes::Burst, 10, 10);
  ParticlesController* smoke = MakeEffect(CustomParticleTypes::Smoke, 10, 10);
  ParticleSlot a;
  a.m_eventKey = EventKey::CORRECT;
  a.set_particlesController(burst);
  ParticleSlot b;
  b.m_eventKey = EventKey::INTERACTIVE;
  b.set_particlesController(smoke);
  slots->AddSlot(a);
  slots->AddSlot(b);
  ParticleSlot dup;
  dup.m_eventKey = EventKey::CORRECT;
  dup.set_particlesController(smoke);
  slots->AddSlot(dup);
  // A slot whose key is already taken is not added, and the first one keeps the key.
  ASSERT_EQ(slots->GetSlotsList().size(), 2u);
  EXPECT_EQ(slots->GetSlot(EventKey::CORRECT)->particlesController(), burst);

  o.playObj->TriggerEvent(EventKey::CORRECT);  // events play the particle slot of their key
  EXPECT_EQ(burst->particles().size(), 4u);
  EXPECT_FALSE(o.playObj->ParticleIsPlaying(EventKey::CORRECT));
  // Looping raises isPlaying, which a plain burst leaves down, and that flag is what makes it go
  // on emitting.
  o.playObj->LoopParticle(EventKey::CORRECT);  // a one-shot bursts once, then emits on
  EXPECT_TRUE(o.playObj->ParticleIsPlaying(EventKey::CORRECT));
  burst->Stop();
  EXPECT_TRUE(burst->isPlaying);  // Stop leaves a one-shot's flag alone
  // Stopping through the object does clear the flag of a looped one-shot, unlike the effect's own
  // Stop above. The two are not interchangeable.
  o.playObj->StopParticle(EventKey::CORRECT);
  EXPECT_FALSE(o.playObj->ParticleIsPlaying(EventKey::CORRECT));

  o.playObj->LoopParticle(EventKey::INTERACTIVE);
  EXPECT_TRUE(o.playObj->ParticleIsPlaying(EventKey::INTERACTIVE));
  o.playObj->StopParticle(EventKey::INTERACTIVE);
  EXPECT_FALSE(smoke->isPlaying);
  // Keys without a slot do nothing.
  o.playObj->PlayParticle(EventKey::WRONG);
  o.playObj->StopParticle(EventKey::WRONG);
  o.playObj->LoopParticle(EventKey::WRONG);
  EXPECT_FALSE(o.playObj->ParticleIsPlaying(EventKey::WRONG));
}

TEST_F(ParticlesTest, AnimationTypeWithoutAnimatorDoesNothing) {
  ParticlesController* p = MakeEffect(CustomParticleTypes::Animation, 10, 10);
  p->Play();
  Frames(5);
  EXPECT_TRUE(p->particles().empty());
  // This type has no mesh at all, not an empty one, so code that reads mesh() has to allow for
  // null.
  EXPECT_EQ(p->mesh(), nullptr);
  EXPECT_EQ(p->GetComponent<kiln::MeshRenderer>(), nullptr);
}

TEST_F(ParticlesTest, AnimationTypePlaysTheResultStateOnItsAnimator) {
  struct Case {
    Particles::AnimationType type;
    const char* state;
  };
  for (Case c : {Case{Particles::AnimationType::Correct, "Correct FX Animation"}, Case{Particles::AnimationType::Wrong, "ShowWrong"}}) {
    kiln::World::Reset();
    kiln::GameObject* go = kiln::GameObject::Create("result");
    auto* animator = go->AddComponent<kiln::Animator>();
    // Idle comes first, so an animator that merely started its first state would not pass.
    for (const char* n : {"Idle", "Correct FX Animation", "ShowWrong"}) {
      kiln::AnimatorState st;
      st.name = n;
      animator->states.push_back(st);
    }
    // Switched off beforehand so that the check below shows Play turning it on.
    animator->set_enabled(false);
    auto* p = go->AddComponent<ParticlesController>();
    p->type = CustomParticleTypes::Animation;
    p->animType = c.type;
    Frames(1);
    p->Play();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentStateName(), c.state);
  }
  // The wrapper keeps its animator off until it plays.
  kiln::GameObject* go = kiln::GameObject::Create("wrapped");
  auto* animator = go->AddComponent<kiln::Animator>();
  auto* w = go->AddComponent<Particles::ParticleWrapper>();
  // The wrapper finds its animator and switches it off in this frame.
  Frames(1);
  EXPECT_TRUE(w->has_animator);
  EXPECT_FALSE(animator->enabled());
  w->Play();
  EXPECT_TRUE(animator->enabled());
  w->Stop();
  EXPECT_FALSE(animator->enabled());
}

TEST_F(ParticlesTest, WrapperApplyData) {
  for (bool random : {false, true}) {
    kiln::World::Reset();
    kiln::GameObject* go = kiln::GameObject::Create("wrapper");
    auto* ps = go->AddComponent<kiln::ParticleSystem>();
    // Two values make a range from 2 to 4, a single value a constant; ApplyData has to scale both
    // kinds.
    ps->main.startSpeed = kiln::MinMaxCurve(2, 4);
    ps->main.startSize = kiln::MinMaxCurve(3);
    auto* w = go->AddComponent<Particles::ParticleWrapper>();
    w->amount = 7;
    w->speed = 50;
    w->size = 200;
    w->randomColor = random;
    w->anchor = {10, 0, 0};
    w->bound = {20, 30};
    w->direction = {0, 1};
    w->imageRes = ParticlesController::DefaultParticle();
    Frames(1);
    ASSERT_TRUE(w->has_particleSystem);
    w->ApplyData();
    // Anchor and bound are scaled by a tenth: 10 becomes 1, and {20, 30} becomes {2, 3}. The
    // direction {0, 1} turns into 90 degrees about z.
    EXPECT_EQ(go->transform()->localPosition(), kiln::Vector3(1, 0, 0));
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(ps->shape.scale, kiln::Vector3(2, 3, 0));
    EXPECT_EQ(ps->renderer()->material()->mainTexture(), w->imageRes->texture());
    // Amount, speed and size take effect only with randomColor. Speed and size then act as
    // percentages: 50 takes the upper speed from 4 to 2, and 200 takes the size from 3 to 6.
    // Otherwise the system keeps its own values.
    EXPECT_EQ(ps->main.maxParticles, random ? 7 : 1000);
    EXPECT_FLOAT_EQ(ps->main.startSpeed.constantMax, random ? 2 : 4);
    EXPECT_FLOAT_EQ(ps->main.startSize.constant, random ? 6 : 3);
    EXPECT_EQ(ps->main.startColor.mode == kiln::MinMaxGradient::Mode::Gradient, random);
    w->Play();
    EXPECT_TRUE(ps->isPlaying());
    w->Stop();
    EXPECT_FALSE(ps->isPlaying());
  }
}

}  // namespace
}  // namespace Quorvik::test
