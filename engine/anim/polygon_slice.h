// The geometry of the slicing kit: a simple polygon (convex or concave, either orientation)
// cut along a path of segments into simple pieces, each triangulated and mapped to the same
// texture pixels as the whole. A cut happens where the path crosses the polygon from one side
// to another; a path that only runs along an edge, touches a vertex from outside, ends inside
// or has no length cuts nothing. Pieces too thin to have area are dropped, so no vertex is
// ever NaN and the pieces' areas add up to the whole.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace kiln::Slicing {

using Polygon = std::vector<Vector2>;

// Signed area: positive for counter-clockwise points.
float SignedArea(const Polygon& p);
// The polygon counter-clockwise, without repeated or collinear neighbours; empty when it has
// no area.
Polygon Clean(const Polygon& p);
// True when the point lies inside, farther than `margin` from every edge.
bool StrictlyInside(const Polygon& p, Vector2 point, float margin);

// The pieces of `polygon` cut along `path`; empty when the path cuts nothing.
std::vector<Polygon> Cut(const Polygon& polygon, const std::vector<Vector2>& path);

// Triangles of a simple polygon (counter-clockwise or not) as index triples.
std::vector<int> Triangulate(const Polygon& p);

// Texture coordinates (0..1 of the texture) of a point in the sprite's local units, as the
// sprite itself is drawn.
Vector2 SpriteUV(const Sprite& sprite, Vector2 local);
// The sprite's rectangle in local units, counter-clockwise: the polygon of a whole sprite.
Polygon SpriteOutline(const Sprite& sprite);

}  // namespace kiln::Slicing
