/*
 * Stores registered types and enumerations and looks them up by name or C++ type. Add owns each
 * TypeInfo and enters it in both indexes.
 */
#include "engine/resources/TypeRegistry.h"

#include <stdexcept>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    if (_byName.contains(name)) {
        throw std::logic_error("type registered twice: " + name);
    }
    // Held by pointer, so the reference returned and the indexes stay valid when _types grows.
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    _types.push_back(std::move(info));
    _byName.emplace(std::move(name), &ref);
    // emplace keeps an existing entry: a type registered under two names is found by type as the
    // first.
    _byType.emplace(type, &ref);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// Leaves value untouched when it returns false.
bool TypeRegistry::EnumValue(std::type_index type, std::string_view name, long long& value) const {
    auto it = _enums.find(type);
    if (it == _enums.end()) {
        return false;
    }
    for (const auto& [n, v] : it->second) {
        if (n == name) {
            value = v;
            return true;
        }
    }
    return false;
}

}  // namespace engine
