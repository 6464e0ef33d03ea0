/*
 * Finds files under a root folder by extensionless resource path and turns templates into live
 * objects. Templates are parsed on first request and cached by path; instances, prototypes and
 * scenes are then built from them by a TemplateInstantiator. In each of those builds the root's
 * active flag is set last, once building has finished. Prototypes are kept one per template under
 * an inactive holder, with a reverse map from prototype to template. Clone bypasses templates and
 * copies a live object.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/World.h"
#include "engine/resources/ObjectCloner.h"
#include "engine/resources/TemplateInstantiator.h"

namespace engine {

namespace {

// Resource paths are relative, '/'-separated and stay inside the root.
bool IsSafeResourcePath(std::string_view path) {
    // Backslashes are refused because some platforms treat them as separators, and a NUL because
    // it would cut the path short in system calls.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // The <= lets a trailing slash produce one last empty segment: for "a/" the second round
    // starts at 2, the size, and fails, while "a/b" ends with start at 4 and passes.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

Resources::Resources(std::filesystem::path root, const TypeRegistry& registry)
    : _root(std::move(root)), _registry(registry) {}

Resources::~Resources() = default;

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         std::string_view ext) const {
    if (!IsSafeResourcePath(path)) {
        return std::nullopt;
    }
    // The extension is appended as text, so a dot in the name survives: "a.b" looks for
    // "a.b.json".
    std::filesystem::path file =
        _root / std::filesystem::path(std::string(path) + std::string(ext));
    std::error_code ec;
    // The error_code overload turns a missing or unreadable location into an empty result instead
    // of an exception.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    return file;
}

// Returns null when there is no such file but throws TemplateError when the file isn't valid JSON.
// Neither outcome is cached, so a later call tries the disk again; a template that did load is not
// reread.
const Template* Resources::FindTemplate(std::string_view path) {
    if (auto it = _templates.find(path); it != _templates.end()) {
        return it->second.get();
    }
    const auto file = FindFile(path, ".json");
    if (!file) {
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw TemplateError(file->string() + ": not valid JSON: " + e.what());
    }
    auto tpl = std::make_unique<Template>(std::string(path), *file, std::move(root));
    // Taken before the move into the cache. The map holds a unique_ptr, so the address stays the
    // same as more templates are added.
    const Template* ref = tpl.get();
    _templates.emplace(std::string(path), std::move(tpl));
    return ref;
}

// Searches subfolders too. A folder that is missing or fails the path rules gives an empty list,
// while one malformed template makes the whole call throw.
std::vector<const Template*> Resources::FindTemplates(std::string_view folder) {
    std::vector<std::string> paths;
    const std::filesystem::path dir = _root / std::string(folder);
    std::error_code ec;
    if (!IsSafeResourcePath(folder) || !std::filesystem::is_directory(dir, ec)) {
        return {};
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // Rebuilds the resource path from the file: "UI/Menu/Main.json" below the root becomes
            // "UI/Menu/Main". The generic form uses '/' on each platform, matching what
            // FindTemplate expects and uses as its cache key.
            const std::filesystem::path relative =
                std::filesystem::relative(entry.path(), _root).replace_extension();
            paths.push_back(relative.generic_string());
        }
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    std::vector<const Template*> out;
    for (const std::string& p : paths) {
        if (const Template* tpl = FindTemplate(p)) {
            out.push_back(tpl);
        }
    }
    return out;
}

// An empty file gives an empty vector, which is distinct from the nullopt of a missing one.
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) const {
    const auto file = FindFile(path, ".bytes");
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    // Stream buffer iterators keep whitespace bytes, and the extra parentheses stop this from
    // parsing as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

GameObject& Resources::Instantiate(World& world, const Template& tpl, Transform* parent) {
    TemplateInstantiator builder(world, *this);
    GameObject& root = builder.Build(tpl, parent, nullptr);
    root.SetActive(builder.RootActive(root));
    return root;
}

GameObject& Resources::Instantiate(World& world, const Template& tpl, Scene& scene) {
    TemplateInstantiator builder(world, *this);
    GameObject& root = builder.Build(tpl, nullptr, &scene);
    root.SetActive(builder.RootActive(root));
    return root;
}

GameObject& Resources::Prototype(World& world, const Template& tpl) {
    // An entry whose object no longer tests as present is passed over, and a new prototype
    // replaces it below.
    if (auto it = _prototypes.find(&tpl); it != _prototypes.end() && it->second) {
        return *it->second;
    }
    if (!_prototypeHolder) {
        // An inactive holder in the persistent scene, out of searches: prototypes never start
        // and no search for objects of a type finds them, inactive or not.
        GameObject& holder = world.CreateGameObject("(prototypes)", world.persistentScene());
        // Made inactive before a prototype is placed under it, since the holder is what keeps them
        // asleep.
        holder.SetActive(false);
        holder.KeepOutOfSearches();
        _prototypeHolder = &holder;
    }
    TemplateInstantiator builder(world, *this);
    GameObject& root = builder.Build(tpl, &_prototypeHolder->transform(), nullptr);
    // The flag still counts: Clone reads activeSelf from its source, so a copy of this prototype
    // placed elsewhere starts out as the template asks.
    root.SetActive(builder.RootActive(root));  // still inactive in the hierarchy
    _prototypes[&tpl] = &root;
    _prototypeSources[&root] = &tpl;
    return root;
}

GameObject& Resources::Clone(const GameObject& source, Transform* parent) {
    ObjectCloner cloner(_registry);
    return cloner.Clone(source, parent);
}

// Knows prototype roots only; a child of a prototype, or an ordinary instance, gives null.
const Template* Resources::SourceOf(const GameObject& prototype) const {
    auto it = _prototypeSources.find(&prototype);
    return it == _prototypeSources.end() ? nullptr : it->second;
}

void Resources::BuildScene(World& world, Scene& scene) {
    // The scene's name selects its template: a scene called "Main" is read from "Scenes/Main".
    const std::string path = "Scenes/" + scene.name();
    const Template* tpl = FindTemplate(path);
    if (tpl == nullptr) {
        throw TemplateError("Scene '" + scene.name() + "' not found (no resource " + path + ")");
    }
    TemplateInstantiator builder(world, *this);
    // The scene's roots are built before the first is activated, so code that starts on one root
    // can already find the others.
    for (GameObject* root : builder.BuildScene(*tpl, scene)) {
        root->SetActive(builder.RootActive(*root));
    }
}

}  // namespace engine
