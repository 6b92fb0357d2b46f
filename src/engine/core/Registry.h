#pragma once
// The one table of fields and methods that the console (get/set/call/dump), the save file
// and the scene's control bindings all read. A component type describes itself once with a
// TypeBuilder; instances are registered so their names can be looked up.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace qe {

enum FieldFlags : unsigned { kFieldNone = 0, kFieldSaved = 1 };

struct FieldInfo {
  std::string name;
  ValueType type;
  unsigned flags = kFieldNone;
  std::function<Value(const Component&)> get;
  std::function<void(Component&, const Value&)> set;
};

struct MethodInfo {
  std::string name;
  std::vector<ValueType> params;
  std::optional<ValueType> result;
  std::function<std::optional<Value>(Component&, std::span<const Value>)> invoke;
};

// A list a type holds (sprites, objects) that the console reads but does not set: each entry
// by name (nullopt for an empty entry) and, for lists of objects, the object at an index.
struct ListFieldInfo {
  std::string name;
  std::function<std::vector<std::optional<std::string>>(const Component&)> names;
  std::function<ObjectRef(const Component&, size_t)> object;  // empty for lists of non-objects
};

struct TypeInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<ListFieldInfo> lists{};  // {} so a type written as {name, fields, methods} still builds quietly
  const FieldInfo* FindField(std::string_view n) const;
  const ListFieldInfo* FindList(std::string_view n) const;
  std::vector<const MethodInfo*> FindMethods(std::string_view n) const;
};

namespace detail {
template <class T>
struct ValueTraits;
template <>
struct ValueTraits<bool> {
  static constexpr ValueType type = ValueType::Bool;
};
template <>
struct ValueTraits<int> {
  static constexpr ValueType type = ValueType::Int;
};
template <>
struct ValueTraits<float> {
  static constexpr ValueType type = ValueType::Float;
};
template <>
struct ValueTraits<double> {
  static constexpr ValueType type = ValueType::Double;
};
template <>
struct ValueTraits<std::string> {
  static constexpr ValueType type = ValueType::String;
};
template <>
struct ValueTraits<Vec2> {
  static constexpr ValueType type = ValueType::Vec2;
};
template <>
struct ValueTraits<Vec3> {
  static constexpr ValueType type = ValueType::Vec3;
};
template <>
struct ValueTraits<ObjectRef> {
  static constexpr ValueType type = ValueType::Object;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
constexpr ValueType TypeFor() {
  if constexpr (IsRef<T>::value)
    return ValueType::Object;
  else
    return ValueTraits<T>::type;
}

template <class T>
Value ToValue(const T& v) {
  if constexpr (IsRef<T>::value) {
    const auto* c = v.get();
    return Value(c ? c->objectRef() : ObjectRef{});
  } else {
    return Value(v);
  }
}

template <class T>
T FromValue(const Value& v) {
  if constexpr (IsRef<T>::value) {
    GameObject* g = std::get<ObjectRef>(v).get();
    using C = typename IsRef<T>::Target;
    C* c = g ? g->GetComponent<C>() : nullptr;
    return c ? MakeRef<C>(*c) : T{};
  } else {
    return std::get<T>(v);
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // B is T or a base of T, so a type's fields may live in the plain structs it derives from.
  template <class F, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& field(std::string name, F B::*member,
                                                      unsigned flags = kFieldNone) {
    info_.fields.push_back(
        {std::move(name), detail::TypeFor<F>(), flags,
         [member](const Component& c) { return detail::ToValue(static_cast<const T&>(c).*member); },
         [member](Component& c, const Value& v) {
           static_cast<T&>(c).*member = detail::FromValue<F>(v);
         }});
    return *this;
  }

  // A list of objects: get prints their names, find @NAME#i reaches the i-th.
  template <class B>
  requires std::is_base_of_v<B, T> TypeBuilder& objectList(std::string name,
                                                           std::vector<ObjectRef> B::*member) {
    info_.lists.push_back({std::move(name),
                           [member](const Component& c) {
                             std::vector<std::optional<std::string>> out;
                             for (const ObjectRef& r : static_cast<const T&>(c).*member)
                               out.push_back(r ? std::optional<std::string>(r->name())
                                               : std::nullopt);
                             return out;
                           },
                           [member](const Component& c, size_t i) {
                             const auto& list = static_cast<const T&>(c).*member;
                             return i < list.size() ? list[i] : ObjectRef{};
                           }});
    return *this;
  }
  // Any other list, by the names of its entries.
  TypeBuilder& nameList(std::string name,
                        std::function<std::vector<std::optional<std::string>>(const T&)> names) {
    info_.lists.push_back({std::move(name),
                           [names](const Component& c) { return names(static_cast<const T&>(c)); },
                           {}});
    return *this;
  }
  template <class R, class... A>
  TypeBuilder& method(std::string name, R (T::*fn)(A...)) {
    MethodInfo m;
    m.name = std::move(name);
    m.params = {detail::TypeFor<std::decay_t<A>>()...};
    if constexpr (!std::is_void_v<R>) m.result = detail::TypeFor<std::decay_t<R>>();
    m.invoke = [fn](Component& c, std::span<const Value> args) -> std::optional<Value> {
      return Call(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class R, class... A, size_t... I>
  static std::optional<Value> Call(T& self, R (T::*fn)(A...), std::span<const Value> args,
                                   std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      (self.*fn)(detail::FromValue<std::decay_t<A>>(args[I])...);
      return std::nullopt;
    } else {
      return detail::ToValue((self.*fn)(detail::FromValue<std::decay_t<A>>(args[I])...));
    }
  }
  TypeInfo& info_;
};

// Registered instances, searched in registration order.
//
// A name is a bare field or method name (the first instance that has it answers), "Type.name"
// (the first instance of that type), or "Type#N.name" (one instance of that type). N counts
// the type's addressable instances in registration order from 0, or from the newest when
// negative (-1 is the newest). Addressable means live (the component still exists and its
// object is not waiting to be destroyed) and active in the hierarchy: the scene has no
// template flag, so the inactive objects that serve as copy sources are what this leaves out
// (a copy that is switched off for a while is left out too, until it is on again).
//
// A copy that Scene::Instantiate makes of a registered component is registered with the same
// type, so every fish copied from a registered template can be addressed. Destroyed instances
// drop out: their handles read null and their entries are cleared as registrations go on.
class Registry {
 public:
  struct FieldHit {
    Component* instance;
    const FieldInfo* field;
  };
  struct ListHit {
    Component* instance;
    const ListFieldInfo* list;
  };
  struct MethodHit {
    Component* instance;
    const MethodInfo* method;
  };

  void Register(Ref<Component> instance, const TypeInfo* type);
  void Unregister(Ref<Component> instance);
  // Called by Scene::Instantiate for every component it copies.
  void RegisterCopy(const Component& source, Ref<Component> copy);

  // When a "Type#N" address is wrong (unknown type, bad or out-of-range N) these find nothing
  // and say why in *error; a name that simply is not there leaves *error empty.
  std::optional<FieldHit> FindField(std::string_view name, std::string* error = nullptr) const;
  std::vector<MethodHit> FindMethods(std::string_view name, std::string* error = nullptr) const;
  std::optional<ListHit> FindList(std::string_view name, std::string* error = nullptr) const;
  // "Type#N" alone: that instance, or nullptr with the reason in *error.
  Component* FindInstance(std::string_view address, std::string* error = nullptr) const;
  // The addressable instances of a type, oldest first; nullopt when no instance of that type
  // was ever registered.
  std::optional<std::vector<Component*>> Instances(std::string_view type) const;
  // Every field of every live registered instance, for dump.
  std::vector<FieldHit> AllFields() const;

 private:
  struct Entry {
    Ref<Component> instance;
    const TypeInfo* type;
  };
  // The instance a "Type#N" address names and its type's table, or nullptr (with *error).
  std::pair<Component*, const TypeInfo*> Address(std::string_view address,
                                                 std::string* error) const;
  static uint64_t Key(const Ref<Component>& r) {
    return (uint64_t(r.index()) << 32) | r.generation();
  }
  std::vector<Entry> entries_;
  // The type of every entry by its instance, so a copy finds its source's type at once; a
  // spawner stocking thousands of fish would otherwise walk the list for every copy.
  std::unordered_map<uint64_t, const TypeInfo*> typeOf_;
  size_t purgeAt_ = 64;  // entries of destroyed instances are swept when the list reaches this
  std::vector<const TypeInfo*> types_;  // every type ever registered, so a count can read 0
};

}  // namespace qe
