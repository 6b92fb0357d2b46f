// The whole-number fitting of the camera view to the output and the screen/world conversions.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace {

struct ViewCase {
  int w, h;
  float ortho;
  qe::Vec2 camera;
};

const ViewCase kCases[] = {
    {1280, 720, 2.4f, {3.2f, 2.4f}},     {1920, 1080, 2.4f, {0, 0}},
    {641, 479, 1.0f, {1.234f, -0.567f}}, {320, 200, 2.4f, {3.2f, 2.4f}},
    {100, 100, 0.05f, {-7.5f, 12.25f}},  {2560, 1600, 0.3f, {0.005f, 0.015f}},
};

TEST(RenderView, ScaleIsTheSmallestWholeFactorThatShowsNoMoreThanAsked) {
  for (const ViewCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " ortho " << c.ortho);
    qe::PixelView v = qe::PixelView::Compute(c.camera, c.ortho, c.w, c.h);
    double requested = 2.0 * c.ortho * 100.0;  // texels of view height asked for
    EXPECT_LE(static_cast<double>(c.h) / v.scale, requested + 1e-3);
    if (v.scale > 1) {
      EXPECT_GT(static_cast<double>(c.h) / (v.scale - 1), requested);
    }
    // The target covers the output and is no more than one texel larger each way.
    EXPECT_GE(v.texelsWide * v.scale, c.w);
    EXPECT_LT((v.texelsWide - 1) * v.scale, c.w);
    EXPECT_GE(v.texelsHigh * v.scale, c.h);
    EXPECT_LT((v.texelsHigh - 1) * v.scale, c.h);
    qe::Rect seen = v.visibleWorld();
    EXPECT_NEAR(seen.h, c.h / (v.scale * 100.0), 1e-4);
    EXPECT_NEAR(seen.x + seen.w / 2, c.camera.x, 0.015f);  // centred within a texel, after snapping
    EXPECT_NEAR(seen.y + seen.h / 2, c.camera.y, 0.015f);
  }
  EXPECT_EQ(qe::PixelView::Compute({}, 2.4f, 1280, 720).scale, 2);
  EXPECT_EQ(qe::PixelView::Compute({}, 2.4f, 960, 480).scale, 1);
  EXPECT_EQ(qe::PixelView::Compute({}, 0, 100, 100).scale, 100);  // degenerate size: no crash
  EXPECT_TRUE(qe::PixelView::Compute({}, 2.4f, 0, 720).empty());
}

TEST(RenderView, ScreenAndWorldRoundTrip) {
  const qe::Vec2 points[] = {{0, 0}, {3.2f, 2.4f}, {-1.005f, 7.777f}, {6.4f, 4.8f}};
  for (const ViewCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " ortho " << c.ortho);
    qe::PixelView v = qe::PixelView::Compute(c.camera, c.ortho, c.w, c.h);
    for (qe::Vec2 p : points) {
      qe::Vec2 back = v.ScreenToWorld(v.WorldToScreen(p));
      EXPECT_NEAR(back.x, p.x, 1e-4f);
      EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    for (qe::Vec2 s : {qe::Vec2{0, 0}, qe::Vec2{c.w * 0.5f, c.h * 0.5f}, qe::Vec2{17, 3}}) {
      qe::Vec2 back = v.WorldToScreen(v.ScreenToWorld(s));
      EXPECT_NEAR(back.x, s.x, 1e-2f);
      EXPECT_NEAR(back.y, s.y, 1e-2f);
    }
    // One art pixel is k screen pixels, and y runs up.
    qe::Vec2 a = v.WorldToScreen({1, 1}), b = v.WorldToScreen({1.01f, 1.01f});
    EXPECT_NEAR(b.x - a.x, v.scale, 1e-2f);
    EXPECT_NEAR(b.y - a.y, v.scale, 1e-2f);
  }
}

TEST(RenderView, MainCameraIsTheFirstActiveEnabledOneAndUsesTheOutputSize) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.width = 640;
  cfg.height = 480;
  qe::Engine e(cfg);
  EXPECT_EQ(qe::Camera::main(e), nullptr);
  auto off = e.scene().CreateObject("off");
  off->AddComponent<qe::Camera>();
  off->SetActive(false);
  auto disabled = e.scene().CreateObject("disabled");
  disabled->AddComponent<qe::Camera>().SetEnabled(false);
  auto on = e.scene().CreateObject("on");
  auto& cam = on->AddComponent<qe::Camera>();
  on->AddComponent<qe::Camera>();
  EXPECT_EQ(qe::Camera::main(e), &cam);
  EXPECT_EQ(e.renderer().mainCamera(), &cam);

  cam.orthographicSize = 2.4f;
  on->transform().setPosition(qe::Vec3{3.2f, 2.4f, 0});
  // 480 pixels for 480 texels: scale 1, the camera's point at the middle of the output.
  qe::Vec3 mid = cam.WorldToScreenPoint({3.2f, 2.4f, 5});
  EXPECT_NEAR(mid.x, 320, 1e-3f);
  EXPECT_NEAR(mid.y, 240, 1e-3f);
  EXPECT_EQ(mid.z, 5);
  qe::Vec3 corner = cam.ScreenToWorldPoint({0, 0, 0});
  EXPECT_NEAR(corner.x, 0, 1e-4f);
  EXPECT_NEAR(corner.y, 0, 1e-4f);
}

}  // namespace
