#pragma once
// A slack line: a chain of point masses moved by Verlet integration, held together by
// distance constraints and drawn as a thin two-colour line through the points. Nothing pins
// the chain, so the whole line falls.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "game/presentation/Point.h"

namespace qe {
class LineRenderer;
}

namespace game {

class ParticleClass : public qe::ComponentOf<ParticleClass> {
 public:
  QE_COMPONENT(ParticleClass)

  static constexpr qe::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

  qe::Color c1 = kYellow;
  qe::Color c2 = kYellow;
  float restingLength = 0;
  std::vector<Point> PointArray = std::vector<Point>(15);
  int lengthOfPointArray = 100;
  float lineLength = 1.5f;
  float gravityAmt = -0.0015f;

  void Start() override;
  void FixedUpdate() override { UpdateMotion(); }
  void LateUpdate() override { Redraw(); }

  void SetUp();
  // Lays a fresh chain of tempLengthOfPointArray points from the player towards the bait.
  // Fewer than one point is refused and the chain is kept.
  void SetLineInfo(float tempLineLength, int tempLengthOfPointArray, qe::Vec3 baitFinalV3,
                   qe::Vec3 playerPosV3);
  void UpdateMotion();
  static void Verlet(Point& p, float dt);
  static void PoleConstraint(Point& p1, Point& p2, float restLength);

  qe::LineRenderer* line() const;
  static const qe::TypeInfo& Type();

 private:
  // The points that both exist and are drawn.
  size_t LivePoints() const;
  void AddLineRenderer();
  void Redraw();
};

}  // namespace game
