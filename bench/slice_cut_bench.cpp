// Cutting a 200-vertex concave polygon along a 10-segment zig-zag path: the slicing kit's cut
// against Clipper, which cuts by the polygon difference with the path widened to a hair-thin
// strip (the usual way to split a polygon with a clipping library). Both must give the same
// number of pieces and the same total area. Two paths: one that goes in and out of the
// polygon's petals (13 pieces) and a flatter one that stays inside between its ends (2).
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/ratio.h"
#include "engine/anim/polygon_slice.h"

namespace {

using kiln::Vector2;
using kiln::Slicing::Polygon;

constexpr double kScale = 1e6;     // Clipper works in integers: micro-units
constexpr double kStrip = 1.0;     // half the strip's width, in Clipper units (1e-6 units)

Polygon Flower() {
  Polygon p;
  for (int i = 0; i < 200; ++i) {
    float a = 2 * 3.14159265f * float(i) / 200;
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

const Polygon kPolygon = Flower();
const std::vector<Vector2> kPaths[2] = {ZigZag(1.7f), ZigZag(0.6f)};

double Area(const Polygon& p) {
  double a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return std::fabs(a) / 2;
}

std::vector<Polygon> OursCut(const std::vector<Vector2>& path) { return kiln::Slicing::Cut(kPolygon, path); }

ClipperLib::Paths ClipperCut(const std::vector<Vector2>& path) {
  ClipperLib::Path subject, line;
  for (Vector2 v : kPolygon) subject.push_back({ClipperLib::cInt(std::llround(v.x * kScale)), ClipperLib::cInt(std::llround(v.y * kScale))});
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

void SliceCut(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Polygon> pieces = OursCut(kPaths[state.range(0)]);
    benchmark::DoNotOptimize(pieces.data());
  }
}

void ClipperDifference(benchmark::State& state) {
  for (auto _ : state) {
    ClipperLib::Paths pieces = ClipperCut(kPaths[state.range(0)]);
    benchmark::DoNotOptimize(pieces.data());
  }
}

BENCHMARK(SliceCut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClipperDifference)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (const std::vector<Vector2>& path : kPaths) {
    std::vector<Polygon> ours = OursCut(path);
    ClipperLib::Paths theirs = ClipperCut(path);
    double oursArea = 0, theirsArea = 0;
    for (const Polygon& p : ours) oursArea += Area(p);
    for (const ClipperLib::Path& p : theirs) theirsArea += std::fabs(ClipperLib::Area(p)) / (kScale * kScale);
    std::printf("whole %.6f; ours %zu pieces, area %.6f; clipper %zu pieces, area %.6f\n", Area(kPolygon), ours.size(), oursArea,
                theirs.size(), theirsArea);
    if (ours.size() != theirs.size() || std::fabs(oursArea - theirsArea) > 1e-4) {
      std::printf("the two cuts differ\n");
      return 1;
    }
  }
  return kiln::bench::RunAndReport(argc, argv,
                                   {{"slice_cut_vs_clipper", "SliceCut/0", "ClipperDifference/0", "<=1.0"},
                                    {"slice_cut_one_chord_vs_clipper", "SliceCut/1", "ClipperDifference/1", "<=1.0"}});
}
