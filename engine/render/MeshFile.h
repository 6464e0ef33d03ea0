#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// A mesh file that cannot be read or makes no mesh; the message names the file.
class MeshFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Our mesh file (".mesh") is JSON:
//   { "positions": [x, y, z, ...], "normals": [x, y, z, ...], "indices": [a, b, c, ...] }
// One normal per position; "normals" may be left out, and then each vertex gets the average of
// the faces around it. Normals are made unit length. name is what errors call the file.
Mesh ParseMeshFile(std::string_view text, const std::string& name);
Mesh LoadMeshFile(const std::filesystem::path& path);

}  // namespace engine
