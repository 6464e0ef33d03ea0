// Encoding and decoding a large save with our codec and, side by side, with msgpack-c packing
// and unpacking the same data in the same byte forms (unpacking includes the conversion into
// the save records, as a game would need it).
#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <string>

#include "game/autogen/AutogenBundle.h"
#include "game/autogen/DataRecords.h"
#include "game/meta/MemoryStream.h"
#include "game/meta/Meta.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackDataWriter.h"

namespace {

using game::DataGame;
using game::DataSave;

// Nothing here is random, so equal seeds give equal games, and the decode benchmarks can compare
// their result with the save they started from. The seed changes only extId, player.id and
// player.name; inventory, progress, rewards and buffs are the same for every seed.
game::DataGame LargeGame(uint32_t seed) {
    DataGame g;
    g.extId = "player-" + std::to_string(seed);
    g.player.id = 1000 + seed;
    g.player.name = "Racer Number " + std::to_string(seed);
    for (uint32_t i = 0; i < 400; ++i) {
        game::DataItem item;
        // Amounts spread over 0 to 99999, so the integers take several MessagePack widths: i = 0
        // gives 0 (one byte), i = 1 gives 7919 (three) and i = 9 gives 71271 (five).
        item.amount = (i * 7919u) % 100000u;
        item.protoId = 166039439u + i * 31u;
        g.inventory.purchased.push_back(item);
    }
    for (uint32_t i = 0; i < 12; ++i) {
        game::DataItem item;
        item.amount = 1;
        item.protoId = 139317904u + i;
        g.inventory.equipped.push_back(item);
    }
    g.progress.completed = 1800;
    g.progress.position = 1799;
    for (uint32_t i = 0; i < 2000; ++i) {
        // 13 and 250 share no factor, so the ids run through all of 1 to 250 before repeating,
        // eight times over the 2000 entries. Ids up to 127 pack into one byte, the rest into two.
        g.progress.sequence.push_back(1 + (i * 13u) % 250u);
    }
    g.progress.levelReward.itemId = 249130611;
    g.progress.levelReward.progress = 0.625f;
    g.timeRewards.offline.lastEntryTime = "2024-05-06T07:08:09.0000000Z";
    g.timeRewards.daily.nextRewardTime = "2024-05-07T00:00:00.0000000Z";
    g.timeRewards.daily.lastEntryTime = "2024-05-06T07:08:09.0000000Z";
    g.timeRewards.daily.dayIndex = 5;
    for (int i = 0; i < 3; ++i) {
        game::DataBuff buff;
        buff.type = static_cast<game::EnumBuffType>(i);
        buff.level = static_cast<uint32_t>(i * 4);
        g.buffs.buffs.push_back(buff);
    }
    return g;
}

// The two halves differ in a few digits but not in any string length, so each takes up half of the
// encoded payload.
DataSave LargeSave() {
    DataSave s;
    s.local = LargeGame(1);
    s.remote = LargeGame(2);
    return s;
}

// msgpack-c, writing the same forms as our writer.
using Packer = msgpack::packer<msgpack::sbuffer>;

// pack_v4raw uses the older raw header, which has no one-byte-length form: from 32 bytes on, a
// string gets a 16-bit length. The body call must pass the same size the header announced, since
// the packer does not check it.
void PackString(Packer& pk, const std::string& s) {
    pk.pack_v4raw(static_cast<uint32_t>(s.size()));
    pk.pack_v4raw_body(s.data(), static_cast<uint32_t>(s.size()));
}

// Records are arrays without field names, so position alone tells amount from protoId. Swapping
// the two lines would still pack cleanly, but would change the bytes and mix up the values in
// ConvertItems.
void PackItems(Packer& pk, const std::vector<game::DataItem>& items) {
    pk.pack_array(static_cast<uint32_t>(items.size()));
    for (const auto& item : items) {
        pk.pack_array(2);
        pk.pack_uint32(item.amount);
        pk.pack_uint32(item.protoId);
    }
}

// Each pack_array(n) only writes a header; exactly n values must follow it, nested arrays counting
// as one. A new field therefore needs its header count raised here and the matching index added in
// ConvertGame. BM_SameBytesCheck reports an error if this order or these forms drift from our
// writer.
void PackGame(Packer& pk, const DataGame& g) {
    pk.pack_array(6);
    PackString(pk, g.extId);
    pk.pack_array(2);
    pk.pack_uint32(g.player.id);
    PackString(pk, g.player.name);
    pk.pack_array(2);
    PackItems(pk, g.inventory.purchased);
    PackItems(pk, g.inventory.equipped);
    pk.pack_array(4);
    pk.pack_uint32(g.progress.completed);
    pk.pack_uint32(g.progress.position);
    pk.pack_array(static_cast<uint32_t>(g.progress.sequence.size()));
    for (const uint32_t id : g.progress.sequence) {
        pk.pack_uint32(id);
    }
    pk.pack_array(2);
    pk.pack_uint32(g.progress.levelReward.itemId);
    pk.pack_float(g.progress.levelReward.progress);
    pk.pack_array(2);
    pk.pack_array(1);
    PackString(pk, g.timeRewards.offline.lastEntryTime);
    pk.pack_array(3);
    PackString(pk, g.timeRewards.daily.nextRewardTime);
    PackString(pk, g.timeRewards.daily.lastEntryTime);
    pk.pack_uint32(g.timeRewards.daily.dayIndex);
    // The buffs record has a single field that is itself a list, hence two headers in a row: one
    // for the record, one for its elements. ConvertGame unwraps the same two levels.
    pk.pack_array(1);
    pk.pack_array(static_cast<uint32_t>(g.buffs.buffs.size()));
    for (const auto& buff : g.buffs.buffs) {
        pk.pack_array(2);
        pk.pack_int32(static_cast<int32_t>(buff.type));
        pk.pack_uint32(buff.level);
    }
}

// msgpack-c, converting the unpacked objects into the records.
const msgpack::object* Fields(const msgpack::object& o, uint32_t n) {
    // The type is tested before the size because via is a union, and its array member means
    // something only for ARRAY. n is a minimum: a longer array passes and its extra fields are
    // ignored. The returned pointer refers to the unpacked tree, so it must not outlive the
    // object_handle that owns it.
    if (o.type != msgpack::type::ARRAY || o.via.array.size < n) {
        throw std::runtime_error("bad record");
    }
    return o.via.array.ptr;
}

void ConvertItems(const msgpack::object& o, std::vector<game::DataItem>& items) {
    const uint32_t n = o.via.array.size;
    const msgpack::object* p = Fields(o, n);
    // Clearing keeps the vector's capacity, so when the same save is filled again the reserve has
    // nothing to allocate.
    items.clear();
    items.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const msgpack::object* f = Fields(p[i], 2);
        game::DataItem item;
        item.amount = f[0].as<uint32_t>();
        item.protoId = f[1].as<uint32_t>();
        items.push_back(item);
    }
}

// Reads by index in the order PackGame writes. A value of the wrong type or out of range makes
// as<> throw, while a missing field is caught by Fields. Strings are copied out, so the filled
// records do not depend on the tree.
void ConvertGame(const msgpack::object& o, DataGame& g) {
    const msgpack::object* f = Fields(o, 6);
    g.extId = f[0].as<std::string>();
    const msgpack::object* player = Fields(f[1], 2);
    g.player.id = player[0].as<uint32_t>();
    g.player.name = player[1].as<std::string>();
    const msgpack::object* inventory = Fields(f[2], 2);
    ConvertItems(inventory[0], g.inventory.purchased);
    ConvertItems(inventory[1], g.inventory.equipped);
    const msgpack::object* progress = Fields(f[3], 4);
    g.progress.completed = progress[0].as<uint32_t>();
    g.progress.position = progress[1].as<uint32_t>();
    const uint32_t n = progress[2].via.array.size;
    const msgpack::object* seq = Fields(progress[2], n);
    // The caller reuses one save for all iterations; without the clear each round would append
    // another 2000 ids and the final comparison would fail.
    g.progress.sequence.clear();
    g.progress.sequence.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        g.progress.sequence.push_back(seq[i].as<uint32_t>());
    }
    const msgpack::object* reward = Fields(progress[3], 2);
    g.progress.levelReward.itemId = reward[0].as<uint32_t>();
    g.progress.levelReward.progress = reward[1].as<float>();
    const msgpack::object* time = Fields(f[4], 2);
    g.timeRewards.offline.lastEntryTime = Fields(time[0], 1)[0].as<std::string>();
    const msgpack::object* daily = Fields(time[1], 3);
    g.timeRewards.daily.nextRewardTime = daily[0].as<std::string>();
    g.timeRewards.daily.lastEntryTime = daily[1].as<std::string>();
    g.timeRewards.daily.dayIndex = daily[2].as<uint32_t>();
    const msgpack::object& buffs = Fields(f[5], 1)[0];
    const msgpack::object* b = Fields(buffs, buffs.via.array.size);
    g.buffs.buffs.clear();
    for (uint32_t i = 0; i < buffs.via.array.size; ++i) {
        const msgpack::object* bf = Fields(b[i], 2);
        game::DataBuff buff;
        buff.type = static_cast<game::EnumBuffType>(bf[0].as<int32_t>());
        buff.level = bf[1].as<uint32_t>();
        g.buffs.buffs.push_back(buff);
    }
}

// Starts from a new stream and writer on each call, so the result depends on the save alone. That
// makes it the reference for the reused pair in BM_Encode_Ours and the common input of the decode
// benchmarks.
std::vector<uint8_t> OurBytes(DataSave& save) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    metagen::Meta::Sync(metagen::MetaSyncContext::NewForWrite(writer), save);
    return stream.ToArray();
}

void BM_Encode_Ours(benchmark::State& state) {
    DataSave save = LargeSave();
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    for (auto _ : state) {
        // Both the stream and the writer carry over from the last round, so both are put back
        // before encoding. The check after the loop expects the stream to hold exactly one encoded
        // save.
        stream.Clear();
        writer.reset(stream);
        metagen::Meta::Sync(metagen::MetaSyncContext::NewForWrite(writer), save);
        benchmark::DoNotOptimize(stream.GetBuffer().data());
    }
    if (stream.ToArray() != OurBytes(save)) {
        state.SkipWithError("a reused stream and writer encode other bytes than fresh ones");
    }
    // After the loop Length() is the size of one encoding, and every round encodes the same save,
    // so multiplying by the iterations gives the total.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.Length()));
}
BENCHMARK(BM_Encode_Ours);

void BM_Encode_MsgPackC(benchmark::State& state) {
    const DataSave save = LargeSave();
    msgpack::sbuffer buffer;
    for (auto _ : state) {
        // clear() resets the size but keeps the allocation, so later rounds mostly measure packing
        // rather than buffer growth.
        buffer.clear();
        Packer pk(buffer);
        // The save itself is a two-element array, local first and remote second; the decoder's
        // f[0] and f[1] rely on that order.
        pk.pack_array(2);
        PackGame(pk, save.local);
        PackGame(pk, save.remote);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_Encode_MsgPackC);

void BM_Decode_Ours(benchmark::State& state) {
    DataSave source = LargeSave();
    metagen::MemoryStream stream(OurBytes(source));
    metagen::MsgPackDataReader reader(stream);
    DataSave save;
    for (auto _ : state) {
        // The reader outlives the iteration and stands past the data after a decode, so it has to
        // be rewound first.
        reader.setPos(0);
        const auto err = metagen::Meta::SyncSafe(
            metagen::MetaSyncContext::NewForRead(&game::AutogenBundle::createById, reader), save);
        if (err != metagen::MetaIoError::NONE) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(save.local.progress.sequence.data());
    }
    // Checked once, outside the timing. As save was decoded over many times, this also catches
    // lists that were appended to instead of replaced.
    if (!(save == source)) {
        state.SkipWithError("decoded save differs from the encoded one");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.Length()));
}
BENCHMARK(BM_Decode_Ours);

void BM_Decode_MsgPackC(benchmark::State& state) {
    DataSave source = LargeSave();
    const std::vector<uint8_t> bytes = OurBytes(source);
    DataSave save;
    for (auto _ : state) {
        // The handle owns the whole tree and is destroyed at the end of each round, so building
        // and freeing the tree are both timed.
        const msgpack::object_handle handle =
            msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const msgpack::object* f = Fields(handle.get(), 2);
        ConvertGame(f[0], save.local);
        ConvertGame(f[1], save.remote);
        benchmark::DoNotOptimize(save.local.progress.sequence.data());
    }
    if (!(save == source)) {
        state.SkipWithError("decoded save differs from the encoded one");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Decode_MsgPackC);

// msgpack-c's object tree alone, without filling the records: a lower bound for reference.
void BM_Decode_MsgPackC_TreeOnly(benchmark::State& state) {
    DataSave source = LargeSave();
    const std::vector<uint8_t> bytes = OurBytes(source);
    for (auto _ : state) {
        const msgpack::object_handle handle =
            msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Touching the root array keeps the unpacking from being optimised away. The gap between
        // this time and BM_Decode_MsgPackC is the cost of filling the records.
        benchmark::DoNotOptimize(handle.get().via.array.ptr);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Decode_MsgPackC_TreeOnly);

// Both sides produce the same bytes, so the comparison is like for like.
void BM_SameBytesCheck(benchmark::State& state) {
    DataSave save = LargeSave();
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    pk.pack_array(2);
    PackGame(pk, save.local);
    PackGame(pk, save.remote);
    const std::vector<uint8_t> ours = OurBytes(save);
    // The size test must come first: std::equal with three iterators takes its length from ours
    // alone and would read past a shorter buffer.
    const bool same =
        ours.size() == buffer.size() &&
        std::equal(ours.begin(), ours.end(), reinterpret_cast<const uint8_t*>(buffer.data()));
    if (!same) {
        state.SkipWithError("msgpack-c and our writer disagree");
    }
    // The loop only satisfies the framework, and its time means nothing. What counts is the error
    // raised above on a mismatch and the bytes counter.
    for (auto _ : state) {
        benchmark::DoNotOptimize(same);
    }
    state.counters["bytes"] = static_cast<double>(ours.size());
}
BENCHMARK(BM_SameBytesCheck)->Iterations(1);

}  // namespace
