// Cutting a concave polygon (a 7-petal flower, 200 vertices by default) along a 10-segment
// zig-zag path: the slicing kit's cut against Clipper, which cuts by the polygon difference with
// the path widened to a hair-thin strip (the usual way to split a polygon with a clipping
// library). Both must give the same number of pieces and the same total area. Two paths: one
// that goes in and out of the polygon's petals (13 pieces at 200 vertices) and a flatter one
// that stays inside between its ends (2).
//
// Ours and Clipper run in paired rounds (bench/paired.h), each round a fixed number of cuts of
// each side in a drawn order; the ratio is the median of the rounds' ratios.
//   --rounds=N     rounds per comparison (default 41)
//   --sizes=a,b    the polygon's vertex counts (default 200; other sizes get a _<n> suffix)
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/paired.h"
#include "engine/anim/polygon_slice.h"

namespace {

using kiln::Vector2;
using kiln::Slicing::Polygon;

constexpr double kScale = 1e6;  // Clipper works in integers: micro-units
constexpr double kStrip = 1.0;  // half the strip's width, in Clipper units (1e-6 units)
constexpr int kCallsPerRound = 40;

Polygon Flower(int vertices) {
  Polygon p;
  for (int i = 0; i < vertices; ++i) {
    float a = 2 * 3.14159265f * float(i) / float(vertices);
    float r = 1.5f + 0.4f * std::sin(7 * a);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

std::vector<Vector2> ZigZag(float height) {
  std::vector<Vector2> path;
  for (int i = 0; i <= 10; ++i) path.push_back({-2.5f + 0.5f * float(i), i % 2 ? height : -height});
  return path;
}

double Area(const Polygon& p) {
  double a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return std::fabs(a) / 2;
}

ClipperLib::Paths ClipperCut(const Polygon& polygon, const std::vector<Vector2>& path) {
  ClipperLib::Path subject, line;
  for (Vector2 v : polygon) subject.push_back({ClipperLib::cInt(std::llround(v.x * kScale)), ClipperLib::cInt(std::llround(v.y * kScale))});
  for (Vector2 v : path) line.push_back({ClipperLib::cInt(std::llround(v.x * kScale)), ClipperLib::cInt(std::llround(v.y * kScale))});
  ClipperLib::ClipperOffset offset;
  offset.AddPath(line, ClipperLib::jtMiter, ClipperLib::etOpenButt);
  ClipperLib::Paths strip;
  offset.Execute(strip, kStrip);
  ClipperLib::Clipper c;
  c.AddPath(subject, ClipperLib::ptSubject, true);
  c.AddPaths(strip, ClipperLib::ptClip, true);
  ClipperLib::Paths pieces;
  c.Execute(ClipperLib::ctDifference, pieces, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return pieces;
}

struct Outcome {
  std::string name;
  kiln::bench::PairedResult result;
  bool same;
  std::string why;
};

// One comparison: both cuts once to check they agree, then the paired rounds.
Outcome Compare(const std::string& name, const Polygon& polygon, const std::vector<Vector2>& path,
                const kiln::bench::PairedArgs& args) {
  std::vector<Polygon> ours = kiln::Slicing::Cut(polygon, path);
  ClipperLib::Paths theirs = ClipperCut(polygon, path);
  double oursArea = 0, theirsArea = 0;
  for (const Polygon& p : ours) oursArea += Area(p);
  for (const ClipperLib::Path& p : theirs) theirsArea += std::fabs(ClipperLib::Area(p)) / (kScale * kScale);
  std::printf("%s: whole %.6f; ours %zu pieces, area %.6f; clipper %zu pieces, area %.6f\n", name.c_str(), Area(polygon),
              ours.size(), oursArea, theirs.size(), theirsArea);
  const bool same = !ours.empty() && ours.size() == theirs.size() && std::fabs(oursArea - theirsArea) <= 1e-4;
  char why[128];
  std::snprintf(why, sizeof why, "ours %zu pieces of area %.6f, clipper %zu of %.6f", ours.size(), oursArea, theirs.size(),
                theirsArea);
  kiln::bench::PairedResult r = kiln::bench::RunPaired(
      {[&] {
        std::vector<Polygon> pieces = kiln::Slicing::Cut(polygon, path);
        benchmark::DoNotOptimize(pieces.data());
      }},
      {[&] {
        ClipperLib::Paths pieces = ClipperCut(polygon, path);
        benchmark::DoNotOptimize(pieces.data());
      }},
      args.rounds, kCallsPerRound, args.seed, 3);
  return {name, r, same, why};
}

}  // namespace

int main(int argc, char** argv) {
  const kiln::bench::PairedArgs args = kiln::bench::ParsePairedArgs(argc, argv, 41, {200});
  const std::vector<Vector2> petals = ZigZag(1.7f), flat = ZigZag(0.6f);
  std::vector<Outcome> outcomes;
  for (int size : args.sizes) {
    const Polygon polygon = Flower(size);
    const std::string suffix = size == 200 ? "" : "_" + std::to_string(size);
    outcomes.push_back(Compare("slice_cut_vs_clipper" + suffix, polygon, petals, args));
    outcomes.push_back(Compare("slice_cut_one_chord_vs_clipper" + suffix, polygon, flat, args));
  }
  bool ok = true;
  for (const Outcome& o : outcomes) ok &= kiln::bench::ReportPaired(o.name, o.result, "<=1.0", o.same, o.why);
  return ok ? 0 : 1;
}
