// varnolt-sprite: an SVG becomes a PNG with its border beside it; a bad SVG or metadata fails
// with a message naming the file and leaves nothing behind.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/RunGame.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the built sprite tool as a separate process and judges it by exit code, printed text and
// the files it writes. The fixture gives a test its own temporary directory, into which it writes
// an SVG and optionally a metadata file with the same base name. The good case decodes the PNG
// header and the metadata written beside it, while the bad cases expect exit code 1, a message
// naming the file and no PNG.
test_support::GameRun RunSpriteTool(const std::string& args) {
    const std::string command =
        std::string(VARNOLT_BINARY_DIR) + "/varnolt-sprite " + args + " 2>&1";
    test_support::GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    size_t n = 0;
    // Reads until the tool closes its output. Closing the pipe earlier could cut the tool off in
    // the middle of writing.
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // A run that didn't exit normally gives -1, which matches neither of the codes the tests
    // expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SpriteToolTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the tool reads it.
        std::ofstream(tmp / name) << text;
    }
    test_support::TempDir tmp;
};

TEST_F(SpriteToolTest, AnSvgBecomesAPngOfItsMetadataSizeWithTheBorderBesideIt) {
    Write("box.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
          R"(<rect width="10" height="10" fill="#FF0000"/></svg>)");
    // The size differs from the SVG's own 10 by 10, so the result shows which of the two wins.
    Write("box.sprite.json", R"({ "size": [40, 20], "border": [4, 5, 6, 7] })");
    const auto run =
        RunSpriteTool((tmp / "box.svg").string() + " " + (tmp / "out/box.png").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream png(tmp / "out/box.png", std::ios::binary);
    // A PNG starts with an 8 byte signature, then the IHDR chunk's length and type at 4 bytes
    // each. Width therefore starts at byte 16 and height at byte 20.
    char header[24] = {};
    png.read(header, sizeof(header));
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // PNG numbers are big-endian, so bytes 0, 0, 3, 32 give 3 * 256 + 32 = 800. The casts stop
    // bytes from 128 up being sign-extended where char is signed.
    const auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) |
               static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 40);
    EXPECT_EQ(be32(20), 20);
    std::ifstream meta(tmp / "out/box.sprite.json");
    const auto json = nlohmann::json::parse(meta);
    EXPECT_EQ(json["border"], nlohmann::json::parse("[4, 5, 6, 7]"));
    EXPECT_EQ(json["size"], nlohmann::json::parse("[40, 20]"));
}

TEST_F(SpriteToolTest, BadSourcesFailWithAClearMessageAndWriteNothing) {
    struct Case {
        const char* name;
        const char* svg;
        const char* meta;  // none: no metadata file
        const char* message;
    };
    // In the border case the first and third values add up to 10, more than the 8 pixels
    // available.
    const Case cases[] = {
        {"not xml", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect",
         nullptr, "bad.svg: is not a valid SVG: "},
        {"no size",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"4\"/></svg>",
         nullptr, "bad.svg: has no size"},
        {"border too wide", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>",
         R"({ "border": [5, 0, 5, 0] })",
         "bad.sprite.json: the border (5, 0, 5, 0) does not fit the 8x8 sprite"},
        {"unknown key", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>",
         R"({ "borders": [1, 1, 1, 1] })", "bad.sprite.json: unknown key \"borders\""},
    };
    for (const Case& c : cases) {
        // The cases share one directory, so a case without metadata must not pick up a file from
        // an earlier one. Removing a file that doesn't exist is no error.
        std::filesystem::remove(tmp / "bad.sprite.json");
        Write("bad.svg", c.svg);
        if (c.meta != nullptr) {
            Write("bad.sprite.json", c.meta);
        }
        const auto run =
            RunSpriteTool((tmp / "bad.svg").string() + " " + (tmp / "bad.png").string());
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output;
        // Searching backwards from position 0 can match only at the very start, so nothing may be
        // printed before the tool's name.
        EXPECT_EQ(run.output.rfind("varnolt-sprite: ", 0), 0U) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
        EXPECT_FALSE(std::filesystem::exists(tmp / "bad.png")) << c.name;
    }
}

}  // namespace
