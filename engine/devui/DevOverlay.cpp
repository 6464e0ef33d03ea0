/*
 * Runs a Dear ImGui context of its own on top of the game's window. The constructor creates the
 * context, fonts and back ends and then registers with the window; the destructor undoes this in
 * reverse. Events pass through HandleEvent, which feeds ImGui and decides whether the game may see
 * them, and DrawOverlay builds and renders one whole ImGui frame. Both depend on _visible, which
 * also switches the recording of timings. ImGui's current context is global state, so it is
 * selected again before each use.
 */
#include "engine/devui/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/render/GlRenderServer.h"

namespace engine {

namespace {

// Where this file is absent, LoadFonts falls back to ImGui's built-in font.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The sizes the game's panels draw in besides the overlay's own (the log of LogGUI).
constexpr float kExtraFontSizes[] = {30.0F};

// Finger events count as mouse events, so a touch on an overlay window is kept from the game just
// as a click is.
bool IsMouseEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP ||
           type == SDL_FINGERMOTION;
}

bool IsKeyboardEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT ||
           type == SDL_TEXTEDITING;
}

// The member pointer selects which timing to average. An empty history gives 0 instead of a
// division by zero.
float Mean(const FrameTimings::History& h, float FrameSample::*part) {
    if (h.count == 0) {
        return 0.0F;
    }
    float sum = 0.0F;
    for (size_t i = 0; i < h.count; ++i) {
        sum += h.At(i).*part;
    }
    return sum / static_cast<float>(h.count);
}

// ImGui's plot functions take a plain function pointer and a void*, so the field to read is a
// template argument: each field gets a function of its own. Index 0 is the oldest sample, which
// puts time from left to right.
template <float FrameSample::*Part>
float SampleAt(void* data, int i) {
    return static_cast<const FrameTimings::History*>(data)->At(static_cast<size_t>(i)).*Part;
}

float DrawCallsAt(void* data, int i) {
    return static_cast<float>(
        static_cast<const FrameTimings::History*>(data)->At(static_cast<size_t>(i)).drawCalls);
}

// A sample without a count holds -1 and is drawn as 0, so the graph does not dip below its base
// line.
float AllocationsAt(void* data, int i) {
    return static_cast<float>(std::max(
        0L,
        static_cast<const FrameTimings::History*>(data)->At(static_cast<size_t>(i)).allocations));
}

}  // namespace

DevOverlay::DevOverlay(GlRenderServer& window, World& world, const TypeRegistry& registry,
                       FrameTimings::AllocationCount allocations)
    : _window(window), _timings(world, &window, std::move(allocations)), _inspector(registry) {
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is not kept between runs, nor written to the cwd
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    LoadFonts();
    // The window's context was made current when the window opened and stays so.
    ImGui_ImplSDL2_InitForOpenGL(window.window(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // FrameTimings starts out recording while the overlay starts hidden, so the two are brought
    // into line here.
    _timings.SetRecording(false);
    // Comes last, when everything DrawOverlay uses is in place.
    _window.SetOverlay(this);
}

void DevOverlay::SetVisible(bool visible) {
    _visible = visible;
    _timings.SetRecording(visible);
}

DevOverlay::~DevOverlay() {
    // Detaches first, so the window no longer holds a pointer to an overlay being torn down. The
    // back ends then shut down while their context still exists and is current.
    _window.SetOverlay(nullptr);
    ImGui::SetCurrentContext(_context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
}

void DevOverlay::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const bool haveFile = std::filesystem::exists(kFontFile);
    const auto add = [&](float size) {
        ImFont* font = nullptr;
        if (haveFile) {
            font = io.Fonts->AddFontFromFileTTF(kFontFile, size);
        }
        // Reached both when the file is missing and when it could not be loaded, so each size gets
        // an entry in _fonts either way.
        if (font == nullptr) {
            ImFontConfig config;
            config.SizePixels = size;
            font = io.Fonts->AddFontDefault(&config);
        }
        _fonts.emplace_back(size, font);
    };
    add(kFontSize);  // the first font added is ImGui's default
    for (float size : kExtraFontSizes) {
        add(size);
    }
}

ImFont* DevOverlay::Font(float size) const {
    for (const auto& [s, font] : _fonts) {
        // Exact float comparison works because the stored sizes are the very constants passed to
        // add; a computed size such as 30.001 finds nothing.
        if (s == size) {
            return font;
        }
    }
    return nullptr;
}

void DevOverlay::AddPanel(std::string name, std::function<void(World&)> draw, bool open) {
    _panels.push_back({std::move(name), std::move(draw), open});
}

void DevOverlay::AddMenu(std::string name, std::function<void(World&)> items) {
    _menus.push_back({std::move(name), std::move(items)});
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
    // F1 is handled before the visibility test, as it must also work while the overlay is hidden.
    // Press and release are both kept from the game, so it never sees half a key stroke, and key
    // repeats are ignored so that holding F1 toggles once.
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
        event.key.keysym.scancode == SDL_SCANCODE_F1) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            Toggle();
        }
        return true;
    }
    if (!_visible) {
        return false;
    }
    ImGui::SetCurrentContext(_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui works out the Want flags when it starts a frame, so they reflect the windows as of the
    // last drawn frame. Events that are neither mouse nor keyboard reach ImGui and the game alike.
    if (IsMouseEvent(event.type)) {
        return io.WantCaptureMouse;
    }
    if (IsKeyboardEvent(event.type)) {
        return io.WantCaptureKeyboard || io.WantTextInput;
    }
    return false;
}

void DevOverlay::DrawOverlay(World& world, const WindowSize&) {
    if (!_visible) {
        return;
    }
    ImGui::SetCurrentContext(_context);
    // The back ends go first: they supply the display size, the elapsed time and the input that
    // ImGui::NewFrame consumes.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawMenuBar(world);
    if (_timingsOpen) {
        DrawTimings();
    }
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    for (size_t i = 0; i < _panels.size(); ++i) {
        Panel& panel = _panels[i];
        if (panel.open) {
            // Over the lower right of the inspector's tree at first, each a step below the last.
            const float step = 30.0F * static_cast<float>(i);
            // The position counts only the first time ImGui sees the window; after that the
            // developer's placement stands. On a 1000 by 1000 display the third panel starts at
            // (450, 460): 400 plus two steps of 30. Closed panels count as steps too.
            ImGui::SetNextWindowPos(ImVec2(display.x * 0.45F, display.y * 0.40F + step),
                                    ImGuiCond_FirstUseEver);
            ImGui::SetNextWindowSize(ImVec2(display.x * 0.55F, display.y * 0.22F),
                                     ImGuiCond_FirstUseEver);
            // Begin returns false for a collapsed window, whose contents are then skipped, but End
            // must be called either way.
            if (ImGui::Begin(panel.name.c_str(), &panel.open)) {
                panel.draw(world);
            }
            ImGui::End();
        }
    }
    // Last, so that a window appearing with the overlay has the keyboard in its find box.
    if (_inspectorOpen) {
        _inspector.Draw(world, &_inspectorOpen);
    }
    // Closes the ImGui frame and produces the draw data, so no widget may be submitted after this.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawMenuBar(World& world) {
    // Unlike Begin and End for windows, the matching End calls of menu bars and menus may be made
    // only when their Begin returned true.
    if (!ImGui::BeginMainMenuBar()) {
        return;
    }
    if (ImGui::BeginMenu("Windows")) {
        ImGui::MenuItem(Inspector::kWindowName, nullptr, &_inspectorOpen);
        ImGui::MenuItem("Frame timings", nullptr, &_timingsOpen);
        for (Panel& panel : _panels) {
            ImGui::MenuItem(panel.name.c_str(), nullptr, &panel.open);
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Hide the overlay", "F1")) {
            // The frame under way is still drawn to its end; DrawOverlay stops at its visibility
            // test from the next one on.
            SetVisible(false);
        }
        ImGui::EndMenu();
    }
    for (Menu& menu : _menus) {
        if (ImGui::BeginMenu(menu.name.c_str())) {
            menu.items(world);
            ImGui::EndMenu();
        }
    }
    ImGui::EndMainMenuBar();
}

void DevOverlay::DrawTimings() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Starts at the lower left: 0.64 plus 0.36 of the height reaches the bottom edge exactly, and
    // the width is capped at 520 pixels.
    ImGui::SetNextWindowPos(ImVec2(0.0F, display.y * 0.64F), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(display.x, 520.0F), display.y * 0.36F),
                             ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Frame timings", &_timingsOpen)) {
        ImGui::End();
        return;
    }
    const FrameTimings::History& h = _timings.history();
    const int count = static_cast<int>(h.count);
    // ImGui's callback signature wants a mutable pointer; the callbacks only read through it.
    void* data = const_cast<FrameTimings::History*>(&h);
    const FrameSample* last = h.Latest();
    ImGui::Text("last %d frames; means: update %.2f ms, physics %.2f ms, render %.2f ms", count,
                Mean(h, &FrameSample::updateMs), Mean(h, &FrameSample::physicsMs),
                Mean(h, &FrameSample::renderMs));
    const ImVec2 graph(0.0F, 40.0F);
    // The scale is fixed at 0 below, and FLT_MAX leaves the upper end to ImGui, which fits it to
    // the data.
    ImGui::PlotLines("update ms", &SampleAt<&FrameSample::updateMs>, data, count, 0, nullptr, 0.0F,
                     FLT_MAX, graph);
    ImGui::PlotLines("physics ms", &SampleAt<&FrameSample::physicsMs>, data, count, 0, nullptr,
                     0.0F, FLT_MAX, graph);
    ImGui::PlotLines("render ms", &SampleAt<&FrameSample::renderMs>, data, count, 0, nullptr, 0.0F,
                     FLT_MAX, graph);
    // The temporary string lives until the end of the whole call, so its c_str() stays valid while
    // ImGui draws it.
    ImGui::PlotHistogram("draw calls", &DrawCallsAt, data, count, 0,
                         last != nullptr ? std::to_string(last->drawCalls).c_str() : nullptr, 0.0F,
                         FLT_MAX, graph);
    // A negative number marks a sample without a count, for which the text stands in for the
    // graph.
    if (last != nullptr && last->allocations >= 0) {
        ImGui::PlotHistogram("allocations", &AllocationsAt, data, count, 0,
                             std::to_string(last->allocations).c_str(), 0.0F, FLT_MAX, graph);
    } else {
        ImGui::TextDisabled("allocations: not counted in this program");
    }
    ImGui::End();
}

}  // namespace engine
