#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "engine/net/HttpResponse.h"

namespace engine {

class World;

// One HTTP(S) GET run on a worker thread of its own; the frame never waits for it. The answer
// (or the error) is handed to done on the world's main thread, in its posted-work stage.
//
// done is dropped, never called, when the handle is cancelled or destroyed first, or when the
// world goes before the answer is delivered. Destroying the handle stops the transfer at once
// and joins the worker, so what done captured may go with the handle's owner.
//
// TLS peers and host names are verified as libcurl does by default; nothing here turns that off.
class HttpGet {
public:
    using Done = std::function<void(HttpResponse)>;

    HttpGet() = default;
    // Main thread of world.
    static HttpGet Start(World& world, HttpRequest request, Done done);

    HttpGet(HttpGet&&) noexcept;
    HttpGet& operator=(HttpGet&&) noexcept;
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;
    ~HttpGet();

    // Stops the transfer and drops done; later calls do nothing.
    void Cancel();
    // True from Start until done has been called or dropped.
    bool pending() const;

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
    std::jthread _worker;
};

// The blocking transfer HttpGet runs on its worker; returns early with an error once stop is
// requested. For tools and tests off the main thread.
HttpResponse PerformHttpGet(const HttpRequest& request, std::stop_token stop = {});

}  // namespace engine
