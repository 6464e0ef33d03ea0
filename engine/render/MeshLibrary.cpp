/*
 * Looks a mesh up by its source's key and, on a miss, loads or builds it, attaches a coarser form
 * if there is one, and stores it. Load failures become empty meshes stored the same way, so a bad
 * file is not tried again on the next request.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/platform/EngineLog.h"
#include "engine/render/MeshFile.h"
#include "engine/resources/Resources.h"

namespace engine {

const Mesh& MeshLibrary::Get(const MeshSource& source, const Resources* resources) {
    std::string key = source.Key();
    if (auto it = _meshes.find(key); it != _meshes.end()) {
        return *it->second;
    }
    Mesh mesh =
        source.shape == MeshShape::File ? LoadFile(source, resources) : BuildPrimitive(source);
    // A sphere of radius 0.5 with 24 segments gets a form with 12; one with 12 gets none. The form
    // is held by unique_ptr, so coarseForm stays valid when the vector grows.
    if (std::optional<Mesh> coarse = BuildCoarseForm(source)) {
        _coarseForms.push_back(std::make_unique<Mesh>(std::move(*coarse)));
        mesh.coarseForm = _coarseForms.back().get();
    }
    auto [it, inserted] = _meshes.emplace(std::move(key), std::make_unique<Mesh>(std::move(mesh)));
    return *it->second;
}

Mesh MeshLibrary::LoadFile(const MeshSource& source, const Resources* resources) const {
    try {
        if (resources == nullptr) {
            throw MeshFileError("Mesh file " + source.path + ": no resources to load it from");
        }
        const auto file = resources->FindFile(source.path, ".mesh");
        if (!file) {
            throw MeshFileError("Mesh file " + source.path + ".mesh not found under " +
                                resources->root().string());
        }
        return LoadMeshFile(*file);
    } catch (const MeshFileError& e) {
        EngineLog::Error(std::string(e.what()) + " (drawn as nothing)");
    }
    Mesh empty;
    empty.name = source.path;
    return empty;
}

}  // namespace engine
