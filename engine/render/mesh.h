// Mesh: triangles with per-vertex positions, texture coordinates and colours, changed freely at
// run time. Missing uv or colour entries count as (0, 0) and white.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace kiln {

// The box around vertices added one by one, in the order RecalculateBounds takes them.
class VertexBounds {
 public:
  explicit VertexBounds(Vector3 first) : min_(first), max_(first) {}
  void Add(Vector3 v) {
    min_ = {std::min(min_.x, v.x), std::min(min_.y, v.y), std::min(min_.z, v.z)};
    max_ = {std::max(max_.x, v.x), std::max(max_.y, v.y), std::max(max_.z, v.z)};
  }
  // Add({x, y, 0}) for a box whose z bounds are zero already, which it leaves as they are.
  void AddFlat(float x, float y) {
    min_.x = std::min(min_.x, x), min_.y = std::min(min_.y, y);
    max_.x = std::max(max_.x, x), max_.y = std::max(max_.y, y);
  }
  Bounds bounds() const {
    Bounds b;
    b.SetMinMax(min_, max_);
    return b;
  }

 private:
  Vector3 min_, max_;
};

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;  // index triples

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  // For code that builds the vertices and takes their bounds itself (VertexBounds).
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void Clear();
  int vertexCount() const { return static_cast<int>(vertices.size()); }

  // A unit quad centred on the origin (uv 0..1), the usual mesh of a textured plane.
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);

  // Scene-file forms: "quad", or {"vertices": [[x, y, z] ...], "uv": [[u, v] ...],
  // "colors": [[r, g, b, a] ...], "triangles": [i, ...]}. A live mesh is written with its run-time
  // id as well, so clones share it.
  static std::shared_ptr<Mesh> FromAssetJson(const Json& j, FieldContext& ctx);
  Json ToAssetJson() const;

 private:
  Bounds bounds_;
};

}  // namespace kiln
