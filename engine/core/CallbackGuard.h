#pragma once

namespace engine {

class Component;

// Logs the exception in flight (std::exception or not) with where it escaped and the
// component it came from, if any. Call it only from inside a catch block.
void ReportCallbackException(const char* where, const Component* component);

}  // namespace engine
