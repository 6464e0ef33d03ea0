// What a list costs per entry: copying a live market-style entry (a button with an icon, a
// price label, a badge and a lock, nine objects in all) against building the same entry from
// its template.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiTypes.h"

namespace {

// The root has the children Icon, Price, Badge, Lock and Frame; Badge adds Label and Glow, and
// Lock adds Shade. Lock starts inactive, so both benchmarks also cover an inactive subtree.
constexpr const char* kEntry = R"({
  "name": "Entry", "layer": "UI",
  "components": [{"type": "RectTransform", "_sizeDelta": [300, 120]}, {"type": "Image"},
                 {"type": "Button", "_targetGraphic": ""}],
  "children": [
    {"name": "Icon", "components": [{"type": "RectTransform", "_sizeDelta": [90, 90]},
                                     {"type": "Image", "_sprite": "coin"}]},
    {"name": "Price", "components": [{"type": "RectTransform"},
                                      {"type": "Text", "_text": "1500", "_fontSize": 40}]},
    {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"}],
     "children": [
       {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "_text": "NEW"}]},
       {"name": "Glow", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Lock", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}],
     "children": [{"name": "Shade", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Frame", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]
})";

// Members are destroyed in reverse order, so resources goes before the world and the registry it
// was built with. Keep registry declared above it.
struct Fixture {
    // The process id keeps benchmark processes running side by side out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("varnolt-clone-bench-" + std::to_string(::getpid()));
    engine::TypeRegistry registry;
    engine::World world;
    std::unique_ptr<engine::Resources> resources;
    const engine::Template* tpl = nullptr;
    engine::GameObject* live = nullptr;
    engine::GameObject* list = nullptr;

    Fixture() {
        std::filesystem::create_directories(dir / "UI");
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the template is looked up.
        std::ofstream(dir / "UI/Entry.json") << kEntry;
        engine::RegisterUiTypes(registry);
        resources = std::make_unique<engine::Resources>(dir, registry);
        world.CreateScene("bench");
        list = &world.CreateGameObject("List");
        tpl = resources->FindTemplate("UI/Entry");
        // The entry to copy hangs under the same list as the copies, but it is never put in a
        // batch, so it survives every clean-up.
        live = &resources->Instantiate(world, *tpl, &list->transform());
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// Entries are made in batches of a page, as a market page or a reward list makes them; the
// batch is destroyed outside the timing.
constexpr int kPage = 16;

// Times make alone, kPage calls per iteration. It must return a reference to a new object that
// nobody else destroys, because the batch is destroyed here.
template <class Make>
void MakePages(benchmark::State& state, Fixture& f, Make make) {
    std::vector<engine::GameObject*> made;
    // Room for a full batch up front, and clear keeps the capacity, so push_back does not allocate
    // inside the timed part.
    made.reserve(kPage);
    for (auto _ : state) {
        for (int i = 0; i < kPage; ++i) {
            made.push_back(&make());
        }
        state.PauseTiming();
        for (engine::GameObject* o : made) {
            // Without this the list would gain 16 entries per iteration, and later iterations
            // would run in an ever larger world.
            f.world.DestroyImmediate(*o);
        }
        made.clear();
        state.ResumeTiming();
    }
    // Makes the item rate count single entries, while the reported time per iteration covers a
    // page of 16.
    state.SetItemsProcessed(state.iterations() * kPage);
}

void BM_CopyLiveEntry(benchmark::State& state) {
    Fixture f;
    // The return type is spelled out because a lambda would otherwise deduce a plain GameObject
    // and return by value.
    MakePages(state, f, [&]() -> engine::GameObject& {
        return f.resources->Clone(*f.live, &f.list->transform());
    });
}
BENCHMARK(BM_CopyLiveEntry);

// The fixture has already found the template, so its lookup is not in the timing, only the
// building of objects from it.
void BM_InstantiateEntryTemplate(benchmark::State& state) {
    Fixture f;
    MakePages(state, f, [&]() -> engine::GameObject& {
        return f.resources->Instantiate(f.world, *f.tpl, &f.list->transform());
    });
}
BENCHMARK(BM_InstantiateEntryTemplate);

}  // namespace
