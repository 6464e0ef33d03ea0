#pragma once

#include <imgui.h>

#include <functional>

namespace engine::test {

// Dear ImGui with no window and no GPU: frames are built and thrown away, and the keyboard is
// driven through its io as a platform back end would drive it.
class ImGuiHarness {
public:
    ImGuiHarness() : _context(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800.0F, 1000.0F);
        io.DeltaTime = 1.0F / 60.0F;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        for (int key = 0; key < ImGuiKey_COUNT; ++key) {
            io.KeyMap[key] = key;
        }
    }
    ~ImGuiHarness() { ImGui::DestroyContext(_context); }
    ImGuiHarness(const ImGuiHarness&) = delete;
    ImGuiHarness& operator=(const ImGuiHarness&) = delete;

    void Frame(const std::function<void()>& draw) {
        ImGui::NewFrame();
        draw();
        ImGui::Render();
    }
    void Frames(int n, const std::function<void()>& draw) {
        for (int i = 0; i < n; ++i) {
            Frame(draw);
        }
    }
    // Held for one frame, released in the next: this ImGui reads keys once a frame.
    void Press(ImGuiKey key, const std::function<void()>& draw) {
        ImGui::GetIO().KeysDown[key] = true;
        Frame(draw);
        ImGui::GetIO().KeysDown[key] = false;
        Frame(draw);
    }
    void Type(const char* text, const std::function<void()>& draw) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        Frames(2, draw);
    }

private:
    ImGuiContext* _context;
};

}  // namespace engine::test
