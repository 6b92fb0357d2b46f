/*
 * Checks polygon outlines, tests points against them and cuts them into convex pieces. Orientation
 * carries the whole split: ConvexPieces first turns the outline counter-clockwise, and the turn
 * signs, the ear test and the edge merge then all rely on that. Ears are clipped into triangles,
 * and triangles are joined pairwise as long as the union is convex and within the vertex limit.
 * The functions keep no state between calls, so Validate has to run on an outline before it is
 * split.
 */
#include "engine/physics/PolygonShapes.h"

#include <algorithm>
#include <cmath>

namespace qe::polygon {

namespace {

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Proper or touching intersection of segments ab and cd.
bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {
    return std::min(p.x, r.x) <= q.x && q.x <= std::max(p.x, r.x) && std::min(p.y, r.y) <= q.y &&
           q.y <= std::max(p.y, r.y);
  };
  // Each value tells which side of one segment's line an endpoint of the other lies on. Opposite
  // signs in both pairs mean a proper crossing; a zero means an endpoint is on the line, and
  // onSegment then decides whether it is within the segment.
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  if (d1 == 0 && onSegment(c, a, d)) return true;
  if (d2 == 0 && onSegment(c, b, d)) return true;
  if (d3 == 0 && onSegment(a, c, b)) return true;
  if (d4 == 0 && onSegment(a, d, b)) return true;
  return false;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise a, b, c; points on the edges count as inside so no ear hides a vertex.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsConvex(const std::vector<Vec2>& poly) {
  size_t n = poly.size();
  // The small negative tolerance lets straight corners and rounding pass, so a merge may leave
  // collinear vertices in a piece.
  for (size_t i = 0; i < n; ++i)
    if (Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-7f) return false;
  return true;
}

// Joins two counter-clockwise pieces along a shared edge, if they have one.
bool MergeAlongSharedEdge(const std::vector<Vec2>& a, const std::vector<Vec2>& b,
                          std::vector<Vec2>& out) {
  for (size_t i = 0; i < a.size(); ++i) {
    Vec2 u = a[i], v = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      // Both pieces run counter-clockwise, so a shared edge is u to v in one and v to u in the
      // other.
      if (!(b[j] == v && b[(j + 1) % b.size()] == u)) continue;
      // a from v round to u, then b's vertices strictly between u and v.
      out.clear();
      for (size_t k = 0; k < a.size(); ++k) out.push_back(a[(i + 1 + k) % a.size()]);
      // Starts at 2 because b[j] and b[j + 1] are v and u, already copied from a. Two triangles
      // thus give 3 + 3 - 2 = 4 vertices.
      for (size_t k = 2; k < b.size(); ++k) out.push_back(b[(j + k) % b.size()]);
      return true;
    }
  }
  return false;
}

}  // namespace

float SignedArea2(const std::vector<Vec2>& outline) {
  float a = 0;
  // Shoelace sum: the unit square from the origin, counter-clockwise, adds 0 + 1 + 1 + 0 = 2.
  for (size_t i = 0, n = outline.size(); i < n; ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

bool Validate(const std::vector<Vec2>& outline, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  size_t n = outline.size();
  if (n < 3) return fail("a polygon needs at least 3 points, got " + std::to_string(n));
  // Must precede the area test: a NaN area compares false with the threshold and would slip
  // through.
  for (Vec2 p : outline)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return fail("a polygon point is not a number");
  for (size_t i = 0; i < n; ++i)
    if (outline[i] == outline[(i + 1) % n])
      return fail("polygon point " + std::to_string(i) + " repeats its neighbour");
  if (std::fabs(SignedArea2(outline)) < 1e-8f) return fail("the polygon has no area");
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsIntersect(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
        return fail("polygon edges " + std::to_string(i) + " and " + std::to_string(j) + " cross");
    }
  return true;
}

bool Contains(const std::vector<Vec2>& outline, Vec2 p) {
  bool inside = false;
  for (size_t i = 0, n = outline.size(), j = n - 1; i < n; j = i++) {
    Vec2 a = outline[i], b = outline[j];
    // Counting an endpoint at exactly p.y as not above makes a ray through a corner count
    // consistently. It also skips horizontal edges, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline) {
  std::vector<Vec2> ring = outline;
  if (SignedArea2(ring) < 0) std::reverse(ring.begin(), ring.end());

  // Ear clipping. Collinear corners are dropped as they come up: they make no triangle.
  std::vector<std::vector<Vec2>> tris;
  // Indices of the ring's remaining corners; clipping erases from here and leaves ring untouched.
  std::vector<size_t> idx(ring.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  // Each full pass removes one corner, so the guard is only a backstop against endless looping.
  while (idx.size() > 3 && guard < ring.size() * ring.size() + 8) {
    ++guard;
    bool clipped = false;
    size_t m = idx.size();
    for (size_t k = 0; k < m; ++k) {
      Vec2 a = ring[idx[(k + m - 1) % m]], b = ring[idx[k]], c = ring[idx[(k + 1) % m]];
      float turn = Cross(a, b, c);
      if (std::fabs(turn) < 1e-9f) {
        idx.erase(idx.begin() + static_cast<long>(k));
        clipped = true;
        break;
      }
      if (turn < 0) continue;  // a reflex corner is never an ear
      bool blocked = false;
      for (size_t q = 0; q < m && !blocked; ++q) {
        if (q == k || q == (k + 1) % m || q == (k + m - 1) % m) continue;
        Vec2 p = ring[idx[q]];
        // A corner at the same position as one of the ear's own would count as inside and block
        // it.
        if (p == a || p == b || p == c) continue;
        blocked = InTriangle(p, a, b, c);
      }
      if (blocked) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(k));
      clipped = true;
      break;
    }
    if (!clipped) break;  // only for outlines that did not pass Validate
  }
  // The last three corners form the final triangle, unless they are collinear or nearly so.
  if (idx.size() == 3 && Cross(ring[idx[0]], ring[idx[1]], ring[idx[2]]) > 1e-9f)
    tris.push_back({ring[idx[0]], ring[idx[1]], ring[idx[2]]});

  // Fewer fixtures: merge neighbours while the union stays convex and small enough.
  std::vector<std::vector<Vec2>> pieces = std::move(tris);
  std::vector<Vec2> merged;
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < pieces.size() && !again; ++i)
      for (size_t j = i + 1; j < pieces.size() && !again; ++j) {
        // The shared edge's two ends are counted once: 5 + 5 - 2 = 8 still fits, 5 + 6 - 2 = 9
        // does not.
        if (pieces[i].size() + pieces[j].size() - 2 > static_cast<size_t>(kMaxPieceVertices))
          continue;
        if (!MergeAlongSharedEdge(pieces[i], pieces[j], merged) || !IsConvex(merged)) continue;
        pieces[i] = merged;
        // j is greater than i, so erasing it leaves pieces[i] in place. The scan then restarts,
        // and ends because every merge leaves one piece fewer.
        pieces.erase(pieces.begin() + static_cast<long>(j));
        again = true;
      }
  }
  return pieces;
}

}  // namespace qe::polygon
