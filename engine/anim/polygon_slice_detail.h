// Inside the slicing kit's cut: the pieces of geometry both ways of cutting share, and the two
// ways. Cut() tries the one-pass cut along the path's chords first and falls back to cutting
// piece by piece when the path is not plain enough for it (see polygon_slice_chords.cpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/polygon_slice.h"

namespace kiln::Slicing::detail {

constexpr float kEps = 1e-5f;
constexpr size_t kMaxPieces = 512;

inline float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps; }

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b);

// A place where the path meets the boundary: along the path (segment index + fraction) and
// along the boundary (edge index + fraction).
struct Crossing {
  float pathAt;
  int edge;
  float edgeAt;
  Vector2 point;
};

Vector2 PathPoint(const std::vector<Vector2>& path, float at);
// Every place the path meets the polygon's boundary, in the path's order, a place met twice
// (a vertex, by both its edges) once.
std::vector<Crossing> Crossings(const Polygon& poly, const std::vector<Vector2>& path);
// The polygon without neighbours that are the same point.
Polygon Compact(const Polygon& p);

// Both cuts take a cleaned polygon and a path without zero-length segments, and give no pieces
// when the path cuts nothing.
std::vector<Polygon> CutPieceByPiece(const Polygon& whole, const std::vector<Vector2>& path);
// The same pieces as CutPieceByPiece, vertex for vertex and in its order, found in one pass;
// false (and `pieces` left alone) when the path is not plain enough to be sure of that.
bool CutAlongChords(const Polygon& whole, const std::vector<Vector2>& path, const std::vector<Crossing>& crossings,
                    std::vector<Polygon>& pieces);

}  // namespace kiln::Slicing::detail
