// varnolt-pack: packs the design data under data/ into the configuration bundle the game ships,
// and dumps any bundle back to readable JSON.
//
//   varnolt-pack DATA_DIR -o BUNDLE [--lz4-min-size N] [--bundle-version V]
//   varnolt-pack --dump BUNDLE

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/platform/EngineLog.h"
#include "tools/pack/DataSet.h"
#include "tools/pack/Pack.h"

namespace {

// Loads and packs everything before touching the output, so bad design data throws while the old
// bundle is still in place. The summary line is printed only after the write succeeded.
int RunPack(const std::string& data_dir, const std::string& output,
            const pack::PackOptions& options) {
    const std::vector<pack::SourceRecord> records = pack::LoadDataDir(data_dir);
    pack::PackStats stats;
    const std::vector<uint8_t> bundle = pack::PackRecords(records, options, &stats);
    pack::WriteFileAtomically(output, bundle);
    std::cout << "varnolt-pack: " << stats.entries << " records (" << stats.lz4_entries << " LZ4), "
              << stats.bytes << " bytes -> " << output << "\n";
    return 0;
}

// JSON goes to stdout and entry errors to stderr, so the output can be piped into another program.
// The exit code is 1 as soon as one entry failed, although the dump is still printed in full.
int RunDump(const std::string& bundle) {
    std::vector<std::string> errors;
    const nlohmann::json dump = pack::DumpBundle(bundle, errors);
    std::cout << dump.dump(2) << "\n";
    for (const std::string& e : errors) {
        std::cerr << "varnolt-pack: " << bundle << ": " << e << "\n";
    }
    return errors.empty() ? 0 : 1;
}

}  // namespace

// Exit codes: 0 for success, 1 for a failure while packing or dumping, 2 for a wrong mix of
// arguments. Parse errors and --help leave earlier, inside CLI11_PARSE, with the code CLI11
// chooses.
int main(int argc, char** argv) {
    CLI::App app{"Packs the design data into the configuration bundle, or dumps a bundle"};
    std::string data_dir;
    std::string output;
    std::string dump;
    // The options bind to these fields, so the defaults of PackOptions hold for whatever the
    // command line omits and also appear in the help text.
    pack::PackOptions options;
    // Not marked as required, because --dump works without it; the check further down asks for it
    // when packing.
    app.add_option("DATA_DIR", data_dir, "Folder of design data (JSON records)");
    app.add_option("-o,--output", output, "Bundle file to write");
    app.add_option("--lz4-min-size", options.lz4_min_size,
                   "Store records of at least this many bytes LZ4-compressed")
        ->capture_default_str();
    app.add_option("--bundle-version", options.version, "Version number written in the bundle")
        ->capture_default_str();
    app.add_option("--dump", dump, "Print every entry of this bundle and its record as JSON");
    CLI11_PARSE(app, argc, argv);

    // The loader's progress lines are noise in a tool; warnings and errors still reach stderr.
    engine::EngineLog::SetMinimumLevel(engine::LogLevel::Warning);
    try {
        // A non-empty --dump selects the mode. The two packing paths are refused beside it, while
        // --lz4-min-size and --bundle-version are accepted and have no effect.
        if (!dump.empty()) {
            if (!data_dir.empty() || !output.empty()) {
                std::cerr << "varnolt-pack: --dump takes no DATA_DIR or -o\n";
                return 2;
            }
            return RunDump(dump);
        }
        if (data_dir.empty() || output.empty()) {
            std::cerr << "varnolt-pack: give DATA_DIR and -o BUNDLE, or --dump BUNDLE\n"
                      << app.help();
            return 2;
        }
        return RunPack(data_dir, output, options);
    } catch (const std::exception& e) {
        std::cerr << "varnolt-pack: " << e.what() << "\n";
        return 1;
    }
}
