/*
 * Reads a folder of JSON files into configuration records ready for packing. LoadDataDir gathers
 * the files in a fixed order and passes each one's content to RecordsFromJson, which builds and
 * checks the records one at a time; CheckUnique then compares them all. Each record carries its
 * file and index, so that an error can say where it came from. The first problem ends the load
 * with a PackError.
 */
#include "tools/pack/DataSet.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "game/autogen/RecordsJson.h"
#include "game/configs/Configs.h"
#include "game/meta/Hash.h"

namespace pack {

namespace {

std::unique_ptr<game::ConfBase> RecordFromEntry(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) {
        throw PackError(where + ": a record is an object that names its class under \"class\"");
    }
    const std::string& name = j["class"].get_ref<const std::string&>();
    const game::RecordType* type = game::FindRecordType(name);
    if (type == nullptr) {
        throw PackError(where + ": unknown record class \"" + name + "\"");
    }
    // Must come before the static_cast below, which does not check the type itself.
    if (!type->DerivesFrom(game::ConfBase::kType)) {
        throw PackError(where + ": " + name + " is not a configuration entry (not a ConfBase)");
    }
    std::unique_ptr<metagen::IMetaStruct> record;
    try {
        record = game::RecordFromJson(type->class_id, j);
    } catch (const game::RecordJsonError& e) {
        throw PackError(where + ": " + e.what());
    }
    // Ownership passes from the general pointer to the ConfBase one.
    std::unique_ptr<game::ConfBase> conf(static_cast<game::ConfBase*>(record.release()));
    // Looks for the key in the JSON rather than at conf->id, which could not tell a missing id
    // from a written 0. A written id is kept even when there is a strid too; otherwise the strid
    // supplies it.
    if (!j.contains("id")) {
        if (conf->strid.empty()) {
            throw PackError(where + ": a record needs an \"id\" or a \"strid\"");
        }
        try {
            conf->id = game::Configs::ID(conf->strid);
        } catch (const std::out_of_range& e) {
            throw PackError(where + ": " + e.what());
        }
    }
    // Covers a written 0 as well as one that came from the strid.
    if (conf->id == 0) {
        throw PackError(where + ": id 0 is not allowed");
    }
    return conf;
}

// Works on the raw JSON, so that errors can name a record that could not be built. Class "A" with
// strid "b" gives "A b", a strid alone gives "b", and anything that is not an object gives an
// empty label.
std::string Label(const nlohmann::json& j) {
    std::string label;
    if (j.is_object() && j.contains("class") && j["class"].is_string()) {
        label = j["class"].get<std::string>();
    }
    if (j.is_object() && j.contains("strid") && j["strid"].is_string()) {
        label += (label.empty() ? "" : " ") + j["strid"].get<std::string>();
    }
    return label;
}

}  // namespace

// The same form as the text in RecordsFromJson, but taken from the built record. The index counts
// from 0.
std::string SourceRecord::Where() const {
    std::string where = file + ", record " + std::to_string(index);
    if (record != nullptr) {
        const game::RecordType* type = game::FindRecordType(record->CLASS_ID());
        where += " (" + std::string(type != nullptr ? type->name : "?") +
                 (record->strid.empty() ? "" : " " + record->strid) + ")";
    }
    return where;
}

std::vector<SourceRecord> RecordsFromJson(const nlohmann::json& content, const std::string& file) {
    std::vector<SourceRecord> out;
    // A file holds either a list or a single record, which then gets index 0. An empty list gives
    // no records.
    const bool many = content.is_array();
    const size_t count = many ? content.size() : 1;
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& j = many ? content[i] : content;
        const std::string label = Label(j);
        const std::string where =
            file + ", record " + std::to_string(i) + (label.empty() ? "" : " (" + label + ")");
        SourceRecord source;
        source.file = file;
        source.index = i;
        source.record = RecordFromEntry(j, where);
        out.push_back(std::move(source));
    }
    return out;
}

// The maps point into records, which must therefore stay unchanged while this runs.
void CheckUnique(const std::vector<SourceRecord>& records) {
    std::map<uint32_t, const SourceRecord*> ids;
    std::map<uint32_t, const SourceRecord*> strids;
    for (const SourceRecord& r : records) {
        // On a clash emplace keeps the earlier entry and returns it, so the message can name both
        // records.
        const auto [id_at, id_new] = ids.emplace(r.record->id, &r);
        if (!id_new) {
            throw PackError(r.Where() + ": id " + std::to_string(r.record->id) +
                            " is also the id of " + id_at->second->Where());
        }
        if (r.record->strid.empty()) {
            continue;
        }
        // Compared by hash and not by text, so two different strings with the same CRC32 clash as
        // well. Empty strids are skipped above, or any two of them would clash.
        const uint32_t hash = game::Hash::CRC32(r.record->strid);
        const auto [strid_at, strid_new] = strids.emplace(hash, &r);
        if (!strid_new) {
            throw PackError(r.Where() + ": string id \"" + r.record->strid + "\" clashes with " +
                            strid_at->second->Where());
        }
    }
}

std::vector<SourceRecord> LoadDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    // With the error code, a missing path gives false instead of a filesystem exception, and so
    // ends in the PackError below.
    if (!std::filesystem::is_directory(dir, ec)) {
        throw PackError(dir.string() + ": not a folder");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
        if (item.is_regular_file() && item.path().extension() == ".json") {
            files.push_back(item.path());
        }
    }
    // Directory iteration has no set order; sorting keeps the order of the records, and which
    // error comes first, the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<SourceRecord> records;
    for (const std::filesystem::path& path : files) {
        const std::string name = std::filesystem::relative(path, dir).generic_string();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Catches a file that could not be opened. An empty file passes and is then refused by the
        // parser as invalid JSON.
        if (!in) {
            throw PackError(name + ": cannot read");
        }
        nlohmann::json content;
        try {
            content = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::parse_error& e) {
            throw PackError(name + ": invalid JSON: " + e.what());
        }
        for (SourceRecord& r : RecordsFromJson(content, name)) {
            records.push_back(std::move(r));
        }
    }
    // Runs once over all the files together, so a clash between two files is found too.
    CheckUnique(records);
    return records;
}

}  // namespace pack
