#pragma once

namespace engine {

struct FieldInfo;
class TypeRegistry;

// One described field as an ImGui widget that shows its live value and writes back what the
// developer types: numbers, flags, text, vectors, rotations (as Euler degrees), layer masks,
// enumerations by member name, and registered structs field by field. Types it cannot edit
// (references, lists) are named read-only. object is given as FieldInfo::address takes it.
// Returns true when the value was changed this frame.
bool EditField(const FieldInfo& field, void* object, const TypeRegistry& registry);

}  // namespace engine
