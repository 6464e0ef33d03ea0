/*
 * Turns JSON text into a Mesh with checked indices, unit normals and bounds. LoadMeshFile reads
 * the whole file and hands its text to ParseMeshFile, which takes positions first because the
 * checks on indices and normals need their count. Normals come from the file or else from
 * FaceNormals, and both kinds pass through the same normalising loop. Problems reported through
 * Fail end the parse with a MeshFileError.
 */
#include "engine/render/MeshFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <glm/geometric.hpp>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& name, const std::string& problem) {
    throw MeshFileError("Mesh file " + name + ": " + problem);
}

std::vector<Vec3> ReadVectors(const nlohmann::json& root, const char* key,
                              const std::string& name) {
    const auto& list = root.at(key);
    if (!list.is_array() || list.size() % 3 != 0) {
        Fail(name, std::string("\"") + key + "\" must be a list of numbers, three per vertex");
    }
    std::vector<Vec3> out(list.size() / 3);
    for (size_t i = 0; i < list.size(); ++i) {
        // The type test comes first: on a string or null, get would throw the JSON library's own
        // exception instead of a MeshFileError.
        if (!list[i].is_number() || !std::isfinite(list[i].get<double>())) {
            Fail(name, std::string("\"") + key + "\" item " + std::to_string(i) +
                           " is not a finite number");
        }
        // Item 7 goes to out[2][1], the y of the third vertex.
        out[i / 3][static_cast<int>(i % 3)] = list[i].get<float>();
    }
    return out;
}

// Sums unnormalised cross products, each as long as twice its triangle's area, so large faces
// weigh more. Indices must already be in range; a vertex in no triangle keeps a zero sum.
std::vector<Vec3> FaceNormals(const Mesh& mesh) {
    std::vector<Vec3> normals(mesh.vertexCount(), Vec3(0.0F));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a],
                                  mesh.positions[c] - mesh.positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    return normals;
}

}  // namespace

Mesh ParseMeshFile(std::string_view text, const std::string& name) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Fail(name, std::string("not valid JSON (") + e.what() + ")");
    }
    if (!root.is_object() || !root.contains("positions") || !root.contains("indices")) {
        Fail(name, "expected an object with \"positions\" and \"indices\"");
    }
    Mesh mesh;
    mesh.name = name;
    mesh.positions = ReadVectors(root, "positions", name);
    const auto& indices = root.at("indices");
    if (!indices.is_array() || indices.size() % 3 != 0) {
        Fail(name, "\"indices\" must be a list of whole numbers, three per triangle");
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        // Values such as -1 or 2.0 fail the type test. The range is compared in 64 bits before
        // narrowing, or 4294967296 would wrap to vertex 0.
        if (!indices[i].is_number_unsigned() ||
            indices[i].get<uint64_t>() >= mesh.positions.size()) {
            Fail(name, "\"indices\" item " + std::to_string(i) + " (" + indices[i].dump() +
                           ") names no vertex of the " + std::to_string(mesh.positions.size()));
        }
        mesh.indices.push_back(indices[i].get<uint32_t>());
    }
    if (root.contains("normals")) {
        mesh.normals = ReadVectors(root, "normals", name);
        if (mesh.normals.size() != mesh.positions.size()) {
            Fail(name, "\"normals\" has " + std::to_string(mesh.normals.size()) + " vectors for " +
                           std::to_string(mesh.positions.size()) + " positions");
        }
    } else {
        mesh.normals = FaceNormals(mesh);
    }
    for (Vec3& n : mesh.normals) {
        const float length = glm::length(n);
        // A vector too short to have a direction, such as the zero sum of an unused vertex,
        // becomes kUp instead of being divided by zero.
        n = length > 1e-12F ? n / length : kUp;
    }
    mesh.ComputeBounds();
    return mesh;
}

Mesh LoadMeshFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(path.string(), "cannot be opened");
    }
    std::ostringstream text;
    // An empty file gives empty text, which the parser then rejects as invalid JSON.
    text << in.rdbuf();
    return ParseMeshFile(text.str(), path.string());
}

}  // namespace engine
