#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace game {

// A resource that is not there (or not of the asked type).
class NullResourcesLoadException : public std::runtime_error {
public:
    explicit NullResourcesLoadException(const std::string& message) : std::runtime_error(message) {}
    NullResourcesLoadException(const std::string& path, std::exception_ptr inner)
        : std::runtime_error("The file on this path does not exist in the resources " + path),
          _inner(std::move(inner)) {}

    const std::exception_ptr& inner() const { return _inner; }

private:
    std::exception_ptr _inner;
};

}  // namespace game
