// recgen: turns the record schema into the C++ record classes, their enums and the class-id
// table, so that every record follows one pattern and none is written by hand.
//
//   varnolt_recgen <schema file> <output directory>
//
// Writes <output>/game/autogen/{Enums.h, <file>.h..., Records.cpp, AutogenBundleTable.cpp,
// RecordsJson.h, RecordsJson.cpp};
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

// JSON form of the records, for the content tools: field names as keys, enums as member names,
// polymorphic records as objects that name their class under "class".

// Every field of r in wire order, inherited ones first.
std::vector<const Field*> AllFields(const Schema& schema, const Record& r) {
    std::vector<const Field*> fields;
    if (!r.base.empty()) {
        fields = AllFields(schema, schema.records[schema.record_index.at(r.base)]);
    }
    for (const Field& f : r.fields) {
        fields.push_back(&f);
    }
    return fields;
}

std::string EmitJsonHeader(const Schema& schema) {
    std::ostringstream o;
    o << kBanner << "#pragma once\n\n"
      << "#include <cstdint>\n#include <memory>\n#include <stdexcept>\n#include <string_view>\n\n"
      << "#include <nlohmann/json.hpp>\n\n"
      << "#include \"game/autogen/Enums.h\"\n#include \"game/autogen/RecordType.h\"\n";
    for (const std::string& file : schema.files) {
        o << "#include \"game/autogen/" << file << ".h\"\n";
    }
    o << "#include \"game/meta/IMetaStruct.h\"\n\nnamespace game {\n\n"
      << "// JSON that does not fit a record; the message names the record and the field, e.g.\n"
      << "// \"ConfGameLevels.levels[2].levelType: ...\".\n"
      << "class RecordJsonError : public std::runtime_error {\npublic:\n"
      << "    using std::runtime_error::runtime_error;\n};\n\n"
      << "// A record as a JSON object of its fields (inherited ones included), enums as member\n"
      << "// names, polymorphic fields as objects naming their class under \"class\". FromJson\n"
      << "// reads such an object into v: fields it leaves out keep their value, unknown fields,\n"
      << "// wrong kinds and numbers out of range raise RecordJsonError. Enum values without a\n"
      << "// member name are written, and may be read, as numbers.\n";
    for (const Record& r : schema.records) {
        o << "nlohmann::json ToJson(const " << r.name << "& v);\n"
          << "void FromJson(const nlohmann::json& j, " << r.name << "& v);\n";
    }
    o << "\n// Any record, with its class name under \"class\".\n"
      << "nlohmann::json RecordToJson(const metagen::IMetaStruct& record);\n"
      << "// A new record of the class with that id, read from j (a \"class\" key, when present,\n"
      << "// must name that class). Throws RecordJsonError, also for an id no record class has.\n"
      << "std::unique_ptr<metagen::IMetaStruct> RecordFromJson(uint32_t class_id,\n"
      << "                                                     const nlohmann::json& j);\n"
      << "// The same, for the class that j names under \"class\".\n"
      << "std::unique_ptr<metagen::IMetaStruct> RecordFromJson(const nlohmann::json& j);\n\n"
      << "// Every record class of the schema (save records included), by name or class id.\n"
      << "const RecordType* FindRecordType(std::string_view name);\n"
      << "const RecordType* FindRecordType(uint32_t class_id);\n\n"
      << "}  // namespace game\n";
    return o.str();
}

const char* kJsonSupport = R"(namespace {

using nlohmann::json;
using metagen::IMetaStruct;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw RecordJsonError(path + ": " + what);
}

std::string Got(const json& j) { return std::string("got ") + j.type_name() + " " + j.dump(); }

uint32_t ReadUint(const json& j, const std::string& path) {
    if (j.is_number_unsigned() && j.get<uint64_t>() <= UINT32_MAX) {
        return static_cast<uint32_t>(j.get<uint64_t>());
    }
    if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= UINT32_MAX) {
        return static_cast<uint32_t>(j.get<int64_t>());
    }
    Fail(path, "expected an unsigned 32-bit integer, " + Got(j));
}

int32_t ReadInt(const json& j, const std::string& path) {
    if (j.is_number_unsigned() && j.get<uint64_t>() <= INT32_MAX) {
        return static_cast<int32_t>(j.get<uint64_t>());
    }
    if (j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX) {
        return static_cast<int32_t>(j.get<int64_t>());
    }
    Fail(path, "expected a 32-bit integer, " + Got(j));
}

float ReadFloat(const json& j, const std::string& path) {
    if (!j.is_number()) {
        Fail(path, "expected a number, " + Got(j));
    }
    return static_cast<float>(j.get<double>());
}

bool ReadBool(const json& j, const std::string& path) {
    if (!j.is_boolean()) {
        Fail(path, "expected true or false, " + Got(j));
    }
    return j.get<bool>();
}

std::string ReadString(const json& j, const std::string& path) {
    if (!j.is_string()) {
        Fail(path, "expected a string, " + Got(j));
    }
    return j.get<std::string>();
}

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
json FloatJson(float v) {
    if (!std::isfinite(v)) {
        return json(static_cast<double>(v));
    }
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return json(std::strtod(std::string(buf, end).c_str(), nullptr));
}

const json& ArrayAt(const json& j, const std::string& path) {
    if (!j.is_array()) {
        Fail(path, "expected an array, " + Got(j));
    }
    return j;
}

std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

void CheckObject(const json& j, std::string_view record, std::span<const std::string_view> fields,
                 const std::string& path) {
    if (!j.is_object()) {
        Fail(path, "expected an object of " + std::string(record) + ", " + Got(j));
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "class") {
            if (!it->is_string() || it->get_ref<const std::string&>() != record) {
                Fail(path, "class " + it->dump() + " where " + std::string(record) +
                               " is expected");
            }
            continue;
        }
        if (std::find(fields.begin(), fields.end(), it.key()) == fields.end()) {
            Fail(path, "unknown field \"" + it.key() + "\" of " + std::string(record));
        }
    }
}

json WriteAny(const IMetaStruct& v);
void ReadInto(const json& j, IMetaStruct& v, const std::string& path);

std::unique_ptr<IMetaStruct> ReadAny(const json& j, const RecordType& base,
                                     const std::string& path) {
    if (!j.is_object()) {
        Fail(path, "expected an object of " + std::string(base.name) + ", " + Got(j));
    }
    const auto cls = j.find("class");
    if (cls == j.end() || !cls->is_string()) {
        Fail(path, "a " + std::string(base.name) + " names its class under \"class\"");
    }
    const RecordType* type = FindRecordType(cls->get_ref<const std::string&>());
    if (type == nullptr) {
        Fail(path, "unknown record class " + cls->dump());
    }
    if (!type->DerivesFrom(base)) {
        Fail(path, std::string(type->name) + " is not a " + base.name);
    }
    std::unique_ptr<IMetaStruct> record = type->create();
    ReadInto(j, *record, path);
    return record;
}

template <class T>
std::unique_ptr<T> ReadPoly(const json& j, const std::string& path) {
    if (j.is_null()) {
        return nullptr;
    }
    std::unique_ptr<IMetaStruct> record = ReadAny(j, T::kType, path);
    T* typed = dynamic_cast<T*>(record.get());
    if (typed == nullptr) {
        Fail(path, "not a " + std::string(T::kType.name));
    }
    record.release();
    return std::unique_ptr<T>(typed);
}

)";

std::string WriteStatement(const Field& f) {
    const std::string src = "v." + f.name;
    const std::string dst = "j[\"" + f.name + "\"]";
    switch (f.kind) {
        case Kind::Scalar:
            return dst + " = " + (f.type == "float" ? "FloatJson(" + src + ")" : src) + ";";
        case Kind::Enum:
            return dst + " = EnumToJson(" + src + ");";
        case Kind::Record:
            return "{\n        json o = json::object();\n        WriteFields(" + src +
                   ", o);\n        " + dst + " = std::move(o);\n    }";
        case Kind::Poly:
            return dst + " = " + src + " ? WriteAny(*" + src + ") : json(nullptr);";
        case Kind::NumberList:
            return dst + " = " + src + ";";
        case Kind::EnumList:
            return "{\n        json a = json::array();\n        for (const auto e : " + src +
                   ") {\n            a.push_back(EnumToJson(e));\n        }\n        " + dst +
                   " = std::move(a);\n    }";
        case Kind::RecordList:
            return "{\n        json a = json::array();\n        for (const auto& e : " + src +
                   ") {\n            json o = json::object();\n            WriteFields(e, o);\n"
                   "            a.push_back(std::move(o));\n        }\n        " +
                   dst + " = std::move(a);\n    }";
        case Kind::PolyList:
            return "{\n        json a = json::array();\n        for (const auto& e : " + src +
                   ") {\n            a.push_back(e ? WriteAny(*e) : json(nullptr));\n        }\n"
                   "        " +
                   dst + " = std::move(a);\n    }";
    }
    return "";
}

std::string ScalarReader(const std::string& type) {
    if (type == "uint") {
        return "ReadUint";
    }
    if (type == "int") {
        return "ReadInt";
    }
    if (type == "float") {
        return "ReadFloat";
    }
    if (type == "bool") {
        return "ReadBool";
    }
    return "ReadString";
}

// Reads the field from x (its JSON) at path "at".
std::string ReadStatement(const Field& f) {
    const std::string dst = "v." + f.name;
    const std::string loop = "        " + dst +
                             ".clear();\n        const json& a = ArrayAt(x, at);\n"
                             "        for (size_t i = 0; i < a.size(); ++i) {\n";
    switch (f.kind) {
        case Kind::Scalar:
            return "        " + dst + " = " + ScalarReader(f.type) + "(x, at);\n";
        case Kind::Enum:
            return "        EnumFromJson(x, " + dst + ", at);\n";
        case Kind::Record:
            return "        ReadRecord(x, " + dst + ", at);\n";
        case Kind::Poly:
            return "        " + dst + " = ReadPoly<" + f.type + ">(x, at);\n";
        case Kind::NumberList:
            return loop + "            " + dst + ".push_back(" + ScalarReader(f.type) +
                   "(a[i], Index(at, i)));\n        }\n";
        case Kind::EnumList:
            return loop + "            " + f.type + " e{};\n            EnumFromJson(a[i], e, " +
                   "Index(at, i));\n            " + dst + ".push_back(e);\n        }\n";
        case Kind::RecordList:
            return loop + "            " + f.type + " e;\n            ReadRecord(a[i], e, " +
                   "Index(at, i));\n            " + dst + ".push_back(std::move(e));\n        }\n";
        case Kind::PolyList:
            return loop + "            " + dst + ".push_back(ReadPoly<" + f.type +
                   ">(a[i], Index(at, i)));\n        }\n";
    }
    return "";
}

std::string EmitJsonSources(const Schema& schema) {
    std::ostringstream o;
    o << kBanner << "#include \"game/autogen/RecordsJson.h\"\n\n"
      << "#include <algorithm>\n#include <charconv>\n#include <climits>\n#include <cmath>\n"
      << "#include <cstdlib>\n#include <span>\n#include <string>\n\n"
      << "namespace game {\n\n"
      << kJsonSupport;
    for (const Enum& e : schema.enums) {
        std::string names;
        for (const auto& m : e.members) {
            names += (names.empty() ? "" : ", ") + m.first;
        }
        o << "// " << e.name << "\n\n[[maybe_unused]] json EnumToJson(" << e.name
          << " v) {\n    switch (v) {\n";
        for (const auto& m : e.members) {
            o << "        case " << e.name << "::" << m.first << ":\n            return \""
              << m.first << "\";\n";
        }
        o << "    }\n    return static_cast<int32_t>(v);\n}\n\n"
          << "[[maybe_unused]] void EnumFromJson(const json& j, " << e.name
          << "& v, const std::string& path) {\n"
          << "    if (j.is_number_integer()) {\n        v = static_cast<" << e.name
          << ">(ReadInt(j, path));\n        return;\n    }\n"
          << "    if (!j.is_string()) {\n        Fail(path, \"expected a member of " << e.name
          << ", \" + Got(j));\n    }\n"
          << "    const std::string& name = j.get_ref<const std::string&>();\n";
        for (const auto& m : e.members) {
            o << "    if (name == \"" << m.first << "\") {\n        v = " << e.name
              << "::" << m.first << ";\n        return;\n    }\n";
        }
        o << "    Fail(path, j.dump() + \" is not a member of " << e.name << " (" << names
          << ")\");\n}\n\n";
    }
    for (const Record& r : schema.records) {
        o << "void WriteFields(const " << r.name << "& v, json& j);\n"
          << "void ReadRecord(const json& j, " << r.name << "& v, const std::string& path);\n";
    }
    for (const Record& r : schema.records) {
        const std::vector<const Field*> all = AllFields(schema, r);
        o << "\n// " << r.name << "\n\n";
        o << "void WriteFields([[maybe_unused]] const " << r.name
          << "& v, [[maybe_unused]] json& j) {\n";
        if (!r.base.empty()) {
            o << "    WriteFields(static_cast<const " << r.base << "&>(v), j);\n";
        }
        for (const Field& f : r.fields) {
            o << "    " << WriteStatement(f) << "\n";
        }
        o << "}\n\nvoid ReadFields([[maybe_unused]] const json& j, [[maybe_unused]] " << r.name
          << "& v, [[maybe_unused]] const std::string& path) {\n";
        if (!r.base.empty()) {
            o << "    ReadFields(j, static_cast<" << r.base << "&>(v), path);\n";
        }
        for (const Field& f : r.fields) {
            o << "    if (const auto it = j.find(\"" << f.name << "\"); it != j.end()) {\n"
              << "        const json& x = *it;\n        const std::string at = path + \"." << f.name
              << "\";\n"
              << ReadStatement(f) << "    }\n";
        }
        o << "}\n\nvoid ReadRecord(const json& j, " << r.name
          << "& v, const std::string& path) {\n";
        if (all.empty()) {
            o << "    CheckObject(j, \"" << r.name << "\", {}, path);\n";
        } else {
            o << "    static constexpr std::string_view kFields[] = {";
            for (size_t i = 0; i < all.size(); ++i) {
                o << (i == 0 ? "" : ", ") << "\"" << all[i]->name << "\"";
            }
            o << "};\n    CheckObject(j, \"" << r.name << "\", kFields, path);\n";
        }
        o << "    ReadFields(j, v, path);\n}\n";
    }
    o << "\nconstexpr const RecordType* kAllTypes[] = {\n";
    for (const Record& r : schema.records) {
        o << "    &" << r.name << "::kType,\n";
    }
    o << "};\n\njson WriteAny(const IMetaStruct& v) {\n"
      << "    json j = json::object();\n    switch (v.CLASS_ID()) {\n";
    for (const Record& r : schema.records) {
        o << "        case " << r.name << "::kClassId:\n            j[\"class\"] = \"" << r.name
          << "\";\n            WriteFields(dynamic_cast<const " << r.name
          << "&>(v), j);\n            return j;\n";
    }
    o << "        default:\n            throw RecordJsonError(\"No record class has id \" + "
         "std::to_string(v.CLASS_ID()));\n    }\n}\n\n"
      << "void ReadInto(const json& j, IMetaStruct& v, const std::string& path) {\n"
      << "    switch (v.CLASS_ID()) {\n";
    for (const Record& r : schema.records) {
        o << "        case " << r.name << "::kClassId:\n            ReadRecord(j, dynamic_cast<"
          << r.name << "&>(v), path);\n            return;\n";
    }
    o << "        default:\n            Fail(path, \"no record class has id \" + "
         "std::to_string(v.CLASS_ID()));\n    }\n}\n\n}  // namespace\n\n";
    for (const Record& r : schema.records) {
        o << "nlohmann::json ToJson(const " << r.name << "& v) {\n"
          << "    json j = json::object();\n    WriteFields(v, j);\n    return j;\n}\n\n"
          << "void FromJson(const nlohmann::json& j, " << r.name << "& v) {\n"
          << "    ReadRecord(j, v, \"" << r.name << "\");\n}\n\n";
    }
    o << R"(nlohmann::json RecordToJson(const metagen::IMetaStruct& record) {
    return WriteAny(record);
}

std::unique_ptr<metagen::IMetaStruct> RecordFromJson(uint32_t class_id, const nlohmann::json& j) {
    const RecordType* type = FindRecordType(class_id);
    if (type == nullptr) {
        throw RecordJsonError("No record class has id " + std::to_string(class_id));
    }
    std::unique_ptr<IMetaStruct> record = type->create();
    ReadInto(j, *record, type->name);
    return record;
}

std::unique_ptr<metagen::IMetaStruct> RecordFromJson(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) {
        throw RecordJsonError("A record names its class under \"class\"");
    }
    const RecordType* type = FindRecordType(j["class"].get_ref<const std::string&>());
    if (type == nullptr) {
        throw RecordJsonError("Unknown record class " + j["class"].dump());
    }
    return RecordFromJson(type->class_id, j);
}

const RecordType* FindRecordType(std::string_view name) {
    for (const RecordType* type : kAllTypes) {
        if (name == type->name) {
            return type;
        }
    }
    return nullptr;
}

const RecordType* FindRecordType(uint32_t class_id) {
    for (const RecordType* type : kAllTypes) {
        if (type->class_id == class_id) {
            return type;
        }
    }
    return nullptr;
}

}  // namespace game
)";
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
        WriteIfChanged(dir / "RecordsJson.h", EmitJsonHeader(schema));
        WriteIfChanged(dir / "RecordsJson.cpp", EmitJsonSources(schema));
    } catch (const std::exception& e) {
        std::cerr << "varnolt_recgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
