// The scenario's JSON Schema: the copy in the tree is the one the program writes, every scenario
// the sandbox ships or prints follows it, and it refuses what the reader refuses, no more and no
// less, but for the rules that no schema can state. The schema is judged by Debian's
// python3-jsonschema (draft-07), as an editor would judge it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox_process.h"

namespace sandbox_test {
namespace {

// The exit code the sandbox is expected to give for any scenario it refuses; a scenario it accepts
// exits with 0.
constexpr int kBadScenario = 2;

// The validator's verdict on each file, in order: "valid", "invalid: why" or "unreadable: why".
std::vector<std::string> SchemaVerdicts(const SandboxProcess& process, const fs::path& schema,
                                        const std::vector<std::string>& files) {
    // Runs the verdict script under the system Python with the schema first, then every file, so
    // one run judges them all and prints one line each.
    std::vector<std::string> arguments = {VEERBOLT_SCHEMA_VERDICTS, schema.string()};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const ProgramRun run = process.StartTool(VEERBOLT_SYSTEM_PYTHON, arguments);
    // Expected rather than asserted, so a missing validator reports its error and the checks below
    // still run.
    EXPECT_EQ(run.exitCode, 0) << "python3-jsonschema (Debian's) is needed: " << run.err;
    std::vector<std::string> verdicts;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        verdicts.push_back(line);
    }
    EXPECT_EQ(verdicts.size(), files.size()) << run.out;
    // Pads with empty lines, or cuts, to one verdict per file, so callers can index by file; an
    // empty line never equals "valid".
    verdicts.resize(files.size());
    return verdicts;
}

TEST(ScenarioSchema, TheCopyInTheTreeIsTheOneTheProgramWrites) {
    SandboxProcess process;
    const ProgramRun run = process.Start({"--print-schema"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string tree = ReadText(VEERBOLT_SANDBOX_SCHEMA);
    // The whole text is compared first; only on a mismatch are both walked line by line to report
    // the first line that differs.
    if (run.out == tree) {
        return;
    }
    std::istringstream written(run.out);
    std::istringstream kept(tree);
    std::string writtenLine;
    std::string keptLine;
    int line = 1;
    // Stops at the first line that differs or when either text runs out; `line` counts from 1, so
    // it names the first line that is not the same.
    while (std::getline(written, writtenLine) && std::getline(kept, keptLine) &&
           writtenLine == keptLine) {
        ++line;
    }
    ADD_FAILURE() << "sandbox/scenario.schema.json is not the schema the program writes, from "
                     "line "
                  << line << " on:\n  the program: " << writtenLine
                  << "\n  the tree:    " << keptLine
                  << "\nRefresh it: build/linux/sandbox/veerbolt-sandbox --print-schema > "
                     "sandbox/scenario.schema.json";
}

TEST(ScenarioSchema, TheBuiltInScenarioAndEveryShippedOneFollowIt) {
    SandboxProcess process;
    const ProgramRun printed = process.Start({"--print-default"});
    ASSERT_EQ(printed.exitCode, 0);
    // Printed, the built-in scenario names the schema beside it; the shipped ones the one above.
    EXPECT_THAT(printed.out, testing::HasSubstr(R"("$schema": "scenario.schema.json",)"));
    // The printed scenario is written to a file so the validator judges it just as it judges the
    // shipped ones.
    std::vector<std::string> files = {process.Write("printed.json", printed.out).string()};
    for (const auto& entry : fs::directory_iterator(VEERBOLT_SANDBOX_SCENARIOS)) {
        files.push_back(entry.path().string());
        EXPECT_THAT(ReadText(entry.path()),
                    testing::HasSubstr(R"("$schema": "../scenario.schema.json",)"));
        // The relative `$schema` path, resolved from the scenario's own folder, must reach the
        // very schema file the tree keeps.
        EXPECT_TRUE(fs::equivalent(entry.path().parent_path() / "../scenario.schema.json",
                                   VEERBOLT_SANDBOX_SCHEMA));
    }
    const std::vector<std::string> verdicts =
        SchemaVerdicts(process, VEERBOLT_SANDBOX_SCHEMA, files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(verdicts[i], "valid") << files[i];
    }
}

// The names in backticks at the start of a table row's first cell, or after a comma: `a`, `b`.
std::set<std::string> NamesIn(const std::string& cell) {
    // Takes a backticked name at the start of the cell or after ", ", dropping a lowercase list
    // prefix such as `actors[].`: a cell of "`actors[].name`, `height`" gives {name, height}; a
    // backticked word elsewhere in the prose is not taken.
    static const std::regex name(R"((?:^\s*|, )`(?:[a-z]+\[\]\.)?([$A-Za-z0-9]+)`)");
    std::set<std::string> names;
    for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// The cells of each row of the first table under the heading `heading` of docs/sandbox.md.
std::vector<std::vector<std::string>> DocsTable(const std::string& docs,
                                                const std::string& heading) {
    // Matches the heading as a whole line between newlines, and the +1 starts the reading at the
    // heading itself, not at the newline before it.
    std::istringstream lines(docs.substr(docs.find("\n" + heading + "\n") + 1));
    std::vector<std::vector<std::string>> rows;
    // Lines before the table are skipped; once a row has been read, the first line without a
    // leading pipe ends the reading, so later tables under the same heading are never seen.
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("|")) {
            if (inTable) {
                break;
            }
            continue;
        }
        inTable = true;
        // The separator row under the header carries no names.
        if (line.starts_with("|---")) {
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading pipe makes the first piece the first cell: "| `a` | text |" splits
        // into " `a` " and " text ", and the last pipe adds no empty cell, because getline at the
        // end extracts nothing and fails.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    // The first row read is the table's header, not a field.
    rows.erase(rows.begin()); // the header
    return rows;
}

// The fields an object of the schema holds, but the old names.
std::set<std::string> SchemaFields(const nlohmann::json& object,
                                   const std::set<std::string>& leftOut = {}) {
    // The names under the object's "properties"; a name carrying deprecationMessage is an old name
    // and is left out here, as is any name in `leftOut`.
    std::set<std::string> names;
    for (const auto& [name, field] : object.at("properties").items()) {
        if (!field.contains("deprecationMessage") && leftOut.count(name) == 0) {
            names.insert(name);
        }
    }
    return names;
}

// docs/sandbox.md's "Writing a scenario" names the very fields of the schema, object by object,
// and the old names it still reads.
TEST(ScenarioSchema, TheDocsNameEveryFieldOfTheSchemaAndNoOther) {
    const std::string docs = ReadText(VEERBOLT_SANDBOX_DOCS);
    const nlohmann::json schema = nlohmann::json::parse(ReadText(VEERBOLT_SANDBOX_SCHEMA));
    // Every name found in the first cell of each row of the table under `heading`, merged into one
    // set.
    const auto documented = [&docs](const std::string& heading) {
        std::set<std::string> names;
        for (const auto& row : DocsTable(docs, heading)) {
            names.merge(NamesIn(row.at(0)));
        }
        return names;
    };
    const nlohmann::json& top = schema.at("properties");
    // Each object's table must name exactly the schema's current fields, no more and no fewer.
    EXPECT_EQ(documented("### Top level"), SchemaFields(schema));
    EXPECT_EQ(documented("### `player`"), SchemaFields(top.at("player")));
    EXPECT_EQ(documented("### `companion`"), SchemaFields(top.at("companion")));
    EXPECT_EQ(documented("### `actors[]`"), SchemaFields(top.at("actors").at("items")));
    EXPECT_EQ(documented("### `spells[]`"), SchemaFields(top.at("spells").at("items")));

    std::set<std::string> oldNames;
    // Old names are gathered only from the top level, actors and spells; the player and companion
    // objects are not searched for them.
    for (const auto& object :
         {schema, top.at("actors").at("items"), top.at("spells").at("items")}) {
        for (const auto& [name, field] : object.at("properties").items()) {
            if (field.contains("deprecationMessage")) {
                oldNames.insert(name);
            }
        }
    }
    EXPECT_EQ(documented("### Renamed fields"), oldNames);

    // Each event type with its own fields, besides `at` and `type`.
    std::map<std::string, std::set<std::string>> documentedEvents;
    for (const auto& row : DocsTable(docs, "### `timeline[]`")) {
        // The first cell names the event type (the first name in sorted order, should it hold
        // several) and the second cell lists that event's own fields.
        documentedEvents[*NamesIn(row.at(0)).begin()] = NamesIn(row.at(1));
    }
    std::map<std::string, std::set<std::string>> schemaEvents;
    // The schema gives one if/then variant per event type under allOf, keyed by the type's const;
    // the fields of each `then` are compared, leaving out `at` and `type`, which every event has.
    for (const auto& variant : top.at("timeline").at("items").at("allOf")) {
        const std::string type = variant.at("if").at("properties").at("type").at("const");
        schemaEvents[type] = SchemaFields(variant.at("then"), {"at", "type"});
    }
    EXPECT_EQ(documentedEvents, schemaEvents);
}

// A scenario that is right, with `change` among its fields at the top.
std::string Top(const std::string& change) {
    // `change` is pasted between duration and timeline, so Top(R"("duration": 3)") gives a key
    // twice, which the reader refuses and the schema cannot see.
    return R"({"duration": 2, )" + change + R"(, "timeline": [{"at": 0, "type": "message"}]})";
}
// An actor with these fields besides its name and place.
std::string Actor(const std::string& fields) {
    // The name and place make the actor valid on their own, so any refusal comes from `fields`.
    return Top(R"("actors": [{"name": "wolf", "position": [0, 600, 0], )" + fields + "}]");
}
// An actor made of these fields alone.
std::string BareActor(const std::string& fields) {
    // With nothing added, so a case can leave out the name or the place.
    return Top(R"("actors": [{)" + fields + "}]");
}
// A spell named bolt with these fields added, inside an otherwise valid scenario.
std::string Spell(const std::string& fields) {
    return Top(R"("spells": [{"name": "bolt", )" + fields + "}]");
}
// The timeline holds these events, in a world with a spell, an actor and the companion.
std::string Events(const std::string& events) {
    // The spell, the companion and the actor are there so that casts and companion changes can
    // name what exists, and any refusal comes from the events alone.
    return R"({"duration": 2, "spells": [{"name": "bolt"}], "companion": {},
               "actors": [{"name": "wolf", "position": [0, 600, 0]}], "timeline": [)" +
           events + "]}";
}

// What each case expects of both judges: the sandbox's exit code, and whether the validator finds
// the file valid.
enum Verdict {
    BothRefuse,
    // A rule no schema states: the schema accepts what the reader refuses.
    OnlyTheReaderRefuses,
    // Both the sandbox exits with 0 and the validator says "valid".
    BothAccept,
};

TEST(ScenarioSchema, RefusesWhatTheReaderRefusesButForWhatNoSchemaStates) {
    const struct {
        const char* what;
        std::string text;
        Verdict verdict;
    } cases[] = {
        // The fields there are, and where.
        {"an unknown field", Top(R"("colour": "grey")"), BothRefuse},
        {"a misspelt field", Actor(R"("velocty": [1, 0, 0])"), BothRefuse},
        {"a field of the player on an actor", Actor(R"("facing": [0, 1, 0])"), BothRefuse},
        {"$schema below the top level", Actor(R"("$schema": "s.json")"), BothRefuse},
        {"$schema that is no text", Top(R"("$schema": 7)"), BothRefuse},
        {"$schema at the top", Top(R"("$schema": "../scenario.schema.json")"), BothAccept},
        {"no duration", R"({"timeline": []})", BothRefuse},
        {"no timeline", R"({"duration": 2})", BothRefuse},
        {"an actor without a name", BareActor(R"("position": [0, 0, 0])"), BothRefuse},
        {"an actor without a place", BareActor(R"("name": "wolf")"), BothRefuse},
        {"a spell without a name", Top(R"("spells": [{"formId": 5}])"), BothRefuse},
        {"an old name", Actor(R"("eligible1": false)"), BothAccept},
        {"an old name beside its new one", Actor(R"("eligible1": false, "eligibilityTest1": true)"),
         BothRefuse},
        {"the player as a list", Top(R"("player": [])"), BothRefuse},
        {"no companion", Top(R"("companion": null)"), BothAccept},
        {"a companion that is a number", Top(R"("companion": 5)"), BothRefuse},
        {"the timeline as an object", R"({"duration": 2, "timeline": {}})", BothRefuse},
        // Numbers and their bounds.
        {"a duration of 0", R"({"duration": 0, "timeline": []})", BothRefuse},
        {"a duration past the bound", R"({"duration": 1e9, "timeline": []})", BothRefuse},
        {"a duration past any double", R"({"duration": 1e999, "timeline": []})", BothRefuse},
        {"a duration in words", R"({"duration": "ten", "timeline": []})", BothRefuse},
        {"a negative time step", Top(R"("timeStep": -1)"), BothRefuse},
        {"a place of two numbers", BareActor(R"("name": "a", "position": [0, 0])"), BothRefuse},
        {"a place past the bound", BareActor(R"("name": "a", "position": [0, 1e7, 0])"),
         BothRefuse},
        {"a place in words", BareActor(R"("name": "a", "position": [0, "x", 0])"), BothRefuse},
        {"a height of 0", Actor(R"("height": 0)"), BothRefuse},
        {"a facing of nothing", Top(R"("player": {"facing": [0, 0, 0]})"), BothRefuse},
        {"a facing of -0", Top(R"("player": {"facing": [-0.0, 0, 0]})"), BothRefuse},
        {"a type code of 256", Actor(R"("typeCode": 256)"), BothRefuse},
        {"a type code of 0x100", Actor(R"("typeCode": "0x100")"), BothRefuse},
        {"a type code of 1.5", Actor(R"("typeCode": 1.5)"), BothRefuse},
        {"a type code of -1", Actor(R"("typeCode": -1)"), BothRefuse},
        {"a type code in decimal text", Actor(R"("typeCode": "62")"), BothRefuse},
        {"a type code of 17 hexadecimal digits", Actor(R"("typeCode": "0x0000000000000003E")"),
         BothRefuse},
        {"a type code of 0x00FF", Actor(R"("typeCode": "0x00FF")"), BothAccept},
        {"a type code of 62.0", Actor(R"("typeCode": 62.0)"), BothAccept},
        {"a type code of 6.2e1", Actor(R"("typeCode": 6.2e1)"), BothAccept},
        {"a form id of 33 bits", Spell(R"("formId": "0x1FFFFFFFF")"), BothRefuse},
        {"the largest form id", Spell(R"("formId": "0xFFFFFFFF")"), BothAccept},
        {"a handle of -1", Top(R"("unresolvedHandles": [-1])"), BothRefuse},
        {"a handle past 32 bits", Top(R"("unresolvedHandles": [4294967296])"), BothRefuse},
        {"a flag that is a number", Actor(R"("exclusionTest": 1)"), BothRefuse},
        // Text.
        {"an empty name", BareActor(R"("name": "", "position": [0, 0, 0])"), BothRefuse},
        {"a name of blanks", BareActor(R"("name": " \u3000 ", "position": [0, 0, 0])"), BothRefuse},
        {"a name of invisible characters",
         BareActor(R"("name": "\u200b\u2060", "position": [0, 0, 0])"), BothRefuse},
        {"a name with blanks around it", BareActor(R"("name": " wolf ", "position": [0, 0, 0])"),
         BothAccept},
        {"a name in another script",
         BareActor(R"("name": "J\u00f6rmungandr", "position": [0, 0, 0])"), BothAccept},
        {"a name with an escape sequence",
         BareActor(R"("name": "wolf\u001b[2J", "position": [0, 0, 0])"), BothRefuse},
        {"a description with a bell", Top(R"("description": "ding\u0007")"), BothRefuse},
        {"an empty aim node name", Actor(R"("aimNodeName": "")"), BothAccept},
        {"a companion's target that is a number", Top(R"("companion": {"target": 3})"), BothRefuse},
        // Events.
        {"an event without a time", Events(R"({"type": "shoot"})"), BothRefuse},
        {"an event without a type", Events(R"({"at": 0})"), BothRefuse},
        {"an event of an unknown type", Events(R"({"at": 0, "type": "jump"})"), BothRefuse},
        {"an event before the start", Events(R"({"at": -1, "type": "shoot"})"), BothRefuse},
        {"an event time in words", Events(R"({"at": "0", "type": "shoot"})"), BothRefuse},
        {"a field of a press on a shot", Events(R"({"at": 0, "type": "shoot", "hold": 1})"),
         BothRefuse},
        {"a press without a hold", Events(R"({"at": 0, "type": "press"})"), BothRefuse},
        {"a cast without a spell", Events(R"({"at": 0, "type": "cast"})"), BothRefuse},
        {"a companion change without a target", Events(R"({"at": 0, "type": "companion"})"),
         BothRefuse},
        {"a shot of speed 0", Events(R"({"at": 0, "type": "shoot", "speed": 0})"), BothRefuse},
        {"a shot past the speed bound", Events(R"({"at": 0, "type": "shoot", "speed": 2e6})"),
         BothRefuse},
        {"a shot at nothing", Events(R"({"at": 0, "type": "shoot", "direction": [0, 0, 0]})"),
         BothRefuse},
        {"a hold past the bound", Events(R"({"at": 0, "type": "press", "hold": 2e4})"), BothRefuse},
        {"a message of -1", Events(R"({"at": 0, "type": "message", "message": -1})"), BothRefuse},
        {"every kind of event", Events(R"({"at": 0, "type": "message", "message": 4294967295},
            {"at": 0.1, "type": "shoot", "direction": [0, 1, 0], "speed": 3000},
            {"at": 0.2, "type": "cast", "spell": "bolt", "caster": "wolf", "missile": false},
            {"at": 0.3, "type": "press", "hold": 0.5},
            {"at": 0.4, "type": "companion", "target": null})"),
         BothAccept},
        // What no schema can state: one value against another, names against names, the whole.
        {"an event after the end", Events(R"({"at": 3, "type": "shoot"})"), OnlyTheReaderRefuses},
        {"a time step longer than the duration", Top(R"("timeStep": 3)"), OnlyTheReaderRefuses},
        {"more than a million steps", Top(R"("timeStep": 1e-9)"), OnlyTheReaderRefuses},
        {"two actors of one name",
         Top(R"("actors": [{"name": "a", "position": [0, 0, 0]}, {"name": "a", "position": [1, 0, 0]}])"),
         OnlyTheReaderRefuses},
        {"an actor named player", BareActor(R"("name": "player", "position": [0, 0, 0])"),
         OnlyTheReaderRefuses},
        {"two spells of one name", Top(R"("spells": [{"name": "bolt"}, {"name": "bolt"}])"),
         OnlyTheReaderRefuses},
        {"two spells of one form id",
         Top(R"("spells": [{"name": "a", "formId": 5}, {"name": "b", "formId": "0x5"}])"),
         OnlyTheReaderRefuses},
        {"a cast of no spell", Events(R"({"at": 0, "type": "cast", "spell": "frost"})"),
         OnlyTheReaderRefuses},
        {"a cast by no actor",
         Events(R"({"at": 0, "type": "cast", "spell": "bolt", "caster": "mage"})"),
         OnlyTheReaderRefuses},
        {"a companion's target that is no actor", Top(R"("companion": {"target": "mage"})"),
         OnlyTheReaderRefuses},
        {"a companion change without the companion",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "companion", "target": null}]})",
         OnlyTheReaderRefuses},
        {"presses that overlap", Events(R"({"at": 0, "type": "press", "hold": 1},
                                           {"at": 0.5, "type": "press", "hold": 1})"),
         OnlyTheReaderRefuses},
        {"a direction too short to tell", Top(R"("player": {"facing": [1e-30, 0, 0]})"),
         OnlyTheReaderRefuses},
        {"a name of a tag character, beyond the Basic Multilingual Plane",
         BareActor(R"("name": "\udb40\udc41", "position": [0, 0, 0])"), OnlyTheReaderRefuses},
        {"a key given twice", Top(R"("duration": 3)"), OnlyTheReaderRefuses},
    };
    // One scratch folder holds every case; the sandbox is run on each file at once, and the
    // validator then runs once over all of them, its verdicts lining up with the cases by index.
    SandboxProcess process;
    std::vector<std::string> files;
    std::vector<int> exitCodes;
    for (const auto& c : cases) {
        // The count before the push numbers the files case0.json, case1.json and so on, one per
        // case.
        files.push_back(process.Write("case" + std::to_string(files.size()) + ".json", c.text));
        exitCodes.push_back(process.Start({files.back()}).exitCode);
    }
    const std::vector<std::string> verdicts =
        SchemaVerdicts(process, VEERBOLT_SANDBOX_SCHEMA, files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        // Any refusal by the reader must come as kBadScenario, whichever judge refuses.
        EXPECT_EQ(exitCodes[i], c.verdict == BothAccept ? 0 : kBadScenario);
        // OnlyTheReaderRefuses shares the else branch with BothAccept: the schema must accept
        // these too, so no case claims more of the schema than it states.
        if (c.verdict == BothRefuse) {
            EXPECT_THAT(verdicts[i], testing::StartsWith("invalid: "));
        } else {
            EXPECT_EQ(verdicts[i], "valid");
        }
    }
}

} // namespace
} // namespace sandbox_test
