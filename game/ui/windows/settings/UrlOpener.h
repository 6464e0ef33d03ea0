#pragma once

#include <memory>
#include <string>

namespace game {

// Opens a web address outside the game. Open says whether the opening could be started; a
// failure is logged by the opener.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// The desktop's way: runs xdg-open with the address as its one argument (no shell sees it) and
// reaps the process when it ends, so no child is left behind.
class XdgUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

// A game without a desktop (headless) opens nothing and says so in the log.
class HeadlessUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

// The current world's opener: the one installed, else the desktop's for a windowed world and
// the headless one for a headless world.
class UrlOpener {
public:
    static void Install(std::unique_ptr<IUrlOpener> opener);
    static void Uninstall();
    static IUrlOpener& Current();
    static bool Open(const std::string& url) { return Current().Open(url); }
};

}  // namespace game
