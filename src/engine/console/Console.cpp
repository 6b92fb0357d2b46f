/*
 * Runs text commands against a live Engine. RunConsoleScript reads a script line by line and hands
 * each line to Console::RunLine, which splits it into words, picks a branch by the first word, and
 * writes an answer to out_ or a message to err_. The helpers in front turn words into values and
 * objects, through ParseValue, the registry and the scene, and turn engine state into JSON.
 * RunLine returns false to end the script, while a failed expect only sets a flag and lets it run
 * on. exitStatus boils those flags down to one number, so it has to be read after the last line
 * has run.
 */
#include "engine/console/Console.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace qe {

namespace {

using Words = std::vector<std::string>;
using Json = nlohmann::ordered_json;

// A float as its shortest decimal form, so 0.8f reads 0.8 rather than 0.800000011920929.
Json Num(float f) {
  // The shortest form of a float is well under 32 characters, which leaves room for the terminator
  // written at end.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  *end = '\0';
  // Reading the text back as a double gives the double nearest to the short decimal, and the JSON
  // writer prints that one just as short.
  return std::strtod(buf, nullptr);
}
// Doubles go through float on purpose of output width: 0.30000000000000004 prints as 0.3.
// Precision past about seven digits is lost, so this is for display only.
Json Num(double d) {
  return Num(static_cast<float>(d));
}

// Leaves out untouched on failure. Asking ParseValue for ValueType::Float is what makes the
// std::get<float> below valid.
bool ParseNumber(const Scene& scene, const std::string& s, float& out,
                 std::string* error = nullptr) {
  auto v = ParseValue(s, ValueType::Float, scene, error);
  if (!v) return false;
  out = std::get<float>(*v);
  return true;
}

// Takes whole numbers from 0 up and leaves out untouched otherwise. No error text is passed on, so
// callers show just their usage line for a bad count.
bool ParseCount(const Scene& scene, const std::string& s, int& out) {
  auto v = ParseValue(s, ValueType::Int, scene, nullptr);
  if (!v || std::get<int>(*v) < 0) return false;
  out = std::get<int>(*v);
  return true;
}

// Used by dump. Floats are widened to double here and do not pass through Num, so 0.8f shows as
// 0.800000011920929 in a dump.
nlohmann::json ToJson(const Value& v) {
  switch (TypeOf(v)) {
    case ValueType::Bool:
      return std::get<bool>(v);
    case ValueType::Int:
      return std::get<int>(v);
    case ValueType::Float:
      return std::get<float>(v);
    case ValueType::Double:
      return std::get<double>(v);
    case ValueType::String:
      return std::get<std::string>(v);
    case ValueType::Vec2: {
      Vec2 p = std::get<Vec2>(v);
      return nlohmann::json::array({p.x, p.y});
    }
    case ValueType::Vec3: {
      Vec3 p = std::get<Vec3>(v);
      return nlohmann::json::array({p.x, p.y, p.z});
    }
    case ValueType::Object: {
      // An object is shown by name alone, so two objects with the same name look alike; a null
      // reference becomes JSON null.
      GameObject* g = std::get<ObjectRef>(v).get();
      return g ? nlohmann::json(g->name()) : nlohmann::json(nullptr);
    }
  }
  return nullptr;
}

// Orders two values of the same type; nullopt when the type has no order (strings,
// vectors, objects compare only for equality).
std::optional<int> Compare(const Value& a, const Value& b) {
  // Brings every ordered type to double, which holds each int and float exactly. Bools count as 0
  // and 1, so false sorts before true.
  auto num = [](const Value& v) -> std::optional<double> {
    switch (TypeOf(v)) {
      case ValueType::Int:
        return std::get<int>(v);
      case ValueType::Float:
        return std::get<float>(v);
      case ValueType::Double:
        return std::get<double>(v);
      case ValueType::Bool:
        return std::get<bool>(v) ? 1 : 0;
      default:
        return std::nullopt;
    }
  };
  auto x = num(a), y = num(b);
  // Gives -1, 0 or 1. Both sides must have been numeric; otherwise the caller gets nullopt and has
  // to decide what equality means.
  if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
  return std::nullopt;
}

// "Type#N" names a registered instance rather than an object (unless an object has that name).
bool IsInstanceAddress(std::string_view name) {
  size_t hash = name.find('#');
  // A '#' in front is refused because "#2" is a child index, and a slash is refused because a path
  // is split first and its first segment tested alone.
  return hash != std::string_view::npos && hash > 0 && name.find('/') == std::string_view::npos;
}

// Which object a command names: a name (the first in hierarchy order), "Type#N" (the object
// of that registered instance), a path of children under either of those ("Panel/Buttons/#2",
// #N being the child at index N), or "@FIELD" for the object a registered reference field
// holds. A name that matches nothing and a null reference give a null handle; a path that
// does not lead anywhere and a wrong instance address are errors (nullopt, with the reason in
// error).
std::optional<ObjectRef> ResolveTarget(Engine& engine, const std::string& word,
                                       std::string& error) {
  std::string name = Unquote(word);
  Scene& scene = engine.scene();
  auto fail = [&](std::string why) -> std::optional<ObjectRef> {
    error = std::move(why);
    return std::nullopt;
  };
  // A lone "@" is not a field reference and goes on as an ordinary object name.
  if (name.size() > 1 && name[0] == '@') {
    std::string field = name.substr(1), why;
    // "@LIST#i": the i-th object of a list of objects.
    if (size_t hash = field.rfind('#'); hash != std::string::npos && hash > 0) {
      // The last '#' splits the word: "@pipes#3" asks for entry 3 of the list "pipes". If there is
      // no such list, the whole text is tried as a field below, so a field address that itself
      // holds a '#' still works.
      std::string listName = field.substr(0, hash), digits = field.substr(hash + 1);
      if (auto l = engine.registry().FindList(listName, &why)) {
        size_t index = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The digits must be used up to the last character, so "", "3x" and "-1" are all refused
        // (an unsigned parse takes no minus sign).
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
          return fail("bad index '" + digits + "' for list '" + listName + "'");
        if (!l->list->object) return fail("list '" + listName + "' does not hold objects");
        // The list's names stand in for its length. The check against count comes before object()
        // is called with the index.
        size_t count = l->list->names(*l->instance).size();
        if (index >= count)
          return fail("list '" + listName + "' has no entry " + digits + " (it has " +
                      std::to_string(count) + ")");
        return l->list->object(*l->instance, index);
      }
      // FindList may have left a message here. Kept, it would be reported in place of "unknown
      // field" if the field lookup fails without one of its own.
      why.clear();
    }
    auto f = engine.registry().FindField(field, &why);
    if (!f) return fail(why.empty() ? "unknown field '" + field + "'" : why);
    if (f->field->type != ValueType::Object)
      return fail("field '" + field + "' is not an object reference (it holds " +
                  ValueTypeName(f->field->type) + ")");
    return std::get<ObjectRef>(f->field->get(*f->instance));
  }
  // Looks up a single name with three outcomes: the object, a null handle when nothing has that
  // name, or nullopt with error filled when it has the form of an instance address but
  // FindInstance rejects it. An object really named "Type#N" is found first.
  auto head = [&](const std::string& n) -> std::optional<ObjectRef> {
    ObjectRef r = scene.Find(n);
    if (r || !IsInstanceAddress(n)) return r;
    Component* c = engine.registry().FindInstance(n, &error);
    if (!c) return std::nullopt;
    return c->objectRef();
  };
  // A whole name wins, so objects whose names hold a slash stay reachable.
  auto whole = head(name);
  // Stops here on a bad instance address, on a match, or when there is no slash to split at. Only
  // an unmatched name with a slash is walked as a path.
  if (!whole || *whole || name.find('/') == std::string::npos) return whole;
  std::vector<std::string> segments;
  for (size_t start = 0;;) {
    size_t slash = name.find('/', start);
    // On the last segment slash is npos and the huge count is cut to the end of the string. "A/"
    // gives "A" and an empty segment, which the walk below refuses.
    segments.push_back(name.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const std::string in = " (in path '" + name + "')";
  auto first = head(segments[0]);
  if (!first) return fail(error + in);
  ObjectRef found = *first;
  if (!found) return fail("no object named '" + segments[0] + "'" + in);
  // Each round goes one level down from found. For "Panel/Buttons/#2", found starts at Panel,
  // moves to its child Buttons, then to the third child of that, since indexes start at 0.
  for (size_t i = 1; i < segments.size(); ++i) {
    const std::string& seg = segments[i];
    const GameObject& parent = *found;
    // A segment that is just "#" is taken as a child's name, not an index.
    if (seg.size() > 1 && seg[0] == '#') {
      int index = -1;
      auto [end, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), index);
      if (ec != std::errc() || end != seg.data() + seg.size())
        return fail("bad child index '" + seg + "'" + in);
      found = index < parent.childCount() ? parent.GetChild(index) : ObjectRef{};
      if (!found)
        return fail("'" + parent.name() + "' has no child " + seg + " (it has " +
                    std::to_string(parent.childCount()) + ")" + in);
    } else {
      // An empty segment, as in "A//B", never matches, so it ends in the error below.
      found = seg.empty() ? ObjectRef{} : parent.FindChild(seg);
      if (!found) return fail("'" + parent.name() + "' has no child named '" + seg + "'" + in);
    }
  }
  return found;
}

// As ResolveTarget, for commands that need an object: null with the reason in error.
ObjectRef ResolveObject(Engine& engine, const std::string& word, std::string& error) {
  auto target = ResolveTarget(engine, word, error);
  // Returns at once for a found object and for a failure whose reason ResolveTarget has already
  // written. What remains is the null handle, which is no error there but is one here, so it gets
  // its message below.
  if (!target || *target) return target.value_or(ObjectRef{});
  std::string name = Unquote(word);
  // Reading name[0] is valid even when name is empty: it yields the terminating zero and the
  // second message is used.
  error = name[0] == '@' ? "field '" + name.substr(1) + "' holds null"
                         : "no object named '" + name + "'";
  return {};
}

// What find prints: where the object is, plus what it shows where it shows something.
Json DescribeObject(const GameObject& g, const Camera* camera) {
  const Transform& t = g.transform();
  Vec3 p = t.position(), local = t.localPosition();
  // Json keeps keys in the order they are added, so the order of these assignments is the order in
  // the printed line.
  Json j;
  j["name"] = g.name();
  j["active"] = g.activeSelf();
  j["activeInHierarchy"] = g.activeInHierarchy();
  j["x"] = Num(p.x);
  j["y"] = Num(p.y);
  j["rotation"] = Num(t.rotation());
  j["localX"] = Num(local.x);
  j["localY"] = Num(local.y);
  Vec2 scale = t.localScale();
  j["scaleX"] = Num(scale.x);
  j["scaleY"] = Num(scale.y);
  // From here on a key is present only if the object has the matching component; a reader should
  // test for the key and not expect null.
  if (auto* body = g.GetComponent<Rigidbody2D>()) {
    Vec2 v = body->velocity();
    j["vx"] = Num(v.x);
    j["vy"] = Num(v.y);
  }
  if (auto* text = g.GetComponent<UIText>()) j["text"] = text->text;
  auto spriteName = [](const SpritePtr& s) -> Json {
    if (!s) return nullptr;
    return s->ref.empty() ? s->name : s->ref;
  };
  // An object with both a SpriteRenderer and a UIImage reports the SpriteRenderer, as both would
  // write the same keys.
  if (auto* sr = g.GetComponent<SpriteRenderer>()) {
    j["sprite"] = spriteName(sr->sprite);
    j["enabled"] = sr->enabled();
    j["flipX"] = sr->flipX;
    j["sortingOrder"] = sr->sortingOrder;
  } else if (auto* image = g.GetComponent<UIImage>()) {
    j["sprite"] = spriteName(image->DrawSprite());  // as drawn: a pressed button's own art
    j["enabled"] = image->enabled();
  }
  if (!g.GetComponent<RectTransform>() && camera) {
    // Where a world object is on the screen (pixels, origin bottom-left), so a script can
    // click it as a player would.
    Vec3 s = camera->WorldToScreenPoint(p);
    j["screen"] = Json::array({Num(s.x), Num(s.y)});
  }
  if (auto* rt = g.GetComponent<RectTransform>()) {
    Rect r = rt->CanvasRect();
    // Both rectangles are written as x, y, width, height.
    j["rect"] = Json::array({Num(r.x), Num(r.y), Num(r.w), Num(r.h)});
    const Rect px = rt->ScreenRect();
    j["screenRect"] = Json::array({Num(px.x), Num(px.y), Num(px.w), Num(px.h)});
    j["anchored"] = Json::array({Num(rt->anchoredPosition.x), Num(rt->anchoredPosition.y)});
  }
  if (auto* line = g.GetComponent<LineRenderer>()) {
    Json points = Json::array();
    for (Vec2 q : line->WorldPoints()) points.push_back(Json::array({Num(q.x), Num(q.y)}));
    j["points"] = std::move(points);
  }
  Json children = Json::array();
  for (const ObjectRef& c : g.children())
    if (const GameObject* child = c.get(); child && !child->pendingDestroy())
      children.push_back(child->name());
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

// How "sounds" names a source: its label, else "<parent>/<object>" or the object alone.
std::string SourceName(const AudioSource& s) {
  if (!s.label().empty()) return s.label();
  const GameObject& g = s.gameObject();
  const GameObject* parent = g.parent().get();
  return parent ? parent->name() + "/" + g.name() : g.name();
}

// The main clip runs or holds its place. A paused source with no one-shots is paused
// because of its main clip; with one-shots, only a main clip past its start shows.
bool MainClipSounding(const AudioSource& s) {
  if (s.isPlaying()) return true;
  // Example: paused with one one-shot and time 0 gives false, since the pause may concern the
  // one-shot alone; the same source at time 0.4 gives true.
  return s.isPaused() && s.clip() && (s.oneShotCount() == 0 || s.time() > 0);
}

// Works without a controller: parameters is then an empty object, and an empty state name is shown
// as null.
Json DescribeAnimator(const Animator& a) {
  Json j;
  const std::string& state = a.currentStateName();
  j["state"] = state.empty() ? Json(nullptr) : Json(state);
  j["normalizedTime"] = Num(a.normalizedTime());
  Json params = Json::object();
  if (a.controller())
    for (const AnimatorParameter& p : a.controller()->parameters()) {
      // Any parameter that is not a Bool is read as an integer.
      if (p.type == AnimatorParameter::Type::Bool)
        params[p.name] = a.GetBool(p.name);
      else
        params[p.name] = a.GetInteger(p.name);
    }
  j["parameters"] = std::move(params);
  return j;
}

}  // namespace

// Returns false so that a branch can report and end the script in one statement, "return
// Error(...)".
bool Console::Error(int line, const std::string& message) {
  err_ << "line " << line << ": " << message << "\n";
  scriptError_ = true;
  return false;
}

int Console::exitStatus() const {
  if (scriptError_) return 2;
  if (runtimeError_) return 3;
  return failedExpectation_ ? 1 : 0;
}

// Runs one line and returns whether the script should go on. The number n is used only in
// messages.
bool Console::RunLine(const std::string& raw, int n) {
  std::string_view line = raw;
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.empty() || line.front() == '#') return true;
  Words w;
  // Shared by all the parse and lookup calls for this line. It starts empty, and many branches
  // test err.empty() to choose between their own general message and the more exact one a callee
  // left.
  std::string err;
  if (!SplitWords(line, w, &err)) return Error(n, err);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  Scene& scene = engine_.scene();
  Input& input = engine_.input();
  // Counts the words after the command: "key down Space" satisfies argc(2).
  auto argc = [&](size_t k) { return w.size() == k + 1; };
  // Reads words i and i + 1 without a bounds check, so argc must be tested first, as every caller
  // does in the same condition.
  auto point = [&](size_t i, Vec2& p) {
    return ParseNumber(scene, w[i], p.x, &err) && ParseNumber(scene, w[i + 1], p.y, &err);
  };
  // A usage error, with what was wrong with a number when one was (1e39 is not a coordinate).
  auto usage = [&](const std::string& text) {
    return Error(n, err.empty() ? text : text + ": " + err);
  };

  // Anything a command sets off may throw, game methods and frames included. The catch at the end
  // turns that into a message with the line number and status 3.
  try {
    if (cmd == "step") {
      int count = 1;
      if (w.size() > 2 || (w.size() == 2 && !ParseCount(scene, w[1], count)))
        return Error(n, "usage: step [N] with N a whole number of 0 or more");
      // The quit check comes before every frame, so "step 600" does not run on after the frame in
      // which the game asks to close. A count of 0 runs nothing.
      for (int i = 0; i < count && !engine_.platform().quitRequested(); ++i) engine_.StepOnce();
    } else if (cmd == "key") {
      if (!argc(2) || (w[1] != "down" && w[1] != "up")) return Error(n, "usage: key down|up NAME");
      auto k = KeyFromName(w[2]);
      if (!k)
        return Error(n, "unknown key '" + w[2] + "' (W A S D Up Down Left Right Space Escape)");
      input.KeyEvent(*k, w[1] == "down");
    } else if (cmd == "mouse") {
      Vec2 p;
      // The order matters: the argument count guards w[1] to w[3], and the point is parsed last,
      // so err is set only when a coordinate is what went wrong.
      if (!argc(3) || (w[1] != "down" && w[1] != "move" && w[1] != "up") || !point(2, p))
        return usage("usage: mouse down|move|up X Y");
      if (w[1] == "move")
        input.MouseMoveEvent(p);
      else
        input.MouseButtonEvent(w[1] == "down", p);
    } else if (cmd == "touch") {
      Vec2 p;
      int id = 0;
      std::optional<TouchPhase> phase;
      // The phase is assigned inside the condition, after the count has been checked; an unknown
      // phase name leaves it empty and leads to the usage message.
      if (!argc(4) || !(phase = TouchPhaseFromName(w[1])) || !ParseCount(scene, w[2], id) ||
          !point(3, p))
        return usage("usage: touch began|moved|stationary|ended|cancelled ID X Y");
      input.TouchEvent(id, *phase, p);
    } else if (cmd == "click") {
      if (!argc(1)) return Error(n, "usage: click NAME");
      std::string name = Unquote(w[1]);
      if (!engine_.ui().ClickButton(name)) return Error(n, "no active button named '" + name + "'");
    } else if (cmd == "call") {
      if (w.size() < 2) return Error(n, "usage: call METHOD [ARGS...]");
      auto hits = engine_.registry().FindMethods(w[1], &err);
      if (hits.empty()) return Error(n, err.empty() ? "unknown method '" + w[1] + "'" : err);
      size_t given = w.size() - 2;
      const Registry::MethodHit* hit = nullptr;
      // Hits with the same name are told apart by argument count alone. There is no break, so if
      // several take that count the last one is called.
      for (auto& h : hits)
        if (h.method->params.size() == given) hit = &h;
      if (!hit)
        return Error(n, "method '" + w[1] + "' takes " +
                            std::to_string(hits[0].method->params.size()) + " arguments, got " +
                            std::to_string(given));
      std::vector<Value> args;
      // All arguments are converted to the parameter types before the call, so a bad one means the
      // method does not run at all.
      for (size_t i = 0; i < given; ++i) {
        auto v = ParseValue(w[2 + i], hit->method->params[i], scene, &err);
        if (!v) return Error(n, "argument " + std::to_string(i + 1) + " of " + w[1] + ": " + err);
        args.push_back(*v);
      }
      auto result = hit->method->invoke(*hit->instance, args);
      // A method without a result prints nothing.
      if (result) out_ << w[1] << "=" << FormatValue(*result) << "\n";
    } else if (cmd == "get") {
      if (!argc(1)) return Error(n, "usage: get FIELD");
      auto f = engine_.registry().FindField(w[1], &err);
      // The name is tried as a list only when the field lookup gave no message of its own; a
      // message there is reported below instead.
      if (!f && err.empty())
        if (auto l = engine_.registry().FindList(w[1], &err)) {
          Json names = Json::array();
          for (const auto& name : l->list->names(*l->instance))
            names.push_back(name ? Json(*name) : Json(nullptr));
          out_ << w[1] << "=" << names.dump() << "\n";
          // Has to return here, because f is still empty and the next check would report an
          // unknown field. The value is the same as at the end of the function.
          return !engine_.platform().quitRequested();
        }
      if (!f) return Error(n, err.empty() ? "unknown field '" + w[1] + "'" : err);
      out_ << w[1] << "=" << FormatValue(f->field->get(*f->instance)) << "\n";
    } else if (cmd == "set") {
      if (w.size() != 3) return Error(n, "usage: set FIELD VALUE");
      auto f = engine_.registry().FindField(w[1], &err);
      if (!f) return Error(n, err.empty() ? "unknown field '" + w[1] + "'" : err);
      // The value is parsed to the field's own type before anything is written, so a bad value
      // leaves the field as it was.
      auto v = ParseValue(w[2], f->field->type, scene, &err);
      if (!v) return Error(n, "value for " + w[1] + ": " + err);
      f->field->set(*f->instance, *v);
    } else if (cmd == "dump") {
      if (!argc(0)) return Error(n, "usage: dump");
      Json j = Json::object();
      for (auto& hit : engine_.registry().AllFields()) {
        std::string key = hit.field->name;
        // The first instance to bring a field name gets the plain key; a later one is prefixed
        // with its type. If two types have "speed", the second appears as "Bird.speed" when its
        // type is Bird.
        if (j.contains(key)) key = std::string(hit.instance->TypeName()) + "." + key;
        j[key] = ToJson(hit.field->get(*hit.instance));
      }
      out_ << j.dump() << "\n";
    } else if (cmd == "count") {
      if (!argc(1)) return Error(n, "usage: count TYPE");
      auto list = engine_.registry().Instances(w[1]);
      if (!list)
        return Error(n, "unknown type '" + w[1] + "' (no instance of it was ever registered)");
      out_ << "count=" << list->size() << "\n";
    } else if (cmd == "find") {
      if (!argc(1)) return Error(n, "usage: find NAME|TYPE#N|PARENT/CHILD|PARENT/#INDEX|@FIELD");
      // Calls ResolveTarget and not ResolveObject, so a script can ask whether an object exists: a
      // missing name prints null and the script goes on.
      auto r = ResolveTarget(engine_, w[1], err);
      if (!r) return Error(n, err);
      if (GameObject* g = r->get())
        out_ << DescribeObject(*g, engine_.renderer().mainCamera()).dump() << "\n";
      else
        out_ << "null\n";
    } else if (cmd == "findtag") {
      if (!argc(1)) return Error(n, "usage: findtag TAG");
      Json list = Json::array();
      for (const ObjectRef& r : scene.FindAllWithTag(Unquote(w[1]))) {
        const GameObject& g = *r;
        Json j;
        j["name"] = g.name();
        j["active"] = g.activeSelf();
        j["activeInHierarchy"] = g.activeInHierarchy();
        list.push_back(std::move(j));
      }
      out_ << list.dump() << "\n";
    } else if (cmd == "sounds") {
      if (!argc(0)) return Error(n, "usage: sounds");
      Json playing = Json::array();
      scene.ForEachObject([&](GameObject& g) {
        for (AudioSource* s : g.GetComponents<AudioSource>()) {
          if (!MainClipSounding(*s)) continue;
          Json j;
          j["source"] = SourceName(*s);
          j["clip"] = s->clip() ? Json(s->clip()->name()) : Json(nullptr);
          j["volume"] = Num(s->volume());
          j["loop"] = s->loop();
          j["paused"] = s->isPaused();
          playing.push_back(std::move(j));
        }
      });
      Json requests = Json::array();
      Json dropped = Json::array();
      // Take empties the log, so each "sounds" reports just the requests since the one before. A
      // dropped request is listed among the requests and its name again under dropped.
      for (const SoundRequest& q : engine_.soundRequests().Take()) {
        Json j;
        j["name"] = q.name;
        j["x"] = Num(q.x);
        j["y"] = Num(q.y);
        j["volume"] = Num(q.volume);
        if (q.dropped) dropped.push_back(q.name);
        requests.push_back(std::move(j));
      }
      int vibrations = engine_.platform().vibrationCount();
      Json j;
      j["playing"] = std::move(playing);
      j["requests"] = std::move(requests);
      j["dropped"] = std::move(dropped);
      j["master"] = Num(engine_.audio().masterVolume());
      j["muted"] = engine_.audio().muted();
      // The platform keeps a running total, and this prints the growth: with 3 seen before and a
      // total of 5 it prints 2, then remembers 5.
      j["vibrations"] = vibrations - vibrationsSeen_;
      vibrationsSeen_ = vibrations;
      out_ << j.dump() << "\n";
    } else if (cmd == "platform") {
      if (!argc(0)) return Error(n, "usage: platform");
      Platform& p = engine_.platform();
      Json opened = Json::array();
      Json refused = Json::array();
      // Taking the requests clears them, so the next "platform" starts from an empty list.
      for (const Platform::UrlRequest& u : p.TakeUrlRequests())
        (u.opened ? opened : refused).push_back(u.url);
      const int vibrations = p.vibrationCount();
      Json j;
      j["opened"] = std::move(opened);
      j["refused"] = std::move(refused);
      j["quit"] = p.quitRequested();
      // Has its own counter apart from the one "sounds" uses, so asking with one command does not
      // hide vibrations from the other.
      j["vibrations"] = vibrations - platformVibrationsSeen_;
      platformVibrationsSeen_ = vibrations;
      j["neverDim"] = p.neverDim();
      j["targetFrameRate"] = p.targetFrameRate();
      out_ << j.dump() << "\n";
    } else if (cmd == "anim") {
      if (!argc(1) && !(argc(3) && w[2] == "play"))
        return Error(n, "usage: anim NAME [play STATE]");
      ObjectRef r = ResolveObject(engine_, w[1], err);
      if (!r) return Error(n, err);
      auto* animator = r->GetComponent<Animator>();
      if (!animator) return Error(n, "'" + r->name() + "' has no Animator");
      if (argc(3)) {
        std::string state = Unquote(w[3]);
        const auto& controller = animator->controller();
        // A negative index means there is no such state. Checking before Play lets a misspelt name
        // stop the script with the list of known states.
        if (!controller || controller->FindState(state) < 0) {
          std::string known;
          if (controller)
            for (const AnimationState& st : controller->states())
              known += (known.empty() ? "" : ", ") + st.name;
          return Error(n, "the Animator on '" + r->name() + "' has no state '" + state +
                              "' (states: " + (known.empty() ? "none" : known) + ")");
        }
        animator->Play(state);
      }
      out_ << DescribeAnimator(*animator).dump() << "\n";
    } else if (cmd == "timers") {
      if (!argc(0)) return Error(n, "usage: timers");
      Json list = Json::array();
      for (const Timers::Pending& p : engine_.timers().PendingRoutines()) {
        const Component& owner = *p.owner;
        Json j;
        j["id"] = p.id;
        j["owner"] = std::string(owner.TypeName()) + " on " + owner.gameObject().name();
        j["remaining"] = Num(p.remaining);
        j["everyFrame"] = p.everyFrame;
        list.push_back(std::move(j));
      }
      out_ << list.dump() << "\n";
    } else if (cmd == "move") {
      Vec2 p;
      // The coordinates are checked before the object is looked up, so a bad number is reported
      // first and nothing moves.
      if (!argc(3) || !point(2, p)) return usage("usage: move NAME X Y");
      ObjectRef r = ResolveObject(engine_, w[1], err);
      if (!r) return Error(n, err);
      r->transform().setPosition(p);
    } else if (cmd == "screenshot") {
      if (!argc(1)) return Error(n, "usage: screenshot FILE");
      if (!engine_.SaveScreenshot(Unquote(w[1]), &err)) return Error(n, err);
    } else if (cmd == "drawn") {
      if (!argc(1)) return Error(n, "usage: drawn NAME");
      ObjectRef r = ResolveObject(engine_, w[1], err);
      if (!r) return Error(n, err);
      auto bounds = engine_.DrawnBounds(*r, &err);
      // Two different empty results: a message in err is a failure, while no bounds and no message
      // is a valid answer, printed as null.
      if (!err.empty()) return Error(n, err);
      out_ << (bounds
                   ? Json::array({Num(bounds->x), Num(bounds->y), Num(bounds->w), Num(bounds->h)})
                   : Json(nullptr))
                  .dump()
           << "\n";
    } else if (cmd == "expect") {
      if (!argc(3)) return Error(n, "usage: expect FIELD OP VALUE");
      static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
      const std::string& op = w[2];
      if (!ops.count(op)) return Error(n, "unknown comparison '" + op + "'");
      auto f = engine_.registry().FindField(w[1], &err);
      if (!f) return Error(n, err.empty() ? "unknown field '" + w[1] + "'" : err);
      // Parsed to the field's type so that both sides of Compare hold the same type.
      auto want = ParseValue(w[3], f->field->type, scene, &err);
      if (!want) return Error(n, "value for " + w[1] + ": " + err);
      Value have = f->field->get(*f->instance);
      bool ok;
      if (op == "==" || op == "!=") {
        // Numbers and bools go through Compare; strings, vectors and objects have no order and
        // fall back to the == of Value.
        bool eq = Compare(have, *want) ? *Compare(have, *want) == 0 : have == *want;
        // For "!=" the left side is false, so ok is true exactly when eq is false.
        ok = (op == "==") == eq;
      } else {
        auto c = Compare(have, *want);
        // Ordering a field without an order is a mistake in the script (status 2), not a failed
        // expectation (status 1).
        if (!c)
          return Error(n, "'" + op + "' needs a number field; " + w[1] + " is " +
                              ValueTypeName(f->field->type));
        // Compare gives the sign of have against want: a field of 5 with ">= 3" gives 1, which
        // passes.
        ok = op == "<" ? *c < 0 : op == "<=" ? *c <= 0 : op == ">" ? *c > 0 : *c >= 0;
      }
      if (ok) {
        out_ << "ok\n";
      } else {
        // Goes to out_ beside the other answers, not to err_. The script carries on, so one run
        // can show several failures.
        out_ << "FAILED: line " << n << ": expected " << w[1] << " " << op << " " << w[3]
             << ", got " << FormatValue(have) << "\n";
        failedExpectation_ = true;
      }
    } else if (cmd == "quit") {
      if (!argc(0)) return Error(n, "usage: quit");
      // Sets no flag, so the exit status still reflects the lines before it.
      return false;
    } else {
      return Error(n, "unknown command '" + cmd + "'");
    }
  } catch (const std::exception& e) {
    // Written out here because Error would set scriptError_, and the status would become 2 in
    // place of 3.
    err_ << "line " << n << ": error while running '" << cmd << "': " << e.what() << "\n";
    runtimeError_ = true;
    return false;
  }
  // A command may have made the game ask to close; the remaining lines are then not run.
  return !engine_.platform().quitRequested();
}

// Tells whether a script can be read without running any of it. Standard input always passes, and
// error may be null.
bool CheckScriptFile(const std::string& file, std::string* error) {
  if (file == "-") return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot read script " + file + ": " + why;
    return false;
  };
  std::error_code ec;
  // This overload reports through ec and does not throw; a failed lookup gives a status that
  // exists() treats as absent.
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return fail("no such file");
  // A folder opens like a file and then reads as nothing: the script would pass having run no line.
  if (std::filesystem::is_directory(status)) return fail("it is a folder, not a file");
  // The errno text has to be taken right after access, before another call can change it.
  if (::access(file.c_str(), R_OK) != 0) return fail(std::strerror(errno));
  return true;
}

// Returns the exit status. The optional stopped flag tells whether the run ended before the end of
// the input: an unreadable script, an error, quit or the game closing set it, while failed
// expectations alone do not.
int RunConsoleScript(Engine& engine, const std::string& file, std::ostream& out, std::ostream& err,
                     bool* stopped) {
  if (stopped) *stopped = false;
  std::string why;
  if (!CheckScriptFile(file, &why)) {
    err << "quillmere: " << why << "\n";
    if (stopped) *stopped = true;
    return 2;
  }
  std::ifstream f;
  std::istream* in = &std::cin;
  if (file != "-") {
    f.open(file);
    // Opening can still fail after the check above has passed, so it is tested again.
    if (!f) {
      err << "quillmere: cannot read script " << file << ": " << std::strerror(errno) << "\n";
      if (stopped) *stopped = true;
      return 2;
    }
    in = &f;
  }
  Console c(engine, out, err);
  std::string line;
  int n = 0;
  while (std::getline(*in, line)) {
    // Every line counts, blank ones and comments too, so the numbers in messages match the script
    // file.
    ++n;
    const bool more = c.RunLine(line, n);
    // Read from a pipe, each answer goes out at once, so a driving program can wait for it.
    if (in == &std::cin) out.flush();
    if (!more) {
      if (stopped) *stopped = true;
      // The game closing itself (the agreement declined, say) is an answer a script checks for.
      if (engine.platform().quitRequested())
        out << "quit: the game closed itself at line " << n << "\n";
      out.flush();
      // After a plain "quit" this can be 0, so a caller that must tell it from a finished script
      // needs stopped.
      return c.exitStatus();
    }
  }
  // Flushed before the read check, so the answers already given come out ahead of its message.
  out.flush();
  // A read that failed part way is not the script's end: what was not read did not run.
  if (in->bad()) {
    err << "quillmere: cannot read script " << (file == "-" ? "from standard input" : file)
        << " after line " << n << "\n";
    if (stopped) *stopped = true;
    // Returned directly, because no command went wrong and the Console's own flags could still say
    // 0.
    return 2;
  }
  return c.exitStatus();
}

}  // namespace qe
