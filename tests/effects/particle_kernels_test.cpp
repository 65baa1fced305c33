// Every build of the particle kernels (one per instruction set this machine has, and the
// portable one) gives what the plainest build gives, to the bit: the moved blocks, the quads,
// the colours, the mesh bounds and the lived-out answer, over one block and many, with and
// without fading, for ages about the end of a life and far outside it, and for corners that
// send the bounds to the mesh's own count (zeros, a NaN).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "effects/particle_kernels.h"
#include "engine/render/mesh.h"

namespace Quorvik::test {
namespace {

using Particles::ParticleBlock;
using Particles::ParticleFrame;
using Particles::ParticleKernels;

// What one run of a kernel left behind.
struct Result {
  bool answer = false;
  std::vector<ParticleBlock> blocks;
  std::vector<kiln::Vector3> vertices;
  std::vector<kiln::Color> colors;
  kiln::Bounds bounds;
};

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
bool SameBits(const kiln::Bounds& a, const kiln::Bounds& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Blocks of `count` particles, lanes past the last at zeros, with ages drawn about `age`.
std::vector<ParticleBlock> Blocks(size_t count, float age, uint32_t seed) {
  std::mt19937 draw(seed);
  std::uniform_real_distribution<float> pos(-3, 3), vel(-2, 2), unit(0, 1), near(-0.02f, 0.02f);
  std::vector<ParticleBlock> blocks((count + 3) / 4);
  for (size_t k = 0; k < count; ++k) {
    ParticleBlock& b = blocks[k / 4];
    const int l = static_cast<int>(k % 4);
    b.px[l] = pos(draw), b.py[l] = pos(draw), b.vx[l] = vel(draw), b.vy[l] = vel(draw);
    b.r[l] = unit(draw), b.g[l] = unit(draw), b.b[l] = unit(draw), b.a[l] = unit(draw);
    b.life[l] = age + near(draw), b.size[l] = 0.5f + unit(draw);
    b.easeIn[l] = unit(draw), b.easeOut[l] = unit(draw);
  }
  return blocks;
}

ParticleFrame Frame(bool fades) {
  return {0.013f, 0.0f, 0.5f, 1 / 120.0f, 1 / 60.0f, 0.3f, -1.1f, 0.1f, 0.05f, 1.0f, 1.5f, fades};
}

Result Move(const ParticleKernels& k, std::vector<ParticleBlock> blocks, size_t count, const ParticleFrame& f) {
  Result r;
  r.answer = k.move(blocks.data(), count, f);
  r.blocks = std::move(blocks);
  return r;
}

Result Draw(const ParticleKernels& k, const std::vector<ParticleBlock>& blocks, size_t n, const ParticleFrame& f) {
  kiln::Mesh mesh;
  mesh.vertices.resize(4 * n);
  mesh.colors.resize(4 * n);
  k.draw(blocks.data(), n, f, mesh.vertices.data(), mesh.colors.data(), mesh);
  return {true, blocks, mesh.vertices, mesh.colors, mesh.bounds()};
}

Result MoveAndDraw(const ParticleKernels& k, std::vector<ParticleBlock> blocks, size_t m, const ParticleFrame& f) {
  kiln::Mesh mesh;
  mesh.vertices.resize(4 * m);
  mesh.colors.resize(4 * m);
  Result r;
  const Particles::MoveAndDrawKernel moveAndDraw = (f.fades ? *k.moveAndDrawFading : *k.moveAndDrawSteady)[m - 1];
  r.answer = moveAndDraw(blocks[0], m, f, mesh.vertices.data(), mesh.colors.data(), mesh);
  r.blocks = std::move(blocks);
  r.vertices = mesh.vertices;
  r.colors = mesh.colors;
  r.bounds = mesh.bounds();
  return r;
}

void ExpectSame(const Result& want, const Result& got, const std::string& what) {
  EXPECT_EQ(got.answer, want.answer) << what;
  EXPECT_TRUE(SameBits(got.blocks, want.blocks)) << what << ": the blocks differ";
  EXPECT_TRUE(SameBits(got.vertices, want.vertices)) << what << ": the vertices differ";
  EXPECT_TRUE(SameBits(got.colors, want.colors)) << what << ": the colours differ";
  EXPECT_TRUE(SameBits(got.bounds, want.bounds)) << what << ": the bounds differ";
}

TEST(ParticleKernelsTest, EveryBuildGivesThePlainestBuildsResult) {
  const std::vector<ParticleKernels> builds = Particles::ParticleKernelsForTest();
  ASSERT_FALSE(builds.empty());
  const ParticleKernels& plain = builds.back();  // the builds come widest first
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Ages about the start, the middle and the end of a life, and outside the eases' fitted range.
  const float ages[] = {0.0f, 0.5f, 0.99f, 1.0f, 1.6f, -0.7f, nan};
  for (const ParticleKernels& build : builds) {
    if (&build == &plain) continue;
    for (bool fades : {true, false}) {
      const ParticleFrame f = Frame(fades);
      for (float age : ages)
        for (size_t count = 1; count <= 13; ++count) {
          const std::string what = std::string(build.name) + " against " + plain.name + ", " + std::to_string(count) +
                                   " particles aged about " + std::to_string(age) + (fades ? ", fading" : "");
          const std::vector<ParticleBlock> blocks = Blocks(count, age, static_cast<uint32_t>(count * 31 + 7));
          ExpectSame(Move(plain, blocks, count, f), Move(build, blocks, count, f), what + ", moved");
          ExpectSame(Draw(plain, blocks, count, f), Draw(build, blocks, count, f), what + ", drawn");
          if (count <= 4)
            ExpectSame(MoveAndDraw(plain, blocks, count, f), MoveAndDraw(build, blocks, count, f),
                       what + ", moved and drawn");
        }
    }
  }
}

// Corners that the vector bounds leave to the mesh's own count: a centre and a size of zero on
// the axes (+0 and -0 corners), and a NaN position.
TEST(ParticleKernelsTest, EveryBuildLeavesTheSameBoundsToTheMesh) {
  const std::vector<ParticleKernels> builds = Particles::ParticleKernelsForTest();
  const ParticleKernels& plain = builds.back();
  struct Case {
    const char* name;
    float px, py, size;
  } cases[] = {{"zero size at the origin", 0.0f, 0.0f, 0.0f},
               {"negative zero", -0.0f, -0.0f, 0.0f},
               {"on the x axis", 1.5f, 0.0f, 0.0f},
               {"NaN position", std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f}};
  for (const Case& c : cases)
    for (size_t count : {size_t{1}, size_t{4}, size_t{6}}) {
      std::vector<ParticleBlock> blocks = Blocks(count, 0.2f, 5);
      for (ParticleBlock& b : blocks)
        for (int l = 0; l < 4; ++l) b.px[l] = c.px, b.py[l] = c.py, b.size[l] = c.size;
      const ParticleFrame f = Frame(true);
      const Result want = Draw(plain, blocks, count, f);
      for (const ParticleKernels& build : builds)
        ExpectSame(want, Draw(build, blocks, count, f), std::string(build.name) + ", " + c.name);
    }
}

TEST(ParticleKernelsTest, TheFramesUseABuildOfThisMachine) {
  const std::vector<ParticleKernels> builds = Particles::ParticleKernelsForTest();
  bool listed = false;
  for (const ParticleKernels& build : builds) listed |= std::string(build.name) == Particles::ParticleKernelsChosen();
  EXPECT_TRUE(listed) << Particles::ParticleKernelsChosen();
}

}  // namespace
}  // namespace Quorvik::test
