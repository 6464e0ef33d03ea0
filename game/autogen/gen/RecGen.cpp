// recgen: turns the record schema into the C++ record classes, their enums and the class-id
// table, so that every record follows one pattern and none is written by hand.
//
//   varnolt_recgen <schema file> <output directory>
//
// Writes <output>/game/autogen/{Enums.h, <file>.h..., Records.cpp, AutogenBundleTable.cpp};
// a file whose content would not change is left untouched so that the build stays quiet.

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Enum {
    std::string name;
    std::vector<std::pair<std::string, std::string>> members;  // name, number
};

enum class Kind { Scalar, Enum, Record, Poly, NumberList, EnumList, RecordList, PolyList };

struct Field {
    Kind kind = Kind::Scalar;
    std::string type;  // scalar keyword, enum name or record name (the element for lists)
    std::string name;
    std::string default_value;  // as written in the schema, empty when none
};

struct Record {
    std::string name;
    std::string base;  // empty: BaseMetaStruct, or IMetaStruct for value types
    std::string file;
    bool value = false;
    bool bundle = false;
    bool cloneable = false;
    std::vector<Field> fields;
    int total_fields = 0;
};

struct Schema {
    std::vector<Enum> enums;
    std::vector<Record> records;
    std::vector<std::string> files;
    std::map<std::string, size_t> record_index;
    std::set<std::string> enum_names;
};

const std::set<std::string> kScalars = {"uint", "int", "float", "bool", "string"};

[[noreturn]] void Fail(int line, const std::string& message) {
    throw std::runtime_error("records.schema:" + std::to_string(line) + ": " + message);
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            word.push_back(c);
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) {
        return false;
    }
    for (const char c : s) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
            return false;
        }
    }
    return true;
}

Field ParseField(const Schema& schema, const std::vector<std::string>& w, int line) {
    Field f;
    size_t at = 0;
    std::string type = w[at++];
    bool list = false;
    if (type.rfind("list<", 0) == 0) {
        list = true;
        std::string inner = type.substr(5);
        if (inner == "poly") {  // "list<poly X>" splits into two words
            if (at >= w.size()) {
                Fail(line, "unfinished list kind");
            }
            inner = "poly " + w[at++];
        }
        if (inner.empty() || inner.back() != '>') {
            Fail(line, "list kind must end with '>'");
        }
        type = inner.substr(0, inner.size() - 1);
    }
    bool poly = false;
    if (type == "poly") {
        if (at >= w.size()) {
            Fail(line, "poly needs a record");
        }
        type = w[at++];
        poly = true;
    } else if (type.rfind("poly ", 0) == 0) {
        type = type.substr(5);
        poly = true;
    }
    if (at >= w.size()) {
        Fail(line, "field without a name");
    }
    f.name = w[at++];
    if (!IsIdentifier(f.name)) {
        Fail(line, "bad field name " + f.name);
    }
    if (at < w.size()) {
        if (w[at] != "=" || at + 2 != w.size()) {
            Fail(line, "expected '= <default>'");
        }
        f.default_value = w[at + 1];
    }
    f.type = type;
    const bool is_record = schema.record_index.count(type) != 0;
    const bool is_enum = schema.enum_names.count(type) != 0;
    if (poly && !is_record) {
        Fail(line, "poly of an unknown record " + type);
    }
    if (!kScalars.count(type) && !is_record && !is_enum) {
        Fail(line, "unknown kind " + type + " (records must be declared before use)");
    }
    if (list) {
        if (poly) {
            f.kind = Kind::PolyList;
        } else if (is_record) {
            f.kind = Kind::RecordList;
        } else if (is_enum) {
            f.kind = Kind::EnumList;
        } else if (type == "uint" || type == "int") {
            f.kind = Kind::NumberList;
        } else {
            Fail(line, "lists hold uint, int, enums or records, not " + type);
        }
        if (!f.default_value.empty()) {
            Fail(line, "a list starts empty");
        }
    } else if (poly) {
        f.kind = Kind::Poly;
    } else if (is_record) {
        f.kind = Kind::Record;
    } else if (is_enum) {
        f.kind = Kind::Enum;
    }
    if (f.kind == Kind::Record || f.kind == Kind::Poly) {
        if (!f.default_value.empty()) {
            Fail(line, "a record field starts at its own defaults");
        }
    }
    if (f.kind == Kind::Enum && !f.default_value.empty()) {
        const Enum* e = nullptr;
        for (const Enum& candidate : schema.enums) {
            if (candidate.name == type) {
                e = &candidate;
            }
        }
        bool found = false;
        for (const auto& member : e->members) {
            found = found || member.first == f.default_value;
        }
        if (!found) {
            Fail(line, f.default_value + " is not a member of " + type);
        }
    }
    if (f.kind == Kind::Scalar && type == "string" && !f.default_value.empty() &&
        (f.default_value.size() < 2 || f.default_value.front() != '"' ||
         f.default_value.back() != '"')) {
        Fail(line, "a string default is quoted");
    }
    return f;
}

Schema Parse(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    Schema schema;
    std::string text;
    int line = 0;
    Record* current = nullptr;
    std::string file;
    while (std::getline(in, text)) {
        ++line;
        const size_t hash = text.find('#');
        if (hash != std::string::npos) {
            text.erase(hash);
        }
        const std::vector<std::string> w = Words(text);
        if (w.empty()) {
            continue;
        }
        const bool indented = text[0] == ' ' || text[0] == '\t';
        if (indented) {
            if (current == nullptr) {
                Fail(line, "field outside a record");
            }
            current->fields.push_back(ParseField(schema, w, line));
            continue;
        }
        current = nullptr;
        if (w[0] == "enum") {
            if (w.size() < 3 || !IsIdentifier(w[1])) {
                Fail(line, "enum <Name> <MEMBER>=<number>...");
            }
            Enum e{w[1], {}};
            for (size_t i = 2; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                if (eq == std::string::npos || !IsIdentifier(w[i].substr(0, eq))) {
                    Fail(line, "bad enum member " + w[i]);
                }
                e.members.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
            }
            schema.enum_names.insert(e.name);
            schema.enums.push_back(e);
        } else if (w[0] == "file") {
            if (w.size() != 2 || !IsIdentifier(w[1])) {
                Fail(line, "file <Header>");
            }
            file = w[1];
            schema.files.push_back(file);
        } else if (w[0] == "record") {
            if (file.empty()) {
                Fail(line, "record before any file line");
            }
            if (w.size() < 2 || !IsIdentifier(w[1]) || schema.record_index.count(w[1])) {
                Fail(line, "record needs a new name");
            }
            Record r;
            r.name = w[1];
            r.file = file;
            size_t at = 2;
            if (at < w.size() && w[at] == ":") {
                if (at + 1 >= w.size() || !schema.record_index.count(w[at + 1])) {
                    Fail(line, "unknown base record");
                }
                r.base = w[at + 1];
                at += 2;
            }
            for (; at < w.size(); ++at) {
                if (w[at] == "value") {
                    r.value = true;
                } else if (w[at] == "bundle") {
                    r.bundle = true;
                } else if (w[at] == "cloneable") {
                    r.cloneable = true;
                } else {
                    Fail(line, "unknown record flag " + w[at]);
                }
            }
            if (r.value && !r.base.empty()) {
                Fail(line, "a value record has no base record");
            }
            if (!r.base.empty() && schema.records[schema.record_index[r.base]].value) {
                Fail(line, "a value record cannot be a base");
            }
            schema.record_index[r.name] = schema.records.size();
            schema.records.push_back(r);
            current = &schema.records.back();
        } else {
            Fail(line, "unknown statement " + w[0]);
        }
    }
    for (Record& r : schema.records) {
        const int inherited =
            r.base.empty() ? 0 : schema.records[schema.record_index[r.base]].total_fields;
        r.total_fields = inherited + static_cast<int>(r.fields.size());
    }
    return schema;
}

uint32_t ClassId(const std::string& name) {
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    return static_cast<uint32_t>(crc) & 0x0FFFFFFFu;
}

std::string CppScalar(const std::string& t) {
    if (t == "uint") {
        return "uint32_t";
    }
    if (t == "int") {
        return "int32_t";
    }
    if (t == "string") {
        return "std::string";
    }
    return t;  // float, bool
}

std::string CppType(const Field& f) {
    switch (f.kind) {
        case Kind::Scalar:
            return CppScalar(f.type);
        case Kind::Enum:
        case Kind::Record:
            return f.type;
        case Kind::Poly:
            return "std::unique_ptr<" + f.type + ">";
        case Kind::NumberList:
            return "std::vector<" + CppScalar(f.type) + ">";
        case Kind::EnumList:
        case Kind::RecordList:
            return "std::vector<" + f.type + ">";
        case Kind::PolyList:
            return "std::vector<std::unique_ptr<" + f.type + ">>";
    }
    return "";
}

std::string FirstMember(const Schema& schema, const std::string& enum_name) {
    for (const Enum& e : schema.enums) {
        if (e.name == enum_name) {
            return e.members.front().first;
        }
    }
    return "";
}

// The value reset() gives a scalar or enum field, as a C++ expression.
std::string DefaultExpr(const Schema& schema, const Field& f) {
    if (f.kind == Kind::Enum) {
        const std::string member =
            f.default_value.empty() ? FirstMember(schema, f.type) : f.default_value;
        return f.type + "::" + member;
    }
    if (f.type == "string") {
        return f.default_value.empty() ? "\"\"" : f.default_value;
    }
    if (f.type == "bool") {
        return f.default_value.empty() ? "false" : f.default_value;
    }
    if (f.type == "float") {
        if (f.default_value.empty()) {
            return "0.0f";
        }
        return f.default_value.find('.') == std::string::npos ? f.default_value + ".0f"
                                                              : f.default_value + "f";
    }
    const std::string v = f.default_value.empty() ? "0" : f.default_value;
    return f.type == "uint" ? v + "u" : v;
}

std::string Initializer(const Schema& schema, const Field& f) {
    switch (f.kind) {
        case Kind::Scalar:
            if (f.type == "string") {
                return f.default_value.empty() ? "" : " = " + f.default_value;
            }
            return " = " + DefaultExpr(schema, f);
        case Kind::Enum:
            return " = " + DefaultExpr(schema, f);
        case Kind::Poly:
            return " = std::make_unique<" + f.type + ">()";
        default:
            return "";
    }
}

const char* kBanner =
    "// Generated by varnolt_recgen from game/autogen/schema/records.schema; do not edit.\n";

std::string EmitEnums(const Schema& schema) {
    std::ostringstream o;
    o << kBanner << "#pragma once\n\n#include <cstdint>\n\nnamespace game {\n";
    for (const Enum& e : schema.enums) {
        o << "\nenum class " << e.name << " : int32_t {\n";
        for (const auto& [name, number] : e.members) {
            o << "    " << name << " = " << number << ",\n";
        }
        o << "};\n";
    }
    o << "\n}  // namespace game\n";
    return o.str();
}

std::string EmitHeader(const Schema& schema, const std::string& file) {
    std::set<std::string> needed;
    for (const Record& r : schema.records) {
        if (r.file != file) {
            continue;
        }
        auto need = [&](const std::string& type) {
            auto it = schema.record_index.find(type);
            if (it != schema.record_index.end() && schema.records[it->second].file != file) {
                needed.insert(schema.records[it->second].file);
            }
        };
        need(r.base);
        for (const Field& f : r.fields) {
            need(f.type);
        }
    }
    std::ostringstream o;
    o << kBanner << "#pragma once\n\n"
      << "#include <cstdint>\n#include <memory>\n#include <string>\n#include <vector>\n\n"
      << "#include \"game/autogen/Enums.h\"\n#include \"game/autogen/RecordType.h\"\n";
    for (const std::string& other : needed) {
        o << "#include \"game/autogen/" << other << ".h\"\n";
    }
    o << "#include \"game/meta/IMetaStruct.h\"\n#include \"game/meta/MetaSyncContext.h\"\n\n"
      << "namespace game {\n";
    std::set<std::string> bases;
    for (const Record& r : schema.records) {
        bases.insert(r.base);
    }
    for (const Record& r : schema.records) {
        if (r.file != file) {
            continue;
        }
        // A record no other record derives from is final, so that its calls bind statically.
        const std::string final_mark = bases.count(r.name) != 0 ? "" : " final";
        const std::string base =
            !r.base.empty() ? r.base
                            : (r.value ? "metagen::IMetaStruct" : "metagen::BaseMetaStruct");
        o << "\n"
          << (r.value ? "struct " : "class ") << r.name << final_mark << " : public " << base
          << " {\n";
        if (!r.value) {
            o << "public:\n";
        }
        o << "    static constexpr uint32_t kClassId = " << ClassId(r.name) << "u;  // CRC-28 of \""
          << r.name << "\"\n"
          << "    static constexpr int32_t kFieldsCount = " << r.total_fields << ";\n"
          << "    static const RecordType kType;\n";
        if (!r.fields.empty()) {
            o << "\n";
        }
        for (const Field& f : r.fields) {
            o << "    " << CppType(f) << " " << f.name << Initializer(schema, f) << ";\n";
        }
        o << "\n    uint32_t CLASS_ID() const override { return kClassId; }\n"
          << "    int32_t getFieldsCount() const override { return kFieldsCount; }\n"
          << "    int32_t getWritableFieldsCount() const override { return kFieldsCount; }\n"
          << "    void syncFields(const metagen::MetaSyncContext& ctx) override;\n"
          << "    void reset() override;\n";
        if (r.cloneable) {
            o << "\n    // Deep copies through the record's own MessagePack form.\n"
              << "    virtual void copy(const metagen::IMetaStruct& other);\n"
              << "    void copyFrom(const " << r.name << "& other);\n"
              << "    virtual std::unique_ptr<metagen::IMetaStruct> clone() const;\n";
        }
        o << "\n    // Field by field, polymorphic records by content.\n"
          << "    bool operator==(const " << r.name << "& other) const;\n";
        o << "};\n";
    }
    o << "\n}  // namespace game\n";
    return o.str();
}

std::string SyncCall(const Field& f) {
    switch (f.kind) {
        case Kind::Poly:
        case Kind::PolyList:
            return "Meta::SyncGeneric(ctx, " + f.name + ");";
        case Kind::EnumList:
            return "Meta::SyncEnumList(ctx, " + f.name + ");";
        default:
            return "Meta::Sync(ctx, " + f.name + ");";
    }
}

std::string ResetStatement(const Schema& schema, const Field& f) {
    switch (f.kind) {
        case Kind::Scalar:
        case Kind::Enum:
            return f.name + " = " + DefaultExpr(schema, f) + ";";
        case Kind::Record:
        case Kind::Poly:
            return "Meta::Reset(" + f.name + ");";
        default:
            return "Meta::ClearList(" + f.name + ");";
    }
}

std::string EqualExpr(const Field& f) {
    if (f.kind == Kind::Poly) {
        return "Meta::SameRecord(" + f.name + ".get(), other." + f.name + ".get())";
    }
    if (f.kind == Kind::PolyList) {
        return "Meta::SameRecords(" + f.name + ", other." + f.name + ")";
    }
    return f.name + " == other." + f.name;
}

std::string EmitSources(const Schema& schema) {
    std::ostringstream o;
    o << kBanner;
    for (const std::string& file : schema.files) {
        o << "#include \"game/autogen/" << file << ".h\"\n";
    }
    o << "\n#include \"game/meta/Hash.h\"\n#include \"game/meta/Meta.h\"\n\nnamespace game {\n\n"
      << "using metagen::Meta;\n\nnamespace {\n\ntemplate <class T>\n"
      << "std::unique_ptr<metagen::IMetaStruct> Create() {\n"
      << "    return std::make_unique<T>();\n}\n\n}  // namespace\n";
    for (const Record& r : schema.records) {
        const std::string& n = r.name;
        o << "\n// " << n << "\n\n"
          << "static_assert(" << n << "::kClassId == Hash::CRC28Const(\"" << n << "\"));\n\n"
          << "constinit const RecordType " << n << "::kType{" << n << "::kClassId, \"" << n
          << "\", " << (r.base.empty() ? "nullptr" : "&" + r.base + "::kType") << ", &Create<" << n
          << ">};\n\n";
        const bool uses_ctx = !r.base.empty() || !r.fields.empty();
        o << "void " << n << "::syncFields(const metagen::MetaSyncContext&"
          << (uses_ctx ? " ctx" : "") << ") {\n";
        if (!r.base.empty()) {
            o << "    " << r.base << "::syncFields(ctx);\n";
        }
        for (const Field& f : r.fields) {
            o << "    " << SyncCall(f) << "\n";
        }
        o << "}\n\nvoid " << n << "::reset() {\n";
        if (!r.base.empty()) {
            o << "    " << r.base << "::reset();\n";
        }
        for (const Field& f : r.fields) {
            o << "    " << ResetStatement(schema, f) << "\n";
        }
        o << "}\n\nbool " << n << "::operator==(const " << n << "& other) const {\n";
        std::vector<std::string> terms;
        if (!r.base.empty()) {
            terms.push_back(r.base + "::operator==(other)");
        }
        for (const Field& f : r.fields) {
            terms.push_back(EqualExpr(f));
        }
        if (terms.empty()) {
            o << "    (void)other;\n    return true;\n";
        } else {
            o << "    return ";
            for (size_t i = 0; i < terms.size(); ++i) {
                o << (i == 0 ? "" : " &&\n           ") << terms[i];
            }
            o << ";\n";
        }
        o << "}\n";
    }
    o << "\n}  // namespace game\n";
    return o.str();
}

std::string EmitBundleTable(const Schema& schema) {
    std::ostringstream o;
    o << kBanner << "#include \"game/autogen/AutogenBundle.h\"\n\n";
    for (const std::string& file : schema.files) {
        o << "#include \"game/autogen/" << file << ".h\"\n";
    }
    o << "\nnamespace game {\n\nconst RecordType* AutogenBundle::id2type(uint32_t class_id) {\n"
      << "    switch (class_id) {\n";
    for (const Record& r : schema.records) {
        if (r.bundle) {
            o << "        case " << r.name << "::kClassId:\n            return &" << r.name
              << "::kType;\n";
        }
    }
    o << "        default:\n            return nullptr;\n    }\n}\n\n"
      << "std::span<const RecordType* const> AutogenBundle::Types() {\n"
      << "    static constexpr const RecordType* kTypes[] = {\n";
    for (const Record& r : schema.records) {
        if (r.bundle) {
            o << "        &" << r.name << "::kType,\n";
        }
    }
    o << "    };\n    return kTypes;\n}\n\n}  // namespace game\n";
    return o.str();
}

void WriteIfChanged(const std::filesystem::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == content) {
                return;
            }
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: varnolt_recgen <schema> <output directory>\n";
        return 2;
    }
    try {
        const Schema schema = Parse(argv[1]);
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / "game" / "autogen";
        std::filesystem::create_directories(dir);
        WriteIfChanged(dir / "Enums.h", EmitEnums(schema));
        for (const std::string& file : schema.files) {
            WriteIfChanged(dir / (file + ".h"), EmitHeader(schema, file));
        }
        WriteIfChanged(dir / "Records.cpp", EmitSources(schema));
        WriteIfChanged(dir / "AutogenBundleTable.cpp", EmitBundleTable(schema));
    } catch (const std::exception& e) {
        std::cerr << "varnolt_recgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
