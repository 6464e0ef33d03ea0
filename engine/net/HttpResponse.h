#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HttpHeader {
    std::string name;
    std::string value;
};

// What a GET came back with. A request that got no complete answer (no connection, a TLS peer
// that failed verification, a timeout, a cancel) has an error and no status.
struct HttpResponse {
    std::string error;  // empty: an answer arrived and status says which
    long status = 0;
    std::vector<HttpHeader> headers;  // of the final answer, in the order they came
    std::string body;

    bool completed() const { return error.empty(); }
    // The first header of that name, compared without case; nullptr when there is none.
    const std::string* Header(std::string_view name) const;
};

struct HttpRequest {
    std::string url;  // http:// or https://; any other scheme is refused
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    // Outside bytes are bounded: an answer with more is cut off with an error.
    size_t maxBodyBytes = size_t{1} << 20;
    size_t maxHeaderBytes = size_t{64} << 10;
};

}  // namespace engine
