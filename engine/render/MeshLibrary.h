#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshSource.h"

namespace engine {

class Resources;

// Every mesh a world draws, built once per source and kept for the life of the library, so
// the pointers it hands out stay valid and a back end can key its GPU copies by them.
class MeshLibrary {
public:
    // The mesh of source. A mesh file is found under resources (none: no file meshes); a file
    // that is missing or bad is reported once in the engine log, naming the file, and gives an
    // empty mesh, so the object draws nothing and the game goes on.
    const Mesh& Get(const MeshSource& source, const Resources* resources);
    size_t size() const { return _meshes.size(); }

private:
    Mesh LoadFile(const MeshSource& source, const Resources* resources) const;

    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> _meshes;
    std::vector<std::unique_ptr<Mesh>> _coarseForms;  // each mesh's coarser form, if it has one
};

}  // namespace engine
