// The layer check: engine/ includes nothing of game/, a game library only what lies below it,
// and the shipped tree keeps to that.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/layercheck/LayerCheck.h"

namespace {

using test_support::TempDir;

// Keeps the order of the violations, so a test can compare the whole list at once.
std::vector<std::string> Described(const std::vector<tools::LayerViolation>& violations) {
    std::vector<std::string> out;
    for (const auto& v : violations) {
        out.push_back(tools::Describe(v));
    }
    return out;
}

TEST(LayerCheck, FindsEveryIncludeAgainstTheOrderAndNothingElse) {
    TempDir root;
    // The comment and the blank line must not count as layers. ui/windows is listed above ui,
    // although its folder lies inside it.
    root.Write("game/layers.txt", "# bottom first\nmeta\nbase\n\nui\nui/windows\ncore\n");
    root.Write("engine/core/World.h",
               "#include \"engine/core/Ref.h\"\n#include \"game/base/Assets.h\"\n");
    root.Write("game/base/Assets.h",
               "#include \"game/meta/Hash.h\"\n  #  include \"game/ui/UI.h\"\n");
    // Both paths begin with game/ui, so Main.h has to be matched to the longer entry, ui/windows;
    // taken for ui, this upward include would look like one within its own library.
    root.Write("game/ui/UI.h",
               "#include \"game/base/Assets.h\"\n#include \"game/ui/windows/Main.h\"\n");
    root.Write("game/ui/windows/Main.h",
               "#include \"game/ui/UI.h\"\n#include \"game/nowhere/X.h\"\n");
    // core is the top layer, so both includes point downwards and neither may be reported.
    root.Write("game/core/G.cpp", "#include \"game/ui/windows/Main.h\"\n#include <game/ui/UI.h>\n");
    root.Write("game/core/notes.txt", "#include \"game/core/G.h\" in a text file is not code\n");

    const std::vector<std::string> expected = {
        "engine/core/World.h:2: includes \"game/base/Assets.h\": engine/ never includes game/",
        "game/base/Assets.h:2: includes \"game/ui/UI.h\": game/base is below game/ui",
        "game/ui/UI.h:2: includes \"game/ui/windows/Main.h\": game/ui is below game/ui/windows",
        "game/ui/windows/Main.h:2: includes \"game/nowhere/X.h\": not in a library of "
        "game/layers.txt",
    };
    EXPECT_EQ(Described(tools::CheckLayers(root.path())), expected);
}

TEST(LayerCheck, AFolderMissingFromTheOrderIsReported) {
    TempDir root;
    root.Write("game/layers.txt", "base\n");
    // base is listed and extra is not, so the one finding concerns the folder that includes, not
    // its target.
    root.Write("game/extra/X.h", "#include \"game/base/Y.h\"\n");
    const auto found = Described(tools::CheckLayers(root.path()));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_NE(found[0].find("the including folder is not in game/layers.txt"), std::string::npos);
}

TEST(LayerCheck, AnUnreadableOrEmptyOrderIsAnError) {
    TempDir root;
    // The directory is still empty here, so this covers a missing order file; the next case has
    // one that lists no layer.
    EXPECT_THROW(tools::CheckLayers(root.path()), std::runtime_error);
    root.Write("game/layers.txt", "# nothing listed\n\n");
    EXPECT_THROW(tools::CheckLayers(root.path()), std::runtime_error);
}

TEST(LayerCheck, TheSourceTreeKeepsTheOrder) {
    const auto found = Described(tools::CheckLayers(VARNOLT_SOURCE_DIR));
    // Joined into one text so that a failure prints every violation in the tree.
    std::string all;
    for (const auto& line : found) {
        all += line + "\n";
    }
    EXPECT_TRUE(found.empty()) << all;
}

}  // namespace
