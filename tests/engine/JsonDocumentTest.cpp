// Content files: parse errors and checks name the file and the line.
#include <gtest/gtest.h>

#include "engine/core/JsonDocument.h"

namespace {

// Runs fn and returns the message of its AssetError. A call that throws nothing gives a marker
// text, so the comparison fails and shows it; other exceptions pass through.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const qe::AssetError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonDocument, ValuesRememberTheirLines) {
  auto doc = qe::JsonDocument::Parse(R"({
  "name": "Forest Pond",
  "entry": [6.13, 0.25],
  "objects": [
    {"name": "Reeds"},
    {
      "name": "Rock",
      "x": "not a number"
    }
  ]
})",
                                     "maps/pond.json");
  const auto& root = doc.root();
  EXPECT_EQ(doc.LineOf(root["name"]), 2);
  EXPECT_EQ(doc.LineOf(root["objects"][0]), 5);
  EXPECT_EQ(doc.Vector2(root, "entry", {}), (qe::Vec2{6.13f, 0.25f}));
  EXPECT_EQ(doc.String(root["objects"][0], "missing", "fallback"), "fallback");
  EXPECT_EQ(ErrorOf([&] { doc.Float(root["objects"][1], "x", 0); }),
            "maps/pond.json:8: \"x\" must be a number");
  // A missing key has no line of its own, so the error gives the line of the object that lacks it.
  EXPECT_EQ(ErrorOf([&] { doc.Require(root["objects"][0], "sprite"); }),
            "maps/pond.json:5: missing \"sprite\"");
}

TEST(JsonDocument, BadFilesNameFileAndLine) {
  // The line reported is that of the second "a", not the first.
  EXPECT_EQ(ErrorOf([] { qe::JsonDocument::Parse("{\n  \"a\": 1,\n  \"a\": 2\n}", "x.json"); }),
            "x.json:3: key \"a\" appears twice");
  std::string broken = ErrorOf([] { qe::JsonDocument::Parse("{\n  \"a\": 1,\n  ]\n}", "y.json"); });
  // Only the start is compared; the rest of the message is left open.
  EXPECT_EQ(broken.rfind("y.json:3: bad JSON", 0), 0u) << broken;
  std::string missing = ErrorOf([] { qe::JsonDocument::Load("/nonexistent/map.json"); });
  EXPECT_NE(missing.find("/nonexistent/map.json"), std::string::npos);
}

TEST(JsonDocument, Colours) {
  auto doc = qe::JsonDocument::Parse(R"({"c": "#ffeb04", "d": "#00000080", "e": "red"})", "c.json");
  // Two hex digits per channel: ff, eb, 04 are 255, 235, 4. An optional fourth pair is alpha, 80
  // being 128.
  EXPECT_EQ(doc.ColorValue(doc.root(), "c", {}), qe::Color::From8(255, 235, 4));
  EXPECT_EQ(doc.ColorValue(doc.root(), "d", {}).A8(), 128);
  EXPECT_NE(ErrorOf([&] { doc.ColorValue(doc.root(), "e", {}); }).find("c.json:1"),
            std::string::npos);
}

}  // namespace
