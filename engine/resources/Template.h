#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/resources/FieldCodec.h"

namespace engine {

// A template that cannot be read or bound. The message names the file, the object and, where
// it applies, the component and field.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed object template (".json" under the resources root): a tree of objects with their
// components, fields and children, some of them instances of other templates.
class Template {
public:
    Template(std::string path, std::filesystem::path file, nlohmann::json root)
        : _path(std::move(path)), _file(std::move(file)), _root(std::move(root)) {}

    const std::string& path() const { return _path; }
    const std::filesystem::path& file() const { return _file; }
    const nlohmann::json& root() const { return _root; }

private:
    std::string _path;
    std::filesystem::path _file;
    nlohmann::json _root;
};

// A field that names another template by resource path ("Race/FanBlades").
struct TemplateRef {
    std::string path;
    const Template* target = nullptr;
    explicit operator bool() const { return target != nullptr; }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const nlohmann::json& j, TemplateRef& out, BindContext& ctx);
};

}  // namespace engine
