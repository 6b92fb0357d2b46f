#pragma once
// The building blocks of effect recipes: time curves, envelopes, and the layer description
// read from JSON. A layer is one source (noise, tone, modal hit or voice) shaped by an
// envelope and filters; a scatter turns it into many events (bubbles, clicks, coins).
#include <string>
#include <utility>
#include <vector>

#include "Recipe.h"

namespace snd::fx {

// A value over time: a constant, or [[seconds, value], ...] joined by straight lines (or
// by equal ratios for frequencies, so a sweep sounds even).
struct Curve {
  std::vector<std::pair<double, double>> points;
  double constant = 0;
  bool ratio = false;

  double At(double t) const;
  double End() const { return points.empty() ? 0 : points.back().first; }
  bool Varies() const { return !points.empty(); }
};

// Either attack / hold / exponential decay, or [[seconds, level], ...].
struct Envelope {
  bool points = false;
  double attack = 0.003, hold = -1, decay = -1;  // hold/decay < 0: flat to the layer's end
  Curve shape;

  double At(double t) const;
  double Length() const;  // where it has died away; < 0 when it never does
};

struct FilterSpec {
  int type = 0;  // Biquad::Type
  Curve freq;
  double q = 0.707, gainDb = 0;
};

struct Mode {
  double ratio, gainDb, decay;
};

// The most events one scatter places.
constexpr int kMaxScatterEvents = 10000;

struct Scatter {
  bool on = false;
  std::vector<double> times, semitones;
  int count = 0;
  double from = 0, to = 0, jitter = 0, slopeDb = 0;
  bool even = false;
  Curve rate;  // events per second, over time since `from`
  double pitch[2] = {1, 1}, db[2] = {0, 0}, stretch[2] = {1, 1}, pan[2] = {0, 0};
  double bend[2] = {0, 0};  // semitones each event glides by over its length
};

struct Layer {
  std::string type;  // noise, tone, modal, voice
  double at = 0, length = -1, gainDb = 0, pan = 0, drive = 0;
  bool repeat = false;
  Envelope env;
  std::vector<FilterSpec> filters;
  std::vector<FilterSpec> formants;  // parallel band-passes, before the filters
  double flutterRate = 0, flutterDepth = 0;
  Scatter scatter;
  // noise
  std::string color = "white";
  double density = 200;
  // tone / voice
  std::string wave = "sine";
  Curve freq;
  double width = 0.5;
  double vibRate = 0, vibDepth = 0, jitRate = 6, jitDepth = 0;
  std::vector<double> harmonics;
  double breath = 0, rough = 0;
  // modal
  std::vector<Mode> modes;
  double detune = 0;
  double strikeDb = -200;  // a noise tick at the hit; below -190 none
};

// One event of a layer: when, how loud, and how it is bent.
struct Instance {
  double time = 0, gain = 1, pitch = 1, stretch = 1, pan = 0;
  uint64_t seed = 0;
  double bend = 0;  // semitones reached by the event's end, from none at its start
};

Layer ReadLayer(const RenderContext& ctx, const qe::Json& node);
std::vector<Instance> Instances(const Layer& layer, uint64_t seed);
// The mono samples of one event, `maxSeconds` at most.
std::vector<float> RenderInstance(const Layer& layer, const Instance& in, double maxSeconds);

}  // namespace snd::fx
