/*
 * Writes a JSON Schema for scenario files by walking the table of fields from ScenarioObject. Each
 * object becomes a schema object with its properties and its required list; an object without
 * variants also gets a ban on other keys. Each field's kind picks its type, bounds and patterns,
 * and its description line repeats those bounds and its default in words. An object with variants
 * gets one if/then branch per variant, chosen by its EventType field. WriteObject and WriteValue
 * call each other for nested objects, so the schema's nesting follows the table.
 */
#include "sandbox/scenario/scenario_schema.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "sandbox/common/json_writer.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/common/unicode_properties.h"
#include "sandbox/scenario/scenario_fields.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {
namespace {

// The numbers in this text repeat kMaxScanVerdicts, kMaxProjectileUpdates, kMinDirectionLength and
// kMaxJsonNesting as words, so a change to one of those limits needs this text edited as well.
constexpr const char* kDescription =
    "A scenario for veerbolt-sandbox: a small world and a timeline of what happens in it. Written "
    "by `veerbolt-sandbox --print-schema` from the table of fields that the sandbox reads by. The "
    "sandbox also checks what no schema can state: every event's `at` at most the duration, at "
    "least one `timeStep` in the duration and at most a million, names of actors and of spells "
    "unique (also once Unicode normalises them) and no actor named \"player\", the spells, casters "
    "and targets that events name among them, form ids unique, presses that do not overlap, what "
    "the whole scenario could give (at most 10 million scan verdicts and 5 million projectile "
    "updates), a direction at least 1e-06 long, a name that shows a character beyond the Basic "
    "Multilingual Plane, and of JSON itself: no key twice in an object, no nesting deeper than 64, "
    "no number beyond a double's range.";

// A regular expression that matches a string holding a control character, which no string of a
// scenario may hold.
constexpr const char* kControlCharacter = "[\\u0000-\\u001F\\u007F-\\u009F]";

// "\uXXXX" as a regular expression writes a character of the Basic Multilingual Plane.
std::string RegexCharacter(char32_t c) {
    // Room for a backslash, a u, four hex digits and the terminator. Callers pass only code points
    // up to 0xFFFF, which print as exactly four digits.
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(c));
    return text;
}

// A regular expression that matches a string holding a character that shows: one that is neither
// white space nor drawn as nothing, by the same Unicode properties that the reader asks of a name
// (IsBlank), for the Basic Multilingual Plane (regular expressions of the schema's dialect and of
// its validators write only those alike).
const std::string& ShowingCharacter() {
    // Built once, on first use, since building it scans all 65,536 code points.
    static const std::string pattern = [] {
        std::string ranges;
        const auto blank = [](char32_t c) {
            return IsWhiteSpace(c) || LookOf(c) == CharacterLook::Hidden;
        };
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            // Surrogate code points are skipped, since a string's characters are never surrogates.
            if (!blank(c) || (c >= 0xD800 && c <= 0xDFFF)) {
                continue;
            }
            char32_t last = c;
            // Extends the run while the next code point is blank too. Three blanks starting at c
            // give one range from c to c+2, and the scan resumes after it.
            while (last < 0xFFFF && blank(last + 1)) {
                ++last;
            }
            ranges += RegexCharacter(c) + (last > c ? "-" + RegexCharacter(last) : "");
            c = last;
        }
        // A negated class. The pattern is unanchored, as JSON Schema patterns are, so it matches
        // any string holding at least one code point outside every blank run.
        return "[^" + ranges + "]";
    }();
    return pattern;
}

// A whole number in the schema: an integer, without a point.
void WholeNumber(JsonWriter& json, std::string_view key, double value) {
    // The value is cut to an integer, so any bound written this way must be whole: 1e6 goes out as
    // 1000000.
    json.Key(key);
    json.Integer(static_cast<std::int64_t>(value));
}

// "^0[xX](?=[0-9A-Fa-f]{1,16}$)0*[0-9A-Fa-f]{1,2}$" for at most 0xFF: a hexadecimal string as the
// reader takes it, "0x" and at most 16 digits, whose value is at most `limit` (one less than a
// power of 16).
std::string HexadecimalPattern(double limit) {
    // Counts the hex digits the limit needs. For 255, the powers 1 and 16 are at most 255 and 256
    // stops the loop, so digits is 2; 16^2 - 1 is 255, which passes the check below.
    int digits = 0;
    for (double power = 1; power <= limit; power *= 16) {
        ++digits;
    }
    // A limit such as 100 also counts 2 digits, but 255 differs from it. No digit count can bound
    // such a value, so writing the schema throws.
    if (std::pow(16.0, digits) - 1 != limit) {
        throw std::logic_error("a whole number's limit that is no run of hexadecimal Fs");
    }
    // The lookahead holds the whole string to 1 to 16 digits, and 0* then takes leading zeros.
    // With 2 digits, "0x00FF" passes and "0x100" fails.
    return "^0[xX](?=[0-9A-Fa-f]{1,16}$)0*[0-9A-Fa-f]{1," + std::to_string(digits) + "}$";
}

// The line an editor shows for a field: what it is, what it takes, its default.
std::string Described(const FieldRow& row) {
    std::string text(row.description);
    const std::string unit = row.unit.empty() ? "" : " " + std::string(row.unit);
    // Adds in words the bounds that WriteValue states in schema terms; Text, Flag and the object
    // kinds add nothing.
    switch (row.kind) {
    case ValueKind::Name:
    case ValueKind::NameOrNull:
        text += " A name that shows a character" +
                std::string(row.kind == ValueKind::NameOrNull ? ", or null." : ".");
        break;
    case ValueKind::Number:
        text += " From " + Short(row.least) + " to " + Short(row.limit) + unit + ".";
        break;
    case ValueKind::Positive:
        text += " Greater than 0, at most " + Short(row.limit) + unit + ".";
        break;
    case ValueKind::Whole:
    case ValueKind::WholeNumbers:
        text += std::string(row.kind == ValueKind::WholeNumbers ? " Each a" : " A") +
                " whole number from 0 to " + Hex(static_cast<unsigned>(row.limit), 2) +
                ", or a hexadecimal string such as \"0x3E\".";
        break;
    case ValueKind::Coordinates:
    case ValueKind::Direction:
        text += " [x, y, z]" + (unit.empty() ? std::string() : " in" + unit) +
                ", z up, each from -" + Short(row.limit) + " to " + Short(row.limit) +
                (row.kind == ValueKind::Direction
                     ? "; not [0, 0, 0], and at least " + Short(kMinDirectionLength) + " long."
                     : ".");
        break;
    default:
        break;
    }
    // At most one of these is told, in this order: a required field shows no default, and a
    // default value comes before a default in words.
    if (row.required) {
        text += " Required.";
    } else if (!row.defaultValue.empty()) {
        text += " Default: " + std::string(row.defaultValue) + ".";
    } else if (!row.defaultWords.empty()) {
        text += " Default: " + std::string(row.defaultWords) + ".";
    }
    return text;
}

// Declared ahead, because WriteValue writes nested objects through it and it writes fields through
// WriteValue.
void WriteObject(JsonWriter& json, const ObjectTable& object, bool orNull);

// Either an integer from 0 to limit or a hex string of at most that value, which are the reader's
// two forms of a whole number.
void WriteWhole(JsonWriter& json, double limit) {
    json.Key("anyOf");
    json.BeginArray();
    json.BeginObject();
    json.Member("type", "integer");
    WholeNumber(json, "minimum", 0);
    WholeNumber(json, "maximum", limit);
    json.EndObject();
    json.BeginObject();
    json.Member("type", "string");
    json.Member("pattern", HexadecimalPattern(limit));
    json.EndObject();
    json.EndArray();
}

// No control character, and, for a name, a character that shows.
void WriteText(JsonWriter& json, bool name) {
    // The not-schema rejects a string that holds a control character. Because it also demands a
    // string, the null that NameOrNull allows passes it, and pattern likewise applies only to
    // strings.
    json.Key("not");
    json.BeginObject(true);
    json.Member("type", "string");
    json.Member("pattern", kControlCharacter);
    json.EndObject();
    if (name) {
        json.Member("pattern", ShowingCharacter());
    }
}

// The value of `row`, a field of `owner`.
void WriteValue(JsonWriter& json, const FieldRow& row, const ObjectTable& owner) {
    switch (row.kind) {
    case ValueKind::Text:
    case ValueKind::Name:
        json.Member("type", "string");
        WriteText(json, row.kind == ValueKind::Name);
        break;
    case ValueKind::NameOrNull:
        json.Key("type");
        json.BeginArray(true);
        json.String("string");
        json.String("null");
        json.EndArray();
        WriteText(json, true);
        break;
    case ValueKind::Flag:
        json.Member("type", "boolean");
        break;
    case ValueKind::Number:
        json.Member("type", "number");
        // Both bounds go through WholeNumber, so a Number row's least and limit must be whole.
        WholeNumber(json, "minimum", row.least);
        WholeNumber(json, "maximum", row.limit);
        break;
    case ValueKind::Positive:
        json.Member("type", "number");
        WholeNumber(json, "exclusiveMinimum", 0);
        WholeNumber(json, "maximum", row.limit);
        break;
    case ValueKind::Whole:
        WriteWhole(json, row.limit);
        break;
    case ValueKind::Coordinates:
    case ValueKind::Direction:
        json.Member("type", "array");
        json.Key("items");
        json.BeginObject(true);
        json.Member("type", "number");
        WholeNumber(json, "minimum", -row.limit);
        WholeNumber(json, "maximum", row.limit);
        json.EndObject();
        WholeNumber(json, "minItems", 3);
        WholeNumber(json, "maxItems", 3);
        if (row.kind == ValueKind::Direction) {
            // Rejects an array whose every item equals 0, that is [0, 0, 0]. A direction's minimum
            // length is left to the reader and the description.
            json.Key("not");
            json.Written(R"({"items":{"const":0}})");
        }
        break;
    case ValueKind::Object:
    case ValueKind::ObjectOrNull:
        WriteObject(json, *row.object, row.kind == ValueKind::ObjectOrNull);
        break;
    case ValueKind::Objects:
        json.Member("type", "array");
        json.Key("items");
        json.BeginObject();
        // Each item gets the object's own schema. A maxItems of 0 in the table means no bound, so
        // nothing is written for it.
        WriteObject(json, *row.object, false);
        json.EndObject();
        if (row.maxItems > 0) {
            WholeNumber(json, "maxItems", static_cast<double>(row.maxItems));
        }
        break;
    case ValueKind::WholeNumbers:
        json.Member("type", "array");
        json.Key("items");
        json.BeginObject();
        WriteWhole(json, row.limit);
        json.EndObject();
        break;
    case ValueKind::EventType:
        json.Key("enum");
        json.BeginArray(true);
        // The names of the owner's variants; WriteVariants uses the same names to pick each
        // variant's fields.
        for (const ObjectVariant& variant : owner.variants) {
            json.String(variant.name);
        }
        json.EndArray();
        break;
    }
}

void WriteField(JsonWriter& json, const FieldRow& row, std::string_view name,
                const ObjectTable& owner) {
    json.Key(name);
    json.BeginObject();
    // A field under its old name gets the same schema. Its description and its deprecationMessage
    // both name the new field.
    if (name == row.name) {
        json.Member("description", Described(row));
    } else {
        const std::string now =
            "Now " + std::string(row.name) + "; the old name is read until the next version.";
        json.Member("description", now + " " + Described(row));
        json.Member("deprecationMessage", now);
    }
    if (!row.defaultValue.empty()) {
        json.Key("default");
        // defaultValue is already JSON text, so it is written raw, and a string default carries
        // its own quotes.
        json.Written(row.defaultValue);
    }
    WriteValue(json, row, owner);
    json.EndObject();
}

// The fields of `owner`, after those of `named`, which are described where their own object is.
void WriteProperties(JsonWriter& json, const ObjectTable& owner,
                     std::span<const FieldRow> named = {}) {
    json.Key("properties");
    json.BeginObject();
    // Fields of the base object appear here as {}, so that additionalProperties false in a
    // variant's branch does not reject them. Their real schemas are in the base object's own
    // properties.
    for (const FieldRow& row : named) {
        json.Key(row.name);
        json.Written("{}");
    }
    for (const FieldRow& row : owner.fields) {
        WriteField(json, row, row.name, owner);
        if (!row.oldName.empty()) {
            WriteField(json, row, row.oldName, owner);
        }
    }
    json.EndObject();
}

void WriteRequired(JsonWriter& json, std::span<const FieldRow> rows) {
    std::vector<std::string_view> required;
    for (const FieldRow& row : rows) {
        if (row.required) {
            required.push_back(row.name);
        }
    }
    // When the object has no required field, no required key is written at all.
    if (!required.empty()) {
        json.Key("required");
        json.BeginArray(true);
        for (const std::string_view name : required) {
            json.String(name);
        }
        json.EndArray();
    }
}

// A field and its old name, never both.
void WriteRenames(JsonWriter& json, std::span<const FieldRow> rows) {
    bool any = false;
    for (const FieldRow& row : rows) {
        if (row.oldName.empty()) {
            continue;
        }
        if (!any) {
            json.Key("allOf");
            json.BeginArray();
            any = true;
        }
        // not required [old, new] fails only when both keys are present, so either name alone is
        // accepted.
        json.Written(R"({"not":{"required":[)" + Quote(row.oldName) + "," + Quote(row.name) +
                     "]}}");
    }
    if (any) {
        json.EndArray();
    }
}

// The fields of each kind of the object, each kind told by the value of its EventType field.
void WriteVariants(JsonWriter& json, const ObjectTable& object) {
    const FieldRow* chooser = nullptr;
    for (const FieldRow& row : object.fields) {
        // The last EventType field of the object is the chooser. Each if below matches only when
        // that field is present and equals the variant's name.
        chooser = row.kind == ValueKind::EventType ? &row : chooser;
    }
    json.Key("allOf");
    json.BeginArray();
    for (const ObjectVariant& variant : object.variants) {
        json.BeginObject();
        json.Key("if");
        json.Written(R"({"properties":{)" + Quote(chooser->name) + R"(:{"const":)" +
                     Quote(variant.name) + R"(}},"required":[)" + Quote(chooser->name) + "]}");
        json.Key("then");
        json.BeginObject();
        json.Member("description", std::string(variant.fields->noun));
        WriteProperties(json, *variant.fields, object.fields);
        WriteRequired(json, variant.fields->fields);
        // Each branch limits the object to its common and variant fields. A chooser value that
        // names no variant is refused by the chooser's enum.
        json.Member("additionalProperties", false);
        json.EndObject();
        json.EndObject();
    }
    json.EndArray();
}

void WriteObject(JsonWriter& json, const ObjectTable& object, bool orNull) {
    if (orNull) {
        json.Key("type");
        json.Written(R"(["object","null"])");
    } else {
        json.Member("type", "object");
    }
    WriteProperties(json, object);
    WriteRequired(json, object.fields);
    // An object with variants gets no additionalProperties here, because that would refuse every
    // variant field listed only inside the if/then branches. Each branch sets it instead.
    if (object.variants.empty()) {
        json.Member("additionalProperties", false);
        WriteRenames(json, object.fields);
        return;
    }
    WriteVariants(json, object);
}

} // namespace

void WriteScenarioSchema(TextWriter& out) {
    // ScenarioObject is written into the same JSON object as $schema, title and description, so
    // the root schema holds all of them.
    JsonWriter json(out);
    json.BeginObject();
    json.Member("$schema", "http://json-schema.org/draft-07/schema#");
    json.Member("title", "Veerbolt sandbox scenario");
    json.Member("description", kDescription);
    WriteObject(json, ScenarioObject(), false);
    json.EndObject();
    out.Text() += '\n';
}

std::string ScenarioSchema() {
    return WrittenText(WriteScenarioSchema);
}

} // namespace sandbox
