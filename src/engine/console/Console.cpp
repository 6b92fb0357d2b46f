#include "engine/console/Console.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/Engine.h"

namespace qe {

namespace {

using Words = std::vector<std::string>;

bool ParseNumber(const Scene& scene, const std::string& s, float& out) {
  auto v = ParseValue(s, ValueType::Float, scene, nullptr);
  if (!v) return false;
  out = std::get<float>(*v);
  return true;
}

bool ParseCount(const Scene& scene, const std::string& s, int& out) {
  auto v = ParseValue(s, ValueType::Int, scene, nullptr);
  if (!v || std::get<int>(*v) < 0) return false;
  out = std::get<int>(*v);
  return true;
}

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
      GameObject* g = std::get<ObjectRef>(v).get();
      return g ? nlohmann::json(g->name()) : nlohmann::json(nullptr);
    }
  }
  return nullptr;
}

// Orders two values of the same type; nullopt when the type has no order (strings,
// vectors, objects compare only for equality).
std::optional<int> Compare(const Value& a, const Value& b) {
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
  if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
  return std::nullopt;
}

}  // namespace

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

bool Console::RunLine(const std::string& raw, int n) {
  std::string_view line = raw;
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.empty() || line.front() == '#') return true;
  Words w;
  std::string err;
  if (!SplitWords(line, w, &err)) return Error(n, err);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  Scene& scene = engine_.scene();
  Input& input = engine_.input();
  auto argc = [&](size_t k) { return w.size() == k + 1; };
  auto point = [&](size_t i, Vec2& p) {
    return ParseNumber(scene, w[i], p.x) && ParseNumber(scene, w[i + 1], p.y);
  };

  try {
    if (cmd == "step") {
      int count = 1;
      if (w.size() > 2 || (w.size() == 2 && !ParseCount(scene, w[1], count)))
        return Error(n, "usage: step [N] with N a whole number of 0 or more");
      for (int i = 0; i < count && !engine_.platform().quitRequested(); ++i) engine_.StepOnce();
    } else if (cmd == "key") {
      if (!argc(2) || (w[1] != "down" && w[1] != "up")) return Error(n, "usage: key down|up NAME");
      auto k = KeyFromName(w[2]);
      if (!k)
        return Error(n, "unknown key '" + w[2] + "' (W A S D Up Down Left Right Space Escape)");
      input.KeyEvent(*k, w[1] == "down");
    } else if (cmd == "mouse") {
      Vec2 p;
      if (!argc(3) || (w[1] != "down" && w[1] != "move" && w[1] != "up") || !point(2, p))
        return Error(n, "usage: mouse down|move|up X Y");
      if (w[1] == "move")
        input.MouseMoveEvent(p);
      else
        input.MouseButtonEvent(w[1] == "down", p);
    } else if (cmd == "touch") {
      Vec2 p;
      int id = 0;
      std::optional<TouchPhase> phase;
      if (!argc(4) || !(phase = TouchPhaseFromName(w[1])) || !ParseCount(scene, w[2], id) ||
          !point(3, p))
        return Error(n, "usage: touch began|moved|stationary|ended|cancelled ID X Y");
      input.TouchEvent(id, *phase, p);
    } else if (cmd == "click") {
      if (!argc(1)) return Error(n, "usage: click NAME");
      std::string name = Unquote(w[1]);
      if (!engine_.ui().ClickButton(name)) return Error(n, "no active button named '" + name + "'");
    } else if (cmd == "call") {
      if (w.size() < 2) return Error(n, "usage: call METHOD [ARGS...]");
      auto hits = engine_.registry().FindMethods(w[1]);
      if (hits.empty()) return Error(n, "unknown method '" + w[1] + "'");
      size_t given = w.size() - 2;
      const Registry::MethodHit* hit = nullptr;
      for (auto& h : hits)
        if (h.method->params.size() == given) hit = &h;
      if (!hit)
        return Error(n, "method '" + w[1] + "' takes " +
                            std::to_string(hits[0].method->params.size()) + " arguments, got " +
                            std::to_string(given));
      std::vector<Value> args;
      for (size_t i = 0; i < given; ++i) {
        auto v = ParseValue(w[2 + i], hit->method->params[i], scene, &err);
        if (!v) return Error(n, "argument " + std::to_string(i + 1) + " of " + w[1] + ": " + err);
        args.push_back(*v);
      }
      auto result = hit->method->invoke(*hit->instance, args);
      if (result) out_ << w[1] << "=" << FormatValue(*result) << "\n";
    } else if (cmd == "get") {
      if (!argc(1)) return Error(n, "usage: get FIELD");
      auto f = engine_.registry().FindField(w[1]);
      if (!f) return Error(n, "unknown field '" + w[1] + "'");
      out_ << w[1] << "=" << FormatValue(f->field->get(*f->instance)) << "\n";
    } else if (cmd == "set") {
      if (w.size() != 3) return Error(n, "usage: set FIELD VALUE");
      auto f = engine_.registry().FindField(w[1]);
      if (!f) return Error(n, "unknown field '" + w[1] + "'");
      auto v = ParseValue(w[2], f->field->type, scene, &err);
      if (!v) return Error(n, "value for " + w[1] + ": " + err);
      f->field->set(*f->instance, *v);
    } else if (cmd == "dump") {
      if (!argc(0)) return Error(n, "usage: dump");
      nlohmann::ordered_json j = nlohmann::ordered_json::object();
      for (auto& hit : engine_.registry().AllFields()) {
        std::string key = hit.field->name;
        if (j.contains(key)) key = std::string(hit.instance->TypeName()) + "." + key;
        j[key] = ToJson(hit.field->get(*hit.instance));
      }
      out_ << j.dump() << "\n";
    } else if (cmd == "find") {
      if (!argc(1)) return Error(n, "usage: find NAME");
      ObjectRef r = scene.Find(Unquote(w[1]));
      if (GameObject* g = r.get()) {
        Vec3 p = g->transform().position();
        nlohmann::ordered_json j;
        j["name"] = g->name();
        j["active"] = g->activeSelf();
        j["activeInHierarchy"] = g->activeInHierarchy();
        j["x"] = p.x;
        j["y"] = p.y;
        out_ << j.dump() << "\n";
      } else {
        out_ << "null\n";
      }
    } else if (cmd == "move") {
      Vec2 p;
      if (!argc(3) || !point(2, p)) return Error(n, "usage: move NAME X Y");
      std::string name = Unquote(w[1]);
      ObjectRef r = scene.Find(name);
      if (!r) return Error(n, "no object named '" + name + "'");
      r->transform().setPosition(p);
    } else if (cmd == "screenshot") {
      if (!argc(1)) return Error(n, "usage: screenshot FILE");
      if (!engine_.SaveScreenshot(Unquote(w[1]), &err)) return Error(n, err);
    } else if (cmd == "expect") {
      if (!argc(3)) return Error(n, "usage: expect FIELD OP VALUE");
      static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
      const std::string& op = w[2];
      if (!ops.count(op)) return Error(n, "unknown comparison '" + op + "'");
      auto f = engine_.registry().FindField(w[1]);
      if (!f) return Error(n, "unknown field '" + w[1] + "'");
      auto want = ParseValue(w[3], f->field->type, scene, &err);
      if (!want) return Error(n, "value for " + w[1] + ": " + err);
      Value have = f->field->get(*f->instance);
      bool ok;
      if (op == "==" || op == "!=") {
        bool eq = Compare(have, *want) ? *Compare(have, *want) == 0 : have == *want;
        ok = (op == "==") == eq;
      } else {
        auto c = Compare(have, *want);
        if (!c)
          return Error(n, "'" + op + "' needs a number field; " + w[1] + " is " +
                              ValueTypeName(f->field->type));
        ok = op == "<" ? *c < 0 : op == "<=" ? *c <= 0 : op == ">" ? *c > 0 : *c >= 0;
      }
      if (ok) {
        out_ << "ok\n";
      } else {
        out_ << "FAILED: line " << n << ": expected " << w[1] << " " << op << " " << w[3]
             << ", got " << FormatValue(have) << "\n";
        failedExpectation_ = true;
      }
    } else if (cmd == "quit") {
      if (!argc(0)) return Error(n, "usage: quit");
      return false;
    } else {
      return Error(n, "unknown command '" + cmd + "'");
    }
  } catch (const std::exception& e) {
    err_ << "line " << n << ": error while running '" << cmd << "': " << e.what() << "\n";
    runtimeError_ = true;
    return false;
  }
  return !engine_.platform().quitRequested();
}

int RunConsoleScript(Engine& engine, const std::string& file, std::ostream& out,
                     std::ostream& err) {
  std::ifstream f;
  std::istream* in = &std::cin;
  if (file != "-") {
    f.open(file);
    if (!f) {
      err << "quillmere: cannot read script " << file << "\n";
      return 2;
    }
    in = &f;
  }
  Console c(engine, out, err);
  std::string line;
  int n = 0;
  while (std::getline(*in, line)) {
    ++n;
    if (!c.RunLine(line, n)) break;
  }
  out.flush();
  return c.exitStatus();
}

}  // namespace qe
