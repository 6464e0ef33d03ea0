/*
 * Tests helpers for streams, text, scene objects, time stamps and storage errors. The two stream
 * sources at the top show what a plain MemoryStream does not: one cannot seek, the other ends
 * before its stated length. CopyToEx treats sources by kind: a seekable one leaves the
 * destination's position where it was, a forward-only one is read in chunks and moves it. The
 * scene tests build small trees in a fresh world.
 */
#include "game/util/Extensions.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/util/StorageError.h"

namespace game {
namespace {

// Values count up from first and wrap after 255, so Bytes(20000, 7) holds 0 at index 249.
std::vector<uint8_t> Bytes(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// A source that cannot seek and hands out at most `step` bytes per read, as a decoder does.
class ForwardOnlySource final : public Stream {
public:
    ForwardOnlySource(std::vector<uint8_t> bytes, size_t step)
        : _bytes(std::move(bytes)), _step(step) {}
    size_t Read(std::span<uint8_t> buffer) override {
        // The smallest of buffer, step and remainder decides. Once all bytes are out the result is
        // 0, the sign of the end a reader has to wait for; a short read alone does not mean the
        // end.
        const size_t n = std::min({buffer.size(), _step, _bytes.size() - _at});
        std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_at), n, buffer.begin());
        _at += n;
        ++reads;
        return n;
    }
    void Write(std::span<const uint8_t>) override { throw std::logic_error("read only"); }
    bool CanSeek() const override { return false; }
    size_t Length() const override { throw std::logic_error("cannot seek"); }
    size_t Position() const override { throw std::logic_error("cannot seek"); }
    void SetPosition(size_t) override { throw std::logic_error("cannot seek"); }
    void SetLength(size_t) override { throw std::logic_error("cannot seek"); }

    int reads = 0;

private:
    std::vector<uint8_t> _bytes;
    size_t _step;
    size_t _at = 0;
};

// A seekable source whose length claims more bytes than it delivers.
class ShortSource final : public Stream {
public:
    ShortSource(size_t claimed, size_t real) : _claimed(claimed), _real(real) {}
    size_t Read(std::span<uint8_t> buffer) override {
        // In the test below, Length says 1000 while only 300 bytes can be read; after those the
        // result is 0.
        const size_t n = std::min(buffer.size(), _real - _at);
        std::fill_n(buffer.begin(), n, uint8_t{0xAB});
        _at += n;
        return n;
    }
    void Write(std::span<const uint8_t>) override { throw std::logic_error("read only"); }
    bool CanSeek() const override { return true; }
    size_t Length() const override { return _claimed; }
    size_t Position() const override { return _at; }
    void SetPosition(size_t p) override { _at = p; }
    void SetLength(size_t) override { throw std::logic_error("fixed"); }

private:
    size_t _claimed;
    size_t _real;
    size_t _at = 0;
};

TEST(ExtensionsTest, PlaneVectors) {
    EXPECT_EQ(Extensions::FromXY({2.0F, 3.0F}), engine::Vec3(2.0F, 0.0F, 3.0F));
    EXPECT_EQ(Extensions::ToXZ({2.0F, 7.0F, 3.0F}), engine::Vec3(2.0F, 0.0F, 3.0F));
}

TEST(CopyToExTest, SeekableSourceFillsDestAtItsPositionAndKeepsThatPosition) {
    MemoryStream src(Bytes(10));
    src.SetPosition(4);
    MemoryStream dest(std::vector<uint8_t>{100, 101, 102});
    dest.SetPosition(1);

    // Six bytes remain from position 4. They go over 101 and 102 and on past the old end, so three
    // bytes become seven while the position stays at 1.
    EXPECT_EQ(Extensions::CopyToEx(src, dest), 6);
    EXPECT_EQ(dest.ToArray(), (std::vector<uint8_t>{100, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(dest.Position(), 1U);
    EXPECT_EQ(src.Position(), 10U);
}

TEST(CopyToExTest, SeekableCopyNeverShortensALongerDest) {
    MemoryStream src(Bytes(2, 50));
    MemoryStream dest(Bytes(8));
    dest.SetPosition(3);
    EXPECT_EQ(Extensions::CopyToEx(src, dest), 2);
    EXPECT_EQ(dest.ToArray(), (std::vector<uint8_t>{0, 1, 2, 50, 51, 5, 6, 7}));
}

TEST(CopyToExTest, SourceAtItsEndCopiesNothing) {
    MemoryStream src(Bytes(5));
    src.SetPosition(5);
    MemoryStream dest;
    EXPECT_EQ(Extensions::CopyToEx(src, dest), 0);
    EXPECT_EQ(dest.Length(), 0U);
}

TEST(CopyToExTest, ForwardOnlySourceIsCopiedInChunksUntilItEnds) {
    const std::vector<uint8_t> data = Bytes(20000, 7);
    // The step of 1000 makes the source the limit, while 100000 exceeds the whole data, so there
    // only the copier's own buffer splits the reads.
    for (size_t step : {size_t{1000}, size_t{8192}, size_t{100000}}) {
        ForwardOnlySource src(data, step);
        MemoryStream dest(std::vector<uint8_t>{1, 2});
        dest.SetPosition(2);
        EXPECT_EQ(Extensions::CopyToEx(src, dest), 20000);
        std::vector<uint8_t> expected{1, 2};
        expected.insert(expected.end(), data.begin(), data.end());
        EXPECT_EQ(dest.ToArray(), expected);
        EXPECT_EQ(dest.Position(), 20002U);  // Write moves it
        EXPECT_GE(src.reads, 4);             // never more than a chunk per read
    }
}

TEST(CopyToExTest, SourceShorterThanItsLengthStopsWhereItEnds) {
    ShortSource src(1000, 300);
    MemoryStream dest;
    // A copier that sizes the destination from the stated 1000 bytes has to cut it back to the 300
    // that arrived.
    EXPECT_EQ(Extensions::CopyToEx(src, dest), 300);
    EXPECT_EQ(dest.Length(), 300U);
    EXPECT_EQ(dest.Position(), 0U);
}

TEST(SetDataTest, ReplacesContentsAndRewinds) {
    MemoryStream ms(Bytes(50));
    ms.SetPosition(20);
    const std::vector<uint8_t> b = Bytes(10, 100);
    // Takes b[3] to b[6]. The old 50 bytes are gone, not just overwritten at the front, and the
    // position moves from 20 to 0.
    Extensions::SetData(ms, b, 3, 4);
    EXPECT_EQ(ms.ToArray(), (std::vector<uint8_t>{103, 104, 105, 106}));
    EXPECT_EQ(ms.Position(), 0U);

    // An offset equal to the size is allowed when the length is 0, and empties the stream.
    Extensions::SetData(ms, b, 10, 0);
    EXPECT_EQ(ms.Length(), 0U);
}

TEST(SetDataTest, RangeOutsideTheBytesRaisesAndKeepsTheStream) {
    MemoryStream ms(Bytes(4));
    const std::vector<uint8_t> b = Bytes(10);
    struct Case {
        int offset, blen;
    };
    // Offset 8 with length 3 ends at 11, past the 10 bytes, and offset 11 is out even with length
    // 0. The range must be checked before the stream is touched, as the last line compares its old
    // contents.
    for (const Case c : {Case{-1, 2}, Case{0, -1}, Case{8, 3}, Case{11, 0}, Case{0, 11}}) {
        EXPECT_THROW(Extensions::SetData(ms, b, c.offset, c.blen), std::out_of_range)
            << c.offset << "+" << c.blen;
    }
    EXPECT_EQ(ms.ToArray(), Bytes(4));
}

TEST(ReverseTest, ReversesWholeCharacters) {
    struct Case {
        std::string in, out;
    };
    // Some literals are split in two because a hex escape takes in every hex digit that follows
    // it, and the next letter, a, is one.
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {"abc-123", "321-cba"},
        {"3f2a9c", "c9a2f3"},
        {"a\xC3\xA9z",
         "z\xC3\xA9"
         "a"},                                                             // é stays one character
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80\xE2\x82\xAC"},  // € and an emoji
        {"a\xFF\xC3",
         "\xC3\xFF"
         "a"},  // stray bytes count one each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::Reverse(c.in), c.out);
    }
}

class SceneHelpersTest : public ::testing::Test {
protected:
    engine::GameObject& Make(const char* name, engine::GameObject* parent = nullptr) {
        return parent == nullptr ? world.CreateGameObject(name)
                                 : world.CreateGameObject(name, &parent->transform());
    }
    engine::World world;
};

TEST_F(SceneHelpersTest, FindRecursiveMatchesARootByItsName) {
    engine::GameObject& root = Make("Panel");
    Make("Panel", &root);
    EXPECT_EQ(Extensions::FindRecursive(root.transform(), "Panel"), &root.transform());
    EXPECT_EQ(Extensions::FindRecursive(root.transform(), "Missing"), nullptr);
}

TEST_F(SceneHelpersTest, FindRecursiveSearchesDepthFirstAndSkipsLaterSameNamedSiblings) {
    // The tree is Root with A, B and Target, A with its own Target, and B with two Twins. A
    // visited transform counts only if its parent's lookup of the name returns that same
    // transform, and the lookup gives the first of equal names.
    engine::GameObject& root = Make("Root");
    engine::GameObject& a = Make("A", &root);
    engine::GameObject& deep = Make("Target", &a);
    engine::GameObject& b = Make("B", &root);
    Make("Target", &root);
    engine::GameObject& first = Make("Twin", &b);
    engine::GameObject& second = Make("Twin", &b);

    // Depth first: A's subtree comes before the root's later direct child.
    EXPECT_EQ(Extensions::FindRecursive(root.transform(), "Target"), &deep.transform());
    EXPECT_EQ(Extensions::FindRecursive(root.transform(), "Twin"), &first.transform());
    // Searching from the second twin itself still cannot find it.
    EXPECT_EQ(Extensions::FindRecursive(second.transform(), "Twin"), nullptr);
    EXPECT_EQ(Extensions::FindRecursive(first.transform(), "Twin"), &first.transform());
}

TEST_F(SceneHelpersTest, FindRecursiveOnlyMatchesWhatTheParentLookupReaches) {
    engine::GameObject& root = Make("Root");
    engine::GameObject& view = Make("View", &root);
    Make("Slider", &view);
    // A path resolves to the grandchild from Root, never to any transform being visited.
    EXPECT_EQ(Extensions::FindRecursive(root.transform(), "View/Slider"), nullptr);
}

TEST_F(SceneHelpersTest, SetLayerRecursiveStopsAtTheExceptedLayer) {
    engine::GameObject& root = Make("Root");
    engine::GameObject& kept = Make("Kept", &root);
    engine::GameObject& belowKept = Make("BelowKept", &kept);
    engine::GameObject& other = Make("Other", &root);
    engine::GameObject& belowOther = Make("BelowOther", &other);
    kept.SetLayer(9);
    // BelowKept is not on the excepted layer itself, so its staying at 0 instead of 5 shows that
    // the whole subtree is skipped.
    belowKept.SetLayer(0);

    Extensions::SetLayerRecursive(root, 5, 9);

    EXPECT_EQ(root.layer(), 5);
    EXPECT_EQ(kept.layer(), 9);
    EXPECT_EQ(belowKept.layer(), 0);  // below an excepted object nothing changes
    EXPECT_EQ(other.layer(), 5);
    EXPECT_EQ(belowOther.layer(), 5);
}

TEST_F(SceneHelpersTest, SetLayerRecursiveExceptingTheRootsLayerChangesNothing) {
    engine::GameObject& root = Make("Root");
    engine::GameObject& child = Make("Child", &root);
    child.SetLayer(3);
    // A new object is on layer 0, so the root is excepted at once and the walk ends before the
    // child, whose layer 3 is not excepted.
    Extensions::SetLayerRecursive(root, 5, 0);
    EXPECT_EQ(root.layer(), 0);
    EXPECT_EQ(child.layer(), 3);
}

TEST_F(SceneHelpersTest, SetLayerRecursiveRejectsLayersOutsideTheTable) {
    engine::GameObject& root = Make("Root");
    // Layers run from 0 to 31. The excepted layer -1 matches no object, so the error comes from
    // the new layer alone.
    for (int bad : {-1, 32, 100}) {
        EXPECT_THROW(Extensions::SetLayerRecursive(root, bad, -1), std::out_of_range);
    }
    EXPECT_EQ(root.layer(), 0);
}

TEST(ToStampTest, SecondsSinceEpochWithFractions) {
    using namespace std::chrono;
    EXPECT_EQ(Extensions::ToStamp(Extensions::UnixEpoch), 0.0);
    // 1704067200 whole seconds plus 1500 ms: the fraction must survive. A day before the epoch, on
    // the next line, gives a negative stamp.
    EXPECT_DOUBLE_EQ(Extensions::ToStamp(sys_days{2024y / 1 / 1} + 1500ms), 1704067201.5);
    EXPECT_DOUBLE_EQ(Extensions::ToStamp(sys_days{1969y / 12 / 31}), -86400.0);
    const system_clock::time_point now = system_clock::now();
    // Doubles of this size lie about 2.4e-7 apart and the cast drops what is below a microsecond,
    // so the comparison needs a tolerance.
    EXPECT_NEAR(
        Extensions::ToStamp(now),
        static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count()) / 1e6,
        1e-5);
}

TEST(IsStorageFullTest, WindowsResultsByTheirLowSixteenBits) {
    struct Case {
        uint32_t code;
        bool full;
    };
    // Only the low half is compared, and all of it: 0x80070070 gives 0x70, 0x00700000 gives 0, and
    // 0x270 does not match although its last byte does.
    const Case cases[] = {
        {0x70, true},        {0x27, true},        {0x80070070, true}, {0x80070027, true},
        {0xFFFF0070, true},  {0x12340027, true},  {0x0, false},       {0x71, false},
        {0x80070005, false}, {0x00700000, false}, {0x270, false},     {0x80070026, false},
    };
    for (const Case& c : cases) {
        const StorageError error(WindowsResultCode(c.code), "write");
        EXPECT_EQ(Extensions::IsStorageFullException(error), c.full) << std::hex << c.code;
    }
}

TEST(IsStorageFullTest, PosixErrnoValues) {
    struct Case {
        int err;
        bool full;
    };
    // 39 and 112 are the Windows codes but other errors on POSIX (ENOTEMPTY, EHOSTDOWN).
    const Case cases[] = {{ENOSPC, true},  {EDQUOT, true},     {EIO, false},
                          {EACCES, false}, {ENOTEMPTY, false}, {112, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::IsStorageFullException(StorageError::FromErrno(c.err, "write")),
                  c.full)
            << c.err;
        const std::system_error system(c.err, std::system_category(), "write");
        EXPECT_EQ(Extensions::IsStorageFullException(system), c.full) << c.err;
    }
    // filesystem_error derives from system_error, and the generic category carries errno values
    // too.
    const std::filesystem::filesystem_error fs("copy",
                                               std::error_code(ENOSPC, std::generic_category()));
    EXPECT_TRUE(Extensions::IsStorageFullException(fs));
}

TEST(IsStorageFullTest, ErrorsWithoutAPlatformCodeAreNotFull) {
    // The message text is not consulted, and a code of the iostream category is no platform code
    // whatever its number.
    EXPECT_FALSE(Extensions::IsStorageFullException(std::runtime_error("No space left")));
    EXPECT_FALSE(Extensions::IsStorageFullException(
        std::system_error(std::make_error_code(std::io_errc::stream), "stream")));
}

}  // namespace
}  // namespace game
