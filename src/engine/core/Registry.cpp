/*
 * Turns textual names into live component instances plus their field, list or method descriptions.
 * Registrations go into an ordered list, and a side map from handle to type lets copies inherit
 * their source's type. Look-ups split the name at the dot: a type part with '#' goes through
 * Address and Instances, while other names scan the list for the first match. Results point into
 * the TypeInfo tables, which are not owned here and must outlive the registry and stay unchanged
 * while in use.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <charconv>

namespace qe {

// The result points into the fields vector, so adding a field later can invalidate it. With
// duplicate names the first one wins.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const ListFieldInfo* TypeInfo::FindList(std::string_view n) const {
  for (auto& l : lists)
    if (l.name == n) return &l;
  return nullptr;
}

// Returns all overloads that share the name, in the order they were described.
std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view n) const {
  std::vector<const MethodInfo*> out;
  for (auto& m : methods)
    if (m.name == n) out.push_back(&m);
  return out;
}

// Registration order decides which instance answers a bare name and what N means in "Type#N", so
// new entries go at the back.
void Registry::Register(Ref<Component> instance, const TypeInfo* type) {
  // Re-registering moves an instance to the end.
  if (typeOf_.count(Key(instance)))
    std::erase_if(entries_, [&](const Entry& e) { return e.instance == instance; });
  entries_.push_back({instance, type});
  typeOf_[Key(instance)] = type;
  // Sweeping only at a threshold keeps registration cheap on average. If 50 entries survive, the
  // next sweep waits for 100; if 20 survive, it waits for 64.
  if (entries_.size() >= purgeAt_) {
    std::erase_if(entries_, [&](const Entry& e) {
      if (e.instance) return false;
      // The dead handle still holds its old index and generation, so this removes its own key and
      // not that of a newer component in the same slot.
      typeOf_.erase(Key(e.instance));
      return true;
    });
    purgeAt_ = std::max<size_t>(64, entries_.size() * 2);
  }
  if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
}

// The type stays in types_, so Instances then reports an empty list rather than an unknown type.
void Registry::Unregister(Ref<Component> instance) {
  typeOf_.erase(Key(instance));
  std::erase_if(entries_, [&](const Entry& e) { return e.instance == instance; });
}

// A source that was never registered is skipped without an error, since Scene::Instantiate passes
// in all the components it copies.
void Registry::RegisterCopy(const Component& source, Ref<Component> copy) {
  auto it = typeOf_.find(Key(source.baseRef()));
  if (it == typeOf_.end()) return;
  const TypeInfo* type = it->second;
  Register(copy, type);
}

namespace {
// "Type.name" → ("Type", "name"); a bare name → ("", name).
std::pair<std::string_view, std::string_view> SplitQualified(std::string_view name) {
  // Splits at the first dot only: "Fish#2.speed" gives ("Fish#2", "speed").
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {{}, name};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// An object marked for destruction is still alive until the scene flushes, so the flag has to be
// tested as well as the handle.
bool Addressable(const Component& c) {
  const GameObject& g = c.gameObject();
  return !g.pendingDestroy() && g.activeInHierarchy();
}

template <class T>
T Fail(std::string* error, std::string why, T nothing = {}) {
  if (error) *error = std::move(why);
  return nothing;
}
}  // namespace

// Builds the list afresh on each call, so an instance's number shifts when an older one is
// destroyed or switched off.
std::optional<std::vector<Component*>> Registry::Instances(std::string_view type) const {
  if (std::none_of(types_.begin(), types_.end(),
                   [&](const TypeInfo* t) { return t->name == type; }))
    return std::nullopt;
  std::vector<Component*> out;
  for (auto& e : entries_)
    if (Component* c = e.instance.get(); c && e.type->name == type && Addressable(*c))
      out.push_back(c);
  return out;
}

std::pair<Component*, const TypeInfo*> Registry::Address(std::string_view address,
                                                         std::string* error) const {
  using Hit = std::pair<Component*, const TypeInfo*>;
  std::string quoted = "'";  // built by appending: GCC 12 misreports "literal" + string
  quoted.append(address).append("'");
  size_t hash = address.find('#');
  // Without a '#', hash is npos and hash + 1 wraps to 0, so digits is the whole address. That
  // keeps substr in range, and the test below rejects the address.
  std::string_view type = address.substr(0, hash), digits = address.substr(hash + 1);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The number must use up all the digits: "Fish#", "Fish#2x" and a value too large for int are
  // refused.
  if (hash == std::string_view::npos || type.empty() || ec != std::errc() ||
      end != digits.data() + digits.size())
    return Fail<Hit>(error, "bad instance address " + quoted + " (Type#N, N a whole number)");
  auto list = Instances(type);
  if (!list)
    return Fail<Hit>(error, "unknown type '" + std::string(type) + "' in " + quoted +
                                " (no instance of it was ever registered)");
  int count = static_cast<int>(list->size());
  // With three instances, -1 becomes 2 and -3 becomes 0, while -4 becomes -1 and is out of range.
  int index = n < 0 ? n + count : n;
  if (index < 0 || index >= count) {
    std::string t(type), k = std::to_string(count);
    std::string have = count == 0   ? "there are no " + t + " instances"
                       : count == 1 ? "there is 1 " + t + " instance (#0 or #-1)"
                                    : "there are " + k + " " + t + " instances (#0 to #" +
                                          std::to_string(count - 1) + ", or #-" + k + " to #-1)";
    return Fail<Hit>(error, quoted + " is out of range: " + have);
  }
  Component* c = (*list)[index];
  // Instances returns only components, so the entry is looked up again to get the type table it
  // was registered with.
  for (auto& e : entries_)
    if (e.instance.get() == c) return {c, e.type};
  return {};
}

Component* Registry::FindInstance(std::string_view address, std::string* error) const {
  return Address(address, error).first;
}

std::optional<Registry::FieldHit> Registry::FindField(std::string_view name,
                                                      std::string* error) const {
  auto [type, field] = SplitQualified(name);
  if (type.find('#') != std::string_view::npos) {
    auto [c, t] = Address(type, error);
    // A valid address whose type lacks the field returns nothing and leaves *error untouched; only
    // Address writes a reason.
    const FieldInfo* f = c ? t->FindField(field) : nullptr;
    if (!f) return std::nullopt;
    return FieldHit{c, f};
  }
  for (auto& e : entries_) {
    Component* c = e.instance.get();
    // Only destroyed instances are skipped here. An inactive object can answer a name without '#',
    // though it has no number in "Type#N".
    if (!c || (!type.empty() && e.type->name != type)) continue;
    if (const FieldInfo* f = e.type->FindField(field)) return FieldHit{c, f};
  }
  return std::nullopt;
}

std::optional<Registry::ListHit> Registry::FindList(std::string_view name,
                                                    std::string* error) const {
  auto [type, list] = SplitQualified(name);
  if (type.find('#') != std::string_view::npos) {
    auto [c, t] = Address(type, error);
    const ListFieldInfo* l = c ? t->FindList(list) : nullptr;
    if (!l) return std::nullopt;
    return ListHit{c, l};
  }
  for (auto& e : entries_) {
    Component* c = e.instance.get();
    if (!c || (!type.empty() && e.type->name != type)) continue;
    if (const ListFieldInfo* l = e.type->FindList(list)) return ListHit{c, l};
  }
  return std::nullopt;
}

std::vector<Registry::MethodHit> Registry::FindMethods(std::string_view name,
                                                       std::string* error) const {
  auto [type, method] = SplitQualified(name);
  std::vector<MethodHit> out;
  if (type.find('#') != std::string_view::npos) {
    // All overloads come from the one addressed instance, leaving the caller to choose among them.
    if (auto [c, t] = Address(type, error); c)
      for (const MethodInfo* m : t->FindMethods(method)) out.push_back({c, m});
    return out;
  }
  for (auto& e : entries_) {
    Component* c = e.instance.get();
    if (!c || (!type.empty() && e.type->name != type)) continue;
    for (const MethodInfo* m : e.type->FindMethods(method)) out.push_back({c, m});
    if (!out.empty()) break;  // the first instance that has it answers
  }
  return out;
}

// Includes inactive objects, and repeats a field once per live instance, in registration order.
std::vector<Registry::FieldHit> Registry::AllFields() const {
  std::vector<FieldHit> out;
  for (auto& e : entries_)
    if (Component* c = e.instance.get())
      for (auto& f : e.type->fields) out.push_back({c, &f});
  return out;
}

}  // namespace qe
