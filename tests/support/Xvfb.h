#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace test_support {

// A private X server (Xvfb) for one test: it picks a free display number itself and reports
// it, so tests running side by side never share a display. ok() is false, with reason()
// saying why, where Xvfb is missing or does not start in time.
class Xvfb {
public:
    explicit Xvfb(const std::string& screen = "1280x1024x24") {
        int fds[2];
        if (::pipe(fds) != 0) {
            _reason = "no pipe for Xvfb";
            return;
        }
        _pid = ::fork();
        if (_pid == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (_pid < 0) {
            ::close(fds[0]);
            _reason = "cannot start Xvfb";
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            _reason = "Xvfb is not installed or did not start";
            Stop();
            return;
        }
        _display = ":" + number;
    }
    ~Xvfb() { Stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return _display.has_value(); }
    const std::string& display() const { return *_display; }
    const std::string& reason() const { return _reason; }

private:
    void Stop() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

    pid_t _pid = -1;
    std::optional<std::string> _display;
    std::string _reason;
};

}  // namespace test_support
