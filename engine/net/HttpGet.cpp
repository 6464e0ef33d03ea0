/*
 * Runs HTTP GET requests through libcurl, either blocking in PerformHttpGet or on a worker thread
 * through HttpGet::Start. The worker performs the transfer, with OnHeader and OnBody filling the
 * response, and passes the result through a PostGate to the world, where the posted work calls
 * done. The HttpGet owns the Shared state and the worker holds just a weak reference, so dropping
 * the HttpGet also drops the callback. Cancelling, destroying or assigning over it stops and joins
 * the worker.
 */
#include "engine/net/HttpGet.h"

#include <curl/curl.h>

#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace {

// libcurl's process-wide set-up, once, whichever thread asks first. Never undone: a worker may
// still be finishing while the process exits.
CURLcode GlobalInit() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    // A failed set-up is remembered and returned to later callers, not retried.
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result;
}

// Lets a worker post to a world only while that world is there: the world's own copy of the
// holder lets go of it when the world is destroyed.
struct PostGate {
    std::mutex mutex;
    World* world = nullptr;

    bool Post(std::function<void()> work) {
        // Held across world->Post: the holder's destructor needs the same mutex, so it cannot
        // clear the pointer while a post is under way.
        const std::lock_guard lock(mutex);
        if (world == nullptr) {
            return false;
        }
        world->Post(std::move(work));
        return true;
    }
};

struct PostGateHolder {
    std::shared_ptr<PostGate> gate = std::make_shared<PostGate>();
    PostGateHolder() = default;
    // A copy would share the gate, and its destructor would close it while the original still
    // stood.
    PostGateHolder(const PostGateHolder&) = delete;
    PostGateHolder& operator=(const PostGateHolder&) = delete;
    ~PostGateHolder() {
        const std::lock_guard lock(gate->mutex);
        gate->world = nullptr;
    }
};

std::shared_ptr<PostGate> GateOf(World& world) {
    PostGateHolder& holder = world.Local<PostGateHolder>();
    // Workers from earlier requests may be reading the pointer, so setting it takes the lock.
    const std::lock_guard lock(holder.gate->mutex);
    holder.gate->world = &world;
    return holder.gate;
}

struct Transfer {
    const HttpRequest& request;
    HttpResponse response;
    size_t headerBytes = 0;
    bool tooLarge = false;
};

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    transfer.headerBytes += bytes;
    if (transfer.headerBytes > transfer.request.maxHeaderBytes) {
        transfer.tooLarge = true;
        // Returning fewer bytes than were offered makes libcurl abort the transfer; tooLarge tells
        // this apart from other failures.
        return 0;
    }
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim answer (100 Continue) ends, keep only the final one.
        transfer.response.headers.clear();
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return bytes;  // the blank line closing the header, or a line that names nothing
    }
    // The first colon splits the line: "Date: Sun, 06 Nov 1994 08:49:37 GMT" keeps the colons of
    // its time in the value, and Trimmed takes off the line end.
    transfer.response.headers.push_back(HttpHeader{std::string(Trimmed(line.substr(0, colon))),
                                                   std::string(Trimmed(line.substr(colon + 1)))});
    return bytes;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body stays within the limit. With a limit of 10 and 8 bytes
    // held, 2 more fit and 3 abort.
    if (transfer.response.body.size() + bytes > transfer.request.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

void Configure(CURL* easy, Transfer& transfer, char* errorText) {
    // libcurl keeps the pointers to transfer and errorText, so both must stay alive while the
    // transfer runs. Following redirects is not turned on, so a 3xx answer comes back as the
    // response itself.
    const HttpRequest& request = transfer.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // worker threads must not touch signals
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "varnolt");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
}

std::string ErrorText(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail != nullptr && detail[0] != '\0') {
        text += ": ";
        text += detail;
    }
    return text;
}

// Drives the transfer through a multi handle so that a stop request wakes the wait at once
// instead of after libcurl's next progress tick.
CURLcode Drive(CURL* easy, const std::stop_token& stop, bool& stopped) {
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi) {
        return CURLE_OUT_OF_MEMORY;
    }
    if (curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    {
        // The block ends before multi is cleaned up: destroying the stop_callback waits for a
        // wake-up running on another thread, which could otherwise use a freed handle.
        const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
        int running = 1;
        while (running > 0) {
            if (stop.stop_requested()) {
                stopped = true;
                break;
            }
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running > 0 &&
                curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
    }
    int left = 0;
    // The transfer's own outcome arrives as a message, not from curl_multi_perform. A stop can
    // leave result at CURLE_OK, so the caller must look at stopped first.
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            result = message->data.result;
        }
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

}  // namespace

struct HttpGet::Shared {
    Done done;  // main thread only; let go at cancel so its captures go at once
    bool settled = false;
};

HttpResponse PerformHttpGet(const HttpRequest& request, std::stop_token stop) {
    Transfer transfer{request, {}, 0, false};
    if (const CURLcode init = GlobalInit(); init != CURLE_OK) {
        transfer.response.error = ErrorText(init, nullptr);
        return std::move(transfer.response);
    }
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        transfer.response.error = "the HTTP client could not start";
        return std::move(transfer.response);
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Configure(easy.get(), transfer, errorText);
    bool stopped = false;
    const CURLcode result = Drive(easy.get(), stop, stopped);
    // The order matters: a stop may come with CURLE_OK, and an exceeded limit reaches libcurl as a
    // mere write error. Each failure replaces the response, so no partial headers or body get out.
    // A status such as 404 is no error here.
    if (stopped) {
        transfer.response = HttpResponse{};
        transfer.response.error = "cancelled";
    } else if (transfer.tooLarge) {
        transfer.response = HttpResponse{};
        transfer.response.error = "the answer is larger than the request allows";
    } else if (result != CURLE_OK) {
        transfer.response = HttpResponse{};
        transfer.response.error = ErrorText(result, errorText);
    } else {
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &transfer.response.status);
    }
    return std::move(transfer.response);
}

HttpGet HttpGet::Start(World& world, HttpRequest request, Done done) {
    HttpGet get;
    get._shared = std::make_shared<Shared>();
    get._shared->done = std::move(done);
    std::shared_ptr<PostGate> gate = GateOf(world);
    get._worker = std::jthread([request = std::move(request), gate = std::move(gate),
                                weakShared = std::weak_ptr<Shared>(get._shared)](
                                   const std::stop_token& stop) mutable {
        HttpResponse response = PerformHttpGet(request, stop);
        // Skips the post after a cancel. A stop that comes later is caught by the weak pointer,
        // which no longer locks once Cancel has released Shared.
        if (stop.stop_requested()) {
            return;
        }
        gate->Post([weakShared = std::move(weakShared), response = std::move(response)]() mutable {
            const std::shared_ptr<Shared> shared = weakShared.lock();
            if (!shared || shared->settled) {
                return;
            }
            shared->settled = true;
            // Moved out and marked settled before the call, so done may cancel, assign over or
            // destroy the HttpGet without destroying the function it is running in.
            Done done = std::move(shared->done);
            shared->done = nullptr;
            if (done) {
                done(std::move(response));
            }
        });
    });
    return get;
}

HttpGet::HttpGet(HttpGet&& other) noexcept = default;

HttpGet& HttpGet::operator=(HttpGet&& other) noexcept {
    // Self-assignment must not cancel the running request. Otherwise Cancel comes first, so the
    // old callback is let go before its state is replaced.
    if (this != &other) {
        Cancel();
        _shared = std::move(other._shared);
        _worker = std::move(other._worker);
    }
    return *this;
}

HttpGet::~HttpGet() {
    Cancel();
}

void HttpGet::Cancel() {
    // Settled and released before the join, so work already posted finds nothing to call. The join
    // blocks until the worker returns; the stop request wakes Drive's wait. A second call finds
    // neither part and does nothing.
    if (_shared) {
        _shared->settled = true;
        _shared->done = nullptr;
        _shared.reset();
    }
    if (_worker.joinable()) {
        _worker.request_stop();
        _worker.join();
    }
}

bool HttpGet::pending() const {
    // False after a cancel, after a move away, and already inside done.
    return _shared && !_shared->settled;
}

}  // namespace engine
