/*
 * Turns the description of a field into an ImGui widget working on the live object. EditField asks
 * the field for its address and goes through the types it knows, from plain numbers to the math
 * types, before asking the registry about enumerations and structs. Structs lead back into
 * EditField for each of their fields, so nesting may go to any depth. Most widgets write straight
 * into the field; rotations and enumerations go through a converted value that is stored only on
 * an edit.
 */
#include "engine/devui/FieldEditor.h"

#include <cxxabi.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeindex>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {

// __cxa_demangle returns a malloc'ed buffer that the caller must free, hence the copy into a
// string first. If it fails, the mangled name is returned, and freeing null does nothing.
std::string Demangled(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain != nullptr ? plain : mangled;
    std::free(plain);
    return out;
}

// Compares exact types: an enumeration does not match its underlying integer type, so it gets past
// the scalar tests and reaches the registry lookup.
template <class T>
bool Is(const FieldInfo& field) {
    return field.valueType == std::type_index(typeid(T));
}

// The ImGui scalar type of a described arithmetic field, or ImGuiDataType_COUNT for others.
ImGuiDataType ScalarTypeOf(const FieldInfo& field) {
    if (Is<int8_t>(field))
        return ImGuiDataType_S8;
    if (Is<uint8_t>(field))
        return ImGuiDataType_U8;
    if (Is<int16_t>(field))
        return ImGuiDataType_S16;
    if (Is<uint16_t>(field))
        return ImGuiDataType_U16;
    if (Is<int32_t>(field))
        return ImGuiDataType_S32;
    if (Is<uint32_t>(field))
        return ImGuiDataType_U32;
    // long and long long are distinct types even at equal width, so both are tested. The mapping
    // takes long to be 64 bits wide.
    if (Is<long>(field) || Is<long long>(field))
        return ImGuiDataType_S64;
    if (Is<unsigned long>(field) || Is<unsigned long long>(field))
        return ImGuiDataType_U64;
    if (Is<float>(field))
        return ImGuiDataType_Float;
    if (Is<double>(field))
        return ImGuiDataType_Double;
    return ImGuiDataType_COUNT;
}

// Enumerations are stored in whatever width their type has; members are read and written
// through it.
long long ReadEnum(const void* at, size_t size) {
    switch (size) {
        case 1:
            return *static_cast<const int8_t*>(at);
        case 2:
            return *static_cast<const int16_t*>(at);
        case 4:
            return *static_cast<const int32_t*>(at);
        default:
            return *static_cast<const int64_t*>(at);
    }
}

// Writes just the enumeration's own width, so neighbouring fields stay untouched. A size other
// than 1, 2 or 4 is treated as 8 bytes, as in ReadEnum.
void WriteEnum(void* at, size_t size, long long value) {
    switch (size) {
        case 1:
            *static_cast<int8_t*>(at) = static_cast<int8_t>(value);
            break;
        case 2:
            *static_cast<int16_t*>(at) = static_cast<int16_t>(value);
            break;
        case 4:
            *static_cast<int32_t*>(at) = static_cast<int32_t>(value);
            break;
        default:
            *static_cast<int64_t*>(at) = static_cast<int64_t>(value);
            break;
    }
}

bool EditEnum(const char* label, void* at, const FieldInfo& field,
              const std::vector<std::pair<std::string, long long>>& members) {
    const long long value = ReadEnum(at, field.valueSize);
    // A value that matches no member is shown as its number. If several members share the value,
    // the last one's name is shown.
    std::string current = std::to_string(value);
    for (const auto& [name, v] : members) {
        if (v == value) {
            current = name;
        }
    }
    bool changed = false;
    if (ImGui::BeginCombo(label, current.c_str())) {
        for (const auto& [name, v] : members) {
            if (ImGui::Selectable(name.c_str(), v == value)) {
                WriteEnum(at, field.valueSize, v);
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

bool EditStruct(const char* label, void* at, const TypeInfo& type, const TypeRegistry& registry) {
    bool changed = false;
    if (ImGui::TreeNode(label)) {
        for (const FieldInfo& inner : type.fields) {
            // EditField stands on the left so that it runs for each field; the other way round, a
            // change in one field would skip drawing the rest for that frame.
            changed = EditField(inner, at, registry) || changed;
        }
        ImGui::TreePop();
    }
    return changed;
}

}  // namespace

bool EditField(const FieldInfo& field, void* object, const TypeRegistry& registry) {
    if (!field.address) {
        ImGui::TextDisabled("%s (not readable)", field.name.c_str());
        return false;
    }
    // For a nested struct, object is the struct's own address, so field addresses are worked out
    // one level at a time.
    void* at = field.address(object);
    const char* label = field.name.c_str();
    if (const ImGuiDataType scalar = ScalarTypeOf(field); scalar != ImGuiDataType_COUNT) {
        return ImGui::InputScalar(label, scalar, at);
    }
    if (Is<bool>(field)) {
        return ImGui::Checkbox(label, static_cast<bool*>(at));
    }
    if (Is<std::string>(field)) {
        return ImGui::InputText(label, static_cast<std::string*>(at));
    }
    if (Is<Vec2>(field)) {
        // Hands ImGui a pointer to the first component, which relies on the components being
        // consecutive floats. The same goes for the Vec3 and Vec4 cases.
        return ImGui::InputFloat2(label, &static_cast<Vec2*>(at)->x);
    }
    if (Is<Vec3>(field)) {
        return ImGui::InputFloat3(label, &static_cast<Vec3*>(at)->x);
    }
    if (Is<Vec4>(field)) {
        return ImGui::InputFloat4(label, &static_cast<Vec4*>(at)->x);
    }
    if (Is<Quat>(field)) {
        auto& q = *static_cast<Quat*>(at);
        Vec3 degrees = ToEulerDegrees(q);
        // The quaternion is written only when an angle was edited. Storing it every frame would
        // let rounding in the two conversions creep into a rotation nobody touched.
        if (ImGui::InputFloat3(label, &degrees.x)) {
            q = EulerDegrees(degrees);
            return true;
        }
        return false;
    }
    if (Is<LayerMask>(field)) {
        // Shown and typed as eight hexadecimal digits: a mask with bits 0 and 2 set reads
        // 00000005.
        return ImGui::InputScalar(label, ImGuiDataType_U32, &static_cast<LayerMask*>(at)->value,
                                  nullptr, nullptr, "%08X", ImGuiInputTextFlags_CharsHexadecimal);
    }
    if (const auto* members = registry.EnumMembers(field.valueType)) {
        return EditEnum(label, at, field, *members);
    }
    // Registered component types are not unfolded here; they fall through to the read-only line
    // with the type's name.
    if (const TypeInfo* type = registry.Find(field.valueType);
        type != nullptr && !type->isComponent()) {
        return EditStruct(label, at, *type, registry);
    }
    ImGui::TextDisabled("%s: %s", label, Demangled(field.valueType.name()).c_str());
    return false;
}

}  // namespace engine
