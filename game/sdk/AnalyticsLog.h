#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/AnalyticsClient.h"

namespace engine {
class World;
}

namespace game {

class AnalyticsLog;

// Flushes an analytics log when its world pauses or quits; the log's own hidden object.
class AnalyticsLogFlusher final : public engine::Component {
public:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    friend class AnalyticsLog;
    AnalyticsLog* _log = nullptr;
};

// The analytics client of a developer build: each event becomes one JSON line
//   {"time":"2026-12-24T05:09:19.123Z","kind":"progression","fields":{...}}
// appended to a file. Lines are buffered and written when the buffer fills, at Flush (the
// world's pause and quit, see FlushOnPauseAndQuitOf) and when the log goes. A write that fails
// (a full disk, a folder that cannot be written) loses the buffered lines, leaves the file as it
// was and logs one warning until a write succeeds again; nothing is ever thrown into the game.
class AnalyticsLog final : public IAnalyticsClient {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr size_t kDefaultBufferBytes = 16 * 1024;

    explicit AnalyticsLog(std::filesystem::path file, size_t bufferBytes = kDefaultBufferBytes);
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void SetBuild(std::string_view build) override;
    void Initialize() override;
    void ProgressionEvent(std::string_view status, std::string_view level) override;
    void ResourceEvent(std::string_view flow, std::string_view currency, float amount,
                       std::string_view itemType, std::string_view itemId) override;
    void AdEvent(std::string_view action, std::string_view type, std::string_view network,
                 std::string_view placement) override;
    void AdImpression(std::string_view network, std::string_view format) override;

    // Writes the buffered lines; false when they were lost.
    bool Flush();
    // Creates a hidden object in world (kept across scene unloading) that flushes this log on
    // pause and quit; it goes with the log.
    void FlushOnPauseAndQuitOf(engine::World& world);

    const std::filesystem::path& file() const { return _file; }
    size_t bufferedEvents() const { return _bufferedEvents; }
    size_t lostEvents() const { return _lostEvents; }

private:
    friend class AnalyticsLogFlusher;

    void Append(std::string_view kind, nlohmann::json fields);
    bool WriteAll(const std::string& text, std::string& error) const;

    std::filesystem::path _file;
    size_t _bufferBytes;
    std::string _buffer;
    size_t _bufferedEvents = 0;
    size_t _lostEvents = 0;
    bool _warned = false;
    std::string _build;
    engine::Ref<AnalyticsLogFlusher> _flusher;
};

}  // namespace game
