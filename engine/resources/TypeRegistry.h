#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class BindContext;
class CopyContext;

// One bindable member: how a template's JSON value is read into it, and how it is copied from
// a live object to its copy.
struct FieldInfo {
    std::string name;
    // object is the Component* of a component type, or the struct itself for a plain struct.
    std::function<void(void* object, const nlohmann::json& value, BindContext& ctx)> read;
    // from and to are both of the owning type, given as read's object is.
    std::function<void(const void* from, void* to, const CopyContext& ctx)> copy;
    // The member itself inside object (given as read's object is), with its type and size, so
    // that a tool can show and change it while the game runs.
    std::function<void*(void* object)> address;
    std::type_index valueType = std::type_index(typeid(void));
    size_t valueSize = 0;
};

// A registered component or plain struct type, with its bindable fields (inherited first).
struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;  // empty for plain structs
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    bool isComponent() const { return static_cast<bool>(create); }
};

// Collects the fields of one type. Components describe themselves with
//   static void Describe(engine::TypeBuilder& t) { Base::Describe(t); t.Field("_speed",
//   &Me::_speed); }
// A member of a base class may be named too: the builder casts to the member's own class.
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class Owner, class F>
    TypeBuilder& Field(std::string name, F Owner::*member);

private:
    TypeInfo& _info;
};

// The names templates use for component types, plain structs and enumerations. Filled once at
// start-up by explicit Register calls (engine types, then game types), so nothing depends on
// static initialisation order.
class TypeRegistry {
public:
    template <class T>
    TypeRegistry& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Register takes component types");
        TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)));
        info.create = [] {
            auto c = std::make_unique<T>();
            c->SetHooks(Component::template HooksOf<T>());
            return std::unique_ptr<Component>(std::move(c));
        };
        Describe<T>(info);
        return *this;
    }

    template <class T>
    TypeRegistry& RegisterStruct(std::string name) {
        TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)));
        Describe<T>(info);
        return *this;
    }

    template <class E>
    TypeRegistry& RegisterEnum(std::vector<std::pair<std::string, E>> names) {
        auto& table = _enums[std::type_index(typeid(E))];
        for (auto& [n, v] : names) {
            table.emplace_back(std::move(n), static_cast<long long>(v));
        }
        return *this;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The value of an enumeration member by name; false when E has no such member.
    bool EnumValue(std::type_index type, std::string_view name, long long& value) const;
    bool HasEnum(std::type_index type) const { return _enums.contains(type); }
    // An enumeration's members in the order registered; none for a type that is not one.
    const std::vector<std::pair<std::string, long long>>* EnumMembers(std::type_index type) const {
        auto it = _enums.find(type);
        return it == _enums.end() ? nullptr : &it->second;
    }

private:
    template <class T>
    static void Describe(TypeInfo& info) {
        if constexpr (requires(TypeBuilder & b) { T::Describe(b); }) {
            TypeBuilder builder(info);
            T::Describe(builder);
        }
    }
    TypeInfo& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, long long>>> _enums;
};

}  // namespace engine

#include "engine/resources/FieldCodec.h"
#include "engine/resources/FieldCopy.h"

namespace engine {

template <class Owner, class F>
TypeBuilder& TypeBuilder::Field(std::string name, F Owner::*member) {
    // A component arrives as its Component*, cast down to the member's class. Only components
    // of the type that was described (or of one derived from it) ever arrive here, so the cast
    // needs no check, and a copy of a large subtree pays no dynamic_cast per field.
    auto ownerOf = [](auto* object) {
        using Qualified =
            std::conditional_t<std::is_const_v<std::remove_pointer_t<decltype(object)>>,
                               const Owner, Owner>;
        if constexpr (std::is_base_of_v<Component, Owner>) {
            using Base = std::conditional_t<std::is_const_v<Qualified>, const Component, Component>;
            return static_cast<Qualified*>(static_cast<Base*>(object));
        } else {
            return static_cast<Qualified*>(object);
        }
    };
    FieldInfo field;
    field.name = name;
    field.read = [member, ownerOf](void* object, const nlohmann::json& value, BindContext& ctx) {
        FieldCodec<F>::Read(value, ownerOf(object)->*member, ctx);
    };
    field.copy = [member, ownerOf](const void* from, void* to, const CopyContext& ctx) {
        FieldCopy<F>::Copy(ownerOf(from)->*member, ownerOf(to)->*member, ctx);
    };
    field.address = [member, ownerOf](void* object) -> void* {
        return &(ownerOf(object)->*member);
    };
    field.valueType = std::type_index(typeid(F));
    field.valueSize = sizeof(F);
    for (FieldInfo& existing : _info.fields) {
        if (existing.name == name) {
            existing = std::move(field);  // a derived type re-describing a field wins
            return *this;
        }
    }
    _info.fields.push_back(std::move(field));
    return *this;
}

}  // namespace engine
