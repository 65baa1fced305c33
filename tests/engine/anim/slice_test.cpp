// The slicing kit's cut: convex and concave polygons, pieces of pieces, the cuts that cut
// nothing (along an edge, without length, ending inside, touching a vertex from outside), a
// cut through a vertex and a path that crosses itself. Pieces never hold a NaN, their areas
// add up to the whole, and their texture coordinates are those of the same points of the whole.
// The one-pass cut gives the piece-by-piece cut's pieces exactly, on many drawn polygons and
// paths; its banded inside test sees what a look at every edge sees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/polygon_slice.h"
#include "engine/anim/polygon_slice_detail.h"
#include "engine/anim/polygon_slice_side.h"
#include "engine/core/random.h"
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
      // The segment leaves through the notch's floor and ends in the right arm: the notch
      // between is outside and makes no piece.
      {"out through a U's notch and into its arm", kU, {{-4, -1.5f}, {2, 0.5f}}, 2},
      {"one segment through both arms and the notch", kU, {{-4, -1.5f}, {4, 1.5f}}, 3},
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
      // Cutting along a loop would leave pieces that overlap themselves.
      {"a chord that loops over itself", {{-2, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}, {0, -0.5f}, {2, -0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Cut(kSquare, c.path).empty());
  }
  EXPECT_TRUE(Cut({{0, 0}, {1, 1}, {2, 2}}, {{-1, 1}, {3, 1}}).empty()) << "a polygon without area";
  EXPECT_TRUE(Cut({}, {{-1, 0}, {1, 0}}).empty());
}

// A flower: `petals` bulges around a circle, `n` vertices.
Polygon Flower(int n, int petals, float depth, float turn) {
  Polygon p;
  for (int i = 0; i < n; ++i) {
    float a = 2 * 3.14159265f * float(i) / float(n) + turn;
    float r = 1.5f + depth * std::sin(float(petals) * a);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

TEST(SliceCut, OnePassGivesThePiecesOfThePieceByPieceCut) {
  Random::InitState(23);
  int onePass = 0, cases = 0;
  for (int i = 0; i < 1500; ++i) {
    SCOPED_TRACE(i);
    const int kind = i % 3;
    Polygon polygon = kind == 0   ? Flower(200, 7, 0.4f, 0)
                      : kind == 1 ? Flower(Random::Range(8, 60), Random::Range(2, 8), Random::Range(0.f, 0.6f), Random::Range(-1.f, 1.f))
                                  : kU;
    // Zig-zags across, or points thrown anywhere (paths that cross themselves).
    std::vector<Vector2> path;
    const int segments = Random::Range(1, 12);
    const bool zigzag = Random::Range(0, 3) > 0;
    const float height = Random::Range(0.3f, 2.3f), step = Random::Range(4.f, 6.f) / float(segments);
    for (int k = 0; k <= segments; ++k)
      path.push_back(zigzag ? Vector2{-2.5f + step * float(k), (k % 2 ? height : -height) + Random::Range(-0.2f, 0.2f)}
                            : Vector2{Random::Range(-2.5f, 2.5f), Random::Range(-2.5f, 2.5f)});
    if (kind == 2)
      for (Vector2& v : path) v = {v.x * 1.6f, v.y * 1.3f};
    Polygon whole = Slicing::Clean(polygon);
    std::vector<Polygon> expected = Slicing::detail::CutPieceByPiece(whole, path), pieces;
    ++cases;
    if (!Slicing::detail::CutAlongChords(whole, path, Slicing::detail::Crossings(whole, path), pieces)) continue;
    ++onePass;
    ASSERT_EQ(pieces.size(), expected.size());
    for (size_t p = 0; p < pieces.size(); ++p) {
      ASSERT_EQ(pieces[p].size(), expected[p].size()) << "piece " << p;
      for (size_t v = 0; v < pieces[p].size(); ++v) {
        EXPECT_EQ(pieces[p][v].x, expected[p][v].x) << "piece " << p << " vertex " << v;
        EXPECT_EQ(pieces[p][v].y, expected[p][v].y) << "piece " << p << " vertex " << v;
      }
    }
    if (!pieces.empty()) {
      EXPECT_NEAR(TotalArea(pieces), Slicing::SignedArea(whole), 1e-4);
    }
  }
  EXPECT_GT(onePass, cases / 2) << "most plain cuts take the one pass";
  // The zig-zag through a flower's petals is plain.
  std::vector<Vector2> zigzag;
  for (int k = 0; k <= 10; ++k) zigzag.push_back({-2.5f + 0.5f * float(k), k % 2 ? 1.7f : -1.7f});
  Polygon flower = Slicing::Clean(Flower(200, 7, 0.4f, 0));
  std::vector<Polygon> pieces;
  EXPECT_TRUE(Slicing::detail::CutAlongChords(flower, zigzag, Slicing::detail::Crossings(flower, zigzag), pieces));
  EXPECT_EQ(pieces.size(), 13u);
}

TEST(SliceCut, SideIndexSeesWhatEveryEdgeShows) {
  Random::InitState(24);
  const float margin = 1e-4f;
  const Polygon polygons[] = {Slicing::Clean(Flower(200, 7, 0.4f, 0)), kU, kSquare, {{0, -3}, {0.01f, -3}, {0.01f, 3}, {0, 3}}};
  for (const Polygon& polygon : polygons) {
    Slicing::detail::SideIndex sides(polygon, margin);
    std::vector<Vector2> points;
    for (int i = 0; i < 2000; ++i) points.push_back({Random::Range(-4.f, 4.f), Random::Range(-4.f, 4.f)});
    for (size_t i = 0; i < polygon.size(); ++i) {  // on the vertices, the edges and just beside them
      Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      points.insert(points.end(), {a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, {a.x + 2 * margin, a.y}, {a.x, a.y - 2 * margin}});
    }
    for (Vector2 p : points) {
      float nearest = 1e9f;
      for (size_t i = 0; i < polygon.size(); ++i)
        nearest = std::min(nearest, Slicing::detail::DistanceToSegment(p, polygon[i], polygon[(i + 1) % polygon.size()]));
      const Slicing::detail::Side side = sides.Of(p);
      EXPECT_EQ(side == Slicing::detail::Side::kNear, nearest <= margin) << p.x << ", " << p.y;
      EXPECT_EQ(side == Slicing::detail::Side::kInside, Slicing::StrictlyInside(polygon, p, margin)) << p.x << ", " << p.y;
    }
  }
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
