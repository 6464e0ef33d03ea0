#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/resources/BindContext.h"

namespace engine {

std::string JsonKind(const nlohmann::json& j);
void ReadStruct(const nlohmann::json& j, void* object, std::type_index type, BindContext& ctx);
void ReadFloats(const nlohmann::json& j, float* out, size_t count, const char* what);

// How a template's JSON value becomes a field of type T. Specialise it for new field types
// (textures, sounds, ...); Read throws BindError with the problem in plain words. Unless
// specialised, a class is a plain struct registered with RegisterStruct, read field by field.
template <class T, class Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T>, "no template codec for this field type");
    static void Read(const nlohmann::json& j, T& out, BindContext& ctx) {
        ReadStruct(j, &out, std::type_index(typeid(T)), ctx);
    }
};

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, BindContext&) {
        if (!j.is_boolean()) {
            throw BindError("expected true or false, found " + JsonKind(j));
        }
        out = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& out, BindContext&) {
        if (!j.is_number_integer()) {
            throw BindError("expected a whole number, found " + JsonKind(j));
        }
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                throw BindError("number " + j.dump() + " is out of range");
            }
            out = static_cast<T>(v);
            return;
        }
        const auto v = j.get<int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0) {
                throw BindError("number " + j.dump() + " must not be negative");
            }
        } else if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                   v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
            throw BindError("number " + j.dump() + " is out of range");
        }
        out = static_cast<T>(v);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, BindContext&) {
        if (!j.is_number()) {
            throw BindError("expected a number, found " + JsonKind(j));
        }
        out = j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, BindContext&) {
        if (!j.is_string()) {
            throw BindError("expected a string, found " + JsonKind(j));
        }
        out = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& out, BindContext&) {
        ReadFloats(j, &out.x, 2, "[x, y]");
    }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& out, BindContext&) {
        ReadFloats(j, &out.x, 3, "[x, y, z]");
    }
};

// Four numbers, or a colour written "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Vec4> {
    static void Read(const nlohmann::json& j, Vec4& out, BindContext& ctx);
};

// Three numbers are Euler angles in degrees; four are a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
    static void Read(const nlohmann::json& j, Quat& out, BindContext& ctx);
};

// A layer number, a layer name, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static void Read(const nlohmann::json& j, LayerMask& out, BindContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& out, BindContext& ctx) {
        const std::type_index type(typeid(E));
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<long long>());
            return;
        }
        long long v = 0;
        if (j.is_string() && ctx.EnumValue(type, j.get<std::string>(), v)) {
            out = static_cast<E>(v);
            return;
        }
        throw BindError(j.is_string() ? "unknown enumeration member " + j.dump()
                                      : "expected an enumeration member, found " + JsonKind(j));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, BindContext& ctx) {
        if (!j.is_array()) {
            throw BindError("expected a list, found " + JsonKind(j));
        }
        // Sized first: element addresses must stay put for references resolved later.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], out[i], ctx);
            } catch (const BindError& e) {
                throw BindError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
};

// A child path from the template's root ("View/SliderControl"); "" is the root itself and
// null is none. For a component type the object at the path must hold one.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, BindContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) {
            throw BindError("expected a child path or null, found " + JsonKind(j));
        }
        Ref<T>* target = &out;
        ctx.Defer(j.get<std::string>(), [target](GameObject& found) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<GameObject>(&found);
            } else if constexpr (std::is_same_v<T, Transform>) {
                return "a transform is referenced through its object (Ref<GameObject>)";
            } else {
                T* component = found.GetComponent<T>();
                if (component == nullptr) {
                    return "object '" + found.name() + "' has no component of the field's type";
                }
                *target = Ref<T>(component);
            }
            return {};
        });
    }
};

}  // namespace engine
