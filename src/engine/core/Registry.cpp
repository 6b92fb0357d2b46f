#include "engine/core/Registry.h"

#include <algorithm>

namespace qe {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view n) const {
  std::vector<const MethodInfo*> out;
  for (auto& m : methods)
    if (m.name == n) out.push_back(&m);
  return out;
}

void Registry::Register(Ref<Component> instance, const TypeInfo* type) {
  Unregister(instance);
  entries_.push_back({instance, type});
}

void Registry::Unregister(Ref<Component> instance) {
  std::erase_if(entries_, [&](const Entry& e) { return e.instance == instance; });
}

namespace {
// "Type.name" → ("Type", "name"); a bare name → ("", name).
std::pair<std::string_view, std::string_view> SplitQualified(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {{}, name};
  return {name.substr(0, dot), name.substr(dot + 1)};
}
}  // namespace

std::optional<Registry::FieldHit> Registry::FindField(std::string_view name) const {
  auto [type, field] = SplitQualified(name);
  for (auto& e : entries_) {
    Component* c = e.instance.get();
    if (!c || (!type.empty() && e.type->name != type)) continue;
    if (const FieldInfo* f = e.type->FindField(field)) return FieldHit{c, f};
  }
  return std::nullopt;
}

std::vector<Registry::MethodHit> Registry::FindMethods(std::string_view name) const {
  auto [type, method] = SplitQualified(name);
  std::vector<MethodHit> out;
  for (auto& e : entries_) {
    Component* c = e.instance.get();
    if (!c || (!type.empty() && e.type->name != type)) continue;
    for (const MethodInfo* m : e.type->FindMethods(method)) out.push_back({c, m});
    if (!out.empty()) break;  // the first instance that has it answers
  }
  return out;
}

std::vector<Registry::FieldHit> Registry::AllFields() const {
  std::vector<FieldHit> out;
  for (auto& e : entries_)
    if (Component* c = e.instance.get())
      for (auto& f : e.type->fields) out.push_back({c, &f});
  return out;
}

}  // namespace qe
