/*
 * Copies a save file to a name that carries the reason and the time, then prunes older copies down
 * to the limit. The directory is the only record of which copies exist: Keep and List both read it
 * afresh and recognise copies by parsing their names. Building and parsing a name must therefore
 * stay in step, or copies drop out of both the listing and the limit. Within Keep the order is
 * copy, sync the directory, then prune, so an old copy goes only once the new one is on the
 * device.
 */
#include "game/persist/KeptSaves.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "game/util/Log.h"
#include "game/util/StorageError.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Exclusive bound: numbers 1 to 99 are tried. ParseKeptName accepts at most two digits, so raising
// this means widening the parser too.
constexpr int kMostNamesPerSecond = 100;
// A reason missing from this list would still be written by Keep, but its copies would be neither
// listed nor pruned.
constexpr std::string_view kReasons[] = {KeptSaves::kDamaged, KeptSaves::kUnread,
                                         KeptSaves::kRefused, KeptSaves::kRepaired};

// Fixed width and largest unit first, so comparing two stamps as text compares their times. UTC
// keeps that order through daylight saving changes.
std::string UtcStamp(KeptSaves::Clock::time_point when) {
    const std::time_t t = KeptSaves::Clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Orders kept copies: the time stamp, then the number within the second.
struct KeptName {
    std::string stamp;
    int n = 1;
    fs::path path;
};

// The order key of name when it is a kept copy of the save file called base.
std::optional<KeptName> ParseKeptName(const std::string& base, const std::string& name) {
    // The dot after the base name is required, so a file such as game.dat2 is not taken for a copy
    // of game.dat.
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.') {
        return std::nullopt;
    }
    std::string_view rest = std::string_view(name).substr(base.size() + 1);
    const auto reason = std::find_if(std::begin(kReasons), std::end(kReasons), [&](auto r) {
        // The hyphen must follow at once, so a longer word that merely begins with a reason does
        // not match.
        return rest.size() > r.size() && rest.substr(0, r.size()) == r && rest[r.size()] == '-';
    });
    if (reason == std::end(kReasons)) {
        return std::nullopt;
    }
    rest.remove_prefix(reason->size() + 1);
    // YYYYMMDDTHHMMSSZ
    constexpr size_t kStamp = 16;
    if (rest.size() < kStamp || !AllDigits(rest.substr(0, 8)) || rest[8] != 'T' ||
        !AllDigits(rest.substr(9, 6)) || rest[15] != 'Z') {
        return std::nullopt;
    }
    // The path stays empty here, as only KeptNames knows the directory. A name without an ending
    // counts as number 1.
    KeptName kept{std::string(rest.substr(0, kStamp)), 1, {}};
    rest.remove_prefix(kStamp);
    if (!rest.empty()) {
        // Only the endings Keep writes: "-2" to "-99", without a leading zero.
        if (rest.front() != '-' || !AllDigits(rest.substr(1)) || rest.size() > 3 ||
            rest.size() < 2 || rest[1] == '0') {
            return std::nullopt;
        }
        kept.n = std::stoi(std::string(rest.substr(1)));
        // Number 1 is written without an ending, so "-1" is refused, as are "-02" and "-100".
        if (kept.n < 2) {
            return std::nullopt;
        }
    }
    return kept;
}

std::vector<KeptName> KeptNames(const std::string& file) {
    const fs::path save(file);
    // A bare file name has an empty parent, which cannot be iterated, so the current directory is
    // read instead. The resulting paths are still built on the original parent and keep the form
    // the caller used.
    const fs::path dir = save.parent_path().empty() ? fs::path(".") : save.parent_path();
    const std::string base = save.filename().string();
    std::vector<KeptName> kept;
    std::error_code ec;
    // An error ends the loop without raising, so a directory that cannot be read yields the names
    // found so far, possibly none.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (auto name = ParseKeptName(base, it->path().filename().string())) {
            name->path = save.parent_path() / it->path().filename();
            kept.push_back(std::move(*name));
        }
    }
    std::sort(kept.begin(), kept.end(), [](const KeptName& a, const KeptName& b) {
        // The number is compared as an integer; as text, "10" would sort before "2".
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    return kept;
}

void RemoveOldest(SaveFileOps& files, const std::string& file, const std::string& keep) {
    std::vector<KeptName> kept = KeptNames(file);
    // With 7 copies and a limit of 5 the excess is 2. The test comes first because the unsigned
    // subtraction would wrap for fewer than 5.
    size_t excess = kept.size() > KeptSaves::kMaxKept ? kept.size() - KeptSaves::kMaxKept : 0;
    for (const KeptName& name : kept) {
        if (excess == 0) {
            break;
        }
        if (name.path.filename() == fs::path(keep).filename()) {
            continue;  // a clock set back must not cost the copy just made
        }
        if (files.Unlink(name.path.c_str()) != 0) {
            // A copy too many only takes space; the next copy tries again.
            Log::Error("Kept save not removed: " + name.path.string() + ": " +
                       std::error_code(errno, std::generic_category()).message());
        }
        // Counted even when the removal failed, so a copy that cannot be deleted does not cost a
        // newer one in its place.
        --excess;
    }
}

}  // namespace

std::string KeptSaves::NameFor(const std::string& file, std::string_view why,
                               Clock::time_point when, int n) {
    std::string name = file + "." + std::string(why) + "-" + UtcStamp(when);
    if (n > 1) {
        name += "-" + std::to_string(n);
    }
    return name;
}

std::string KeptSaves::Keep(SaveFileOps& files, const std::string& file, std::string_view why,
                            Clock::time_point when) {
    // A false result from the copy moves on to the next number, while an exception leaves the loop
    // and reaches the caller.
    for (int n = 1; n < kMostNamesPerSecond; ++n) {
        const std::string copy = NameFor(file, why, when, n);
        if (files.CopyToNewFile(file, copy)) {
            try {
                files.SyncDirectory(fs::path(file).parent_path());
            } catch (...) {
                // Not kept for sure: the next try makes a new copy, so this one must not stay
                // and pile up past the cap.
                files.Unlink(copy.c_str());
                throw;
            }
            RemoveOldest(files, file, copy);
            return copy;
        }
    }
    throw StorageError::FromErrno(EEXIST, "keep " + file + ": every name for this second taken");
}

std::vector<std::string> KeptSaves::List(const std::string& file) {
    std::vector<std::string> paths;
    for (const KeptName& name : KeptNames(file)) {
        paths.push_back(name.path.string());
    }
    return paths;
}

}  // namespace game
