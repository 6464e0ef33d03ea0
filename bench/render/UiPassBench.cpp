// The UI pass for a busy screen (100 images, 30 labels): building its quads headless (with the
// same labels every frame, and with every label's text new each frame, as a race timer's is, so
// each one is shaped anew), and the whole pass with the GL upload and draw where a window can be
// opened; and the time from nothing to the first drawn frame of a game window.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiQuadBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"

namespace {

// Fixed at compile time. Locate and the Resources server of the windowed benchmarks both start
// here, so headless and windowed runs read the same files.
const std::filesystem::path kResources = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";

// Finds files for both atlases. The extension is appended to the text, not swapped in, so a dot
// inside a name survives: "a.b" with ".ttf" looks for "a.b.ttf". A file that is not there gives
// nullopt.
std::optional<std::filesystem::path> Locate(std::string_view path, std::string_view ext) {
    auto file = kResources / (std::string(path) + std::string(ext));
    return std::filesystem::exists(file) ? std::optional(file) : std::nullopt;
}

// labels, when given, receives the screen's labels.
void BuildScreen(engine::World& world, std::vector<engine::Text*>* labels = nullptr) {
    engine::GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>();
    const char* sprites[] = {"UI/Sprites/button_normal", "UI/Sprites/panel", "UI/Sprites/icon_coin",
                             "UI/Sprites/icon_run"};
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& o = world.CreateGameObject("Image", &root.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        // Ten columns by ten rows: image 0 lands at (-450, -850) and image 99 at (450, 770). The
        // steps of 100 and 180 exceed the 96 by 160 size set below, so neighbours do not overlap.
        rt.SetAnchoredPosition(
            {static_cast<float>((i % 10) * 100 - 450), static_cast<float>((i / 10) * 180 - 850)});
        rt.SetSizeDelta({96, 160});
        auto& image = o.AddComponent<engine::Image>();
        image.SetSprite(sprites[i % 4]);
        // The sprites take turns, so the first two are sliced and the two icons filled, 50 images
        // of each kind.
        image.SetType(i % 4 < 2 ? engine::ImageType::Sliced : engine::ImageType::Filled);
        image.SetFillAmount(0.7F);
    }
    for (int i = 0; i < 30; ++i) {
        engine::GameObject& o = world.CreateGameObject("Text", &root.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchoredPosition({0, static_cast<float>(i * 60 - 900)});
        rt.SetSizeDelta({900, 60});
        auto& text = o.AddComponent<engine::Text>();
        // Texts run from "Level 1: coins banked 0" to "Level 30: coins banked 435", all different,
        // so no shaped line can serve two labels.
        text.SetText("Level " + std::to_string(i + 1) + ": coins banked " + std::to_string(i * 15));
        text.SetFontSize(40);
        if (labels != nullptr) {
            // Borrowed pointers: the components belong to objects in the world, so the list must
            // not be used once the world is gone.
            labels->push_back(&text);
        }
    }
}

void BM_UiQuadBuild(benchmark::State& state) {
    engine::World world;
    world.CreateScene("bench");
    auto& ui = world.AddServer(std::make_unique<engine::UiServer>(world));
    BuildScreen(world);
    engine::SpriteAtlas sprites(&Locate);
    // This atlas asks by name alone, so the wrapper supplies the extension that Locate takes as
    // its second argument.
    engine::GlyphAtlas glyphs([](std::string_view f) { return Locate(f, ".ttf"); });
    engine::UiQuadBuilder builder(sprites, glyphs);
    // One list and one batch serve all iterations, so memory they have already gained can be used
    // again.
    std::vector<engine::UiDrawItem> items;
    engine::UiBatch batch;
    for (auto _ : state) {
        ui.BuildDrawList(items);
        builder.Build(items, batch);
        // Without a visible use of the result, the optimiser would be free to drop the work.
        benchmark::DoNotOptimize(batch.vertices.data());
    }
    // Read after the loop, so it reports the last build; a zero would show that the timing covered
    // an empty screen.
    state.counters["quads"] = static_cast<double>(batch.quadCount());
}
BENCHMARK(BM_UiQuadBuild)->Unit(benchmark::kMicrosecond);

void BM_UiQuadBuildNewText(benchmark::State& state) {
    engine::World world;
    world.CreateScene("bench");
    auto& ui = world.AddServer(std::make_unique<engine::UiServer>(world));
    std::vector<engine::Text*> labels;
    BuildScreen(world, &labels);
    engine::SpriteAtlas sprites(&Locate);
    engine::GlyphAtlas glyphs([](std::string_view f) { return Locate(f, ".ttf"); });
    engine::UiQuadBuilder builder(sprites, glyphs);
    std::vector<engine::UiDrawItem> items;
    engine::UiBatch batch;
    int frame = 0;
    for (auto _ : state) {
        // Making and setting the strings is kept out of the measured time, while what new text
        // costs in the two builds below stays in. Pausing has a cost of its own, which can show in
        // short iterations.
        state.PauseTiming();
        // Frame 1 gives "Time 1.0" to "Time 1.29" and frame 2 starts at "Time 2.0". No text
        // returns in a later frame, so a cache keyed by text cannot answer for it.
        ++frame;
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i]->SetText("Time " + std::to_string(frame) + "." + std::to_string(i));
        }
        state.ResumeTiming();
        ui.BuildDrawList(items);
        builder.Build(items, batch);
        benchmark::DoNotOptimize(batch.vertices.data());
    }
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_UiQuadBuildNewText)->Unit(benchmark::kMicrosecond);

// Turns a failed window into null, so callers can skip on a machine without a display. Other
// exception types still pass through.
std::unique_ptr<engine::GlRenderServer> TryWindow() {
    try {
        return std::make_unique<engine::GlRenderServer>();
    } catch (const engine::RenderError&) {
        return nullptr;
    }
}

void BM_UiPassFrame(benchmark::State& state) {
    engine::World world;
    world.CreateScene("bench");
    engine::TypeRegistry registry;
    world.AddServer(std::make_unique<engine::Resources>(kResources, registry));
    auto& ui = world.AddServer(std::make_unique<engine::UiServer>(world));
    auto gl = TryWindow();
    // SkipWithError only records the error; the return is what keeps the frame loop from running
    // without a renderer.
    if (!gl) {
        state.SkipWithError("no display for a GL window");
        return;
    }
    auto& render = world.AddServer(std::move(gl));
    const engine::WindowSize size = render.windowSize();
    ui.SetScreen({size.width,
                  size.height,
                  {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}});
    BuildScreen(world);
    for (auto _ : state) {
        world.Step(1.0F / 60);  // clear, UI pass, swap (vsync is off on Xvfb)
    }
}
BENCHMARK(BM_UiPassFrame)->Unit(benchmark::kMicrosecond);

// The whole setup sits inside the loop, so each iteration pays for a new world, window and screen.
// The world also dies at the end of the body, so tearing it down is timed too.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        world.CreateScene("bench");
        engine::TypeRegistry registry;
        world.AddServer(std::make_unique<engine::Resources>(kResources, registry));
        auto& ui = world.AddServer(std::make_unique<engine::UiServer>(world));
        auto gl = TryWindow();
        if (!gl) {
            state.SkipWithError("no display for a GL window");
            return;
        }
        auto& render = world.AddServer(std::move(gl));
        const engine::WindowSize size = render.windowSize();
        ui.SetScreen({size.width,
                      size.height,
                      {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}});
        BuildScreen(world);
        world.Step(1.0F / 60);
        benchmark::DoNotOptimize(render.framesDrawn());
    }
}
// The fixed count replaces the library's own choice, which could open a great many windows.
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
