// Scenarios that are wrong in every way a hand-written file can be: each ends with one clear line
// that names the field and what was wrong, an exit code, no report and never a crash.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sandbox_process.h"

namespace sandbox_test {
namespace {

constexpr int kBadScenario = 2;

// A scenario that is right apart from `change`, spliced in after the duration.
std::string With(const std::string& change) {
    return R"({"duration": 2, )" + change + R"(, "timeline": [{"at": 0, "type": "message"}]})";
}

// A control character anywhere, raw or as UTF-8: the message itself must not carry one.
bool HasControlCharacter(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

struct Case {
    const char* name;
    std::string text;
    std::string message; // what the error line says after the file's name
};

TEST(MalformedScenario, EachGivesItsMessageAndExitCodeAndNoReport) {
    const Case cases[] = {
        {"invalid JSON", R"({"duration": 2, "timeline": [})",
         "invalid JSON at line 1, column 30: expected a value, found '}'"},
        {"empty file", "",
         "invalid JSON at line 1, column 1: the text ends where a value should be"},
        {"number too large for JSON", R"({"duration": 1e999, "timeline": []})",
         "duration: 1e999 is out of range (no number is larger than 1.8e+308, and every field's "
         "own limit is far below)"},
        {"not an object", "[1, 2, 3]", "top level: expected an object"},
        {"missing duration", R"({"timeline": []})", "duration: required field is missing"},
        {"missing timeline", R"({"duration": 2})", "timeline: required field is missing"},
        {"wrong type", R"({"duration": "ten", "timeline": []})", "duration: expected a number"},
        {"negative time step", With(R"("timeStep": -0.01)"),
         "timeStep: must be greater than 0 (got -0.01)"},
        {"zero time step", With(R"("timeStep": 0)"), "timeStep: must be greater than 0 (got 0)"},
        {"too many steps", With(R"("timeStep": 1e-9)"), "timeStep: 1e-09 s over 2 s"},
        {"short position", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                               {"name": "b", "position": [1, 2]}])"),
         "actors[1].position: expected an array of 3 numbers"},
        {"missing position", With(R"("actors": [{"name": "a"}])"),
         "actors[0].position: required field is missing"},
        {"misspelt field", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                "eligable1": false}])"),
         "actors[0].eligable1: unknown field"},
        {"type code out of range", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                        "typeCode": 256}])"),
         "actors[0].typeCode: expected a whole number from 0 to 255"},
        {"a second actor of one name", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                                           {"name": "a", "position": [1, 0, 0]}])"),
         "actors[1].name: a second actor named \"a\""},
        {"unknown event type", R"({"duration": 2, "timeline": [{"at": 0, "type": "jump"}]})",
         "timeline[0].type: unknown event type \"jump\""},
        {"event without time", R"({"duration": 2, "timeline": [{"type": "shoot"}]})",
         "timeline[0].at: required field is missing"},
        {"event after the end", R"({"duration": 2, "timeline": [{"at": 3, "type": "shoot"}]})",
         "timeline[0].at: 3 is after the end of the scenario (duration 2)"},
        {"field of another event type",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "hold": 1}]})",
         "timeline[0].hold: unknown field"},
        {"zero direction",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "direction": [0, 0, 0]}]})",
         "timeline[0].direction: a direction must not be [0, 0, 0]"},
        {"unknown spell", R"({"duration": 2, "timeline": [{"at": 0, "type": "cast",
                                                           "spell": "frost"}]})",
         "timeline[0].spell: no spell named \"frost\" in spells"},
        {"unknown caster", R"({"duration": 2, "spells": [{"name": "frost"}],
                               "timeline": [{"at": 0, "type": "cast", "spell": "frost",
                                             "caster": "mage"}]})",
         "timeline[0].caster: no actor named \"mage\""},
        {"companion event without companion",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "companion", "target": null}]})",
         "timeline[0]: a companion event needs the companion plug-in"},
        // Every number that becomes a float has a bound, and the message names it.
        {"position out of range", With(R"("actors": [{"name": "a", "position": [0, 1e7, 0]}])"),
         "actors[0].position[1]: 1e+07 is out of range (from -1e+06 to 1e+06)"},
        {"velocity out of range",
         With(R"("actors": [{"name": "a", "position": [0, 0, 0], "velocity": [-3e38, 0, 0]}])"),
         "actors[0].velocity[0]: -3e+38 is out of range (from -1e+06 to 1e+06)"},
        {"player out of range", With(R"("player": {"position": [0, 0, 1e300]})"),
         "player.position[2]: 1e+300 is out of range (from -1e+06 to 1e+06)"},
        {"aim height out of range",
         With(R"("actors": [{"name": "a", "position": [0, 0, 0], "aimNodeHeight": 2e6}])"),
         "actors[0].aimNodeHeight: 2e+06 is out of range (from -1e+06 to 1e+06)"},
        {"radius out of range",
         With(R"("actors": [{"name": "a", "position": [0, 0, 0], "radius": 1e39}])"),
         "actors[0].radius: 1e+39 is out of range (at most 1e+06)"},
        {"zero height", With(R"("actors": [{"name": "a", "position": [0, 0, 0], "height": 0}])"),
         "actors[0].height: must be greater than 0 (got 0)"},
        {"shot speed out of range",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "message"},
                                          {"at": 0, "type": "message"},
                                          {"at": 0, "type": "message"},
                                          {"at": 1, "type": "shoot", "speed": 1e39}]})",
         "timeline[3].speed: 1e+39 is out of range (at most 1e+06)"},
        {"cast speed out of range", R"({"duration": 2, "spells": [{"name": "frost"}],
                                       "timeline": [{"at": 0, "type": "cast", "spell": "frost",
                                                     "speed": 1e308}]})",
         "timeline[0].speed: 1e+308 is out of range (at most 1e+06)"},
        {"negative speed",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "speed": -5}]})",
         "timeline[0].speed: must be greater than 0 (got -5)"},
        {"direction out of range",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "direction": [1e30, 0, 0]}]})",
         "timeline[0].direction[0]: 1e+30 is out of range (from -1e+06 to 1e+06)"},
        {"direction too short", With(R"("player": {"facing": [1e-30, 0, 1e-30]})"),
         "player.facing: a direction must be at least 1e-06 long (got 1.41421e-30)"},
        {"hold out of range",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "press", "hold": 1e5}]})",
         "timeline[0].hold: 100000 is out of range (at most 10000)"},
        {"duration out of range, default time step", R"({"duration": 1e9, "timeline": []})",
         "duration: 1e+09 is out of range (at most 10000)"},
        {"duration shorter than the default time step", R"({"duration": 0.01, "timeline": []})",
         "duration: 0.01 s is shorter than one step (timeStep 0.0166667 s)"},
        {"time step longer than the duration", With(R"("timeStep": 3)"),
         "timeStep: 3 s is longer than the duration (2 s)"},
        // JSON would keep the last of two equal keys without a word.
        {"duplicate key", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                               {"name": "b", "position": [1, 0, 0], "name": "c"}])"),
         "actors[1].name: duplicate key"},
        {"duplicate key at the top", With(R"("duration": 3)"), "duration: duplicate key"},
        {"a number too large for JSON in an array",
         With(R"("actors": [{"name": "a", "position": [0, -1e400, 0]}])"),
         "actors[0].position[1]: -1e400 is out of range (no number is larger than 1.8e+308, and "
         "every field's own limit is far below)"},
        {"nesting too deep", std::string(65, '[') + std::string(65, ']'),
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0][0][0][0][0]: objects and arrays nest more than 64 levels deep"},
        // No control character reaches the terminal or the picture, escaped or not.
        {"escape sequence in a name",
         With(R"("actors": [{"name": "wolf\u001b[2J", "position": [0, 0, 0]}])"),
         "actors[0].name: control character U+001B is not allowed in a string"},
        {"NUL in the description", With(R"("description": "a\u0000b")"),
         "description: control character U+0000 is not allowed in a string"},
        {"DEL in a spell name", With("\"spells\": [{\"name\": \"frost\x7F\"}]"),
         "spells[0].name: control character U+007F is not allowed in a string"},
        {"C1 control in an aim node name",
         With("\"actors\": [{\"name\": \"a\", \"position\": [0, 0, 0], "
              "\"aimNodeName\": \"\xC2\x9B"
              "2J\"}]"),
         "actors[0].aimNodeName: control character U+009B is not allowed in a string"},
        {"control character in a key", With(R"("actors": [{"na\u001bme": "a"}])"),
         "actors[0]: a key holds control character U+001B"},
        {"invalid UTF-8", With("\"name\": \"wolf\xFF\""),
         "invalid JSON at line 1, column 30: a byte that is not UTF-8 (0xFF) in a string"},
        // A name must show something; messages quote at most 40 characters of any value.
        {"blank actor name", With(R"("actors": [{"name": " \u3000 ", "position": [0, 0, 0]}])"),
         "actors[0].name: a name needs a character that shows, not only blanks (got \" \u3000 \")"},
        {"invisible spell name", With(R"("spells": [{"name": "\u200b\u2060"}])"),
         "spells[0].name: a name needs a character that shows, not only blanks (got "
         "\"\\u200B\\u2060\")"},
        {"empty scenario name", With(R"("name": "")"),
         "name: a name needs a character that shows, not only blanks (got \"\")"},
        {"unknown event type of a megabyte",
         R"({"duration": 2, "timeline": [{"at": 0, "type": ")" + std::string(1 << 20, 'x') +
             R"("}]})",
         "timeline[0].type: unknown event type \"" + std::string(40, 'x') + "...\" (expected"},
        {"unknown field of a megabyte", With("\"" + std::string(1 << 20, 'k') + "\": 1"),
         std::string(40, 'k') + "...: unknown field"},
        // The document is the whole file, and a scenario is text.
        {"text after the document", R"({"duration": 2, "timeline": []} x)",
         "invalid JSON at line 1, column 33: more text after the JSON document: 'x'"},
        {"a second document", "{\"duration\": 2, \"timeline\": []}\n\n{}",
         "invalid JSON at line 3, column 1: more text after the JSON document: '{'"},
        {"NUL after the document", R"({"duration": 2, "timeline": []})" + std::string(1, '\0'),
         "invalid JSON at line 1, column 32: a NUL byte (a scenario is text)"},
        {"NUL in a key", R"({"duration": 2, "na)" + std::string(1, '\0') + R"(me": 1})",
         "invalid JSON at line 1, column 20: a NUL byte (a scenario is text)"},
        {"overlapping presses", R"({"duration": 9, "timeline": [
                                      {"at": 0, "type": "press", "hold": 3},
                                      {"at": 1, "type": "press", "hold": 1}]})",
         "timeline[1].at: the control is still held by timeline[0] until 3 s"},
    };
    SandboxProcess process;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        process.Write("bad.json", c.text);
        const ProgramRun run = process.Start({"bad.json"});
        EXPECT_EQ(run.exitCode, kBadScenario);
        EXPECT_THAT(run.err, testing::StartsWith("veerbolt-sandbox: bad.json: " + c.message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_LT(run.err.size(), 400u);
        EXPECT_FALSE(HasControlCharacter(run.err.substr(0, run.err.size() - 1))) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A field renamed in this version: its old name still gives the same world as the new one, with a
// one-line note that names both; both names in one object are an error that names both.
TEST(MalformedScenario, AnOldFieldNameIsReadWithANoteAndBesideItsNewNameIsAnError) {
    struct Rename {
        const char* section;
        const char* oldName;
        const char* newName;
        const char* value; // one that changes what the report tells
    };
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
        const bool actor = std::string(rename.section) == "actors";
        return R"({"duration": 1, "actors": [{"name": "wolf", "position": [0, 600, 0])" +
               (actor ? fields : "") + R"(}], "spells": [{"name": "bolt")" + (actor ? "" : fields) +
               R"(}], "timeline": [{"at": 0, "type": "message"},
               {"at": 0.1, "type": "shoot"}, {"at": 0.2, "type": "cast", "spell": "bolt"}]})";
    };
    SandboxProcess process;
    auto play = [&process](const std::string& text) {
        process.Write("mine.json", text);
        return process.Start({"mine.json"});
    };
    for (const Rename& rename : renames) {
        SCOPED_TRACE(rename.oldName);
        const std::string oldField = std::string(", \"") + rename.oldName + "\": " + rename.value;
        const std::string newField = std::string(", \"") + rename.newName + "\": " + rename.value;
        const std::string path = std::string(rename.section) + "[0]." + rename.oldName;

        const ProgramRun unset = play(scenario(rename, ""));
        const ProgramRun renamed = play(scenario(rename, newField));
        const ProgramRun old = play(scenario(rename, oldField));
        const ProgramRun both = play(scenario(rename, oldField + newField));

        EXPECT_EQ(renamed.exitCode, 0) << renamed.err;
        EXPECT_EQ(renamed.err, "");
        EXPECT_NE(renamed.out, unset.out);
        EXPECT_EQ(old.exitCode, 0) << old.err;
        EXPECT_EQ(old.out, renamed.out);
        EXPECT_EQ(old.err, "veerbolt-sandbox: mine.json: " + path + " is now " + rename.newName +
                               "; the old name is read until the next version\n");
        EXPECT_EQ(both.exitCode, kBadScenario);
        EXPECT_EQ(both.err, "veerbolt-sandbox: mine.json: " + path + ": the old name of " +
                                rename.newName + ", which is given too: keep only " +
                                rename.newName + "\n");
        EXPECT_EQ(both.out, "");
    }
}

constexpr const char* kWhatAScenarioIs =
    "a scenario is a regular file of at most 64 MiB (67108864 bytes), or - for standard input";

TEST(MalformedScenario, FilesThatCannotBeReadAndBadCommandLines) {
    SandboxProcess process;
    ASSERT_EQ(::mkfifo((process.Folder() / "pipe").c_str(), 0600), 0);
    // Sparse: one byte over the limit costs no disk.
    fs::resize_file(process.Write("big.json", ""), (std::uintmax_t{64} << 20) + 1);
    const std::string directory =
        "cannot read .: it is a directory; " + std::string(kWhatAScenarioIs);
    const std::string device =
        "cannot read /dev/zero: it is a character device; " + std::string(kWhatAScenarioIs);
    const std::string pipe =
        "cannot read pipe: it is a named pipe; " + std::string(kWhatAScenarioIs);
    const std::string big =
        "cannot read big.json: more than 64 MiB; " + std::string(kWhatAScenarioIs);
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
        {{"--open"}, 2, "veerbolt-sandbox: --open opens the replay page: give --html FILE too"},
        {{"--svg-at", "1"}, 2, "veerbolt-sandbox: --svg-at requires --svg"},
        {{"--svg", "x.svg", "--svg-at", "nan"},
         2,
         "veerbolt-sandbox: --svg-at: expects a moment from 0 to the scenario's duration, in "
         "seconds, not nan"},
        // As from an unset variable in a script: not the start of the scenario.
        {{"--svg", "x.svg", "--svg-at", ""},
         2,
         "veerbolt-sandbox: --svg-at: expects a moment from 0 to the scenario's duration, in "
         "seconds, not an empty value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        const ProgramRun run = process.Start(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, testing::HasSubstr(c.message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    for (const char* name : {"--help", "--quiet", "-"}) {
        EXPECT_FALSE(fs::exists(process.Folder() / name)) << name;
    }
}

TEST(MalformedScenario, StandardOutputIsTakenWhereItIsAskedFor) {
    SandboxProcess process;
    const struct {
        std::vector<std::string> arguments;
        std::string out; // how it starts
    } cases[] = {
        {{"--version"}, "veerbolt-sandbox " VEERBOLT_VERSION " (plays a Veerbolt module in a "},
        {{"--print-default"}, ReadText(VEERBOLT_SANDBOX_SCENARIOS "/default.json")},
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
    EXPECT_THAT(ReadText(process.Folder() / "rows.csv"), testing::StartsWith("time,"));
}

TEST(MalformedScenario, StandardInputIsReadUpToTheLimit) {
    SandboxProcess process;
    const ProgramRun endless = process.StartInShell("", {"-"}, "/dev/zero");
    EXPECT_EQ(endless.exitCode, kBadScenario);
    EXPECT_EQ(endless.err, "veerbolt-sandbox: cannot read standard input: more than 64 MiB; " +
                               std::string(kWhatAScenarioIs) + "\n");
    EXPECT_EQ(endless.out, "");

    process.Write("bad.json", With(R"("timeStep": 0)"));
    const ProgramRun bad = process.StartInShell("", {"-"}, "bad.json");
    EXPECT_EQ(bad.exitCode, kBadScenario);
    EXPECT_EQ(bad.err, "veerbolt-sandbox: standard input: timeStep: must be greater than 0 (got "
                       "0)\n");

    process.Write("good.json", With(R"("timeStep": 0.5)"));
    const ProgramRun good = process.StartInShell("", {"-"}, "good.json");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_THAT(good.out, testing::StartsWith("Veerbolt sandbox: standard input\n"));
}

// A page is played by the scenario it carries, whatever its size (only its head is read), from a
// file or from standard input; one that holds none, or a damaged one, is refused with its name.
TEST(MalformedScenario, PagesThatHoldNoScenarioOrADamagedOneAreRefused) {
    SandboxProcess process;
    process.Write("mine.json", With(R"("timeStep": 0.5)"));
    ASSERT_EQ(process.Start({"mine.json", "--html", "page.html", "--json", "first.json"}).exitCode,
              0);
    const std::string page = ReadText(process.Folder() / "page.html");
    const std::string element = R"(<script id="replay-scenario" type="application/json">)";
    ASSERT_NE(page.find(element), std::string::npos);
    const std::size_t data = page.find(element) + element.size();
    const std::size_t end = page.find("</script>", data);
    const std::string digits = R"("base64":")";
    const std::size_t base64 = page.find(digits, data) + digits.size();
    auto replaced = [&](std::size_t at, std::size_t count, const std::string& with) {
        return std::string(page).replace(at, count, with);
    };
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
         "cannot read notes.html: the scenario it holds is damaged: invalid JSON at line 1"},
    };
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
    for (const bool standardInput : {false, true}) {
        SCOPED_TRACE(standardInput ? "standard input" : "a file");
        const ProgramRun run =
            standardInput ? process.StartInShell("", {"-", "--json", "again.json"}, "big.html")
                          : process.Start({"big.html", "--json", "again.json"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadText(process.Folder() / "again.json"),
                  ReadText(process.Folder() / "first.json"));
    }
}

} // namespace
} // namespace sandbox_test
