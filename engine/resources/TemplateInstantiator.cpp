/*
 * Turns parsed JSON templates into trees of live objects. A build resets the shared state, then
 * walks the JSON: BuildTemplate makes or finds the root object of a template, ApplyNode puts one
 * node's keys on it, and children that are instances lead back into BuildTemplate. The bind
 * context carries the current location for error messages, the object that relative references
 * start from, and the references still to be resolved. Those are resolved last, when the whole
 * tree exists. A failure at any point throws, and the roots made so far are destroyed.
 */
#include "engine/resources/TemplateInstantiator.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Instances nest; a chain deeper than this is a cycle that slipped past the stack check.
constexpr size_t kMaxNesting = 32;

constexpr std::array<std::string_view, 7> kNodeKeys = {"name",      "active",     "layer",   "tag",
                                                       "transform", "components", "children"};

// A key outside these lists is an error, so a misspelled "componets" fails the build instead of
// being ignored. "instance" and "overrides" pass only where the node changes an object that is
// already built.
bool IsNodeKey(std::string_view key, bool isInstance) {
    if (std::find(kNodeKeys.begin(), kNodeKeys.end(), key) != kNodeKeys.end()) {
        return true;
    }
    return isInstance && (key == "instance" || key == "overrides");
}

// "Car" and "Wheel" give "Car/Wheel"; an empty parent gives "Wheel" with no leading slash, and an
// empty name gives the parent path itself.
std::string ChildPath(const std::string& parentPath, const std::string& name) {
    if (name.empty()) {
        return parentPath;
    }
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// "Car/Wheel" gives "Car"; a path without a slash has no parent and gives an empty string.
std::string ParentOf(const std::string& path) {
    const size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string{} : path.substr(0, cut);
}

}  // namespace

TemplateInstantiator::TemplateInstantiator(World& world, Resources& resources)
    : _world(world), _resources(resources), _ctx(resources.registry()) {
    // The context borrows the world's layers, and the lookup below holds resources by reference,
    // so both must outlive this object.
    _ctx.layers = &world.layers();
    _ctx.findTemplate = [&resources](std::string_view path) {
        return resources.FindTemplate(path);
    };
}

// Runs at the start of a build, not at its end, so that RootActive can still be asked afterwards.
// It also drops the location, stack and pending references that a build which threw left behind.
void TemplateInstantiator::Reset() {
    _ctx.pending.clear();
    _ctx.scopeRoot = nullptr;
    _ctx.where = {};
    _stack.clear();
    _roots.clear();
    _rootActive.clear();
}

GameObject& TemplateInstantiator::Build(const Template& tpl, Transform* parent, Scene* scene) {
    Reset();
    try {
        // Arms Create to treat the next object it makes as a root. With a variant that object is
        // made by the innermost base template, however long the chain.
        _nextIsRoot = true;
        GameObject& root = BuildTemplate(tpl, parent, scene, "");
        // Must wait for the whole tree, since a reference may name an object that is built after
        // the one holding it.
        ResolveReferences(scene);
        return root;
    } catch (...) {
        // Only roots are listed; the objects made under them hang below them in the tree.
        for (GameObject* root : _roots) {
            _world.DestroyImmediate(*root);
        }
        _roots.clear();
        throw;
    }
}

std::vector<GameObject*> TemplateInstantiator::BuildScene(const Template& tpl, Scene& scene) {
    Reset();
    // No BuildTemplate call sets the file for the scene's own nodes, so it is set here for their
    // messages.
    _ctx.where.file = tpl.file().string();
    try {
        const nlohmann::json& root = tpl.root();
        if (!root.is_object()) {
            Fail("a scene must be a JSON object with \"objects\"");
        }
        for (const auto& [key, value] : root.items()) {
            if (key != "objects") {
                Fail("unknown key '" + key + "' (a scene holds only \"objects\")");
            }
        }
        // value() returns a copy, or the empty list when the key is absent; binding it to a const
        // reference keeps it alive for the loop. A scene without "objects" is therefore an empty
        // scene.
        const nlohmann::json& objects = root.value("objects", nlohmann::json::array());
        if (!objects.is_array()) {
            Fail("\"objects\" must be a list");
        }
        for (const nlohmann::json& node : objects) {
            if (!node.is_object()) {
                Fail("an object entry must be a JSON object");
            }
            // Every entry is a scope of its own: relative references start at that entry's object,
            // and a path with a leading "/" is needed to reach another root.
            _ctx.scopeRoot = nullptr;
            _nextIsRoot = true;
            if (node.contains("instance")) {
                const Template& inner = Lookup(node["instance"]);
                GameObject& object = BuildTemplate(inner, nullptr, &scene, "");
                // BuildTemplate puts back the scope it found, which is null here, so the new
                // object has to become the scope before the scene's own changes are applied to it.
                _ctx.scopeRoot = &object;
                _ctx.where.file = tpl.file().string();
                ApplyNode(node, object, tpl, "", true);
            } else {
                GameObject& object = Create(node.value("name", "GameObject"), nullptr, &scene);
                _ctx.scopeRoot = &object;
                ApplyNode(node, object, tpl, "", false);
            }
        }
        // Done once after all entries, so "/Name" may point to an object further down the list.
        ResolveReferences(&scene);
        return _roots;
    } catch (...) {
        for (GameObject* root : _roots) {
            _world.DestroyImmediate(*root);
        }
        _roots.clear();
        throw;
    }
}

// Answers for the roots of the latest build, by position: _roots and _rootActive grow together in
// Create. An object that is not one of those roots gives true.
bool TemplateInstantiator::RootActive(const GameObject& root) const {
    for (size_t i = 0; i < _roots.size(); ++i) {
        if (_roots[i] == &root) {
            return _rootActive[i];
        }
    }
    return true;
}

// A parent takes precedence over a scene; with neither, the world chooses where the object goes.
GameObject& TemplateInstantiator::Create(const std::string& name, Transform* parent, Scene* scene) {
    GameObject& object = parent != nullptr  ? _world.CreateGameObject(name, parent)
                         : scene != nullptr ? _world.CreateGameObject(name, *scene)
                                            : _world.CreateGameObject(name);
    if (_nextIsRoot) {
        _nextIsRoot = false;
        object.SetActive(false);  // nothing starts before the whole tree is bound
        _roots.push_back(&object);
        // Active unless an "active" key read later by ApplyNode says otherwise.
        _rootActive.push_back(true);
    }
    return object;
}

const Template& TemplateInstantiator::Lookup(const nlohmann::json& instance) {
    if (!instance.is_string()) {
        Fail("\"instance\" must be a template path");
    }
    const std::string path = instance.get<std::string>();
    const Template* tpl = _resources.FindTemplate(path);
    if (tpl == nullptr) {
        Fail("instance of unknown template '" + path + "'");
    }
    // The stack holds the templates being built right now. If Car contains Wheel and Wheel
    // contains Car, the second lookup of Car finds it on the stack and fails. Two Wheels side by
    // side are fine, because the first is popped before the second is looked up.
    if (std::find(_stack.begin(), _stack.end(), tpl) != _stack.end() ||
        _stack.size() >= kMaxNesting) {
        Fail("template '" + path + "' contains itself");
    }
    return *tpl;
}

GameObject& TemplateInstantiator::BuildTemplate(const Template& tpl, Transform* parent,
                                                Scene* scene, const std::string& parentPath) {
    const nlohmann::json& node = tpl.root();
    // Nested builds overwrite the location and scope, so the caller's values are kept and put back
    // at the end. A throw skips that, and the next Reset clears them.
    const BindContext::Location savedWhere = _ctx.where;
    GameObject* const savedScope = _ctx.scopeRoot;
    _ctx.where = {tpl.file().string(), parentPath, "", ""};
    if (!node.is_object()) {
        Fail("a template must be a JSON object");
    }
    _stack.push_back(&tpl);
    GameObject* object = nullptr;
    if (node.contains("instance")) {
        // A variant: the base template built first, then this one's changes on top.
        const Template& base = Lookup(node["instance"]);
        // Same parent and path as this template, because the base yields this very object and not
        // a child of it.
        object = &BuildTemplate(base, parent, scene, parentPath);
        _ctx.where.file = tpl.file().string();
        // The base build restored the outer scope; references in the variant's own fields must
        // start from this object.
        _ctx.scopeRoot = object;
        ApplyNode(node, *object, tpl, parentPath, true);
    } else {
        // The default name is the last part of the path: "Race/Car" gives "Car". Without a slash,
        // npos + 1 wraps to 0 and the whole path is used.
        const auto name = node.value("name", tpl.path().substr(tpl.path().rfind('/') + 1));
        object = &Create(name, parent, scene);
        _ctx.scopeRoot = object;
        ApplyNode(node, *object, tpl, parentPath, false);
    }
    _stack.pop_back();
    _ctx.where = savedWhere;
    _ctx.scopeRoot = savedScope;
    return *object;
}

// Applies one node in a fixed order that does not depend on the order of keys in the file. All
// keys are checked before the first change. With isInstance the object already has content, and
// the node is laid over it: keys that are absent leave it as it is.
void TemplateInstantiator::ApplyNode(const nlohmann::json& node, GameObject& object,
                                     const Template& tpl, const std::string& parentPath,
                                     bool isInstance) {
    _ctx.where.object = ChildPath(parentPath, object.name());
    _ctx.where.component.clear();
    _ctx.where.field.clear();
    for (const auto& [key, value] : node.items()) {
        if (!IsNodeKey(key, isInstance)) {
            Fail("unknown key '" + key + "'");
        }
    }
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) {
            Fail("\"name\" must be a string");
        }
        object.SetName(it->get<std::string>());
        _ctx.where.object = ChildPath(parentPath, object.name());
    }
    // A copy, because the nested calls below move _ctx.where.object to other objects; it is put
    // back from here after them.
    const std::string path = _ctx.where.object;
    if (auto it = node.find("layer"); it != node.end()) {
        // A layer is an index from 0 to kCount - 1 or a known name. An index out of range is not a
        // string either, so it ends in the failure below.
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < Layers::kCount) {
            object.SetLayer(it->get<int>());
        } else if (auto layer = it->is_string()
                                    ? _world.layers().NameToLayer(it->get<std::string>())
                                    : std::nullopt) {
            object.SetLayer(*layer);
        } else {
            Fail("unknown layer " + it->dump());
        }
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) {
            Fail("\"tag\" must be a string");
        }
        object.SetTag(it->get<std::string>());
    }
    if (auto it = node.find("transform"); it != node.end()) {
        ApplyTransform(*it, object);
    }
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            Fail("\"components\" must be a list");
        }
        for (const nlohmann::json& entry : *it) {
            ApplyComponent(entry, object, isInstance);
            _ctx.where.object = path;
        }
    }
    // Children come before overrides, so an override path can also reach a child added by this
    // same node. On an instance they are added to those the template already has.
    if (auto it = node.find("children"); it != node.end()) {
        ApplyChildren(*it, object, tpl, path);
        _ctx.where.object = path;
    }
    if (auto it = node.find("overrides"); it != node.end()) {
        ApplyOverrides(*it, object, tpl, path);
        _ctx.where.object = path;
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) {
            Fail("\"active\" must be true or false");
        }
        // A root has to stay inactive until the caller starts it, so its flag is only recorded for
        // RootActive. The last write wins: a base with false and a variant with true end up as
        // true. Other objects take the flag at once.
        auto root = std::find(_roots.begin(), _roots.end(), &object);
        if (root != _roots.end()) {
            _rootActive[static_cast<size_t>(root - _roots.begin())] = it->get<bool>();
        } else {
            object.SetActive(it->get<bool>());
        }
    }
}

void TemplateInstantiator::ApplyChildren(const nlohmann::json& children, GameObject& object,
                                         const Template& tpl, const std::string& path) {
    if (!children.is_array()) {
        Fail("\"children\" must be a list");
    }
    for (const nlohmann::json& child : children) {
        _ctx.where.object = path;
        if (!child.is_object()) {
            Fail("a child must be a JSON object");
        }
        if (child.contains("instance")) {
            const Template& inner = Lookup(child["instance"]);
            // No scene is passed, as the parent decides it. On return the scope is again the
            // enclosing template's root, so references in the child's own changes start there,
            // while those inside the inner template start at its root.
            GameObject& built = BuildTemplate(inner, &object.transform(), nullptr, path);
            ApplyNode(child, built, tpl, path, true);
        } else {
            GameObject& built =
                Create(child.value("name", "GameObject"), &object.transform(), nullptr);
            ApplyNode(child, built, tpl, path, false);
        }
    }
}

// Writes just the parts that are named, so an override with a "position" keeps the rotation and
// scale of the template.
void TemplateInstantiator::ApplyTransform(const nlohmann::json& j, GameObject& object) {
    if (!j.is_object()) {
        Fail("\"transform\" must be an object");
    }
    _ctx.where.component = "transform";
    Transform& t = object.transform();
    for (const auto& [key, value] : j.items()) {
        _ctx.where.field = key;
        try {
            if (key == "position") {
                Vec3 v{};
                FieldCodec<Vec3>::Read(value, v, _ctx);
                t.SetLocalPosition(v);
            } else if (key == "rotation") {
                Quat q{};
                FieldCodec<Quat>::Read(value, q, _ctx);
                t.SetLocalRotation(q);
            } else if (key == "scale") {
                Vec3 v{};
                FieldCodec<Vec3>::Read(value, v, _ctx);
                t.SetLocalScale(v);
            } else {
                Fail("unknown field (a transform has position, rotation and scale)");
            }
        } catch (const BindError& e) {
            // Rethrows the codec's error as a TemplateError that names the file, object and field.
            Fail(e.what());
        }
    }
    // Cleared so that a later failure on this object is not blamed on the transform.
    _ctx.where.component.clear();
    _ctx.where.field.clear();
}

void TemplateInstantiator::ApplyComponent(const nlohmann::json& entry, GameObject& object,
                                          bool patchExisting) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        Fail("a component must be an object with a \"type\"");
    }
    const std::string type = entry["type"].get<std::string>();
    const TypeInfo* info = _resources.registry().Find(type);
    // Plain structs are registered too but have no create function, so they cannot stand as
    // components.
    if (info == nullptr || !info->isComponent()) {
        Fail("unknown component '" + type + "'");
    }
    _ctx.where.component = type;
    Component* component = nullptr;
    if (patchExisting) {
        for (const auto& c : object.components()) {
            const Component& existing = *c;
            // Compares the exact dynamic type, so a component of a derived class does not match.
            // When the object has two of the type, the first one is patched.
            if (std::type_index(typeid(existing)) == info->type) {
                component = c.get();
                break;
            }
        }
    }
    // Reached for a plain node, where every entry adds a component, and for a patch whose type the
    // object does not have yet.
    if (component == nullptr) {
        component = &object.AddComponent(info->create());
    }
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") {
            continue;
        }
        _ctx.where.field = key;
        // Belongs to the component itself and not to its registered fields, so it is handled
        // before the field lookup.
        if (key == "enabled") {
            if (!value.is_boolean()) {
                Fail("expected true or false, found " + JsonKind(value));
            }
            component->SetEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) {
            Fail("unknown field");
        }
        try {
            field->read(component, value, _ctx);
        } catch (const BindError& e) {
            Fail(e.what());
        }
    }
    _ctx.where.component.clear();
    _ctx.where.field.clear();
}

void TemplateInstantiator::ApplyOverrides(const nlohmann::json& overrides, GameObject& object,
                                          const Template& tpl, const std::string& path) {
    if (!overrides.is_object()) {
        Fail("\"overrides\" must map child paths to changes");
    }
    for (const auto& [childPath, patch] : overrides.items()) {
        _ctx.where.object = path;
        // An empty key means the instance's own root object. Keys come in sorted order, so "Body"
        // is patched before "Body/Door".
        Transform* target =
            childPath.empty() ? &object.transform() : object.transform().Find(childPath);
        if (target == nullptr) {
            Fail("override of missing child '" + childPath + "'");
        }
        // A patch changes an object in place: it cannot replace it with another template, and
        // deeper children are reached by a longer path, not by nested overrides.
        if (!patch.is_object() || patch.contains("instance") || patch.contains("overrides")) {
            Fail("the override of '" + childPath + "' must be an object of changes");
        }
        // Messages name the target by its full path: the parent part of "path/childPath".
        const std::string full = ChildPath(path, childPath);
        const size_t cut = childPath.empty() ? std::string::npos : full.rfind('/');
        const std::string parentPath = childPath.empty()
                                           ? ParentOf(path)
                                           : (cut == std::string::npos ? "" : full.substr(0, cut));
        ApplyNode(patch, target->gameObject(), tpl, parentPath, true);
    }
}

void TemplateInstantiator::ResolveReferences(Scene* scene) {
    for (const BindContext::PendingReference& ref : _ctx.pending) {
        // Brings back the place where the reference was read, so a failure here names that field.
        _ctx.where = ref.where;
        GameObject* found = nullptr;
        // An empty path means the scope's root object itself.
        if (ref.path.empty()) {
            found = ref.scopeRoot;
        } else if (ref.path.front() == '/') {
            // "/Root/Child": from the roots of the scene being built.
            const std::string_view rest = std::string_view(ref.path).substr(1);
            // "/Track/Start" looks for the root "Track" and then "Start" below it. "/Track" has no
            // further slash, so the root itself is the result.
            const size_t slash = rest.find('/');
            // A build under a parent may have no scene given; the scene of the scope's root is
            // used then.
            Scene* inScene = scene != nullptr ? scene : ref.scopeRoot->scene();
            GameObject* root =
                inScene != nullptr ? inScene->FindRoot(rest.substr(0, slash)) : nullptr;
            if (root != nullptr && slash != std::string_view::npos) {
                Transform* t = root->transform().Find(rest.substr(slash + 1));
                root = t != nullptr ? &t->gameObject() : nullptr;
            }
            found = root;
        } else if (ref.scopeRoot != nullptr) {
            Transform* t = ref.scopeRoot->transform().Find(ref.path);
            found = t != nullptr ? &t->gameObject() : nullptr;
        }
        if (found == nullptr) {
            Fail("no object at child path '" + ref.path + "'");
        }
        // assign returns the reason it could not take the object, or an empty string on success.
        if (std::string problem = ref.assign(*found); !problem.empty()) {
            Fail(problem);
        }
    }
    _ctx.pending.clear();
}

// Builds the message from the parts of the location that are set, for example "car.json: object
// 'Car/Wheel': component 'transform': field 'scale': " and then the problem.
void TemplateInstantiator::Fail(const std::string& problem) const {
    const BindContext::Location& w = _ctx.where;
    std::string message = w.file.empty() ? std::string("template") : w.file;
    if (!w.object.empty()) {
        message += ": object '" + w.object + "'";
    }
    if (!w.component.empty()) {
        message += ": component '" + w.component + "'";
    }
    if (!w.field.empty()) {
        message += ": field '" + w.field + "'";
    }
    throw TemplateError(message + ": " + problem);
}

}  // namespace engine
