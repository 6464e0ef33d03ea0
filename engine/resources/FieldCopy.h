#pragma once

#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/CopyContext.h"

namespace engine {

class TypeBuilder;

// Copies the registered fields of a plain struct one by one; false when the type is not a
// registered struct with fields (the caller then copies the value whole).
bool CopyStruct(const void* from, void* to, std::type_index type, const CopyContext& ctx);

// How a field of type T is copied from a live object to its copy. Values are assigned; a
// reference into the copied subtree is pointed at the copy, any other reference is kept; lists
// copy item by item; a registered struct copies field by field, so references inside it are
// treated the same way. Specialise it for a field type whose assignment is not a copy.
template <class T, class Enable = void>
struct FieldCopy {
    static void Copy(const T& from, T& to, const CopyContext& ctx) {
        // Only a type with a Describe function can have registered fields; everything else
        // (numbers, strings, vectors, colours, enums, layer masks, resource references) is a
        // value and is assigned.
        if constexpr (requires(TypeBuilder & b) { T::Describe(b); }) {
            if (CopyStruct(&from, &to, std::type_index(typeid(T)), ctx)) {
                return;
            }
        }
        static_assert(std::is_copy_assignable_v<T>,
                      "a field type must be copy-assignable or have its own FieldCopy");
        to = from;
    }
};

template <class T>
struct FieldCopy<Ref<T>> {
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
        to = Ref<T>(ctx.Remap(from.get()));
    }
};

template <class T>
struct FieldCopy<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& ctx) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            FieldCopy<T>::Copy(from[i], to[i], ctx);
        }
    }
};

}  // namespace engine
