#pragma once
// A JSON content file read with the line of every value remembered, so that a check made
// after parsing can still say "file:line: what is wrong".
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace qe {

using Json = nlohmann::ordered_json;

// A content file that cannot be used; the message names the file (and line where known).
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonDocument {
 public:
  // Throws AssetError for an unreadable file or bad JSON (with the line).
  static JsonDocument Load(const std::string& path);
  static JsonDocument Parse(const std::string& text, const std::string& sourceName);

  const Json& root() const { return *root_; }
  const std::string& source() const { return source_; }
  int LineOf(const Json& node) const;
  // "file:line" for a node of this document.
  std::string Where(const Json& node) const;
  [[noreturn]] void Fail(const Json& node, const std::string& message) const;
  // Fails on the first key of object that is not allowed ("type" and "comment" always are),
  // so a typo in a content file is reported instead of silently ignored. With an owner the
  // message reads "<owner> has no setting "key"".
  void CheckKeys(const Json& object, std::initializer_list<const char*> allowed,
                 const std::string& owner = {}) const;

  // Checked readers: a missing key gives the default; a value of the wrong type fails with
  // the file and line.
  const Json& Require(const Json& object, const char* key) const;
  float Float(const Json& object, const char* key, float fallback) const;
  int Int(const Json& object, const char* key, int fallback) const;
  bool Bool(const Json& object, const char* key, bool fallback) const;
  std::string String(const Json& object, const char* key, const std::string& fallback) const;
  Vec2 Vector2(const Json& object, const char* key, Vec2 fallback) const;
  Vec2 Vector2(const Json& node) const;                                         // [x, y]
  Color ColorValue(const Json& object, const char* key, Color fallback) const;  // "#rrggbb[aa]"

 private:
  std::string source_;
  std::unique_ptr<Json> root_;
  std::unordered_map<const Json*, int> lines_;
};

}  // namespace qe
