/*
 * Draws the inspector window with Dear ImGui, which keeps no widgets between frames: Draw lays out
 * the find box, the scene trees and the selected object's details anew on each call. Two text
 * buffers steer what is shown, _find for the tree and _fields for the details, and both are
 * compared without regard to case. The find box and a click in the tree set _selected, which the
 * lower half then reads. Edits go through the setters of the live objects, or through EditField
 * for described fields, as soon as a widget reports a change.
 */
#include "engine/devui/Inspector.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeNames.h"
#include "engine/core/World.h"
#include "engine/devui/FieldEditor.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {

// An empty part is found in any text. FieldMatches relies on this: an empty "Fields" box lets
// every field through.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) {
        return true;
    }
    const auto same = [](char a, char b) {
        // std::tolower is undefined for negative values, and char may be signed, so each byte goes
        // through unsigned char first.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// With equal lengths, part can only be found at offset 0, so containing it means being equal.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ContainsIgnoringCase(a, b);
}

}  // namespace

// Empty search text matches no object here, while SubtreeMatches takes it as "show everything".
bool Inspector::Matches(const GameObject& object) const {
    const std::string_view find(_find.data());
    return !find.empty() &&
           (ContainsIgnoringCase(object.name(), find) || ContainsIgnoringCase(object.tag(), find));
}

// True for a match and for each of its ancestors, so the path from the root down to a match stays
// in the tree.
bool Inspector::SubtreeMatches(const GameObject& object) const {
    if (_find[0] == '\0' || Matches(object)) {
        return true;
    }
    return std::any_of(object.children().begin(), object.children().end(),
                       [this](const auto& child) { return SubtreeMatches(*child); });
}

bool Inspector::FieldMatches(const std::string& name) const {
    return ContainsIgnoringCase(name, _fields.data());
}

// Walks depth first and tests a parent before its children, so the first match is the topmost one
// in tree order. exact chooses between the whole name or tag (IsCalled) and a part of it
// (Matches).
GameObject* Inspector::FirstMatchIn(const GameObject& object, bool exact) const {
    if (exact ? IsCalled(object) : Matches(object)) {
        // The const comes only from this walk: FirstMatch starts it from a World it may change.
        return const_cast<GameObject*>(&object);
    }
    for (const auto& child : object.children()) {
        if (GameObject* found = FirstMatchIn(*child, exact)) {
            return found;
        }
    }
    return nullptr;
}

bool Inspector::IsCalled(const GameObject& object) const {
    const std::string_view find(_find.data());
    return EqualIgnoringCase(object.name(), find) || EqualIgnoringCase(object.tag(), find);
}

// Runs up to two passes over all scenes, the persistent one last in each. With "car" typed,
// "Carpet" in the first scene loses to "Car" in the second, because the exact pass finishes before
// the partial one starts.
GameObject* Inspector::FirstMatch(World& world) const {
    const auto inScene = [this](const Scene& scene, bool exact) -> GameObject* {
        for (const auto& root : scene.roots()) {
            if (GameObject* found = FirstMatchIn(*root, exact)) {
                return found;
            }
        }
        return nullptr;
    };
    // An object called so beats one found earlier whose name merely holds the text.
    for (const bool exact : {true, false}) {
        for (int i = 0; i < world.sceneCount(); ++i) {
            if (GameObject* found = inScene(world.GetSceneAt(i), exact)) {
                return found;
            }
        }
        if (GameObject* found = inScene(world.persistentScene(), exact)) {
            return found;
        }
    }
    return nullptr;
}

void Inspector::Draw(World& world, bool* open) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // FirstUseEver applies the position and size only while ImGui has none stored for this window,
    // so the user's own placement is kept.
    ImGui::SetNextWindowPos(ImVec2(0.0F, 20.0F), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(display.x, 520.0F), display.y * 0.62F),
                             ImGuiCond_FirstUseEver);
    // Begin returns false when the window is collapsed or fully clipped; End has to be called even
    // then.
    if (!ImGui::Begin(kWindowName, open)) {
        ImGui::End();
        return;
    }
    DrawFind(world);
    // The tree takes 40% of the height left below the find box: 500 pixels left give it 200. It
    // scrolls on its own, and EndChild is due whatever BeginChild returns.
    ImGui::BeginChild("Tree", ImVec2(0.0F, ImGui::GetContentRegionAvail().y * 0.4F), true);
    for (int i = 0; i < world.sceneCount(); ++i) {
        Scene& scene = world.GetSceneAt(i);
        DrawScene(scene, scene.name().c_str());
    }
    DrawScene(world.persistentScene(), "(kept across scenes)");
    ImGui::EndChild();
    // Read after the find box and the tree are drawn, so a selection made in this frame shows its
    // details at once.
    if (GameObject* object = _selected.get()) {
        DrawSelected(world, *object);
    } else {
        ImGui::TextDisabled("Select an object in the tree");
    }
    ImGui::End();
}

void Inspector::DrawFind(World& world) {
    // The request applies to the next widget, so it has to come before InputText. Clearing the
    // flag makes it happen once; otherwise the box would take the keyboard back on every frame.
    if (_focusFind) {
        ImGui::SetKeyboardFocusHere();
        _focusFind = false;
    }
    // The call returns true only on Enter, but the buffer follows the typing, so the tree narrows
    // with each key.
    if (ImGui::InputText("Find", _find.data(), _find.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        // Without a match the earlier selection stays.
        if (GameObject* found = FirstMatch(world)) {
            _selected = Ref<GameObject>(found);
        }
    }
}

// A scene with no roots, or with none that leads to a match, is left out together with its
// heading.
void Inspector::DrawScene(Scene& scene, const char* label) {
    if (scene.roots().empty() ||
        std::none_of(scene.roots().begin(), scene.roots().end(),
                     [this](const auto& root) { return SubtreeMatches(*root); })) {
        return;
    }
    // The scene's address keeps the ids of two scenes with the same label apart.
    ImGui::PushID(&scene);
    if (ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const auto& root : scene.roots()) {
            DrawNode(*root);
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::DrawNode(GameObject& object) {
    if (!SubtreeMatches(object)) {
        return;
    }
    // Only the arrow opens a node, which leaves a click on the label free to select it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (&object == _selected.get()) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    const bool searching = _find[0] != '\0';
    if (searching && !Matches(object)) {
        ImGui::SetNextItemOpen(true);  // an ancestor of a match: open on the way to it
    }
    // The colour is popped right after the label, so each child is dimmed by its own state.
    if (!object.activeInHierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    }
    // The address serves as the id, so siblings may share a name; "%s" keeps a percent sign in a
    // name from being read as a format.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) {
        ImGui::PopStyleColor();
    }
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        _selected = Ref<GameObject>(&object);
    }
    if (open) {
        for (const auto& child : object.children()) {
            DrawNode(*child);
        }
        ImGui::TreePop();
    }
}

void Inspector::DrawSelected(World& world, GameObject& object) {
    ImGui::Separator();
    ImGui::Text("%s", object.name().c_str());
    // ImGui edits a local copy, and the setter runs only on a change. The layer, transform and
    // enabled widgets follow the same pattern.
    bool active = object.activeSelf();
    if (ImGui::Checkbox("Active", &active)) {
        object.SetActive(active);
    }
    ImGui::SameLine();
    ImGui::TextDisabled("tag \"%s\"", object.tag().c_str());
    const std::string current(world.layers().LayerToName(object.layer()));
    const std::string layerLabel = std::to_string(object.layer()) + " " + current;
    if (ImGui::BeginCombo("Layer", layerLabel.c_str())) {
        for (int layer = 0; layer < 32; ++layer) {
            const std::string name(world.layers().LayerToName(layer));
            // Layers without a name are skipped, except the object's own, so the current choice is
            // always in the list.
            if (name.empty() && layer != object.layer()) {
                continue;
            }
            const std::string item = std::to_string(layer) + " " + name;
            if (ImGui::Selectable(item.c_str(), layer == object.layer())) {
                object.SetLayer(layer);
            }
        }
        ImGui::EndCombo();
    }
    // In this window rather than a child of it: Tab moves between the widgets of one window.
    ImGui::InputText("Fields", _fields.data(), _fields.size());
    DrawTransform(object);
    // The index becomes the component's ImGui id in DrawComponent, which keeps two components of
    // one type apart.
    for (size_t i = 0; i < object.components().size(); ++i) {
        DrawComponent(*object.components()[i], i);
    }
}

// The header goes away when the filter fits none of the three rows; typing "sc" leaves just the
// scale row.
void Inspector::DrawTransform(GameObject& object) {
    const bool any = FieldMatches("position") || FieldMatches("rotation") || FieldMatches("scale");
    if (!any || !ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        return;
    }
    Transform& t = object.transform();
    if (FieldMatches("position")) {
        Vec3 position = t.localPosition();
        // InputFloat3 reads and writes three floats starting at x, so Vec3 has to keep x, y and z
        // next to each other.
        if (ImGui::InputFloat3("position", &position.x)) {
            t.SetLocalPosition(position);
        }
    }
    if (FieldMatches("rotation")) {
        Vec3 degrees = t.localEulerAngles();
        if (ImGui::InputFloat3("rotation", &degrees.x)) {
            t.SetLocalEulerAngles(degrees);
        }
    }
    if (FieldMatches("scale")) {
        Vec3 scale = t.localScale();
        if (ImGui::InputFloat3("scale", &scale.x)) {
            t.SetLocalScale(scale);
        }
    }
}

// A type unknown to the registry has no field names to match, so it is hidden while a filter is
// typed. Without a filter it appears under its demangled name with only the enabled box.
void Inspector::DrawComponent(Component& component, size_t index) {
    const TypeInfo* type = _registry.Find(std::type_index(typeid(component)));
    const bool filtering = _fields[0] != '\0';
    if (filtering && (type == nullptr ||
                      std::none_of(type->fields.begin(), type->fields.end(),
                                   [this](const FieldInfo& f) { return FieldMatches(f.name); }))) {
        return;
    }
    const std::string name = type != nullptr ? type->name : DemangledName(typeid(component));
    ImGui::PushID(static_cast<int>(index));
    if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        bool enabled = component.enabled();
        if (ImGui::Checkbox("enabled", &enabled)) {
            component.SetEnabled(enabled);
        }
        if (type == nullptr) {
            ImGui::TextDisabled("not a registered type: no fields to show");
        } else {
            for (const FieldInfo& field : type->fields) {
                // The name is tested first, so EditField does not run for a field that is filtered
                // out. OnFieldsEdited follows each field that changed.
                if (FieldMatches(field.name) && EditField(field, &component, _registry)) {
                    component.OnFieldsEdited();
                }
            }
        }
    }
    ImGui::PopID();
}

}  // namespace engine
