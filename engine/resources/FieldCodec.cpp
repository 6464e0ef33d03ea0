/*
 * Reads JSON values into typed fields: colours, rotations, layer masks, template references and
 * registered structs. Struct reading looks the type up in the registry and hands each JSON member
 * to that field's own reader, which can come back here for a nested struct. A value that doesn't
 * fit raises BindError, and each struct level prepends its key as the error passes, so the text
 * ends up as a path to the bad value. CopyStruct walks the same registered field list to copy
 * between live objects, with no JSON involved.
 */
#include "engine/resources/FieldCodec.h"

#include <cstdlib>

#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

std::string JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_float:
            return "a number with a fraction";
        // Signed and unsigned integers both land here; fractions have their own wording so that
        // "expected a whole number" errors make sense.
        default:
            return "a number";
    }
}

// Defined here because BindContext.h only forward-declares TypeRegistry.
bool BindContext::EnumValue(std::type_index type, std::string_view name, long long& value) const {
    return _registry.EnumValue(type, name, value);
}

// out must point at count consecutive floats; callers pass the address of a vector's x. Integers
// are accepted as well as fractions. A bad element throws after the earlier ones have already been
// written.
void ReadFloats(const nlohmann::json& j, float* out, size_t count, const char* what) {
    if (!j.is_array() || j.size() != count) {
        throw BindError(std::string("expected ") + what + ", found " + JsonKind(j));
    }
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            throw BindError(std::string("expected ") + what + " of numbers");
        }
        out[i] = j[i].get<float>();
    }
}

void ReadStruct(const nlohmann::json& j, void* object, std::type_index type, BindContext& ctx) {
    const TypeInfo* info = ctx.registry().Find(type);
    if (info == nullptr) {
        throw BindError(std::string("field type ") + type.name() + " is not registered");
    }
    if (!j.is_object()) {
        throw BindError("expected an object of " + info->name + ", found " + JsonKind(j));
    }
    // Driven by the JSON, not by the field list: a field the JSON leaves out keeps the value the
    // object already had, while a key without a registered field is an error.
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) {
            throw BindError("unknown field '" + key + "' of " + info->name);
        }
        try {
            field->read(object, value, ctx);
        } catch (const BindError& e) {
            // Nesting builds the path from the inside out: a bad "b" inside struct field "a"
            // arrives as "a: b: expected ...".
            throw BindError(key + ": " + e.what());
        }
    }
}

bool CopyStruct(const void* from, void* to, std::type_index type, const CopyContext& ctx) {
    const TypeInfo* info = ctx.registry().Find(type);
    // Components are refused along with unknown and fieldless types. When the copy does go ahead,
    // members that aren't registered keep what the destination held.
    if (info == nullptr || info->isComponent() || info->fields.empty()) {
        return false;
    }
    for (const FieldInfo& field : info->fields) {
        field.copy(from, to, ctx);
    }
    return true;
}

void FieldCodec<Vec4>::Read(const nlohmann::json& j, Vec4& out, BindContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) {
            throw BindError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + j.dump());
        }
        // Two hex digits become 0 to 1, so "#FF8000" gives 1, 128/255 (about 0.502), 0 and,
        // lacking the last pair, alpha 1. The substr matters: strtoul on the full string would
        // swallow the digits of the following channels too.
        auto channel = [&](size_t at) {
            return static_cast<float>(std::strtoul(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0F;
        };
        out = Vec4(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0F);
        return;
    }
    ReadFloats(j, &out.x, 4, "[x, y, z, w]");
}

void FieldCodec<Quat>::Read(const nlohmann::json& j, Quat& out, BindContext&) {
    if (j.is_array() && j.size() == 3) {
        Vec3 euler{};
        ReadFloats(j, &euler.x, 3, "Euler angles [x, y, z]");
        out = EulerDegrees(euler);
        return;
    }
    float q[4] = {};
    ReadFloats(j, q, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    // The JSON order is x, y, z, w, but this constructor takes w first.
    out = Quat(q[3], q[0], q[1], q[2]);
}

void FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, BindContext& ctx) {
    static const Layers kEngineLayers;
    const Layers& layers = ctx.layers != nullptr ? *ctx.layers : kEngineLayers;
    auto layerOf = [&layers](const nlohmann::json& name) {
        if (!name.is_string()) {
            throw BindError("expected layer names, found " + JsonKind(name));
        }
        const auto layer = layers.NameToLayer(name.get<std::string>());
        if (!layer) {
            throw BindError("unknown layer " + name.dump());
        }
        return *layer;
    };
    // A number is taken as the mask's bits, not as a layer to pass through LayerMask::Of. Negative
    // numbers and fractions fall through to the error at the end.
    if (j.is_number_unsigned()) {
        out.value = j.get<uint32_t>();
    } else if (j.is_string()) {
        out = LayerMask::Of(layerOf(j));
    } else if (j.is_array()) {
        // Starts from zero so the list replaces the previous mask instead of adding to it; an
        // empty list therefore selects no layer.
        out.value = 0;
        for (const auto& name : j) {
            out.value |= LayerMask::Of(layerOf(name)).value;
        }
    } else {
        throw BindError("expected a layer mask (number, name or list of names), found " +
                        JsonKind(j));
    }
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& out, BindContext& ctx) {
    if (j.is_null()) {
        out = TemplateRef{};
        return;
    }
    if (!j.is_string()) {
        throw BindError("expected a template path, found " + JsonKind(j));
    }
    out.path = j.get<std::string>();
    // Without a findTemplate callback a non-null path cannot resolve, and is reported just like a
    // missing template.
    out.target = ctx.findTemplate ? ctx.findTemplate(out.path) : nullptr;
    if (out.target == nullptr) {
        throw BindError("no template at resource path '" + out.path + "'");
    }
}

}  // namespace engine
