#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A plain-HTTP server on 127.0.0.1 for tests of the HTTP client: it reads each request up to
// its blank line and writes back the answer it was given, as raw bytes, or (while silent) holds
// the connection open and says nothing. Serves one connection at a time until destroyed.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (_listener < 0) {
            throw std::runtime_error("socket failed");
        }
        const int yes = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address = Loopback(0);
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listener, 8) != 0) {
            ::close(_listener);
            throw std::runtime_error("bind or listen failed");
        }
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        _stopping = true;
        _thread.join();
        ::close(_listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const { return _port; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    // The raw answer, status line and all.
    void Answer(std::string raw) {
        const std::lock_guard lock(_mutex);
        _answer = std::move(raw);
        _silent = false;
    }
    // An answer of status with these header lines ("Name: value") and a short body.
    void AnswerWith(int status, const std::vector<std::string>& headerLines) {
        std::string raw = "HTTP/1.1 " + std::to_string(status) + " Whatever\r\n";
        for (const std::string& line : headerLines) {
            raw += line + "\r\n";
        }
        raw += "Content-Length: 2\r\nConnection: close\r\n\r\nok";
        Answer(std::move(raw));
    }
    // Accepts and reads requests but never answers them.
    void StaySilent() {
        const std::lock_guard lock(_mutex);
        _silent = true;
    }
    int requests() const { return _requests; }

    // A loopback port nothing listens on, so a connection to it is refused.
    static uint16_t ClosedPort() {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(probe);  // bound but never listening: the port is free and refuses
        return ntohs(address.sin_port);
    }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // Waits up to 20 ms for fd to become readable, so that the stop flag is seen quickly.
    static bool Readable(int fd) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 20) > 0;
    }

    void Serve() {
        while (!_stopping) {
            if (!Readable(_listener)) {
                continue;
            }
            const int connection = ::accept(_listener, nullptr, nullptr);
            if (connection >= 0) {
                Handle(connection);
                ::close(connection);
            }
        }
    }

    void Handle(int connection) {
        std::string request;
        char buffer[1024];
        // Bytes that cannot start a request (a TLS hello) get the answer at once, so a client
        // that expected TLS fails on the reply instead of waiting for its timeout.
        while (!_stopping && request.find("\r\n\r\n") == std::string::npos &&
               (request.empty() || (request[0] >= 'A' && request[0] <= 'Z'))) {
            if (!Readable(connection)) {
                continue;
            }
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            request.append(buffer, static_cast<size_t>(got));
        }
        ++_requests;
        std::string answer;
        {
            const std::lock_guard lock(_mutex);
            if (_silent) {
                answer.clear();
            } else {
                answer = _answer;
            }
        }
        if (answer.empty()) {
            // Hold the line open until the client gives up or the server stops.
            while (!_stopping) {
                if (Readable(connection) && ::recv(connection, buffer, sizeof buffer, 0) <= 0) {
                    return;
                }
            }
            return;
        }
        ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    int _listener = -1;
    uint16_t _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    std::string _answer = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
    bool _silent = false;
    std::thread _thread;
};

}  // namespace test_support
