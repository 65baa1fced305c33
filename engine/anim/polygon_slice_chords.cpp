// The cut in one pass. The path's crossings with the whole boundary are found once; the runs of
// the path between consecutive crossings that lie inside are the chords. When the path is
// plain (every crossing inside an edge and away from the path's corners, no edge met
// twice, chords well apart from each other and from the boundary), the pieces are the faces the
// chords leave, and the order and first vertex of each are those the piece-by-piece cut gives:
// that cut splits a piece along its chord that comes first on the path, keeps the side from the
// chord's entry to its exit as the first piece and carries on with the second. Here that order
// is played on the chords alone, and each final piece is walked once along the boundary and its
// chords. Anything less plain is left to the piece-by-piece cut.
#include "engine/anim/polygon_slice_detail.h"
#include "engine/anim/polygon_slice_side.h"

namespace kiln::Slicing::detail {

namespace {

// How far apart (in polygon units) points must be for the one-pass cut to be sure of itself;
// well above the tolerance the crossings and inside tests work with.
constexpr float kApart = 10 * kEps;

// A crossing this close to a vertex of its edge could be taken for the vertex (or lose it when
// the pieces are cleaned); any farther, what cleaning would do is checked on the pieces.
constexpr float kBesideVertex = 2 * kEps;

// True when a and b are no more than `gap` apart.
bool Close(Vector2 a, Vector2 b, float gap = kApart) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy <= gap * gap;
}

// True when segments ab and cd keep more than `gap` apart.
bool SegmentsApart(Vector2 a, Vector2 b, Vector2 c, Vector2 d, float gap) {
  if (std::max(a.x, b.x) + gap < std::min(c.x, d.x) || std::max(c.x, d.x) + gap < std::min(a.x, b.x) ||
      std::max(a.y, b.y) + gap < std::min(c.y, d.y) || std::max(c.y, d.y) + gap < std::min(a.y, b.y))
    return true;
  const Vector2 ab{b.x - a.x, b.y - a.y}, cd{d.x - c.x, d.y - c.y};
  const float c1 = Cross(ab, {c.x - a.x, c.y - a.y}), c2 = Cross(ab, {d.x - a.x, d.y - a.y});
  const float c3 = Cross(cd, {a.x - c.x, a.y - c.y}), c4 = Cross(cd, {b.x - c.x, b.y - c.y});
  if ((c1 > 0) != (c2 > 0) && (c3 > 0) != (c4 > 0)) return false;  // they cross
  return DistanceToSegment(a, c, d) > gap && DistanceToSegment(b, c, d) > gap && DistanceToSegment(c, a, b) > gap &&
         DistanceToSegment(d, a, b) > gap;
}

// A run of the path through the inside: from crossing `in` to crossing `out`, by the path's
// vertices firstCorner..lastCorner (none when firstCorner > lastCorner).
struct Chord {
  int in, out;
  int firstCorner, lastCorner;
};

// A chord's end on the boundary, in the boundary's order.
struct End {
  int edge;
  int chord;
  bool entry;
};

struct Node {
  int begin, count;  // its chords: arena[begin, begin + count), in the path's order
  int chord;         // the chord that made it (-1: the whole)
  bool entrySide;    // the side from the chord's entry to its exit
};

class OnePassCut {
 public:
  OnePassCut(const Polygon& whole, const std::vector<Vector2>& path, const std::vector<Crossing>& cs)
      : whole_(whole), path_(path), cs_(cs), n_(static_cast<int>(whole.size())) {}

  bool Run(std::vector<Polygon>& pieces) {
    if (!CrossingsPlain() || !FindChords() || !ChordsApart()) return false;
    if (chords_.empty()) {
      pieces.clear();
      return true;
    }
    if (chords_.size() + 1 >= kMaxPieces) return false;
    SortEnds();
    std::vector<Polygon> out;
    out.reserve(chords_.size() + 1);
    if (!Split(out)) return false;
    pieces = std::move(out);
    return true;
  }

 private:
  Vector2 Vertex(int i) const { return whole_[((i % n_) + n_) % n_]; }
  Vector2 Point(int crossing) const { return cs_[crossing].point; }

  // Every crossing inside its edge, away from the path's corners and from every other crossing,
  // and no edge crossed twice.
  bool CrossingsPlain() {
    std::vector<unsigned char> used(whole_.size(), 0);
    const int last = static_cast<int>(path_.size()) - 2;
    for (size_t i = 0; i < cs_.size(); ++i) {
      const Crossing& c = cs_[i];
      if (used[c.edge]++) return false;
      if (Close(c.point, Vertex(c.edge), kBesideVertex) || Close(c.point, Vertex(c.edge + 1), kBesideVertex)) return false;
      const int k = std::clamp(static_cast<int>(std::floor(c.pathAt)), 0, last);
      if (Close(c.point, path_[k]) || Close(c.point, path_[k + 1])) return false;
      for (size_t j = i + 1; j < cs_.size(); ++j)
        if (Close(c.point, cs_[j].point)) return false;
    }
    return true;
  }

  // The path's runs alternate between outside and inside at each crossing (each run's middle
  // confirms it); the inside ones, away from the boundary, are the chords.
  bool FindChords() {
    if (cs_.size() < 2) return true;
    const SideIndex sides(whole_, kApart);
    Side start = sides.Of(path_[0]);
    if (start == Side::kNear) return false;
    bool inside = start == Side::kInside;
    if (inside) head_ = true;
    tail_ = (cs_.size() % 2 == 0) == inside;
    for (size_t i = 0; i + 1 < cs_.size(); ++i) {
      inside = !inside;
      const Crossing& in = cs_[i];
      const Crossing& out = cs_[i + 1];
      const Side middle = sides.Of(PathPoint(path_, (in.pathAt + out.pathAt) / 2));
      if (!inside) {
        if (middle == Side::kInside) return false;  // a crossing was missed: not plain
        continue;
      }
      if (out.pathAt - in.pathAt < 1e-7f || middle != Side::kInside) return false;
      Chord chord{static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(std::floor(in.pathAt)) + 1,
                  static_cast<int>(std::floor(out.pathAt))};
      while (chord.firstCorner <= chord.lastCorner && !(chord.firstCorner > in.pathAt)) ++chord.firstCorner;
      while (chord.lastCorner >= chord.firstCorner && !(chord.lastCorner < out.pathAt)) --chord.lastCorner;
      for (int k = chord.firstCorner; k <= chord.lastCorner; ++k)
        if (sides.Of(path_[k]) != Side::kInside) return false;
      chords_.push_back(chord);
    }
    return true;
  }

  // The chord's points from entry to exit.
  template <typename F>
  void ForEachSegment(const Chord& c, F&& f) const {
    Vector2 from = Point(c.in);
    for (int k = c.firstCorner; k <= c.lastCorner; ++k) {
      f(from, path_[k]);
      from = path_[k];
    }
    f(from, Point(c.out));
  }

  // Chords keep apart from each other, from themselves and from the path's ends inside (the
  // piece-by-piece cut would cut again where they meet); the boundary's vertices next to a
  // chord's end do not fall on a line with it (a piece between two cuts would lose them).
  bool ChordsApart() const {
    if (chords_.empty()) return true;
    std::vector<std::pair<Vector2, Vector2>> segments;
    std::vector<int> owner;
    auto add = [&](int who) {
      return [&, who](Vector2 a, Vector2 b) {
        segments.emplace_back(a, b);
        owner.push_back(who);
      };
    };
    for (size_t i = 0; i < chords_.size(); ++i) ForEachSegment(chords_[i], add(static_cast<int>(i)));
    const int chords = static_cast<int>(chords_.size());
    if (head_) {
      const int k = static_cast<int>(std::floor(cs_.front().pathAt));
      for (int j = 0; j < k; ++j) add(chords)(path_[j], path_[j + 1]);
      add(chords)(path_[k], cs_.front().point);
    }
    if (tail_) {
      const int k = static_cast<int>(std::floor(cs_.back().pathAt));
      Vector2 from = cs_.back().point;
      for (int j = k + 1; j < static_cast<int>(path_.size()); ++j) {
        add(chords + 1)(from, path_[j]);
        from = path_[j];
      }
    }
    for (size_t i = 0; i < segments.size(); ++i)
      for (size_t j = i + 1; j < segments.size(); ++j) {
        if (owner[i] == owner[j] && j == i + 1) continue;  // neighbours on one chord share a corner
        if (!SegmentsApart(segments[i].first, segments[i].second, segments[j].first, segments[j].second, kApart)) return false;
      }
    for (const Chord& c : chords_)
      for (int end : {c.in, c.out}) {
        const int e = cs_[end].edge;
        const Vector2 x = Point(end), v0 = Vertex(e - 1), v1 = Vertex(e), v2 = Vertex(e + 1), v3 = Vertex(e + 2);
        if (std::fabs(Cross({v2.x - x.x, v2.y - x.y}, {v3.x - v2.x, v3.y - v2.y})) <= kEps * kEps) return false;
        if (std::fabs(Cross({v1.x - v0.x, v1.y - v0.y}, {x.x - v1.x, x.y - v1.y})) <= kEps * kEps) return false;
      }
    return true;
  }

  void SortEnds() {
    for (size_t i = 0; i < chords_.size(); ++i) {
      ends_.push_back({cs_[chords_[i].in].edge, static_cast<int>(i), true});
      ends_.push_back({cs_[chords_[i].out].edge, static_cast<int>(i), false});
    }
    std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) { return a.edge < b.edge; });
    entryRank_.assign(chords_.size(), 0);
    exitRank_.assign(chords_.size(), 0);
    for (size_t r = 0; r < ends_.size(); ++r) (ends_[r].entry ? entryRank_ : exitRank_)[ends_[r].chord] = static_cast<int>(r);
  }

  // Splits the whole along its first chord, then each side along its own first chord, in the
  // piece-by-piece cut's order; a side keeps the chords whose ends lie on its part of the
  // boundary (chords apart never straddle another).
  bool Split(std::vector<Polygon>& out) {
    std::vector<int> arena;
    arena.reserve(chords_.size() * 4);
    for (size_t i = 0; i < chords_.size(); ++i) arena.push_back(static_cast<int>(i));
    std::vector<Node> todo{{0, static_cast<int>(chords_.size()), -1, false}};
    std::vector<Vector2> scratch;
    scratch.reserve(whole_.size() + 16);
    while (!todo.empty()) {
      Node node = todo.back();
      todo.pop_back();
      if (node.count == 0) {
        if (!Piece(node.chord, node.entrySide, scratch)) return false;
        out.emplace_back(scratch.begin(), scratch.end());
        continue;
      }
      const int c = arena[node.begin];
      const int from = entryRank_[c], to = exitRank_[c];
      auto onEntrySide = [&](int rank) { return from < to ? rank > from && rank < to : rank > from || rank < to; };
      Node first{static_cast<int>(arena.size()), 0, c, true};
      for (int i = 1; i < node.count; ++i) {
        const int d = arena[node.begin + i];
        if (onEntrySide(entryRank_[d])) arena.push_back(d), ++first.count;
      }
      Node second{static_cast<int>(arena.size()), 0, c, false};
      for (int i = 1; i < node.count; ++i) {
        const int d = arena[node.begin + i];
        if (!onEntrySide(entryRank_[d])) arena.push_back(d), ++second.count;
      }
      todo.push_back(first);
      todo.push_back(second);
    }
    return true;
  }

  // The piece on one side of `chord`, starting at the chord's end it starts from: along the
  // boundary to the next chord end, across that chord, and on until back at the start. False
  // when the piece would lose a vertex to cleaning (points too close, three on a line) or has
  // no area.
  bool Piece(int chord, bool entrySide, std::vector<Vector2>& p) const {
    p.clear();
    const int count = static_cast<int>(ends_.size());
    const int start = entrySide ? entryRank_[chord] : exitRank_[chord];
    int at = start;
    p.push_back(EndPoint(at));
    for (int guard = 0; guard <= count; ++guard) {
      const int next = (at + 1) % count;
      const int from = ends_[at].edge, to = ends_[next].edge;
      const int along = (to - from + n_) % n_;
      for (int i = 1; i <= along; ++i) p.push_back(whole_[(from + i) % n_]);
      p.push_back(EndPoint(next));
      const End& end = ends_[next];
      const Chord& c = chords_[end.chord];
      if (end.entry)
        for (int k = c.firstCorner; k <= c.lastCorner; ++k) p.push_back(path_[k]);
      else
        for (int k = c.lastCorner; k >= c.firstCorner; --k) p.push_back(path_[k]);
      at = end.entry ? exitRank_[end.chord] : entryRank_[end.chord];
      if (at == start) return KeptByCleaning(p);
      p.push_back(EndPoint(at));
    }
    return false;
  }

  Vector2 EndPoint(int rank) const {
    const End& e = ends_[rank];
    return Point(e.entry ? chords_[e.chord].in : chords_[e.chord].out);
  }

  // True when cleaning would keep the piece as it is.
  static bool KeptByCleaning(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (Near(b, c)) return false;
      if (std::fabs(Cross({b.x - a.x, b.y - a.y}, {c.x - b.x, c.y - b.y})) <= kEps * kEps) return false;
    }
    return SignedArea(p) > kEps * kEps * 10;
  }

  const Polygon& whole_;
  const std::vector<Vector2>& path_;
  const std::vector<Crossing>& cs_;
  const int n_;
  std::vector<Chord> chords_;
  std::vector<End> ends_;
  std::vector<int> entryRank_, exitRank_;
  bool head_ = false, tail_ = false;  // the path starts / ends inside
};

}  // namespace

bool CutAlongChords(const Polygon& whole, const std::vector<Vector2>& path, const std::vector<Crossing>& crossings,
                    std::vector<Polygon>& pieces) {
  return OnePassCut(whole, path, crossings).Run(pieces);
}

}  // namespace kiln::Slicing::detail
