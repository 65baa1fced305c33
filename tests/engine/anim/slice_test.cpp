// The slicing kit's cut: convex and concave polygons, pieces of pieces, the cuts that cut
// nothing (along an edge, without length, ending inside, touching a vertex from outside), a
// cut through a vertex and a path that crosses itself. Pieces never hold a NaN, their areas
// add up to the whole, and their texture coordinates are those of the same points of the whole.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/polygon_slice.h"
#include "engine/render/texture2d.h"

namespace kiln {
namespace {

using Slicing::Cut;
using Slicing::Polygon;

const Polygon kSquare = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// A U open at the top: two arms joined by a base.
const Polygon kU = {{-3, -2}, {3, -2}, {3, 2}, {1, 2}, {1, 0}, {-1, 0}, {-1, 2}, {-3, 2}};

float TotalArea(const std::vector<Polygon>& pieces) {
  float a = 0;
  for (const Polygon& p : pieces) a += Slicing::SignedArea(p);
  return a;
}

void ExpectSound(const std::vector<Polygon>& pieces) {
  for (const Polygon& p : pieces) {
    EXPECT_GE(p.size(), 3u);
    EXPECT_GT(Slicing::SignedArea(p), 0) << "counter-clockwise, with area";
    for (Vector2 v : p) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // Triangles cover the piece exactly.
    std::vector<int> tri = Slicing::Triangulate(p);
    ASSERT_EQ(tri.size() % 3, 0u);
    float sum = 0;
    for (size_t i = 0; i < tri.size(); i += 3) sum += std::fabs(Slicing::SignedArea({p[tri[i]], p[tri[i + 1]], p[tri[i + 2]]}));
    EXPECT_NEAR(sum, Slicing::SignedArea(p), 1e-4);
  }
}

TEST(SliceCut, PiecesAddUpToTheWhole) {
  struct Case {
    const char* name;
    Polygon polygon;
    std::vector<Vector2> path;
    size_t pieces;
  } cases[] = {
      {"a straight cut of a square", kSquare, {{-2, 0.2f}, {2, 0.2f}}, 2},
      {"a cut in the other direction", kSquare, {{2, -0.5f}, {-2, 0.5f}}, 2},
      {"a bent path", kSquare, {{-2, 0}, {0, 0.5f}, {2, 0}}, 2},
      {"a zigzag", kSquare, {{-2, 0}, {-0.5f, 0.5f}, {0, -0.5f}, {0.5f, 0.5f}, {2, 0}}, 2},
      {"a notch in and out of the same edge", kSquare, {{-0.5f, -2}, {-0.5f, 0}, {0.5f, 0}, {0.5f, -2}}, 2},
      {"through a vertex: the diagonal", kSquare, {{-2, -2}, {2, 2}}, 2},
      {"both arms of a U", kU, {{-4, 1}, {4, 1}}, 3},
      {"the base of a U", kU, {{0, -3}, {0, 3}}, 2},
      {"a clockwise U", Polygon(kU.rbegin(), kU.rend()), {{-4, 1}, {4, 1}}, 3},
      {"a path that crosses itself", kSquare, {{-2, -1}, {2, 1}, {2, -1}, {-2, 1}}, 4},
      {"a path with a zero-length segment", kSquare, {{-2, 0}, {0, 0}, {0, 0}, {2, 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Polygon> pieces = Cut(c.polygon, c.path);
    EXPECT_EQ(pieces.size(), c.pieces);
    EXPECT_NEAR(TotalArea(pieces), std::fabs(Slicing::SignedArea(c.polygon)), 1e-4);
    ExpectSound(pieces);
  }
}

TEST(SliceCut, PathsThatCutNothingGiveNoPieces) {
  struct Case {
    const char* name;
    std::vector<Vector2> path;
  } cases[] = {
      {"along an edge", {{-2, -1}, {2, -1}}},
      {"along an edge and on out", {{-1, -1}, {1, -1}, {3, -3}}},
      {"no length", {{0, 0}, {0, 0}}},
      {"a single point", {{0, 0}}},
      {"nothing", {}},
      {"ends inside", {{-2, 0}, {0, 0}}},
      {"starts and ends inside", {{-0.5f, 0}, {0.5f, 0}}},
      {"touches a vertex from outside", {{0, 2}, {1, 1}, {2, 2}}},
      {"misses", {{-3, 3}, {3, 3}}},
      {"NaN points", {{NAN, 0}, {NAN, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Cut(kSquare, c.path).empty());
  }
  EXPECT_TRUE(Cut({{0, 0}, {1, 1}, {2, 2}}, {{-1, 1}, {3, 1}}).empty()) << "a polygon without area";
  EXPECT_TRUE(Cut({}, {{-1, 0}, {1, 0}}).empty());
}

TEST(SliceCut, PiecesOfPiecesAndNotchedPolygons) {
  // A first cut leaves a notched piece; the second cut runs through the notch.
  std::vector<Polygon> first = Cut(kSquare, {{-0.5f, -2}, {-0.5f, 0}, {0.5f, 0}, {0.5f, -2}});
  ASSERT_EQ(first.size(), 2u);
  const Polygon& notched = std::fabs(Slicing::SignedArea(first[0])) > 2 ? first[0] : first[1];
  EXPECT_NEAR(Slicing::SignedArea(notched), 3, 1e-4);
  std::vector<Polygon> second = Cut(notched, {{-2, -0.5f}, {2, -0.5f}});
  EXPECT_EQ(second.size(), 3u) << "below the notch's floor the cut meets two separate legs";
  EXPECT_NEAR(TotalArea(second), 3, 1e-4);
  ExpectSound(second);
  std::vector<Polygon> third = Cut(second[0], {{-2, 0.9f}, {2, 0.9f}, {2, -0.9f}, {-2, -0.9f}});
  EXPECT_NEAR(TotalArea(third.empty() ? std::vector<Polygon>{second[0]} : third), Slicing::SignedArea(second[0]), 1e-4);
}

TEST(SliceCut, TextureCoordinatesFollowThePointsNotThePieces) {
  auto texture = std::make_shared<Texture2D>(256, 128);
  auto sprite = Sprite::Create(texture, {64, 32, 128, 64}, {0.5f, 0.5f}, 64);  // 2 x 1 units
  Polygon whole = Slicing::SpriteOutline(*sprite);
  EXPECT_NEAR(Slicing::SignedArea(whole), 2, 1e-5);
  Vector2 lo = Slicing::SpriteUV(*sprite, whole[0]), hi = Slicing::SpriteUV(*sprite, whole[2]);
  EXPECT_NEAR(lo.x, 64 / 256.0f, 1e-6);
  EXPECT_NEAR(lo.y, 32 / 128.0f, 1e-6);
  EXPECT_NEAR(hi.x, 192 / 256.0f, 1e-6);
  EXPECT_NEAR(hi.y, 96 / 128.0f, 1e-6);
  std::vector<Polygon> pieces = Cut(whole, {{-0.2f, -1}, {0.3f, 1}});
  ASSERT_EQ(pieces.size(), 2u);
  for (const Polygon& p : pieces)
    for (Vector2 v : p) {
      // The same point of the picture, whichever piece it belongs to: linear in the position.
      Vector2 uv = Slicing::SpriteUV(*sprite, v);
      EXPECT_NEAR(uv.x, lo.x + (hi.x - lo.x) * (v.x + 1) / 2, 1e-5);
      EXPECT_NEAR(uv.y, lo.y + (hi.y - lo.y) * (v.y + 0.5f), 1e-5);
    }
}

}  // namespace
}  // namespace kiln
