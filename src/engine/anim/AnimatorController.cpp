/*
 * Reads an animation state machine from JSON and answers the lookups an Animator makes while
 * playing it. LoadFile loads the document and Parse builds the controller in dependency order:
 * parameters, states, default state, then transitions, whose names are resolved to indices into
 * the lists already built. Bad input goes to doc.Fail with the node at fault, and the code after
 * each check relies on that call not returning. The result is handed out as const, so several
 * animators can share one.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "engine/render/SpriteLibrary.h"

namespace qe {

namespace fs = std::filesystem;

namespace {

// A missing key reads as an empty list, so optional lists can be looped over directly. The empty
// list is static because a reference to it is returned.
const Json& List(const JsonDocument& doc, const Json& object, const char* key) {
  static const Json kEmpty = Json::array();
  auto it = object.find(key);
  if (it == object.end()) return kEmpty;
  if (!it->is_array()) doc.Fail(*it, std::string("\"") + key + "\" must be a list");
  return *it;
}

std::string NameOf(const JsonDocument& doc, const Json& entry, const char* key, const char* what) {
  const Json& n = doc.Require(entry, key);
  if (!n.is_string() || n.get<std::string>().empty())
    doc.Fail(n, std::string(what) + " must be a non-empty string");
  return n.get<std::string>();
}

// A relative reference is taken from baseDir: "fly.png#wing" under "assets/anim" becomes
// "assets/anim/fly.png#wing". An absolute one, or any when baseDir is empty, is used as written.
SpritePtr LoadSprite(const JsonDocument& doc, const Json& node, SpriteLibrary& sprites,
                     const std::string& baseDir, const std::string& ref) {
  fs::path p(ref);
  std::string full = p.is_absolute() || baseDir.empty() ? ref : (fs::path(baseDir) / p).string();
  std::string error;
  SpritePtr sp = sprites.TryGet(full, &error);
  if (!sp) doc.Fail(node, error);
  return sp;
}

}  // namespace

// Gives the index of the frame showing t seconds into the state, or -1 without frames. With
// durations 0.1, 0.2 and 0.1, t = 0.55 wraps to 0.15 when looping, which falls before the second
// frame's end at 0.3 and gives 1; without looping it holds the last frame, 2.
int AnimationState::FrameAt(double t) const {
  if (frames.empty()) return -1;
  if (length <= 0) return 0;
  if (loop) {
    t = std::fmod(t, static_cast<double>(length));
    // fmod keeps the sign of t, so a negative time, as from a negative speed, is brought back into
    // the cycle.
    if (t < 0) t += length;
  } else if (t >= length) {
    return static_cast<int>(frames.size()) - 1;
  }
  double end = 0;
  for (size_t i = 0; i < durations.size(); ++i) {
    end += durations[i];
    if (t < end) return static_cast<int>(i);
  }
  // Reached when rounding leaves t just under length, a float sum, but not under end, the same sum
  // in double.
  return static_cast<int>(frames.size()) - 1;
}

// The parameter's current value stands on the left: Greater with value 3 holds at 4 but not at 3.
// Bools are compared as 0 and 1.
bool AnimatorCondition::Holds(int current) const {
  switch (op) {
    case Op::Equal:
      return current == value;
    case Op::NotEqual:
      return current != value;
    case Op::Greater:
      return current > value;
    case Op::Less:
      return current < value;
  }
  return false;
}

// A linear search returning the first match; Parse refuses duplicate names, so there is just one.
// Parse also uses the -1 result to detect those duplicates before it adds a state.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                       SpriteLibrary& sprites) {
  JsonDocument doc = JsonDocument::Load(path);
  // Sprite references are resolved from the file's own folder, not the working directory.
  return Parse(doc, sprites, fs::path(path).parent_path().string());
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const JsonDocument& doc,
                                                                    SpriteLibrary& sprites,
                                                                    const std::string& baseDir) {
  auto c = std::make_shared<AnimatorController>();
  c->source_ = doc.source();
  const Json& root = doc.root();
  doc.CheckKeys(root, {"parameters", "states", "transitions", "defaultState"});

  // List order matters: a parameter's position here is the index that conditions store and that
  // Animator uses for its values.
  for (const Json& p : List(doc, root, "parameters")) {
    doc.CheckKeys(p, {"name", "type", "default"});
    AnimatorParameter param;
    param.name = NameOf(doc, p, "name", "a parameter's \"name\"");
    if (c->FindParameter(param.name) >= 0)
      doc.Fail(p, "parameter \"" + param.name + "\" appears twice");
    std::string type = doc.String(p, "type", "");
    if (type == "int") {
      param.type = AnimatorParameter::Type::Int;
      param.defaultValue = doc.Int(p, "default", 0);
    } else if (type == "bool") {
      param.type = AnimatorParameter::Type::Bool;
      param.defaultValue = doc.Bool(p, "default", false) ? 1 : 0;
    } else {
      // Points at the bad type if one was given, else at the whole parameter.
      doc.Fail(p.contains("type") ? p["type"] : p, "a parameter's \"type\" is \"int\" or \"bool\"");
    }
    c->parameters_.push_back(std::move(param));
  }

  const Json& states = doc.Require(root, "states");
  if (!states.is_array() || states.empty()) doc.Fail(states, "\"states\" must be a non-empty list");
  for (const Json& s : states) {
    doc.CheckKeys(
        s, {"name", "sprites", "sheet", "frames", "frameDuration", "durations", "loop", "length"});
    AnimationState st;
    st.name = NameOf(doc, s, "name", "a state's \"name\"");
    if (c->FindState(st.name) >= 0) doc.Fail(s, "state \"" + st.name + "\" appears twice");
    st.loop = doc.Bool(s, "loop", true);
    // Frames come from full "file#sprite" references or from one sheet plus frame names. A state
    // may have neither, and then serves as a timed or empty state.
    if (s.contains("sprites") && (s.contains("sheet") || s.contains("frames")))
      doc.Fail(s, "give either \"sprites\" or \"sheet\" with \"frames\", not both");
    for (const Json& ref : List(doc, s, "sprites")) {
      if (!ref.is_string()) doc.Fail(ref, "a sprite is named as \"file#sprite\"");
      st.frames.push_back(LoadSprite(doc, ref, sprites, baseDir, ref.get<std::string>()));
    }
    // Comparing the two tests for inequality catches exactly one of the keys being present.
    if (s.contains("sheet") != s.contains("frames"))
      doc.Fail(s, "\"sheet\" and \"frames\" go together");
    if (s.contains("sheet")) {
      std::string sheet = doc.String(s, "sheet", "");
      for (const Json& name : List(doc, s, "frames")) {
        if (!name.is_string()) doc.Fail(name, "a frame is named by a string");
        st.frames.push_back(
            LoadSprite(doc, name, sprites, baseDir, sheet + "#" + name.get<std::string>()));
      }
    }
    if (s.contains("durations")) {
      const Json& d = s["durations"];
      // FrameAt walks durations and returns the position as a frame index, so the two lists must
      // be equally long.
      if (!d.is_array() || d.size() != st.frames.size())
        doc.Fail(d, "\"durations\" needs one number per frame (" +
                        std::to_string(st.frames.size()) + ")");
      for (const Json& v : d) {
        if (!v.is_number() || v.get<float>() <= 0)
          doc.Fail(v, "a frame duration is a number of seconds above 0");
        st.durations.push_back(v.get<float>());
      }
    } else {
      float fd = doc.Float(s, "frameDuration", 0.1f);
      // The default of 0.1 passes this check, so a failure means the key is present and can be
      // pointed at.
      if (fd <= 0) doc.Fail(s["frameDuration"], "\"frameDuration\" must be above 0");
      st.durations.assign(st.frames.size(), fd);
    }
    // Length follows from the frames: three frames of 0.2 s make about 0.6 s. Without frames it
    // stays 0 unless "length" sets it below.
    for (float d : st.durations) st.length += d;
    // Lets a state without sprites last a set time: with length 0.5 at speed 1, its exitTime
    // transitions can fire after half a second. Zero is allowed and counts as finished on entry.
    if (s.contains("length")) {
      if (!st.frames.empty()) doc.Fail(s["length"], "\"length\" is for states without sprites");
      st.length = doc.Float(s, "length", 0);
      if (st.length < 0) doc.Fail(s["length"], "\"length\" cannot be negative");
    }
    c->states_.push_back(std::move(st));
  }

  // Looked up after the whole list is read, so the default may be any state, not just an early
  // one.
  if (root.contains("defaultState")) {
    std::string name = doc.String(root, "defaultState", "");
    c->defaultState_ = c->FindState(name);
    if (c->defaultState_ < 0) doc.Fail(root["defaultState"], "no state \"" + name + "\"");
  }

  // File order is kept, and it decides which transition wins when several hold in the same update.
  for (const Json& t : List(doc, root, "transitions")) {
    doc.CheckKeys(t, {"from", "to", "conditions", "exitTime", "toSelf"});
    AnimatorTransition tr;
    std::string from = NameOf(doc, t, "from", "\"from\"");
    // "any" is matched before state names are looked up.
    if (from == "any") {
      tr.from = AnimatorTransition::kAnyState;
    } else {
      tr.from = c->FindState(from);
      if (tr.from < 0) doc.Fail(t["from"], "no state \"" + from + "\"");
    }
    std::string to = NameOf(doc, t, "to", "\"to\"");
    tr.to = c->FindState(to);
    if (tr.to < 0) doc.Fail(t["to"], "no state \"" + to + "\"");
    tr.exitTime = doc.Bool(t, "exitTime", false);
    // Animator consults toSelf just for any-state transitions; one whose "from" names its own
    // target state fires without it.
    tr.toSelf = doc.Bool(t, "toSelf", false);
    for (const Json& cond : List(doc, t, "conditions")) {
      doc.CheckKeys(cond, {"param", "op", "value"});
      AnimatorCondition ac;
      std::string param = NameOf(doc, cond, "param", "\"param\"");
      ac.parameter = c->FindParameter(param);
      if (ac.parameter < 0) doc.Fail(cond["param"], "no parameter \"" + param + "\"");
      // The parameter's type decides which operators and which kind of value are accepted below.
      bool isBool =
          c->parameters_[static_cast<size_t>(ac.parameter)].type == AnimatorParameter::Type::Bool;
      // A missing "op" means equality, which suits both types, so the failure below is reached
      // just when the key exists.
      std::string op = doc.String(cond, "op", "==");
      if (op == "==")
        ac.op = AnimatorCondition::Op::Equal;
      else if (op == "!=")
        ac.op = AnimatorCondition::Op::NotEqual;
      else if (op == ">" && !isBool)
        ac.op = AnimatorCondition::Op::Greater;
      else if (op == "<" && !isBool)
        ac.op = AnimatorCondition::Op::Less;
      else
        doc.Fail(cond["op"], isBool ? "a bool parameter is compared with == or !="
                                    : "\"op\" is one of ==, !=, >, <");
      // No conversion between types: a bool parameter refuses 1, and an int parameter refuses true
      // and 1.0.
      const Json& value = doc.Require(cond, "value");
      if (isBool) {
        if (!value.is_boolean()) doc.Fail(value, "\"" + param + "\" is a bool: use true or false");
        ac.value = value.get<bool>() ? 1 : 0;
      } else {
        if (!value.is_number_integer())
          doc.Fail(value, "\"" + param + "\" is an int: use a whole number");
        ac.value = value.get<int>();
      }
      tr.conditions.push_back(ac);
    }
    // With neither, the transition would hold on every check and leave its state at the first
    // update.
    if (tr.conditions.empty() && !tr.exitTime)
      doc.Fail(t, "a transition needs \"conditions\" or \"exitTime\"");
    c->transitions_.push_back(std::move(tr));
  }
  return c;
}

}  // namespace qe
