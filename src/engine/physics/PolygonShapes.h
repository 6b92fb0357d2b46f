#pragma once
// Geometry for polygon colliders: outline checks, the exact point test on the outline and the
// split of a (possibly concave) outline into convex pieces small enough for one fixture each.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qe::polygon {

// Box2D's limit on the vertices of one convex fixture.
constexpr int kMaxPieceVertices = 8;

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(const std::vector<Vec2>& outline);

// Checks that the outline is a simple polygon (at least three corners, some area, no edge
// crossing another); says why not in error.
bool Validate(const std::vector<Vec2>& outline, std::string* error);

// Even-odd test against the outline itself, so notches of concave shapes stay outside.
bool Contains(const std::vector<Vec2>& outline, Vec2 p);

// Ear clipping, then neighbouring triangles merged while the result stays convex and within
// kMaxPieceVertices. Each piece is counter-clockwise. Expects an outline that passed Validate.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline);

}  // namespace qe::polygon
