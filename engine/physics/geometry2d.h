// Plane geometry for collider shapes: hulls, triangulation, areas.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace kiln {

// Twice the signed area (positive for counter-clockwise).
float SignedArea2(const std::vector<Vector2>& polygon);
bool IsConvex(const std::vector<Vector2>& polygon);
// Counter-clockwise convex hull without collinear points.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
// Drops hull vertices, smallest cut first, while the cut area stays below maxCutArea and the
// hull has more than minVertices; the result lies inside the input.
void SimplifyHull(std::vector<Vector2>& hull, float maxCutArea, size_t minVertices, size_t maxVertices);
// Removes the vertices of a convex outline where it turns by less than about a tenth of a
// degree. Box2D builds its own hull of a polygon's points and can loop past its vertex limit
// (an assertion) when neighbours are nearly in line; an outline without such turns is safe.
void DropFlatTurns(std::vector<Vector2>& hull);
// Triangles of a simple polygon (either winding) by ear clipping; a polygon that is not
// simple still gives some cover (its hull's fan) rather than nothing.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> polygon);
bool PointInPolygon(const std::vector<Vector2>& polygon, Vector2 p);

}  // namespace kiln
