// Scenarios that are wrong in every way a hand-written file can be: each ends with one clear line
// that names the place in the file, the field and what was wrong, then that line of the file with a
// caret under the place; an exit code, no report and never a crash.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sandbox_process.h"

namespace sandbox_test {
namespace {

// The exit code of a refused scenario, whether its text or its reading fails. The command-line
// rows below also expect 2, and the plug-in load failures 1.
constexpr int kBadScenario = 2;

// A scenario that is right apart from `change`, spliced in after the duration.
std::string With(const std::string& change) {
    return R"({"duration": 2, )" + change + R"(, "timeline": [{"at": 0, "type": "message"}]})";
}

// Actors a0, a1, ... in a row, as the items of an array.
std::string Crowd(int count) {
    // Crowd(2) is {"name": "a0", "position": [0, 100, 0]}, {"name": "a1", "position": [1, 100,
    // 0]}. Names and x positions count up from 0, and the separator goes only before the second
    // item and after. There are no brackets: the caller adds them.
    std::string actors;
    for (int i = 0; i < count; ++i) {
        actors += std::string(i > 0 ? ", " : "") + R"({"name": "a)" + std::to_string(i) +
                  R"(", "position": [)" + std::to_string(i) + ", 100, 0]}";
    }
    return actors;
}

// A control character anywhere, raw or as UTF-8: the message itself must not carry one, but for the
// ends of its lines.
bool HasControlCharacter(const std::string& text) {
    // Scans byte by byte. C0 controls (below 0x20) and DEL are single bytes, and C1 controls are
    // their two-byte UTF-8 form: 0xC2 followed by 0x80 to 0x9F. Line ends count as control
    // characters too, so the caller removes them first.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The bound check keeps a 0xC2 at the very end from reading past the text. Such a lone
        // byte is not counted.
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

// A named text and the start of its error. The page cases reuse this type, and there `message`
// follows "veerbolt-sandbox: " alone.
struct Case {
    const char* name;
    std::string text;
    std::string message; // what the error line says after the file's name: LINE:COLUMN: what
};

// Each case writes its text to bad.json and runs the program on it. The exit code, the first line,
// the three-line shape, the length and the bytes of standard error are all checked, and standard
// output must stay empty.
TEST(MalformedScenario, EachGivesItsMessageAndExitCodeAndNoReport) {
    // Columns count from the start of the file's own line. In a raw string over two lines, the
    // second line's indentation in this source is part of the file, which is why those places read
    // 2:69 or 2:49.
    const Case cases[] = {
        {"invalid JSON", R"({"duration": 2, "timeline": [})",
         "1:30: invalid JSON: expected a value, found '}'"},
        {"empty file", "", "1:1: invalid JSON: the text ends where a value should be"},
        {"number too large for JSON", R"({"duration": 1e999, "timeline": []})",
         "1:14: duration: 1e999 is out of range (no number is larger than 1.8e+308, and every "
         "field's own limit is far below)"},
        {"not an object", "[1, 2, 3]", "1:1: top level: expected an object"},
        {"missing duration", R"({"timeline": []})", "1:1: duration: required field is missing"},
        {"missing timeline", R"({"duration": 2})", "1:1: timeline: required field is missing"},
        {"wrong type", R"({"duration": "ten", "timeline": []})",
         "1:14: duration: expected a number"},
        {"negative time step", With(R"("timeStep": -0.01)"),
         "1:29: timeStep: must be greater than 0 (got -0.01)"},
        {"zero time step", With(R"("timeStep": 0)"),
         "1:29: timeStep: must be greater than 0 (got 0)"},
        {"too many steps", With(R"("timeStep": 1e-9)"), "1:29: timeStep: 1e-09 s over 2 s"},
        {"short position", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                               {"name": "b", "position": [1, 2]}])"),
         "2:74: actors[1].position: expected an array of 3 numbers"},
        {"missing position", With(R"("actors": [{"name": "a"}])"),
         "1:28: actors[0].position: required field is missing"},
        {"misspelt field", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                "eligable1": false}])"),
         "2:49: actors[0].eligable1: unknown field; did you mean \"eligibilityTest1\"?"},
        {"type code out of range", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                        "typeCode": 256}])"),
         "2:69: actors[0].typeCode: expected a whole number from 0 to 255"},
        {"a second actor of one name", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                                           {"name": "a", "position": [1, 0, 0]}])"),
         "2:69: actors[1].name: a second actor named \"a\""},
        // Names that differ only in how their characters are written look the same everywhere:
        // "J\u00f6rmungandr" with a composed o with diaeresis, and with o and a combining mark.
        {"a second actor of one name written otherwise",
         With(R"("actors": [{"name": "J\u00f6rmungandr", "position": [0, 0, 0]},
                             {"name": "Jo\u0308rmungandr", "position": [1, 0, 0]}])"),
         "2:39: actors[1].name: a second actor named \"Jo\xCC\x88rmungandr\": actors[0] has the "
         "same name, written with other characters (the two are one once composed, Unicode NFC)"},
        {"a second spell of one name written otherwise",
         With(R"("spells": [{"name": "Jo\u0308rmungandr's breath"},
                             {"name": "J\u00f6rmungandr's breath"}])"),
         "2:39: spells[1].name: a second spell named \"J\xC3\xB6rmungandr's breath\": spells[0] "
         "has the same name, written with other characters (the two are one once composed, "
         "Unicode NFC)"},
        {"a caster named otherwise",
         R"({"duration": 2, "spells": [{"name": "fire"}],
             "actors": [{"name": "J\u00f6rmungandr", "position": [0, 0, 0]}],
             "timeline": [{"at": 0, "type": "cast", "spell": "fire",
                           "caster": "Jo\u0308rmungandr"}]})",
         "4:38: timeline[0].caster: no actor named \"Jo\xCC\x88rmungandr\"; did you mean "
         "\"J\xC3\xB6rmungandr\", the same name written with other characters (the two are one "
         "once composed, Unicode NFC)?"},
        {"unknown event type", R"({"duration": 2, "timeline": [{"at": 0, "type": "jump"}]})",
         "1:48: timeline[0].type: unknown event type \"jump\""},
        {"event without time", R"({"duration": 2, "timeline": [{"type": "shoot"}]})",
         "1:30: timeline[0].at: required field is missing"},
        {"event after the end", R"({"duration": 2, "timeline": [{"at": 3, "type": "shoot"}]})",
         "1:37: timeline[0].at: 3 is after the end of the scenario (duration 2)"},
        {"field of another event type",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "hold": 1}]})",
         "1:57: timeline[0].hold: unknown field; hold is a field of a press event, not of a shoot "
         "event"},
        {"zero direction",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "direction": [0, 0, 0]}]})",
         "1:70: timeline[0].direction: a direction must not be [0, 0, 0]"},
        {"unknown spell", R"({"duration": 2, "timeline": [{"at": 0, "type": "cast",
                                                           "spell": "frost"}]})",
         "2:69: timeline[0].spell: no spell named \"frost\" in spells; there are none"},
        {"unknown caster", R"({"duration": 2, "spells": [{"name": "frost"}],
                               "timeline": [{"at": 0, "type": "cast", "spell": "frost",
                                             "caster": "mage"}]})",
         "3:56: timeline[0].caster: no actor named \"mage\"; the caster is one of \"player\""},
        {"companion event without companion",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "companion", "target": null}]})",
         "1:30: timeline[0]: a companion event needs the companion plug-in"},
        // What was most likely meant: a slip of one field, or a field of another object; or else
        // what the object may hold.
        {"a field that is a slip", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                        "velocty": [1, 0, 0]}])"),
         "2:57: actors[0].velocty: unknown field; did you mean \"velocity\"?"},
        {"a field of the player on an actor",
         With(R"("actors": [{"name": "a", "position": [0, 0, 0], "facing": [0, 1, 0]}])"),
         "1:65: actors[0].facing: unknown field; facing is a field of player, not of an actor"},
        {"a field that is a slip of two", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                               "eligibilityTest": false}])"),
         "2:64: actors[0].eligibilityTest: unknown field; an actor holds name, position, velocity, "
         "typeCode, exclusionTest, scanExclusionTest, exclusionFlag, eligibilityTest1, "
         "eligibilityTest2, aimNodeName, aimNodeHeight, hasSceneNode, hasAimNode, nullAimLink, "
         "nullAimLinkNext, hasAimEntry, nullNameHolder, inActorList, radius and height"},
        {"a field like none", With(R"("player": {"colour": "grey"})"),
         "1:28: player.colour: unknown field; player holds position and facing"},
        {"$schema below the top level", With(R"("spells": [{"name": "a", "$schema": "s.json"}])"),
         "1:42: spells[0].$schema: unknown field; $schema is a field of the top level, not of a "
         "spell"},
        {"$schema that is no text", With(R"("$schema": 7)"), "1:28: $schema: expected a string"},
        {"an event type that is a slip",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shot"}]})",
         "1:48: timeline[0].type: unknown event type \"shot\"; did you mean \"shoot\"?"},
        {"a spell name that is a slip", R"({"duration": 2, "spells": [{"name": "firebolt"}],
            "timeline": [{"at": 0, "type": "cast", "spell": "fireblot"}]})",
         "2:61: timeline[0].spell: no spell named \"fireblot\" in spells; did you mean "
         "\"firebolt\"?"},
        {"a spell name like none",
         R"({"duration": 2, "spells": [{"name": "firebolt"}, {"name": "ward"}],
            "timeline": [{"at": 0, "type": "cast", "spell": "frost"}]})",
         "2:61: timeline[0].spell: no spell named \"frost\" in spells; spells holds \"firebolt\" "
         "and \"ward\""},
        {"a companion's target that is a slip",
         With(
             R"("actors": [{"name": "wolf", "position": [0, 0, 0]}], "companion": {"target": "wolff"})"),
         "1:94: companion.target: no actor named \"wolff\"; did you mean \"wolf\"?"},
        {"a target like none of many actors",
         With(R"("actors": [)" + Crowd(12) + R"(], "companion": {"target": "nobody"})"),
         "1:549: companion.target: no actor named \"nobody\"; actors holds \"a0\", \"a1\", \"a2\", "
         "\"a3\", \"a4\", \"a5\", \"a6\", \"a7\", ... (12 in all)"},
        // Every number that becomes a float has a bound, and the message names it.
        {"position out of range", With(R"("actors": [{"name": "a", "position": [0, 1e7, 0]}])"),
         "1:58: actors[0].position[1]: 1e+07 is out of range (from -1e+06 to 1e+06)"},
        {"velocity out of range",
         With(R"("actors": [{"name": "a", "position": [0, 0, 0], "velocity": [-3e38, 0, 0]}])"),
         "1:78: actors[0].velocity[0]: -3e+38 is out of range (from -1e+06 to 1e+06)"},
        {"player out of range", With(R"("player": {"position": [0, 0, 1e300]})"),
         "1:47: player.position[2]: 1e+300 is out of range (from -1e+06 to 1e+06)"},
        {"aim height out of range",
         With(R"("actors": [{"name": "a", "position": [0, 0, 0], "aimNodeHeight": 2e6}])"),
         "1:82: actors[0].aimNodeHeight: 2e+06 is out of range (from -1e+06 to 1e+06)"},
        {"radius out of range",
         With(R"("actors": [{"name": "a", "position": [0, 0, 0], "radius": 1e39}])"),
         "1:75: actors[0].radius: 1e+39 is out of range (at most 1e+06)"},
        {"zero height", With(R"("actors": [{"name": "a", "position": [0, 0, 0], "height": 0}])"),
         "1:75: actors[0].height: must be greater than 0 (got 0)"},
        {"shot speed out of range",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "message"},
                                          {"at": 0, "type": "message"},
                                          {"at": 0, "type": "message"},
                                          {"at": 1, "type": "shoot", "speed": 1e39}]})",
         "4:79: timeline[3].speed: 1e+39 is out of range (at most 1e+06)"},
        {"cast speed out of range", R"({"duration": 2, "spells": [{"name": "frost"}],
                                       "timeline": [{"at": 0, "type": "cast", "spell": "frost",
                                                     "speed": 1e308}]})",
         "3:63: timeline[0].speed: 1e+308 is out of range (at most 1e+06)"},
        {"negative speed",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "speed": -5}]})",
         "1:66: timeline[0].speed: must be greater than 0 (got -5)"},
        {"direction out of range",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "direction": [1e30, 0, 0]}]})",
         "1:71: timeline[0].direction[0]: 1e+30 is out of range (from -1e+06 to 1e+06)"},
        {"direction too short", With(R"("player": {"facing": [1e-30, 0, 1e-30]})"),
         "1:38: player.facing: a direction must be at least 1e-06 long (got 1.41421e-30)"},
        {"hold out of range",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "press", "hold": 1e5}]})",
         "1:65: timeline[0].hold: 100000 is out of range (at most 10000)"},
        {"duration out of range, default time step", R"({"duration": 1e9, "timeline": []})",
         "1:14: duration: 1e+09 is out of range (at most 10000)"},
        {"duration shorter than the default time step", R"({"duration": 0.01, "timeline": []})",
         "1:14: duration: 0.01 s is shorter than one step (timeStep 0.0166667 s)"},
        {"time step longer than the duration", With(R"("timeStep": 3)"),
         "1:29: timeStep: 3 s is longer than the duration (2 s)"},
        // JSON would keep the last of two equal keys without a word.
        {"duplicate key", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                               {"name": "b", "position": [1, 0, 0], "name": "c"}])"),
         "2:85: actors[1].name: duplicate key"},
        {"duplicate key at the top", With(R"("duration": 3)"), "1:17: duration: duplicate key"},
        {"a number too large for JSON in an array",
         With(R"("actors": [{"name": "a", "position": [0, -1e400, 0]}])"),
         "1:58: actors[0].position[1]: -1e400 is out of range (no number is larger than 1.8e+308, "
         "and every field's own limit is far below)"},
        {"nesting too deep", std::string(65, '[') + std::string(65, ']'),
         "1:65: [0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0][0][0][0][0][0][0]: objects and arrays nest more than 64 levels deep"},
        // No control character reaches the terminal or the picture, escaped or not.
        {"escape sequence in a name",
         With(R"("actors": [{"name": "wolf\u001b[2J", "position": [0, 0, 0]}])"),
         "1:37: actors[0].name: control character U+001B is not allowed in a string"},
        {"NUL in the description", With(R"("description": "a\u0000b")"),
         "1:32: description: control character U+0000 is not allowed in a string"},
        {"DEL in a spell name", With("\"spells\": [{\"name\": \"frost\x7F\"}]"),
         "1:37: spells[0].name: control character U+007F is not allowed in a string"},
        {"C1 control in an aim node name",
         With("\"actors\": [{\"name\": \"a\", \"position\": [0, 0, 0], "
              "\"aimNodeName\": \"\xC2\x9B"
              "2J\"}]"),
         "1:80: actors[0].aimNodeName: control character U+009B is not allowed in a string"},
        {"control character in a key", With(R"("actors": [{"na\u001bme": "a"}])"),
         "1:29: actors[0]: a key holds control character U+001B"},
        {"invalid UTF-8", With("\"name\": \"wolf\xFF\""),
         "1:30: invalid JSON: a byte that is not UTF-8 (0xFF) in a string"},
        // A name must show something; messages quote at most 40 characters of any value.
        {"blank actor name", With(R"("actors": [{"name": " \u3000 ", "position": [0, 0, 0]}])"),
         "1:37: actors[0].name: a name needs a character that shows, not only blanks (got \" "
         "\u3000 \")"},
        {"invisible spell name", With(R"("spells": [{"name": "\u200b\u2060"}])"),
         "1:37: spells[0].name: a name needs a character that shows, not only blanks (got "
         "\"\\u200B\\u2060\")"},
        {"empty scenario name", With(R"("name": "")"),
         "1:25: name: a name needs a character that shows, not only blanks (got \"\")"},
        {"unknown event type of a megabyte",
         R"({"duration": 2, "timeline": [{"at": 0, "type": ")" + std::string(1 << 20, 'x') +
             R"("}]})",
         "1:48: timeline[0].type: unknown event type \"" + std::string(40, 'x') +
             "...\" (expected"},
        {"unknown field of a megabyte", With("\"" + std::string(1 << 20, 'k') + "\": 1"),
         "1:17: " + std::string(40, 'k') +
             "...: unknown field; the top level holds $schema, name, description, duration, "
             "timeStep, player, companion, actors, unresolvedHandles, spells and timeline"},
        // What JSON does not have, but a person may well write.
        {"a comment", "{\"duration\": 2, // seconds\n\"timeline\": []}",
         "1:17: invalid JSON: expected a key in double quotes, found a comment ('//'): JSON has no "
         "comments; a note can go in the scenario's \"description\""},
        {"a hexadecimal number", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                      "typeCode": 0x3E}])"),
         "2:67: actors[0].typeCode: 0x3E is hexadecimal, and JSON numbers are decimal: write 62 "
         "(or the string \"0x3E\", where a field takes a whole number)"},
        {"saved as UTF-16 without a byte order mark", std::string("{\0}\0", 4),
         "1:1: saved as UTF-16 (a NUL byte in every second byte): save it as UTF-8"},
        // The document is the whole file, and a scenario is text.
        {"text after the document", R"({"duration": 2, "timeline": []} x)",
         "1:33: invalid JSON: more text after the JSON document: 'x'"},
        {"a second document", "{\"duration\": 2, \"timeline\": []}\n\n{}",
         "3:1: invalid JSON: more text after the JSON document: '{'"},
        {"NUL after the document", R"({"duration": 2, "timeline": []})" + std::string(1, '\0'),
         "1:32: invalid JSON: a NUL byte (a scenario is text)"},
        {"NUL in a key", R"({"duration": 2, "na)" + std::string(1, '\0') + R"(me": 1})",
         "1:20: invalid JSON: a NUL byte (a scenario is text)"},
        {"overlapping presses", R"({"duration": 9, "timeline": [
                                      {"at": 0, "type": "press", "hold": 3},
                                      {"at": 1, "type": "press", "hold": 1}]})",
         "3:46: timeline[1].at: the control is still held by timeline[0] until 3 s"},
    };
    // One process folder serves every case, and bad.json is written again for each, so every run
    // reads only its own case.
    SandboxProcess process;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        process.Write("bad.json", c.text);
        // The file is named as given, so the message starts with the relative name bad.json.
        const ProgramRun run = process.Start({"bad.json"});
        EXPECT_EQ(run.exitCode, kBadScenario);
        // StartsWith, since the file's line and the caret follow on lines of their own.
        EXPECT_THAT(run.err, testing::StartsWith("veerbolt-sandbox: bad.json:" + c.message));
        // The message, the line of the file and the caret.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
        // The second line is the line number, right-aligned after spaces, then " | " and the
        // file's line. The third is spaces, a "|", more spaces and one caret.
        EXPECT_THAT(run.err, testing::MatchesRegex(".*\n +[0-9]+ \\| [^\n]*\n +\\| +\\^\n"));
        // Holds the megabyte cases to a short message. Values are quoted to 40 characters, so the
        // file's line as shown must be kept short too.
        EXPECT_LT(run.err.size(), 800u);
        // Line ends are the only control characters the message may hold, and HasControlCharacter
        // counts them, so they are removed from a copy first.
        std::string lines = run.err;
        std::erase(lines, '\n');
        EXPECT_FALSE(HasControlCharacter(lines)) << run.err;
        // A refused scenario writes no report.
        EXPECT_EQ(run.out, "");
    }
}

// A field renamed in this version: its old name still gives the same world as the new one, with a
// one-line note that names both; both names in one object are an error that names both.
TEST(MalformedScenario, AnOldFieldNameIsReadWithANoteAndBesideItsNewNameIsAnError) {
    // One renamed field: the section it lives in ("actors" or "spells") and its old and new names.
    struct Rename {
        const char* section;
        const char* oldName;
        const char* newName;
        const char* value; // one that changes what the report tells
    };
    // Five actor fields and one spell field. Each value differs from what an unset field gives, as
    // the check against `unset` below requires.
    const Rename renames[] = {
        {"actors", "eligible1", "eligibilityTest1", "false"},
        {"actors", "eligible2", "eligibilityTest2", "false"},
        {"actors", "nullFirstLink", "nullAimLink", "true"},
        {"actors", "nullSecondLink", "nullAimLinkNext", "true"},
        {"actors", "nullNamePointer", "nullNameHolder", "true"},
        {"spells", "deliveryByte", "requiredByte", "2"},
    };
    // A wolf ahead, shot at, and a spell cast: `fields` go into the wolf or the spell.
    auto scenario = [](const Rename& rename, const std::string& fields) {
        // Only "actors" puts the fields into the wolf; any other section puts them into the spell
        // "bolt".
        const bool actor = std::string(rename.section) == "actors";
        // All the fields land on the first line, before the first newline, so a key's column is
        // its byte offset plus one. The wolf stands at [0, 600, 0], a message comes at 0, a shot
        // at 0.1 and the cast at 0.2, so actor and spell fields alike can change the report.
        return R"({"duration": 1, "actors": [{"name": "wolf", "position": [0, 600, 0])" +
               (actor ? fields : "") + R"(}], "spells": [{"name": "bolt")" + (actor ? "" : fields) +
               R"(}], "timeline": [{"at": 0, "type": "message"},
               {"at": 0.1, "type": "shoot"}, {"at": 0.2, "type": "cast", "spell": "bolt"}]})";
    };
    SandboxProcess process;
    // Each run writes mine.json anew, so the four runs below happen one after another and each
    // reads its own text.
    auto play = [&process](const std::string& text) {
        process.Write("mine.json", text);
        return process.Start({"mine.json"});
    };
    for (const Rename& rename : renames) {
        SCOPED_TRACE(rename.oldName);
        // Each field is spliced in with its leading comma: right after the wolf's position, or
        // after the spell's name.
        const std::string oldField = std::string(", \"") + rename.oldName + "\": " + rename.value;
        const std::string newField = std::string(", \"") + rename.newName + "\": " + rename.value;
        // Messages name the field by its path under the name as written. For the first row that is
        // actors[0].eligible1.
        const std::string path = std::string(rename.section) + "[0]." + rename.oldName;

        // `unset` is the baseline. The new name must change the output, which shows the field is
        // read, and the old name must then give that same output.
        const ProgramRun unset = play(scenario(rename, ""));
        const ProgramRun renamed = play(scenario(rename, newField));
        const ProgramRun old = play(scenario(rename, oldField));
        // Old name, then new, in one object, so the old key comes first in the text.
        const std::string bothText = scenario(rename, oldField + newField);
        const ProgramRun both = play(bothText);
        // At the old name's key.
        const std::string place =
            "1:" + std::to_string(bothText.find("\"" + std::string(rename.oldName) + "\"") + 1);

        // The new name plays with nothing on standard error.
        EXPECT_EQ(renamed.exitCode, 0) << renamed.err;
        EXPECT_EQ(renamed.err, "");
        EXPECT_NE(renamed.out, unset.out);
        // The old name plays, matches the renamed output byte for byte, and adds exactly one line
        // naming both the path and the new name.
        EXPECT_EQ(old.exitCode, 0) << old.err;
        EXPECT_EQ(old.out, renamed.out);
        EXPECT_EQ(old.err, "veerbolt-sandbox: mine.json: " + path + " is now " + rename.newName +
                               "; the old name is read until the next version\n");
        // Both names together are refused at the old key's place. The message tells the user to
        // keep only the new name, and nothing goes to standard output.
        EXPECT_EQ(both.exitCode, kBadScenario);
        EXPECT_THAT(both.err, testing::StartsWith("veerbolt-sandbox: mine.json:" + place + ": " +
                                                  path + ": the old name of " + rename.newName +
                                                  ", which is given too: keep only " +
                                                  rename.newName + "\n"));
        EXPECT_EQ(both.out, "");
    }
}

// The scenario errors that docs/sandbox.md quotes are the program's, word for word: each is made
// from the docs' own example scenario, which plays, with one change.
enum Quoted {
    Plays,     // no error: the change is one the docs say is fine
    Whole,     // the docs quote the whole message
    FirstLine, // the docs quote its first line
};

// Each change edits the docs' example scenario and runs it. A refused one must find its error in
// the docs, whole or by its first line, so a program message that drifts from the docs' quote
// fails here.
TEST(MalformedScenario, EveryScenarioErrorTheDocsQuoteIsTheProgramsWordForWord) {
    const std::string docs = ReadText(VEERBOLT_SANDBOX_DOCS);
    // The example is the first ```json block after the heading. The 8 skips "```json\n", and the
    // block ends at the next fence.
    const std::string writing = docs.substr(docs.find("## Writing a scenario"));
    const std::size_t open = writing.find("```json\n") + 8;
    const std::string example = writing.substr(open, writing.find("```", open) - open);
    // 100000 shoot events, all at 1 s and one to a line. The last change puts them in place of the
    // example's whole timeline, through to its end.
    std::string shots = "\"timeline\": [\n";
    for (int i = 0; i < 100000; ++i) {
        shots += std::string(i > 0 ? ",\n" : "") + R"(    { "at": 1, "type": "shoot" })";
    }
    // `from` is found at its first occurrence in the example and replaced by `to`. An empty `from`
    // is found at the start and replaces nothing, so the first row plays the example as it is. The
    // two press changes differ by a microsecond: the first hold runs from 0.6 for 2.2 s, to 2.8 s.
    // A press at 2.799999 comes while the control is still held and is refused; the table expects
    // one at 2.8 to play.
    const struct {
        std::string from;
        std::string to;
        Quoted quoted;
        bool utf16 = false; // the file saved as UTF-16, with its byte order mark
    } changes[] = {
        {"", "", Plays},
        {"[-200, 900, 0]", "[-200, 900]", Whole},
        {R"("type": "shoot")", R"("type": "jump")", FirstLine},
        {R"("speed": 1200)", R"("speed": 1e39)", FirstLine},
        {R"("duration": 3)", R"("duration": 1e9)", FirstLine},
        {R"("duration": 3,)", R"("duration": 3, "timeStep": 5,)", FirstLine},
        {R"({ "name": "wolf",)", R"({ "name": "wolf", "name": "wolf",)", FirstLine},
        {R"("exclusionTest": true },)", R"("exclusionTest": true })", FirstLine},
        {R"("name": "ghost")", R"("name": "ghost\u001b[2J")", FirstLine},
        {R"({ "at": 1.5, "type": "cast", "spell": "firebolt", "speed": 1200 })",
         R"({ "at": 0.6, "type": "press", "hold": 2.2 },
    { "at": 2.799999, "type": "press", "hold": 0.1 })",
         FirstLine},
        {R"({ "at": 1.5, "type": "cast", "spell": "firebolt", "speed": 1200 })",
         R"({ "at": 0.6, "type": "press", "hold": 2.2 },
    { "at": 2.8, "type": "press", "hold": 0.1 })",
         Plays},
        {R"("duration": 3,)", R"("duration": 3, // seconds)", FirstLine},
        {R"("exclusionTest": true)", R"("typeCode": 0x1F)", FirstLine},
        {"", "", FirstLine, true},
        {R"("velocity")", R"("velocty")", FirstLine},
        {R"("exclusionTest": true)", R"("facing": [0, 1, 0])", FirstLine},
        {R"("speed": 1200)", R"("speed": 1200, "hold": 2)", FirstLine},
        {R"("aimNodeHeight": 50)", R"("colour": "grey")", FirstLine},
        {R"("type": "shoot")", R"("type": "shot")", FirstLine},
        {R"("spell": "firebolt")", R"("spell": "fireblot")", FirstLine},
        {example.substr(example.find("\"timeline\"")), shots + "\n  ]\n}\n", FirstLine},
    };
    SandboxProcess process;
    for (const auto& change : changes) {
        // The first 60 characters of the change name it; the shots change is far longer than that.
        SCOPED_TRACE(change.to.substr(0, 60));
        std::string text = example;
        // The docs' example must still hold each text a change edits. ASSERT ends the test
        // otherwise, before any docs text is used.
        const std::size_t at = text.find(change.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, change.from.size(), change.to);
        // UTF-16 little-endian: the FF FE byte order mark, then each byte of the text followed by
        // a zero byte.
        if (change.utf16) {
            std::string utf16 = "\xFF\xFE";
            for (const char c : text) {
                utf16 += std::string{c, '\0'}; // the example is ASCII
            }
            text = utf16;
        }
        process.Write("mine.json", text);
        const ProgramRun run = process.Start({"mine.json"});
        // A change that the docs call fine must play, with nothing on standard error.
        if (change.quoted == Plays) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_EQ(run.exitCode, kBadScenario);
        // Whole takes all of standard error, the file's line and the caret included; FirstLine
        // stops at the first newline.
        const std::string quoted =
            change.quoted == Whole ? run.err : run.err.substr(0, run.err.find('\n'));
        // The quote may be anywhere in the docs, not only in the section the example came from.
        EXPECT_THAT(docs, testing::HasSubstr(quoted));
    }
}

// Ends each message about an input that cannot be read. 64 MiB is 64 << 20 = 67108864 bytes: the
// limit that the sparse file below and the endless standard input both pass.
constexpr const char* kWhatAScenarioIs =
    "a scenario is a regular file of at most 64 MiB (67108864 bytes), or - for standard input";

TEST(MalformedScenario, FilesThatCannotBeReadAndBadCommandLines) {
    SandboxProcess process;
    // A named pipe in the folder, readable and writable by its owner alone, which the program must
    // refuse by its kind.
    ASSERT_EQ(::mkfifo((process.Folder() / "pipe").c_str(), 0600), 0);
    // Sparse: one byte over the limit costs no disk.
    fs::resize_file(process.Write("big.json", ""), (std::uintmax_t{64} << 20) + 1);
    // A directory, a device and a pipe are each refused by what they are, and each message ends
    // with the same sentence.
    const std::string directory =
        "cannot read .: it is a directory; " + std::string(kWhatAScenarioIs);
    const std::string device =
        "cannot read /dev/zero: it is a character device; " + std::string(kWhatAScenarioIs);
    const std::string pipe =
        "cannot read pipe: it is a named pipe; " + std::string(kWhatAScenarioIs);
    // big.json is (64 << 20) + 1 = 67108865 bytes, one past the limit, and is refused by its size.
    const std::string big =
        "cannot read big.json: more than 64 MiB; " + std::string(kWhatAScenarioIs);
    // Each row: the arguments, the exit code (2 for inputs and command lines, 1 when a plug-in
    // cannot be loaded) and a piece of standard error.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"missing.json"}, 2, "veerbolt-sandbox: cannot read missing.json: No such file"},
        {{"."}, 2, directory.c_str()},
        {{"/dev/zero"}, 2, device.c_str()},
        {{"pipe"}, 2, pipe.c_str()},
        {{"big.json"}, 2, big.c_str()},
        {{"--no-such-option"}, 2, "The following argument was not expected: --no-such-option"},
        {{"--no-such-option\x1B[2J"},
         2,
         "The following argument was not expected: --no-such-option\\x1B[2J"},
        {{"--plugin", "missing.so"}, 1, "veerbolt-sandbox: cannot load the plug-in missing.so"},
        {{"--plugin", VEERBOLT_COMPANION_MODULE}, 1, "is not an SKSE plug-in"},
        // A value that looks like an option is one the user forgot.
        {{"--json", "--help"},
         2,
         "veerbolt-sandbox: --json: expects a file name, not the option --help; a file of that "
         "name is ./--help (see --help)"},
        {{"--svg", "--quiet"}, 2, "veerbolt-sandbox: --svg: expects a file name, not the option"},
        {{"--plugin", "-"}, 2, "veerbolt-sandbox: --plugin: - (standard input or output) can't"},
        {{"--print-default", "mine.json"},
         2,
         "veerbolt-sandbox: --print-default prints the built-in scenario and takes nothing else"},
        {{"--print-schema", "--quiet"},
         2,
         "veerbolt-sandbox: --print-schema prints the scenario's schema and takes nothing else"},
        {{"--open"}, 2, "veerbolt-sandbox: --open opens the replay page: give --html FILE too"},
        {{"--svg-at", "1"}, 2, "veerbolt-sandbox: --svg-at requires --svg"},
        {{"--svg", "x.svg", "--svg-at", "nan"},
         2,
         "veerbolt-sandbox: --svg-at: expects a moment from 0 to the scenario's duration, in "
         "seconds, not nan"},
        // A microsecond past the end, as the scenario's times are compared: the message writes
        // both to the microsecond, so the reason never reads as the moment refused.
        {{"--svg", "x.svg", "--svg-at", "10.000001"},
         2,
         "veerbolt-sandbox: --svg-at 10.000001: the scenario ends at 10 s"},
        // As from an unset variable in a script: not the start of the scenario.
        {{"--svg", "x.svg", "--svg-at", ""},
         2,
         "veerbolt-sandbox: --svg-at: expects a moment from 0 to the scenario's duration, in "
         "seconds, not an empty value"},
    };
    // Every one of these is refused in one line of standard error, with nothing on standard
    // output.
    for (const auto& c : cases) {
        // The front and back of the arguments name the row: the option and its value, or the one
        // argument twice.
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        const ProgramRun run = process.Start(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, testing::HasSubstr(c.message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Option names given where a file name was expected must not have been written as files, and
    // no file named "-" may appear.
    for (const char* name : {"--help", "--quiet", "-"}) {
        EXPECT_FALSE(fs::exists(process.Folder() / name)) << name;
    }
}

// The built-in scenario as --print-default prints it: scenarios/default.json, naming the schema
// beside it rather than above.
std::string PrintedDefault() {
    // default.json names its schema one folder up. Printed, it names the schema as if the two sat
    // side by side, and the output must start with exactly that text.
    std::string text = ReadText(VEERBOLT_SANDBOX_SCENARIOS "/default.json");
    const std::string shipped = R"("$schema": "../scenario.schema.json")";
    // Only the first occurrence is replaced.
    text.replace(text.find(shipped), shipped.size(), R"("$schema": "scenario.schema.json")");
    return text;
}

// Each output sent to "-" goes to standard output, and no summary is printed there. With --json -
// and --csv rows.csv, the CSV still goes to its own file.
TEST(MalformedScenario, StandardOutputIsTakenWhereItIsAskedFor) {
    SandboxProcess process;
    const struct {
        std::vector<std::string> arguments;
        std::string out; // how it starts
    } cases[] = {
        {{"--version"}, "veerbolt-sandbox " VEERBOLT_VERSION " (plays a Veerbolt module in a "},
        {{"--print-default"}, PrintedDefault()},
        {{"--print-schema"}, ReadText(VEERBOLT_SANDBOX_SCHEMA)},
        {{"--csv", "-"}, "time,projectile,kind,x,y,z,vx,vy,vz,steered,target\n"},
        {{"--json", "-", "--csv", "rows.csv"}, "{\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProgramRun run = process.Start(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.out, testing::StartsWith(c.out));
        // An output on standard output takes the report's place.
        EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Summary:")));
    }
    // The CSV asked for by file name is written there, header first.
    EXPECT_THAT(ReadText(process.Folder() / "rows.csv"), testing::StartsWith("time,"));
}

TEST(MalformedScenario, StandardInputIsReadUpToTheLimit) {
    SandboxProcess process;
    // /dev/zero never ends, so reading must stop once standard input passes 64 MiB, with the same
    // sentence as for a file.
    const ProgramRun endless = process.StartInShell("", {"-"}, "/dev/zero");
    EXPECT_EQ(endless.exitCode, kBadScenario);
    EXPECT_EQ(endless.err, "veerbolt-sandbox: cannot read standard input: more than 64 MiB; " +
                               std::string(kWhatAScenarioIs) + "\n");
    EXPECT_EQ(endless.out, "");

    process.Write("bad.json", With(R"("timeStep": 0)"));
    // A bad scenario on standard input is placed as "standard input", and the caret sits under
    // column 29, where the value of timeStep starts.
    const ProgramRun bad = process.StartInShell("", {"-"}, "bad.json");
    EXPECT_EQ(bad.exitCode, kBadScenario);
    EXPECT_EQ(bad.err,
              "veerbolt-sandbox: standard input:1:29: timeStep: must be greater than 0 "
              "(got 0)\n"
              "    1 | {\"duration\": 2, \"timeStep\": 0, \"timeline\": [{\"at\": 0, \"type\": "
              "\"message\"}]}\n"
              "      |                             ^\n");

    process.Write("good.json", With(R"("timeStep": 0.5)"));
    // A good one plays, and the report's first line names standard input.
    const ProgramRun good = process.StartInShell("", {"-"}, "good.json");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_THAT(good.out, testing::StartsWith("Veerbolt sandbox: standard input\n"));
}

// A page is played by the scenario it carries, whatever its size (only its head is read), from a
// file or from standard input; one that holds none, or a damaged one, is refused with its name.
TEST(MalformedScenario, PagesThatHoldNoScenarioOrADamagedOneAreRefused) {
    SandboxProcess process;
    process.Write("mine.json", With(R"("timeStep": 0.5)"));
    // The page and first.json are made once, from a good scenario. Every case below damages a copy
    // of this page, and first.json is the report the page's replays must match.
    ASSERT_EQ(process.Start({"mine.json", "--html", "page.html", "--json", "first.json"}).exitCode,
              0);
    const std::string page = ReadText(process.Folder() / "page.html");
    const std::string element = R"(<script id="replay-scenario" type="application/json">)";
    ASSERT_NE(page.find(element), std::string::npos);
    // `data` is where the script element's JSON starts, `end` is its closing tag, and `base64` is
    // the first character of the encoded scenario after "base64":".
    const std::size_t data = page.find(element) + element.size();
    const std::size_t end = page.find("</script>", data);
    const std::string digits = R"("base64":")";
    const std::size_t base64 = page.find(digits, data) + digits.size();
    // Returns an edited copy, so `page` itself stays whole for every case.
    auto replaced = [&](std::size_t at, std::size_t count, const std::string& with) {
        return std::string(page).replace(at, count, with);
    };
    // Each case damages one thing: a page with no scenario element, a page cut five characters
    // into the base64, a bad first character, one character fewer, other JSON in the element, or
    // the JSON's first character removed.
    const Case cases[] = {
        {"a page of another kind", "\xEF\xBB\xBF\n <!DOCTYPE html><p>my notes</p>",
         "cannot read notes.html: it is an HTML page but holds no scenario"},
        {"cut in its scenario", page.substr(0, base64 + 5),
         "cannot read notes.html: the scenario it holds is damaged: it does not end"},
        {"base64 broken", replaced(base64, 1, "!"),
         "cannot read notes.html: the scenario it holds is damaged: its base64 is broken"},
        {"base64 one short", replaced(base64, 1, ""),
         "cannot read notes.html: the scenario it holds is damaged: its base64 is broken"},
        {"not its JSON", replaced(data, end - data, "{\"file\": 3}"),
         "cannot read notes.html: the scenario it holds is damaged: it names no file or holds no "
         "base64"},
        {"no JSON", replaced(data, 1, ""),
         "cannot read notes.html: the scenario it holds is damaged: invalid JSON: "},
    };
    // Each is refused in one line that names the page, with nothing on standard output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        process.Write("notes.html", c.text);
        const ProgramRun run = process.Start({"notes.html"});
        EXPECT_EQ(run.exitCode, kBadScenario);
        EXPECT_THAT(run.err, testing::StartsWith("veerbolt-sandbox: " + c.message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }

    // Past the 64 MiB a scenario may have: what follows its head is not read (sparse: no disk).
    fs::resize_file(process.Write("big.html", page), (std::uintmax_t{80} << 20));
    // The page is read once from a file and once from standard input. Each time the report must
    // equal first.json, made from the page's own scenario.
    for (const bool standardInput : {false, true}) {
        SCOPED_TRACE(standardInput ? "standard input" : "a file");
        const ProgramRun run =
            standardInput ? process.StartInShell("", {"-", "--json", "again.json"}, "big.html")
                          : process.Start({"big.html", "--json", "again.json"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadText(process.Folder() / "again.json"),
                  ReadText(process.Folder() / "first.json"));
    }

    // A fault in the scenario it carries is placed by that scenario's own lines, as in the file
    // the page's Save button gives back: {"duration": 2,\n "timeStep": 0, "timeline": []}.
    const std::string faulty = "eyJkdXJhdGlvbiI6IDIsCiAidGltZVN0ZXAiOiAwLCAidGltZWxpbmUiOiBbXX0=";
    // page.find('"', base64) is the closing quote, so the whole encoded scenario is replaced and
    // nothing of the old one is left.
    process.Write("faulty.html", replaced(base64, page.find('"', base64) - base64, faulty));
    const ProgramRun run = process.Start({"faulty.html"});
    EXPECT_EQ(run.exitCode, kBadScenario);
    // The message names the page, then the scenario's own file name mine.json, and places the
    // fault at 2:14 in the scenario's own lines, not the page's.
    EXPECT_EQ(run.err, "veerbolt-sandbox: faulty.html, its scenario mine.json:2:14: timeStep: must "
                       "be greater than 0 (got 0)\n"
                       "    2 |  \"timeStep\": 0, \"timeline\": []}\n"
                       "      |              ^\n");
}

} // namespace
} // namespace sandbox_test
