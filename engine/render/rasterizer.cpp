/*
 * Turns quads and triangles into horizontal pixel runs for the shaders. A shape becomes a set of
 * linear edge functions; CutSpan narrows each row's column range by every edge, and what is left
 * starts at a pixel centre where texture coordinates and colours are evaluated. Quads and masks
 * share one row walker, while triangles have their own loop. Runs reach the shader through
 * EmitSpan, which splits them by the sprite mask, or through batched loops for unmasked quads of
 * the default shader. The clip and mask set beforehand apply to later draws, so callers set them
 * first.
 */
#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/pixel_ops.h"
#include "engine/render/texture2d.h"

namespace kiln {

namespace {

// f(X, Y) = a X + b Y + c; a pixel centre satisfies it when f >= 0 (closed) or f > 0 (open).
struct Edge {
  double a, b, c;
  bool closed;
};

// Cuts [lo, hi] (pixel columns) to the columns whose centres satisfy the edge on row centre yc.
inline void CutSpan(const Edge& e, double yc, int& lo, int& hi) {
  // With the row fixed, the edge is a function of X alone, so one division finds the crossing and
  // no pixel has to be tested by itself.
  double f0 = e.b * yc + e.c;  // value at X = 0
  if (e.a == 0.0) {
    // An edge that does not change along the row keeps or rejects the whole row. Setting hi to lo
    // - 1 marks an empty span, which the callers detect with lo > hi.
    if (e.closed ? f0 < 0.0 : f0 <= 0.0) hi = lo - 1;
    return;
  }
  // For a = 1 and f0 = -2.5 the bound is 2, since the centre of column 2 lies at 2.5, exactly on
  // the edge. A closed edge then starts at column 2, an open one at column 3.
  double bound = -f0 / e.a - 0.5;  // column index where f crosses zero at the pixel centre
  if (!(bound == bound)) {           // not a number: a shape at an undefined place covers nothing
    hi = lo - 1;
    return;
  }
  // Casting a double outside the int range is undefined, so the bound is limited before the
  // rounding helpers cast it.
  if (bound > 1e9) bound = 1e9;
  if (bound < -1e9) bound = -1e9;
  if (e.a > 0) {
    int first = e.closed ? pixel::CeilToInt(bound) : pixel::FloorToInt(bound) + 1;
    lo = std::max(lo, first);
  } else {
    int last = e.closed ? pixel::FloorToInt(bound) : pixel::CeilToInt(bound) - 1;
    hi = std::min(hi, last);
  }
}

// Visits every row of a parallelogram in the clip: fn(y, firstColumn, lastColumn, s, t, ds, dt)
// with the shape coordinates s, t (0..1) at the first pixel centre and their step per column.
template <class Fn>
void ForEachQuadRow(Vector2 o, Vector2 ex, Vector2 ey, int cx0, int cy0, int cx1, int cy1, Fn&& fn) {
  double det = static_cast<double>(ex.x) * ey.y - static_cast<double>(ey.x) * ex.y;
  // A zero determinant means the two sides are parallel and the quad has no area; the divisions
  // below need it to be non-zero and finite.
  if (std::fabs(det) < 1e-9 || !std::isfinite(det)) return;
  // s = (ey.y (X - ox) - ey.x (Y - oy)) / det, t = (ex.x (Y - oy) - ex.y (X - ox)) / det
  double sa = ey.y / det, sb = -ey.x / det, sc = -(sa * o.x + sb * o.y);
  double ta = -ex.y / det, tb = ex.x / det, tc = -(ta * o.x + tb * o.y);
  // The four edges stand for s >= 0, s < 1, t >= 0 and t < 1. Opening the far sides keeps
  // neighbouring tiles from both drawing a centre on their common side: an upright quad from x =
  // 2.5 to 4.5 covers columns 2 and 3, and column 4 is left to the next one.
  Edge edges[4] = {{sa, sb, sc, true}, {-sa, -sb, 1.0 - sc, false}, {ta, tb, tc, true}, {-ta, -tb, 1.0 - tc, false}};
  float minY = std::min({o.y, o.y + ex.y, o.y + ey.y, o.y + ex.y + ey.y});
  float maxY = std::max({o.y, o.y + ex.y, o.y + ey.y, o.y + ex.y + ey.y});
  float minX = std::min({o.x, o.x + ex.x, o.x + ey.x, o.x + ex.x + ey.x});
  float maxX = std::max({o.x, o.x + ex.x, o.x + ey.x, o.x + ex.x + ey.x});
  // Written as negated comparisons so that a NaN extent is rejected too.
  if (!(maxY > minY) || !(maxX > minX)) return;
  // The bounding box only limits which rows and columns are considered and may be a pixel too
  // wide; the edges decide the coverage.
  int y0 = std::max(cy0, static_cast<int>(std::floor(std::max(minY, -1e9f))));
  int y1 = std::min(cy1 - 1, static_cast<int>(std::ceil(std::min(maxY, 1e9f))));
  int xs = std::max(cx0, static_cast<int>(std::floor(std::max(minX, -1e9f))));
  int xe = std::min(cx1 - 1, static_cast<int>(std::ceil(std::min(maxX, 1e9f))));
  if (y0 > y1) return;
  // Edges without a vertical term (the sides of an unrotated quad) cut every row alike: once.
  int los = xs, his = xe;
  Edge sloped[4];
  int nSloped = 0;
  for (const Edge& e : edges) {
    if (e.b == 0.0) CutSpan(e, y0 + 0.5, los, his);
    else sloped[nSloped++] = e;
  }
  if (los > his) return;
  for (int y = y0; y <= y1; ++y) {
    double yc = y + 0.5;
    int lo = los, hi = his;
    for (int k = 0; k < nSloped; ++k) CutSpan(sloped[k], yc, lo, hi);
    if (lo > hi) continue;
    double xc = lo + 0.5;
    // Both coordinates are computed afresh from the row's first centre, so rounding errors do not
    // build up from row to row.
    fn(y, lo, hi, sa * xc + sb * yc + sc, ta * xc + tb * yc + tc, sa, ta);
  }
}

// Leaves a rectangle of at least one texel, which samplers need when they clamp to x1 - 1. On a
// texture 8 texels wide, x0 = 10 and x1 = 12 become 7 and 8.
void ResolveTexRect(const Texture& t, int& x0, int& y0, int& x1, int& y1) {
  if (x1 < 0 || y1 < 0) {
    x0 = 0; y0 = 0; x1 = t.width(); y1 = t.height();
    return;
  }
  x0 = std::clamp(x0, 0, std::max(t.width() - 1, 0));
  y0 = std::clamp(y0, 0, std::max(t.height() - 1, 0));
  x1 = std::clamp(x1, x0 + 1, std::max(t.width(), 1));
  y1 = std::clamp(y1, y0 + 1, std::max(t.height(), 1));
}

}  // namespace

// Holds the target's raw pixel pointer and size, so the texture must outlive the rasterizer and
// keep its pixel storage and dimensions meanwhile.
Rasterizer::Rasterizer(Texture& target) : pixels_(target.pixels()), width_(target.width()), height_(target.height()) {
  SetClip(0, 0, width_, height_);
}

// The upper corner is clamped against the lower one already stored, so a reversed rectangle
// becomes empty: 5 to 3 turns into 5 to 5. Clear relies on this, because it casts the width to an
// unsigned count.
void Rasterizer::SetClip(int x0, int y0, int x1, int y1) {
  clipX0_ = std::clamp(x0, 0, width_);
  clipY0_ = std::clamp(y0, 0, height_);
  clipX1_ = std::clamp(x1, clipX0_, width_);
  clipY1_ = std::clamp(y1, clipY0_, height_);
}

void Rasterizer::Clear(Color32 color) {
  for (int y = clipY0_; y < clipY1_; ++y)
    pixel::Fill(pixels_ + static_cast<size_t>(y) * width_ + clipX0_, static_cast<size_t>(clipX1_ - clipX0_), color);
}

// Runs the shader on the parts of a row that the mask setting lets through. Without an interaction
// the span goes out whole; otherwise it is split into runs of equal mask state.
void Rasterizer::EmitSpan(const DrawParams& p, const Shader& shader, ShaderSpan span) {
  ShaderRoutine routine = shader.routine();
  if (p.maskInteraction == SpriteMaskInteraction::None) {
    routine(span);
    return;
  }
  if (!mask_) {
    // No mask drawn: nothing is inside one.
    if (p.maskInteraction == SpriteMaskInteraction::VisibleOutsideMask) routine(span);
    return;
  }
  const bool wantInside = p.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
  // The mask is laid out like the target, one byte per pixel with the same row width, so span.x
  // and span.y index it directly.
  const uint8_t* m = mask_ + static_cast<size_t>(span.y) * width_ + span.x;
  int i = 0, n = span.count;
  while (i < n) {
    while (i < n && (m[i] != 0) != wantInside) ++i;
    int start = i;
    while (i < n && (m[i] != 0) == wantInside) ++i;
    if (i > start) {
      ShaderSpan run = span;
      run.dst = span.dst + start;
      run.count = i - start;
      run.x = span.x + start;
      // A run that starts inside the span must begin with the values of its own first pixel. With
      // start = 3, u moves on by three du; leaving this out would restart the texture after every
      // gap in the mask.
      run.u = span.u + span.du * start;
      run.v = span.v + span.dv * start;
      if (span.colorVaries) run.color = span.color + span.dcolor * static_cast<float>(start);
      routine(run);
    }
  }
}

void Rasterizer::DrawQuad(const DrawParams& p, Vector2 origin, Vector2 ex, Vector2 ey, Rect uv) {
  const Texture* tex = p.texture ? p.texture : Texture2D::whiteTexture().get();
  const Shader* shader = p.shader ? p.shader : Shader::Default();
  if (p.color.a <= 0.0f && shader == Shader::Default()) return;  // fully transparent: nothing to blend
  int tx0 = p.texX0, ty0 = p.texY0, tx1 = p.texX1, ty1 = p.texY1;
  ResolveTexRect(*tex, tx0, ty0, tx1, ty1);
  // What every row of the quad shares, the tint included, is set up once.
  ShaderSpan quad;
  quad.mainTex = tex;
  quad.color = p.color;
  PrepareTint(quad);
  quad.texX0 = tx0; quad.texY0 = ty0; quad.texX1 = tx1; quad.texY1 = ty1;
  quad.material = p.material;
  // Quads of the default shader go through a batched row loop: unrotated ones share their
  // texel columns between rows; other bilinear ones batch their rows' inside runs.
  auto drawRows = [&](auto& batch, auto loop) {
    // Begin comes before the first row and End after the last, and both run even when the quad
    // covers no row at all.
    batch.Begin(loop, quad);
    ForEachQuadRow(origin, ex, ey, clipX0_, clipY0_, clipX1_, clipY1_,
                   [&](int y, int lo, int hi, double s, double t, double ds, double dt) {
                     batch.Add(pixels_ + static_cast<size_t>(y) * width_ + lo, hi - lo + 1, lo, y,
                               static_cast<float>(uv.x + s * uv.width), static_cast<float>(uv.y + t * uv.height),
                               static_cast<float>(ds * uv.width), static_cast<float>(dt * uv.height));
                   });
    batch.End();
  };
  // The batched loops know nothing of masks, so a quad with a mask interaction takes the general
  // path through EmitSpan.
  if (p.maskInteraction == SpriteMaskInteraction::None && shader->routine() == SpritesDefaultSpan) {
    // With no vertical part in ex and no horizontal part in ey, u depends only on the column and v
    // only on the row. If no loop fits, the quad can still be taken by the rotated batch or the
    // general path below.
    if (ex.y == 0.0f && ey.x == 0.0f) {
      if (QuadRowsFn loop = UnrotatedQuad::LoopFor(quad)) {
        drawRows(unrotated_, loop);
        return;
      }
    }
    if (AffineRowsFn loop = RotatedQuad::LoopFor(quad)) {
      drawRows(rotated_, loop);
      return;
    }
  }
  ForEachQuadRow(origin, ex, ey, clipX0_, clipY0_, clipX1_, clipY1_,
                 [&](int y, int lo, int hi, double s, double t, double ds, double dt) {
                   // s and t run from 0 to 1 across the quad and are scaled into the uv rectangle
                   // here; the steps take only the scale, not the offset.
                   EmitSpan(p, *shader,
                            quad.Run(pixels_ + static_cast<size_t>(y) * width_ + lo, hi - lo + 1, lo, y,
                                     static_cast<float>(uv.x + s * uv.width), static_cast<float>(uv.y + t * uv.height),
                                     static_cast<float>(ds * uv.width), static_cast<float>(dt * uv.height)));
                 });
}

void Rasterizer::DrawTriangles(const DrawParams& p, const RasterVertex* v, size_t nv, const int* idx, size_t ni) {
  const Texture* tex = p.texture ? p.texture : Texture2D::whiteTexture().get();
  const Shader* shader = p.shader ? p.shader : Shader::Default();
  int tx0 = p.texX0, ty0 = p.texY0, tx1 = p.texX1, ty1 = p.texY1;
  ResolveTexRect(*tex, tx0, ty0, tx1, ty1);
  // One or two indices left over at the end do not form a triangle and are ignored.
  for (size_t k = 0; k + 2 < ni; k += 3) {
    int i0 = idx[k], i1 = idx[k + 1], i2 = idx[k + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(i0) >= nv || static_cast<size_t>(i1) >= nv ||
        static_cast<size_t>(i2) >= nv)
      continue;
    const RasterVertex* vs[3] = {&v[i0], &v[i1], &v[i2]};
    Vector2 P[3] = {vs[0]->position, vs[1]->position, vs[2]->position};
    // Twice the signed area, computed in doubles. Its sign gives the winding, and a triangle too
    // thin to divide by is dropped.
    double area = (static_cast<double>(P[1].x) - P[0].x) * (static_cast<double>(P[2].y) - P[0].y) -
                  (static_cast<double>(P[1].y) - P[0].y) * (static_cast<double>(P[2].x) - P[0].x);
    if (std::fabs(area) < 1e-9 || !std::isfinite(area)) continue;
    double sign = area > 0 ? 1.0 : -1.0, inv = 1.0 / std::fabs(area);
    Edge edges[3];
    for (int e = 0; e < 3; ++e) {
      // Edge opposite vertex e runs from P[e+1] to P[e+2]; positive on the side of P[e].
      Vector2 a = P[(e + 1) % 3], b = P[(e + 2) % 3];
      // Multiplying by the sign makes the inside positive for either winding, so triangles are
      // drawn whichever way they face. Neighbours see their common edge with opposite
      // coefficients, which is why the closed test below picks just one of them.
      double ea = -(static_cast<double>(b.y) - a.y) * sign, eb = (static_cast<double>(b.x) - a.x) * sign;
      double ec = -(ea * a.x + eb * a.y);
      // Top-left rule: of two triangles sharing an edge exactly one owns the pixels on it.
      edges[e] = {ea, eb, ec, ea > 0 || (ea == 0 && eb > 0)};
    }
    // Attribute planes: value = sum(E_i * attr_i) / |area|.
    auto plane = [&](float a0, float a1, float a2, double& da, double& db, double& dc) {
      // Each edge function divided by the area is the weight of its opposite vertex. For (0,0),
      // (4,0), (0,4) the area value is 16, and at (1,1) the edges give 8, 4 and 4, so the weights
      // are 0.5, 0.25 and 0.25.
      da = (edges[0].a * a0 + edges[1].a * a1 + edges[2].a * a2) * inv;
      db = (edges[0].b * a0 + edges[1].b * a1 + edges[2].b * a2) * inv;
      dc = (edges[0].c * a0 + edges[1].c * a1 + edges[2].c * a2) * inv;
    };
    double ua, ub, uc, va, vb, vc;
    plane(vs[0]->uv.x, vs[1]->uv.x, vs[2]->uv.x, ua, ub, uc);
    plane(vs[0]->uv.y, vs[1]->uv.y, vs[2]->uv.y, va, vb, vc);
    // Three equal vertex colours allow one tint for the whole triangle instead of a colour that
    // changes per pixel.
    bool varies = !(vs[0]->color == vs[1]->color && vs[1]->color == vs[2]->color);
    double ca[4] = {}, cb[4] = {}, cc[4] = {};
    Color flat = vs[0]->color * p.color;
    if (varies) {
      Color c0 = vs[0]->color * p.color, c1 = vs[1]->color * p.color, c2 = vs[2]->color * p.color;
      plane(c0.r, c1.r, c2.r, ca[0], cb[0], cc[0]);
      plane(c0.g, c1.g, c2.g, ca[1], cb[1], cc[1]);
      plane(c0.b, c1.b, c2.b, ca[2], cb[2], cc[2]);
      plane(c0.a, c1.a, c2.a, ca[3], cb[3], cc[3]);
    } else if (flat.a <= 0.0f && shader == Shader::Default()) {
      continue;
    }
    ShaderSpan tri;
    tri.mainTex = tex;
    tri.color = flat;
    // A varying triangle gets its colour row by row further down, so there is no single tint to
    // prepare.
    if (!varies) PrepareTint(tri);
    tri.texX0 = tx0; tri.texY0 = ty0; tri.texX1 = tx1; tri.texY1 = ty1;
    tri.material = p.material;
    float minY = std::min({P[0].y, P[1].y, P[2].y}), maxY = std::max({P[0].y, P[1].y, P[2].y});
    float minX = std::min({P[0].x, P[1].x, P[2].x}), maxX = std::max({P[0].x, P[1].x, P[2].x});
    int y0 = std::max(clipY0_, static_cast<int>(std::floor(std::max(minY, -1e9f))));
    int y1 = std::min(clipY1_ - 1, static_cast<int>(std::ceil(std::min(maxY, 1e9f))));
    int xs = std::max(clipX0_, static_cast<int>(std::floor(std::max(minX, -1e9f))));
    int xe = std::min(clipX1_ - 1, static_cast<int>(std::ceil(std::min(maxX, 1e9f))));
    for (int y = y0; y <= y1; ++y) {
      double yc = y + 0.5;
      int lo = xs, hi = xe;
      for (const Edge& e : edges) CutSpan(e, yc, lo, hi);
      if (lo > hi) continue;
      double xc = lo + 0.5;
      // Each row starts from a copy of the shared setup and fills in only its position,
      // coordinates and colour.
      ShaderSpan span = tri;
      span.dst = pixels_ + static_cast<size_t>(y) * width_ + lo;
      span.count = hi - lo + 1;
      span.x = lo;
      span.y = y;
      span.u = static_cast<float>(ua * xc + ub * yc + uc);
      span.v = static_cast<float>(va * xc + vb * yc + vc);
      span.du = static_cast<float>(ua);
      span.dv = static_cast<float>(va);
      if (varies) {
        // The colour planes are evaluated at the first pixel centre; their X coefficients are the
        // change per column.
        span.color = Color(static_cast<float>(ca[0] * xc + cb[0] * yc + cc[0]), static_cast<float>(ca[1] * xc + cb[1] * yc + cc[1]),
                           static_cast<float>(ca[2] * xc + cb[2] * yc + cc[2]), static_cast<float>(ca[3] * xc + cb[3] * yc + cc[3]));
        span.dcolor = Color(static_cast<float>(ca[0]), static_cast<float>(ca[1]), static_cast<float>(ca[2]),
                            static_cast<float>(ca[3]));
        span.colorVaries = true;
      }
      EmitSpan(p, *shader, span);
    }
  }
}

// Only ever sets bytes to 1, so several masks add up to their union and the caller must zero the
// buffer first. It follows the clip rectangle but ignores the mask set for drawing.
void Rasterizer::WriteMask(uint8_t* mask, const Texture& tex, Vector2 origin, Vector2 ex, Vector2 ey, Rect uv,
                           float alphaCutoff, int tx0, int ty0, int tx1, int ty1) {
  if (!mask) return;
  ResolveTexRect(tex, tx0, ty0, tx1, ty1);
  // Rounding down suits the strict comparison with a whole-number alpha: a cutoff of 0.5 gives
  // 127, so 128 is the lowest alpha that marks a pixel.
  int cutoff = static_cast<int>(std::floor(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f));
  ForEachQuadRow(origin, ex, ey, clipX0_, clipY0_, clipX1_, clipY1_,
                 [&](int y, int lo, int hi, double s, double t, double ds, double dt) {
                   uint8_t* m = mask + static_cast<size_t>(y) * width_;
                   for (int x = lo; x <= hi; ++x) {
                     float u = static_cast<float>(uv.x + s * uv.width), v = static_cast<float>(uv.y + t * uv.height);
                     if (SampleTexture(tex, u, v, tx0, ty0, tx1, ty1).a > cutoff) m[x] = 1;
                     s += ds;
                     t += dt;
                   }
                 });
}

}  // namespace kiln
