/*
 * Turns text such as a method name with constants into a UIBinding, and later calls the registered
 * method it names. Parse cuts off the name, splits the arguments, guesses each one's type from its
 * spelling and converts it once. Invoke then tries the registry's matches in turn, fitting the
 * stored constants to each parameter list. Names are looked up at call time, so a binding can be
 * parsed before anything has registered its method.
 */
#include "engine/ui/UIBinding.h"

#include <cctype>
#include <cstdio>

#include "engine/Engine.h"

namespace qe {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Dots are allowed so that a qualified name passes; an empty name or a leading digit is refused.
bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  return !std::isdigit(static_cast<unsigned char>(s.front()));
}

// Splits an argument list at top-level commas (not inside quotes or parentheses).
bool SplitArgs(std::string_view s, std::vector<std::string_view>& out) {
  // For 1, "a,b", (1, 2) this gives three parts, because the commas inside the quotes and the
  // parentheses are passed over. Inside quotes a backslash skips the next character, so an escaped
  // quote does not end the text.
  int depth = 0;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      if (c == '\\' && i + 1 < s.size())
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // A closing parenthesis with no opener fails at once; otherwise a later opener could bring
      // the depth back to zero and hide it.
      if (--depth < 0) return false;
    } else if (c == ',' && depth == 0) {
      out.push_back(Trim(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  if (quoted || depth != 0) return false;
  // The last part has no comma after it and is added here. A trailing comma therefore yields an
  // empty part, which Parse reports as an empty argument.
  out.push_back(Trim(s.substr(start)));
  return true;
}

// Picks a type from the spelling and leaves the conversion to ParseValue. The argument must not be
// empty, since front() is read; Parse checks that first. The order of tests matters: true and
// false contain an e, and quoted text may contain dots, so both are decided before the float rule.
std::optional<Value> ParseLiteral(std::string_view a, const Scene& scene, std::string* error) {
  ValueType type;
  if (a == "true" || a == "false") {
    type = ValueType::Bool;
  } else if (a.front() == '"') {
    type = ValueType::String;
  } else if (a.front() == '(') {
    // One comma, as in (1, 2), means Vec2; two or more, as in (1, 2, 3), mean Vec3.
    size_t commas = 0;
    for (char c : a) commas += c == ',';
    type = commas >= 2 ? ValueType::Vec3 : ValueType::Vec2;
  } else if (a.find_first_of(".eE") != std::string_view::npos || a == "NaN" ||
             a.find("Infinity") != std::string_view::npos) {
    type = ValueType::Float;
  } else if (std::isdigit(static_cast<unsigned char>(a.front())) || a.front() == '-' ||
             a.front() == '+') {
    type = ValueType::Int;
  } else {
    if (error) *error = "cannot read argument '" + std::string(a) + "' (quote text)";
    return std::nullopt;
  }
  return ParseValue(a, type, scene, error);
}

// Fits a constant argument to a parameter type; whole numbers and floats widen.
std::optional<Value> Fit(const Value& v, ValueType want) {
  ValueType have = TypeOf(v);
  if (have == want) return v;
  if (have == ValueType::Int && want == ValueType::Float)
    return Value(static_cast<float>(std::get<int>(v)));
  if (have == ValueType::Int && want == ValueType::Double)
    return Value(static_cast<double>(std::get<int>(v)));
  if (have == ValueType::Float && want == ValueType::Double)
    return Value(static_cast<double>(std::get<float>(v)));
  if (have == ValueType::Double && want == ValueType::Float)
    return Value(static_cast<float>(std::get<double>(v)));
  // There is no narrowing to whole numbers: a constant written 2.5 does not fit an int parameter,
  // while 20 fits a float one as 20.0.
  return std::nullopt;
}

}  // namespace

bool UIBinding::Parse(std::string_view text, const Scene& scene, UIBinding& out,
                      std::string* error) {
  text = Trim(text);
  // Built up in a local, so out keeps its old value when parsing fails.
  UIBinding b;
  size_t open = text.find('(');
  std::string_view name = Trim(text.substr(0, open));
  if (!IsIdentifier(name)) {
    if (error) *error = "expected a method name in '" + std::string(text) + "'";
    return false;
  }
  b.method = std::string(name);
  if (open != std::string_view::npos) {
    if (text.back() != ')') {
      if (error) *error = "missing ')' in '" + std::string(text) + "'";
      return false;
    }
    // The 2 accounts for both parentheses: in F(20), open is 1 and the size is 5, which leaves 2
    // characters.
    std::string_view inner = Trim(text.substr(open + 1, text.size() - open - 2));
    if (!inner.empty()) {
      std::vector<std::string_view> parts;
      if (!SplitArgs(inner, parts)) {
        if (error) *error = "unbalanced quotes or parentheses in '" + std::string(text) + "'";
        return false;
      }
      for (auto p : parts) {
        std::string err;
        auto v = p.empty() ? std::nullopt : ParseLiteral(p, scene, &err);
        if (!v) {
          if (error)
            *error = "in '" + std::string(text) + "': " + (err.empty() ? "empty argument" : err);
          return false;
        }
        b.args.push_back(*v);
      }
    }
  }
  out = std::move(b);
  return true;
}

bool UIBinding::Invoke(Engine& engine) const {
  auto hits = engine.registry().FindMethods(method);
  for (auto& h : hits) {
    // Overloads are told apart by argument count first, then by whether every constant fits.
    if (h.method->params.size() != args.size()) continue;
    std::vector<Value> fitted;
    for (size_t i = 0; i < args.size(); ++i) {
      auto v = Fit(args[i], h.method->params[i]);
      if (!v) break;
      fitted.push_back(*v);
    }
    // A constant that did not fit ended the loop early, so a short list means this candidate is
    // passed over.
    if (fitted.size() != args.size()) continue;
    h.method->invoke(*h.instance, fitted);
    return true;
  }
  // The flag sits behind a shared pointer, so it can be set from this const method and silences
  // every copy of the binding as well.
  if (!*reported_) {
    *reported_ = true;
    if (hits.empty())
      std::fprintf(stderr, "UI binding %s: no registered method named '%s'\n", ToString().c_str(),
                   method.c_str());
    else
      std::fprintf(stderr, "UI binding %s: method '%s' does not take these arguments\n",
                   ToString().c_str(), method.c_str());
  }
  return false;
}

std::string UIBinding::ToString() const {
  std::string s = method + "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + FormatValue(args[i]);
  return s + ")";
}

void InvokeAll(Engine& engine, const std::vector<UIBinding>& bindings) {
  // A copy, so a handler that edits or destroys the control does not pull the list away.
  std::vector<UIBinding> copy = bindings;
  for (auto& b : copy) b.Invoke(engine);
}

}  // namespace qe
