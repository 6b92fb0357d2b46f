#pragma once
// Dynamically typed values for the field and method table that the console, the save file
// and scene bindings share.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace qe {

enum class ValueType { Bool, Int, Float, Double, String, Vec2, Vec3, Object };
const char* ValueTypeName(ValueType t);

using Value = std::variant<bool, int, float, double, std::string, Vec2, Vec3, ObjectRef>;

ValueType TypeOf(const Value& v);

// Console notation: bools true/false, floats with 9 significant digits, strings in double
// quotes, vectors "(x, y)", object references as the object's name or null.
std::string FormatValue(const Value& v);

// Parses text in console notation as a value of the given type; object names are looked up
// in the scene. Returns nullopt and sets error when the text does not fit.
std::optional<Value> ParseValue(std::string_view text, ValueType type, const Scene& scene,
                                std::string* error);

// Splits a command line into words; double-quoted strings and parenthesised vectors stay one
// word (quotes kept). Returns false on an unterminated quote or parenthesis.
bool SplitWords(std::string_view line, std::vector<std::string>& out, std::string* error);

std::string Unquote(std::string_view word);

}  // namespace qe
