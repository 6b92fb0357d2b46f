/*
 * Parses JSON text into a tree and keeps a side table from node address to line number, which the
 * checked readers use in their error messages. Parse drives Builder through the parser's events
 * while the iterator counts newlines into a shared integer. Builder lists lines in document order,
 * and AssignLines then pairs that list with the finished tree. Readers look up a member, check its
 * type and pass failures to Fail, which throws an AssetError.
 */
#include "engine/core/JsonDocument.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace qe {

namespace {

// Counts the newlines the parser has consumed, so each event knows its line.
struct LineCountingIterator {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* p = nullptr;
  // Points at a counter shared by all copies of the iterator, so the parser's own copy still
  // updates the line that Builder reads. A second pass over the same text would count its newlines
  // again.
  int* line = nullptr;
  reference operator*() const { return *p; }
  LineCountingIterator& operator++() {
    if (*p == '\n') ++*line;
    ++p;
    return *this;
  }
  LineCountingIterator operator++(int) {
    auto old = *this;
    ++*this;
    return old;
  }
  bool operator==(const LineCountingIterator& o) const { return p == o.p; }
  bool operator!=(const LineCountingIterator& o) const { return p != o.p; }
};

// Builds the tree and records, in document order, the line each value starts on.
class Builder : public nlohmann::json_sax<Json> {
 public:
  explicit Builder(const int* line) : line_(line) {}
  Json root;
  // One entry per value, containers included, each added before the entries of its contents.
  // AssignLines relies on exactly this order.
  std::vector<int> valueLines;
  std::string duplicateKey;
  int duplicateLine = 0;
  std::string error;

  bool null() override { return Add(nullptr); }
  bool boolean(bool v) override { return Add(v); }
  bool number_integer(number_integer_t v) override { return Add(v); }
  bool number_unsigned(number_unsigned_t v) override { return Add(v); }
  bool number_float(number_float_t v, const string_t&) override { return Add(v); }
  bool string(string_t& v) override { return Add(v); }
  // JSON text has no binary values; this override only completes the interface.
  bool binary(binary_t&) override { return Add(nullptr); }
  // The new container becomes the parent of what follows until end_object pops it.
  bool start_object(std::size_t) override {
    Json* j = Add(Json::object());
    stack_.push_back(j);
    return j != nullptr;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    Json* j = Add(Json::array());
    stack_.push_back(j);
    return j != nullptr;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  // Returning false stops the parse. Accepting a repeated key would overwrite the first value in
  // its slot, leaving more recorded lines than nodes and shifting the line of everything after it.
  bool key(string_t& k) override {
    if (stack_.back()->contains(k)) {
      duplicateKey = k;
      duplicateLine = *line_;
      return false;
    }
    key_ = k;
    keyLine_ = *line_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    error = ex.what();
    return false;
  }

 private:
  // Puts the value at the root, under the pending key or at the end of an array, and returns its
  // address. That address is never null, so the scalar events, which convert it to bool, let
  // parsing continue.
  template <class V>
  Json* Add(V&& v) {
    int line = *line_;
    if (stack_.empty()) {
      root = Json(std::forward<V>(v));
      valueLines.push_back(line);
      return &root;
    }
    Json* parent = stack_.back();
    if (parent->is_object()) {
      // An object member is recorded on its key's line, even if the value begins further down.
      valueLines.push_back(keyLine_);
      Json& slot = (*parent)[key_];
      slot = Json(std::forward<V>(v));
      return &slot;
    }
    valueLines.push_back(line);
    parent->push_back(Json(std::forward<V>(v)));
    return &parent->back();
  }
  const int* line_;
  // Open containers, innermost last. The pointers hold because only the innermost one grows: a
  // parent gets its next element, which may move its storage, after the child has been popped.
  std::vector<Json*> stack_;
  std::string key_;
  int keyLine_ = 1;
};

void AssignLines(const Json& node, const std::vector<int>& lines, size_t& next,
                 std::unordered_map<const Json*, int>& out) {
  if (next < lines.size()) out[&node] = lines[next];
  ++next;
  if (node.is_object())
    for (auto& [k, v] : node.items()) AssignLines(v, lines, next, out);
  else if (node.is_array())
    for (auto& v : node) AssignLines(v, lines, next, out);
}

}  // namespace

JsonDocument JsonDocument::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot read the file (missing or unreadable)");
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

JsonDocument JsonDocument::Parse(const std::string& text, const std::string& sourceName) {
  int line = 1;
  Builder b(&line);
  LineCountingIterator first{text.data(), &line}, last{text.data() + text.size(), &line};
  bool ok = Json::sax_parse(first, last, &b);
  // Tested before ok, because a duplicate also makes sax_parse return false but leaves no parser
  // message in error.
  if (!b.duplicateKey.empty())
    throw AssetError(sourceName + ":" + std::to_string(b.duplicateLine) + ": key \"" +
                     b.duplicateKey + "\" appears twice");
  if (!ok) {
    std::string what = b.error;
    // Keep the parser's own description, without its byte-offset preamble.
    if (auto p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
    throw AssetError(sourceName + ":" + std::to_string(line) + ": bad JSON: " + what);
  }
  JsonDocument doc;
  doc.source_ = sourceName;
  // The root gets its final heap address before lines are assigned, since the table is keyed by
  // address. Owning it through a pointer keeps those addresses valid when the document is moved.
  doc.root_ = std::make_unique<Json>(std::move(b.root));
  size_t next = 0;
  AssignLines(*doc.root_, b.valueLines, next, doc.lines_);
  return doc;
}

// Finds the node by address, not by value, so pass a reference into this document: a copied node
// gives 0, and Where then names the file alone.
int JsonDocument::LineOf(const Json& node) const {
  auto it = lines_.find(&node);
  return it == lines_.end() ? 0 : it->second;
}

std::string JsonDocument::Where(const Json& node) const {
  int line = LineOf(node);
  return line ? source_ + ":" + std::to_string(line) : source_;
}

void JsonDocument::Fail(const Json& node, const std::string& message) const {
  throw AssetError(Where(node) + ": " + message);
}

void JsonDocument::CheckKeys(const Json& object, std::initializer_list<const char*> allowed,
                             const std::string& owner) const {
  if (!object.is_object()) Fail(object, "expected an object");
  for (auto& [key, value] : object.items()) {
    bool ok = key == "type" || key == "comment";
    for (const char* a : allowed) ok = ok || key == a;
    if (ok) continue;
    // Reporting the value gives the line of its key. With owner "Mover" and key "sped" the message
    // ends: Mover has no setting "sped".
    Fail(value,
         owner.empty() ? "unknown key \"" + key + "\"" : owner + " has no setting \"" + key + "\"");
  }
}

// The result refers into the tree, so it can be passed on to Fail or LineOf. A key whose value is
// null counts as present.
const Json& JsonDocument::Require(const Json& object, const char* key) const {
  if (!object.is_object()) Fail(object, "expected an object");
  auto it = object.find(key);
  if (it == object.end()) Fail(object, std::string("missing \"") + key + "\"");
  return *it;
}

namespace {
// Null means the key is absent. An explicit JSON null is returned as a node, so it fails the
// reader's type check instead of selecting the fallback.
const Json* Member(const JsonDocument& doc, const Json& object, const char* key) {
  if (!object.is_object()) doc.Fail(object, "expected an object");
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

float JsonDocument::Float(const Json& object, const char* key, float fallback) const {
  const Json* v = Member(*this, object, key);
  if (!v) return fallback;
  // Whole numbers pass as well, so 2 and 2.5 are both accepted.
  if (!v->is_number()) Fail(*v, std::string("\"") + key + "\" must be a number");
  return v->get<float>();
}

int JsonDocument::Int(const Json& object, const char* key, int fallback) const {
  const Json* v = Member(*this, object, key);
  if (!v) return fallback;
  // Goes by how the number is written: 3 is accepted, 3.0 is refused.
  if (!v->is_number_integer()) Fail(*v, std::string("\"") + key + "\" must be a whole number");
  return v->get<int>();
}

bool JsonDocument::Bool(const Json& object, const char* key, bool fallback) const {
  const Json* v = Member(*this, object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(*v, std::string("\"") + key + "\" must be true or false");
  return v->get<bool>();
}

std::string JsonDocument::String(const Json& object, const char* key,
                                 const std::string& fallback) const {
  const Json* v = Member(*this, object, key);
  if (!v) return fallback;
  if (!v->is_string()) Fail(*v, std::string("\"") + key + "\" must be a string");
  return v->get<std::string>();
}

Vec2 JsonDocument::Vector2(const Json& node) const {
  if (!node.is_array() || node.size() != 2 || !node[0].is_number() || !node[1].is_number())
    Fail(node, "expected a vector [x, y]");
  return {node[0].get<float>(), node[1].get<float>()};
}

Vec2 JsonDocument::Vector2(const Json& object, const char* key, Vec2 fallback) const {
  const Json* v = Member(*this, object, key);
  return v ? Vector2(*v) : fallback;
}

Color JsonDocument::ColorValue(const Json& object, const char* key, Color fallback) const {
  const Json* v = Member(*this, object, key);
  if (!v) return fallback;
  // Fail throws, so the code after a call to bad() can rely on the check having passed.
  auto bad = [&] {
    Fail(*v, std::string("\"") + key + "\" must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
  };
  if (!v->is_string()) bad();
  std::string s = v->get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') bad();
  // Reads two hex digits from position i, in either case. "#ff8000" gives 15*16+15 = 255, 8*16+0 =
  // 128 and 0; with seven characters there is no alpha pair, so alpha is 255.
  auto hex = [&](size_t i) {
    int out = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = s[k];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) bad();
      out = out * 16 + d;
    }
    return out;
  };
  return Color::From8(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
}

}  // namespace qe
