// Tests of the loop renderer: events wrap around the loop point whole, steps land on the walk
// cycle, renders repeat exactly, and recipe mistakes are reported with their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Finish.h"
#include "Recipe.h"
#include "SoundTestSupport.h"
#include "engine/core/JsonDocument.h"

namespace snd {
namespace {

Clip Render(const std::string& json, uint64_t seed = 1) {
  return testing::RenderText(RenderLoop, json, "t.json", seed);
}

std::string ErrorOf(const std::string& json) {
  return testing::RenderError(RenderLoop, json, "t.json");
}

// A mono loop with one short drop event starting at `start` seconds.
std::string OneDrop(double seconds, double start, double crossfade) {
  return R"({"name": "t", "kind": "loop", "loop": true, "channels": 1, "seconds": )" +
         std::to_string(seconds) + R"(, "crossfade": )" + std::to_string(crossfade) +
         R"(, "layers": [{"type": "events", "every": 1000, "start": )" + std::to_string(start) +
         R"(, "voices": [{"type": "drop", "freq": 900, "decay": 0.05}]}]})";
}

TEST(AmbLoop, EventAcrossTheLoopPointComesOutWhole) {
  // The same drop placed mid-loop and placed so it straddles the loop point (and the
  // crossfade): turned back by the difference, the two loops must match sample for sample,
  // so nothing is lost, doubled or faded at the seam.
  for (double cross : {0.0, 0.05, 0.5}) {
    const Clip mid = Render(OneDrop(2.0, 0.9, cross));
    const Clip wrapped = Render(OneDrop(2.0, 1.95, cross));
    ASSERT_EQ(mid.frames(), wrapped.frames()) << cross;
    ASSERT_EQ(mid.frames(), static_cast<size_t>(2.0 * kRate)) << cross;
    const size_t shift = static_cast<size_t>(std::lround(1.05 * kRate)), n = mid.frames();
    double worst = 0, peak = 0;
    for (size_t i = 0; i < n; ++i) {
      worst = std::max(worst, double(std::fabs(wrapped.samples[(i + shift) % n] - mid.samples[i])));
      peak = std::max(peak, double(std::fabs(mid.samples[i])));
    }
    EXPECT_GT(peak, 0.5) << cross;
    // Only the finishing high-pass, which starts cold at the head, may tell them apart.
    EXPECT_LT(worst, 1e-2) << "crossfade " << cross;
  }
}

TEST(AmbLoop, SeamInLullTurnsTheEventsToTheirQuietestStretch) {
  // A drop straddling the loop point: asked to, the renderer turns the loop so the joint lies
  // in the quiet between drops; the sound itself must only be turned, not changed.
  auto recipe = [](bool lull) {
    std::string r = OneDrop(2.0, 1.95, 0.05);
    return lull ? r.replace(r.find("\"loop\": true"), 12, R"("loop": true, "seamInLull": true)")
                : r;
  };
  const Clip plain = Render(recipe(false)), turned = Render(recipe(true));
  ASSERT_EQ(plain.frames(), turned.frames());
  const size_t n = plain.frames(), edge = kRate / 50;  // 20 ms either side of the joint
  auto peakNearSeam = [&](const Clip& c) {
    double p = 0;
    for (size_t i = 0; i < edge; ++i)
      p = std::max({p, double(std::fabs(c.samples[i])), double(std::fabs(c.samples[n - 1 - i]))});
    return p;
  };
  EXPECT_GT(peakNearSeam(plain), 0.1);
  EXPECT_LT(peakNearSeam(turned), 1e-3);
  // Lined up by their loudest sample, the two must match everywhere.
  auto loudest = [](const Clip& c) {
    return static_cast<size_t>(
        std::max_element(c.samples.begin(), c.samples.end(),
                         [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
        c.samples.begin());
  };
  const size_t shift = (loudest(plain) + n - loudest(turned)) % n;
  double worst = 0;
  for (size_t i = 0; i < n; ++i)
    worst = std::max(worst, double(std::fabs(turned.samples[i] - plain.samples[(i + shift) % n])));
  EXPECT_LT(worst, 1e-2);
}

TEST(AmbLoop, VoicesKeepOutOfTheTopOctave) {
  // Heard for minutes, anything that reaches 15 kHz and up on an onset is a tick. Each voice
  // here once made one: a splash with no rise, a ring that jumped phase each cycle.
  const std::pair<const char*, const char*> voices[] = {
      {"splash", R"({"type": "drop", "freq": 400, "decay": 0.04, "splash": 0.6, "splashFreq": 1400,
                     "splashDecay": 0.035})"},
      {"glassy drip",
       R"({"type": "drop", "freq": 3000, "rise": 1.8, "decay": 0.015, "ring": 0.6})"},
      {"cave drip", R"({"type": "drop", "freq": 1000, "decay": 0.03, "splash": 0.25,
                        "splashFreq": 4000, "splashDecay": 0.006})"},
  };
  for (const auto& [name, voice] : voices) {
    const Clip c = Render(
        std::string(R"({"name": "t", "kind": "loop", "loop": true, "channels": 1, "seconds": 1,
        "crossfade": 0, "layers": [{"type": "events", "every": 1000, "start": 0.3, "voices": [)") +
        voice + "]}]}");
    // A steep high-pass, so partials that belong below 15 kHz do not count.
    std::vector<Biquad> hp(4, Biquad(Biquad::Type::HighPass, 16000, 0.707));
    double all = 0, top = 0;
    for (float x : c.samples) {
      float h = x;
      for (Biquad& f : hp) h = f.Process(h);
      all += double(x) * x;
      top += h * h;
    }
    ASSERT_GT(all, 0) << name;
    EXPECT_LT(10 * std::log10(top / all), -45.0) << name;
  }
}

TEST(AmbLoop, StepsLandOnTheWalkCycle) {
  // Eight steps of 0.26 s in 2.08 s: exactly eight onsets, none doubled at the loop point.
  const Clip c = Render(R"({"name": "t", "kind": "loop", "loop": true, "channels": 1,
      "seconds": 2.08, "crossfade": 0.05, "layers": [{"type": "events", "every": 0.26,
      "start": 0.02, "voices": [{"type": "drop", "freq": 700, "decay": 0.01}]}]})");
  const size_t win = kRate / 100;  // 10 ms
  std::vector<double> energy;
  for (size_t s = 0; s + win <= c.frames(); s += win) {
    double e = 0;
    for (size_t i = s; i < s + win; ++i) e += double(c.samples[i]) * c.samples[i];
    energy.push_back(e);
  }
  const double top = *std::max_element(energy.begin(), energy.end());
  int onsets = 0;
  for (size_t i = 0; i < energy.size(); ++i) {
    const double before = energy[(i + energy.size() - 1) % energy.size()];
    if (energy[i] > 0.2 * top && before < 0.05 * top) ++onsets;
  }
  EXPECT_EQ(onsets, 8);
}

TEST(AmbLoop, RendersAreRepeatableAndSeededByName) {
  const std::string recipe = R"({"name": "t", "kind": "loop", "loop": true, "seconds": 3,
      "crossfade": 0.5, "reverb": {"size": 0.5}, "echo": {"delay": 0.2},
      "layers": [{"type": "bed", "color": "pink", "swell": {"rate": 1, "depth": 6}},
                 {"type": "events", "every": [0.2, 0.5], "send": 0.5,
                  "voices": [{"type": "tone", "notes": [{"from": [2000, 3000], "dur": 0.1}]}]}]})";
  const Clip a = Render(recipe, 7), b = Render(recipe, 7), other = Render(recipe, 8);
  EXPECT_EQ(a.channels, 2);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, other.samples);
}

TEST(AmbLoop, BedLevelIsItsRms) {
  qe::JsonDocument doc = qe::JsonDocument::Parse(
      R"({"name": "t", "kind": "loop", "loop": true, "seconds": 4, "crossfade": 0,
          "layers": [{"type": "bed", "color": "brown", "level": -12,
                      "filters": [{"type": "bandpass", "freq": 400, "q": 3}],
                      "swell": {"rate": 0.5, "depth": 10}}]})",
      "t.json");
  const Clip c = RenderLoop(RenderContext{doc, doc.root(), ".", 3});
  double e = 0;
  for (float v : c.samples) e += double(v) * v;
  EXPECT_NEAR(10 * std::log10(e / c.samples.size()), -12.0, 0.1);
}

TEST(AmbLoop, MistakesNameTheirLine) {
  const std::string head = R"({"name": "t", "kind": "loop", "loop": true,
)";
  const std::string loop = R"("seconds": 2, "crossfade": 0.5, )";
  const std::pair<std::string, std::string> cases[] = {
      {loop + R"("layers": [{"type": "fog"}]})", "t.json:2: layer \"type\""},
      {loop + R"("layers": [{"type": "bed", "levle": -3}]})",
       "t.json:2: a bed layer has no setting \"levle\""},
      {loop +
           R"("layers": [{"type": "events", "voices": [{"type": "drop", "freq": [900, 300]}]}]})",
       "t.json:2: a range [lo, hi] needs lo <= hi"},
      {loop + R"("layers": [{"type": "events", "voices": [{"type": "whistle"}]}]})",
       "t.json:2: voice \"type\" must be"},
      {loop +
           R"("layers": [{"type": "events", "voices": [{"type": "tone", "notes": [{"from": "C4"}]}]}]})",
       "t.json:2: expected a number or a range"},
      {loop + R"("layers": [{"type": "events", "every": 0, "voices": [{"type": "drop"}]}]})",
       "\"every\" must be more than"},
      {R"("seconds": 2, "crossfade": 1.5, "layers": [{"type": "bed"}]})",
       "\"crossfade\" must be under half"},
      {loop + R"("layers": [{"type": "bed", "filters": [{"type": "notch"}]}]})",
       "filter \"type\" must be"},
      {loop + R"("reverb": {"room": 1}, "layers": [{"type": "bed"}]})",
       "\"reverb\" has no setting \"room\""},
  };
  for (const auto& [tail, expected] : cases) {
    const std::string got = ErrorOf(head + tail);
    EXPECT_NE(got.find(expected), std::string::npos) << tail << "\n  got: " << got;
  }
}

}  // namespace
}  // namespace snd
