/*
 * Turns a Value into console notation and back, and cuts a command line into words for such text.
 * FormatValue and ParseValue mirror each other: Unquote undoes the escapes Quote adds, and finite
 * numbers get enough digits to come back exactly. An object reference travels as a name, so
 * reading one needs the scene. Number faults pass up from ParseDouble through ParseVector as
 * codes, and ParseValue words them; the functions keep no state between calls.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace qe {

const char* ValueTypeName(ValueType t) {
  switch (t) {
    case ValueType::Bool:
      return "bool";
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::Double:
      return "double";
    case ValueType::String:
      return "string";
    case ValueType::Vec2:
      return "vector2";
    case ValueType::Vec3:
      return "vector3";
    case ValueType::Object:
      return "object";
  }
  return "?";
}

// The variant's index is the enum value, so ValueType and the alternatives of Value must stay in
// the same order; a type added to one needs the same place in the other.
ValueType TypeOf(const Value& v) {
  return static_cast<ValueType>(v.index());
}

namespace {
// Callers pass 9 digits for a float and 17 for a double, the least that brings every finite value
// back unchanged: 0.1f prints as 0.100000001. The words for NaN and infinity are for display;
// ParseDouble refuses them.
std::string FormatFloat(double f, int digits) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, f);
  return buf;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    // A line break becomes a backslash and an n, which keeps the formatted value on one line.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// How a number's text fails: not a number at all, or a number no field can hold (a NaN or an
// infinity, met by the camera and every sum it enters, would spread through the game).
enum class NumberFault { None, NotANumber, NotFinite, BeyondFloat };

// Succeeds only if the whole trimmed text is one number, so "1.5x" fails. out may be overwritten
// even on failure.
NumberFault ParseDouble(std::string_view s, bool toFloat, double& out) {
  s = Trim(s);
  if (s.empty()) return NumberFault::NotANumber;
  // strtod needs a terminating zero, which a string_view does not promise.
  std::string tmp(s);
  char* end = nullptr;
  out = std::strtod(tmp.c_str(), &end);
  if (!end || end == tmp.c_str() || *end != '\0') return NumberFault::NotANumber;
  // Catches a typed "inf" or "nan" and also overflow, since strtod turns 1e999 into infinity.
  if (!std::isfinite(out)) return NumberFault::NotFinite;
  // 1e39 is a finite double but an infinite float.
  if (toFloat && !std::isfinite(static_cast<float>(out))) return NumberFault::BeyondFloat;
  return NumberFault::None;
}

std::string NumberFaultText(NumberFault f, std::string_view text, const char* expected) {
  const std::string got = "'" + std::string(Trim(text)) + "'";
  switch (f) {
    case NumberFault::NotFinite:
      return "expected a finite number, got " + got;
    case NumberFault::BeyondFloat:
      return "expected a number within a float's range (about 3.4e38 either way), got " + got;
    default:
      return "expected " + std::string(expected) + ", got " + got;
  }
}

// Reads n parts, 2 or 3, between the parentheses. For "(1, 2)" with n = 3 it fills out[0] and
// out[1] and leaves out[2] alone, so the caller must have zeroed it.
NumberFault ParseVector(std::string_view s, int n, float out[3]) {
  s = Trim(s);
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return NumberFault::NotANumber;
  s = s.substr(1, s.size() - 2);
  int i = 0;
  while (true) {
    size_t comma = s.find(',');
    std::string_view part = s.substr(0, comma);
    double d;
    // Checked before the write below, so a surplus part never lands past the n floats.
    if (i >= n) return NumberFault::NotANumber;
    if (NumberFault f = ParseDouble(part, true, d); f != NumberFault::None) return f;
    out[i++] = static_cast<float>(d);
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  // A 2D vector stands for a 3D one with z 0.
  return i == n || (n == 3 && i == 2) ? NumberFault::None : NumberFault::NotANumber;
}
}  // namespace

std::string FormatValue(const Value& v) {
  switch (TypeOf(v)) {
    case ValueType::Bool:
      return std::get<bool>(v) ? "true" : "false";
    case ValueType::Int:
      return std::to_string(std::get<int>(v));
    case ValueType::Float:
      return FormatFloat(std::get<float>(v), 9);
    case ValueType::Double:
      return FormatFloat(std::get<double>(v), 17);
    case ValueType::String:
      return Quote(std::get<std::string>(v));
    case ValueType::Vec2: {
      Vec2 p = std::get<Vec2>(v);
      return std::string("(").append(FormatFloat(p.x, 9)).append(", ").append(FormatFloat(p.y, 9)) +
             ")";
    }
    case ValueType::Vec3: {
      Vec3 p = std::get<Vec3>(v);
      return std::string("(")
          .append(FormatFloat(p.x, 9))
          .append(", ")
          .append(FormatFloat(p.y, 9))
          .append(", ")
          .append(FormatFloat(p.z, 9))
          .append(")");
    }
    case ValueType::Object: {
      GameObject* g = std::get<ObjectRef>(v).get();
      // The quotes keep an object named null, written "null", apart from the bare word for no
      // object.
      return g ? Quote(g->name()) : "null";
    }
  }
  return "";
}

// Text without quotes at both ends comes back unchanged, which lets ParseValue accept a bare
// object name.
std::string Unquote(std::string_view w) {
  if (w.size() < 2 || w.front() != '"' || w.back() != '"') return std::string(w);
  std::string out;
  for (size_t i = 1; i + 1 < w.size(); ++i) {
    // The bound keeps the closing quote from being taken as escaped: a backslash right before it
    // stays a plain backslash.
    if (w[i] == '\\' && i + 2 < w.size()) {
      ++i;
      out += w[i] == 'n' ? '\n' : w[i];
    } else {
      out += w[i];
    }
  }
  return out;
}

std::optional<Value> ParseValue(std::string_view text, ValueType type, const Scene& scene,
                                std::string* error) {
  text = Trim(text);
  auto fail = [&](const char* what) -> std::optional<Value> {
    if (error) *error = "expected " + std::string(what) + ", got '" + std::string(text) + "'";
    return std::nullopt;
  };
  switch (type) {
    case ValueType::Bool:
      if (text == "true") return Value(true);
      if (text == "false") return Value(false);
      return fail("true or false");
    case ValueType::Int: {
      int i = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
      // Leftover characters, as in "3.5", and values outside int's range both fail here.
      if (ec != std::errc() || p != text.data() + text.size()) return fail("a whole number");
      return Value(i);
    }
    case ValueType::Float:
    case ValueType::Double: {
      double d;
      const NumberFault f = ParseDouble(text, type == ValueType::Float, d);
      if (f != NumberFault::None) {
        if (error) *error = NumberFaultText(f, text, "a number");
        return std::nullopt;
      }
      return type == ValueType::Float ? Value(static_cast<float>(d)) : Value(d);
    }
    case ValueType::String:
      if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return fail("a double-quoted string");
      return Value(Unquote(text));
    case ValueType::Vec2:
    case ValueType::Vec3: {
      const bool two = type == ValueType::Vec2;
      float v[3] = {0, 0, 0};
      const NumberFault f = ParseVector(text, two ? 2 : 3, v);
      if (f != NumberFault::None) {
        if (error)
          *error = NumberFaultText(f, text, two ? "a vector (x, y)" : "a vector (x, y, z)");
        return std::nullopt;
      }
      return two ? Value(Vec2{v[0], v[1]}) : Value(Vec3{v[0], v[1], v[2]});
    }
    case ValueType::Object: {
      // Compared before unquoting, so "null" in quotes is still looked up as an object's name.
      if (text == "null") return Value(ObjectRef{});
      std::string name = Unquote(text);
      ObjectRef r = scene.Find(name);
      if (!r) {
        if (error) *error = "no object named '" + name + "'";
        return std::nullopt;
      }
      return Value(r);
    }
  }
  return std::nullopt;
}

// Appends to out without clearing it; on failure the words found so far remain there.
bool SplitWords(std::string_view line, std::vector<std::string>& out, std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    size_t start = i;
    // A quote or parenthesis groups only at the start of a word: a"b c" splits at the space.
    if (c == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') i += (line[i] == '\\' ? 2 : 1);
      // Stepping over an escaped pair can carry i one past the end, hence >= and not ==.
      if (i >= line.size()) {
        if (error) *error = "unterminated string";
        return false;
      }
      ++i;
    } else if (c == '(') {
      while (i < line.size() && line[i] != ')') ++i;
      if (i >= line.size()) {
        if (error) *error = "unterminated vector";
        return false;
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    }
    out.emplace_back(line.substr(start, i - start));
  }
  return true;
}

}  // namespace qe
