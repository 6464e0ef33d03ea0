/*
 * Turns analytics events into JSON lines in memory and appends them to a file in batches. Each
 * event method packs its arguments for Append, which calls Flush once the buffer is large enough;
 * Flush hands the whole batch to WriteAll. A flusher component in the world triggers the same
 * Flush on pause, quit and destruction. Log and flusher point at each other, and whichever goes
 * first clears the link.
 */
#include "game/sdk/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"

namespace game {

namespace {

// UTC to the millisecond, so lines from different runs sort and compare.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part below one second is kept: a count of 61005 ms leaves 5, which %03d prints as
    // 005.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    const size_t n = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &parts);
    char full[40];
    std::snprintf(full, sizeof(full), "%.*s.%03dZ", static_cast<int>(n), text,
                  static_cast<int>(millis));
    return full;
}

std::string Str(std::string_view text) {
    return std::string(text);
}

}  // namespace

// Only entering the pause flushes; resuming does nothing.
void AnalyticsLogFlusher::OnApplicationPause(bool paused) {
    if (paused && _log != nullptr) {
        _log->Flush();
    }
}

void AnalyticsLogFlusher::OnApplicationQuit() {
    if (_log != nullptr) {
        _log->Flush();
    }
}

void AnalyticsLogFlusher::OnDestroy() {
    // The world goes before its state does: what is buffered is written now.
    if (_log != nullptr) {
        _log->Flush();
        // Clearing both links keeps the log from destroying this object a second time, and this
        // component from using the log again.
        _log->_flusher = nullptr;
        _log = nullptr;
    }
}

AnalyticsLog::AnalyticsLog(std::filesystem::path file, size_t bufferBytes)
    : _file(std::move(file)), _bufferBytes(bufferBytes) {
    _buffer.reserve(_bufferBytes);
}

// The flusher's pointer is cleared before its object is destroyed, so its OnDestroy finds no log
// and cannot call back into one that is being torn down. The last lines are then written here.
AnalyticsLog::~AnalyticsLog() {
    if (AnalyticsLogFlusher* flusher = _flusher.get()) {
        flusher->_log = nullptr;
        flusher->world().Destroy(flusher->gameObject());
    }
    Flush();
}

// A log has one flusher at a time: while it lives, further calls do nothing, even for another
// world. The flusher holds a raw pointer to this log, which is why the log must stay at its
// address.
void AnalyticsLog::FlushOnPauseAndQuitOf(engine::World& world) {
    if (_flusher) {
        return;
    }
    engine::GameObject& object = world.CreateGameObject("AnalyticsLog (flush)");
    world.DontDestroyOnLoad(object);
    AnalyticsLogFlusher& flusher = object.AddComponent<AnalyticsLogFlusher>();
    flusher._log = this;
    _flusher = &flusher;
}

void AnalyticsLog::SetBuild(std::string_view build) {
    _build = build;
}

// SetBuild has to come first, or the start line carries an empty build.
void AnalyticsLog::Initialize() {
    Append("start", {{"build", _build}});
}

void AnalyticsLog::ProgressionEvent(std::string_view status, std::string_view level) {
    Append("progression", {{"status", Str(status)}, {"level", Str(level)}});
}

void AnalyticsLog::ResourceEvent(std::string_view flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId) {
    Append("resource", {{"flow", Str(flow)},
                        {"currency", Str(currency)},
                        {"amount", amount},
                        {"itemType", Str(itemType)},
                        {"itemId", Str(itemId)}});
}

void AnalyticsLog::AdEvent(std::string_view action, std::string_view type, std::string_view network,
                           std::string_view placement) {
    Append("ad", {{"action", Str(action)},
                  {"type", Str(type)},
                  {"network", Str(network)},
                  {"placement", Str(placement)}});
}

void AnalyticsLog::AdImpression(std::string_view network, std::string_view format) {
    Append("impression", {{"network", Str(network)}, {"format", Str(format)}});
}

void AnalyticsLog::Append(std::string_view kind, nlohmann::json fields) {
    nlohmann::json line = {{"time", UtcNow()}, {"kind", Str(kind)}, {"fields", std::move(fields)}};
    // Replacement characters rather than an exception for text that is not UTF-8.
    _buffer += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _buffer += '\n';
    ++_bufferedEvents;
    // Checked after the line is added, so the buffer can pass the limit by part of a line: at a
    // limit of 16384, 16300 bytes plus a line of 120 makes 16420 and flushes. A limit of 0 writes
    // every event at once.
    if (_buffer.size() >= _bufferBytes) {
        Flush();
    }
}

bool AnalyticsLog::Flush() {
    if (_buffer.empty()) {
        return true;
    }
    std::string error;
    const bool written = WriteAll(_buffer, error);
    if (written) {
        _warned = false;
    } else {
        // The whole batch counts as lost, so three buffered events raise the total by three.
        _lostEvents += _bufferedEvents;
        if (!_warned) {
            _warned = true;
            engine::EngineLog::Warning("Analytics log " + _file.string() + " not written (" +
                                       error + "); events are lost until it can be written");
        }
    }
    // Emptied after a failure too, so a file that stays unwritable cannot make the buffer grow
    // without end.
    _buffer.clear();
    _bufferedEvents = 0;
    return written;
}

bool AnalyticsLog::WriteAll(const std::string& text, std::string& error) const {
    std::error_code ec;
    if (_file.has_parent_path()) {
        // The error code is not examined: if the folder is still missing, the open below fails and
        // supplies the message.
        std::filesystem::create_directories(_file.parent_path(), ec);
    }
    const int fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat before {};
    // The size before writing is the point to cut back to, and it is used only for a regular file.
    const bool sized = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    size_t done = 0;
    while (done < text.size()) {
        // write may accept fewer bytes than asked. If 60 of 100 go through, the next round starts
        // at offset 60 with the remaining 40; an interrupted call is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (done < text.size() && sized) {
        // A half-written line would spoil every line after it.
        (void)::ftruncate(fd, before.st_size);
    }
    // close can report a delayed write error, which also counts as failure. After an incomplete
    // write, the earlier error text is kept instead.
    if (::close(fd) != 0 && done == text.size()) {
        error = std::strerror(errno);
        return false;
    }
    return done == text.size();
}

}  // namespace game
