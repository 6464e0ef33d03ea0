/*
 * Chooses and runs the way a web address leaves the game. UrlOpener::Current() picks the current
 * world's installed opener, else a fallback built at first use and kept. The desktop opener starts
 * xdg-open as a child process and hands its pid to a detached thread that waits for it.
 */
#include "game/ui/windows/settings/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "game/util/Log.h"

extern char** environ;

namespace game {

namespace {

struct InstalledOpener {
    std::unique_ptr<IUrlOpener> installed;
    std::unique_ptr<IUrlOpener> fallback;
};

InstalledOpener& Slot() {
    return engine::World::Current().Local<InstalledOpener>();
}

// waitpid blocks until the child ends, so it runs off the caller's thread, and it is repeated when
// a signal interrupts it. The thread holds only a copy of the pid.
void ReapWhenDone(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool XdgUrlOpener::Open(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // posix_spawnp takes non-const char pointers in a list ended by null, hence the local string
    // copies.
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // The error code is the return value, not errno. Success means only that the child was
    // started; how xdg-open ends is not reported.
    if (error != 0) {
        Log::Error("Cannot open " + url + " in the web browser: xdg-open does not start (" +
                   std::strerror(error) + ")");
        return false;
    }
    ReapWhenDone(pid);
    Log::Info("Opening " + url + " in the web browser");
    return true;
}

bool HeadlessUrlOpener::Open(const std::string& url) {
    Log::Info("Not opening " + url + ": the game runs without a desktop");
    return false;
}

void UrlOpener::Install(std::unique_ptr<IUrlOpener> opener) {
    // The earlier opener is destroyed here, so a reference from Current() must not be kept across
    // Install or Uninstall.
    Slot().installed = std::move(opener);
}

void UrlOpener::Uninstall() {
    Slot().installed.reset();
}

IUrlOpener& UrlOpener::Current() {
    InstalledOpener& slot = Slot();
    if (slot.installed) {
        return *slot.installed;
    }
    if (!slot.fallback) {
        if (engine::World::Current().headless()) {
            slot.fallback = std::make_unique<HeadlessUrlOpener>();
        } else {
            slot.fallback = std::make_unique<XdgUrlOpener>();
        }
    }
    return *slot.fallback;
}

}  // namespace game
