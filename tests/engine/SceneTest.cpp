#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(Scene, Smoke) {
  qe::Engine e({.headless = true});
  EXPECT_TRUE(e.scene().CreateObject("a"));
}
