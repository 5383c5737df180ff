// veerbolt-sandbox.exe as a Windows user starts it, under Wine: copied into a folder named like a
// user's (C:\Users\Zoë\My Mods\...), started from Explorer (a console window of its own, made by a
// Windows program) with a scenario dropped onto it or with nothing, or from a command prompt. And
// what Windows does its own way: file names compared without regard to case, replacing a file,
// the modules beside the program, and the plug-in's log kept away from the player's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/module_loader.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr DWORD kFailed = 1;
constexpr DWORD kRefused = 2;

const std::string kScenario =
    R"({"name": "Zoë's hunt", "duration": 1,
        "actors": [{"name": "Zoë's wolf", "position": [0, 800, 0]}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})";
const std::string kCompanionScenario =
    R"({"duration": 1, "companion": {"target": null}, "timeline": [{"at": 0, "type": "message"}]})";

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Utf8(const std::wstring& text) {
    return reinterpret_cast<const char*>(fs::path(text).u8string().c_str());
}

struct ProgramRun {
    DWORD exitCode = 0;
    std::string out;
    std::string err;
};

enum class Start {
    FromExplorer,     // a console window of its own, as a double-click or a drop makes
    FromCommandPrompt // the caller's console, here none
};

// One folder named like a Windows user's, holding a copy of the program and its modules.
class SandboxProgram : public testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: Wine lets go of a program's files a moment after it ends.
        static int tests = 0;
        mods_ = fs::path(L"C:\\Users\\Zo\u00EB\\My Mods") /
                (L"program test " + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++tests));
        program_ = mods_ / L"Veerbolt Sandbox";
        fs::create_directories(program_);
        const fs::path built = sim::ModulePathFromBuildTree(VEERBOLT_SANDBOX_FOLDER);
        for (const char* file : kProgramFiles) {
            fs::copy_file(built / file, program_ / file);
        }
    }
    void TearDown() override {
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::error_code error;
            fs::remove_all(mods_, error);
            if (!error) {
                return;
            }
            Sleep(100);
        }
        ADD_FAILURE() << "the program's files are still held";
    }

    // Runs the copied program; its standard input is empty, its outputs go to files.
    ProgramRun Run(const std::vector<std::wstring>& arguments,
                   Start start = Start::FromCommandPrompt,
                   const fs::path& standardOutput = {}) const {
        std::wstring line = L"\"" + (program_ / L"veerbolt-sandbox.exe").wstring() + L"\"";
        for (const std::wstring& argument : arguments) {
            line += L" \"" + argument + L"\"";
        }
        const fs::path out = standardOutput.empty() ? mods_ / L"stdout.txt" : standardOutput;
        const fs::path err = mods_ / L"stderr.txt";
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        auto open = [&](const fs::path& path, DWORD access, DWORD disposition) {
            return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               disposition, 0, nullptr);
        };
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
        startup.hStdOutput = open(out, GENERIC_WRITE, CREATE_ALWAYS);
        startup.hStdError = open(err, GENERIC_WRITE, CREATE_ALWAYS);
        PROCESS_INFORMATION process{};
        ProgramRun run;
        const DWORD flags = start == Start::FromExplorer ? CREATE_NEW_CONSOLE : 0;
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                           mods_.c_str(), &startup, &process)) {
            WaitForSingleObject(process.hProcess, 120000);
            GetExitCodeProcess(process.hProcess, &run.exitCode);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        } else {
            run.exitCode = GetLastError();
            ADD_FAILURE() << "CreateProcessW failed";
        }
        for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
            CloseHandle(handle);
        }
        run.out = Read(out);
        run.err = Read(err);
        if (standardOutput.empty()) {
            std::error_code ignored;
            fs::remove(out, ignored);
        }
        return run;
    }

    // The names in a folder, without the captures.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = Utf8(entry.path().filename().wstring());
            if (name != "stdout.txt" && name != "stderr.txt") {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static constexpr const char* kProgramFiles[] = {"veerbolt-sandbox.exe", "veerbolt-sandbox.dll",
                                                    "Veerbolt.dll", "fixsight.dll",
                                                    "host_startup.dll"};
    fs::path mods_;
    fs::path program_;
};

TEST_F(SandboxProgram, StartedFromExplorerItWritesThePageAndWaitsForEnter) {
    const fs::path dropped = mods_ / L"my hunt.json";
    Write(dropped, kScenario);
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        fs::path page; // beside the dropped scenario, or beside the program
        fs::path picture;
        const char* report;
    } cases[] = {
        {"a scenario dropped onto it",
         {dropped.wstring()},
         mods_ / L"my hunt.html",
         mods_ / L"my hunt.svg",
         "Veerbolt sandbox: Zo\xC3\xAB's hunt\r\n"},
        {"a double-click",
         {},
         program_ / L"sandbox-default.html",
         program_ / L"sandbox-default.svg",
         "Veerbolt sandbox: built-in scenario\r\n"},
        // The first case's page: it plays the scenario it carries, and its page goes beside it.
        {"a replay page dropped onto it",
         {(mods_ / L"my hunt.html").wstring()},
         mods_ / L"my hunt-again.html",
         mods_ / L"my hunt-again.svg",
         "Veerbolt sandbox: Zo\xC3\xAB's hunt\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Run(c.arguments, Start::FromExplorer);
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_THAT(run.out, testing::StartsWith(c.report));
        EXPECT_THAT(run.out, testing::EndsWith("\r\nPress Enter to close this window.\r\n"));
        EXPECT_THAT(Read(c.page), HasSubstr("</html>"));
        EXPECT_THAT(Read(c.picture), HasSubstr("</svg>"));
        // Named as the system names it (Wine spells C:\users in small letters).
        const std::string page = Utf8(c.page.filename().wstring());
        EXPECT_THAT(run.err, testing::StartsWith("veerbolt-sandbox: wrote C:\\"));
        EXPECT_THAT(run.err, HasSubstr("\\" + page + "\r\n"));
        // The page is handed to the browser; here Wine has none, which is said and not fatal.
        EXPECT_THAT(run.err, HasSubstr(page + " in a browser: "));
    }
    // Without the DLL that holds the sandbox, the executable says so itself, and waits too.
    fs::rename(program_ / L"veerbolt-sandbox.dll", mods_ / L"veerbolt-sandbox.dll");
    const ProgramRun missing = Run({}, Start::FromExplorer);
    EXPECT_EQ(missing.exitCode, kFailed);
    EXPECT_THAT(missing.err, testing::EndsWith("\r\nPress Enter to close this window.\r\n"));
}

TEST_F(SandboxProgram, FromACommandPromptItWritesWhatItIsToldInUtf8WithCrLf) {
    const fs::path scenario = mods_ / L"my hunt.json";
    Write(scenario, kScenario);
    const fs::path report = mods_ / L"Zo\u00EB report.json";
    const ProgramRun run = Run({scenario.wstring(), L"--json", report.wstring()});
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.err, "veerbolt-sandbox: wrote " + Utf8(report.wstring()) + "\r\n");
    // No page of its own and no waiting: the prompt's window stays open anyway.
    EXPECT_THAT(Names(mods_),
                testing::ElementsAre("Veerbolt Sandbox", "Zo\xC3\xAB report.json", "my hunt.json"));
    EXPECT_THAT(run.out, Not(HasSubstr("Press Enter")));
    // Names as UTF-8, every line ended with CR LF, as Windows programs read text.
    EXPECT_THAT(run.out, HasSubstr("Zo\xC3\xAB's wolf"));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
              static_cast<std::ptrdiff_t>(run.out.size() - [&] {
                  std::string bare = run.out;
                  bare.erase(std::remove(bare.begin(), bare.end(), '\r'), bare.end());
                  return bare.size();
              }()));
    EXPECT_THAT(Read(report), HasSubstr("\"Zo\xC3\xAB's wolf\""));
}

TEST_F(SandboxProgram, AnOutputThatIsAnotherFileByWindowsRulesIsRefused) {
    Write(mods_ / L"mine.json", kScenario);
    const fs::path captured = mods_ / L"captured.txt";
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        const char* message;
    } cases[] = {
        {"the scenario in other letters",
         {L"mine.json", L"--svg", L"MINE.JSON"},
         "--svg MINE.JSON is the scenario (mine.json)"},
        {"two outputs, one name in other letters",
         {L"mine.json", L"--svg", L"Story.svg", L"--html", L".\\STORY.SVG"},
         "--svg Story.svg and --html .\\STORY.SVG are the same file"},
        {"the plug-in beside the program",
         {L"mine.json", L"--csv", (program_ / L"veerbolt.DLL").wstring()},
         "is the plug-in module"},
        {"the companion beside the program",
         {L"mine.json", L"--csv", (program_ / L"FIXSIGHT.dll").wstring()},
         "is the companion module"},
        {"where standard output goes",
         {L"mine.json", L"--json", L"Captured.TXT"},
         "--json Captured.TXT is where standard output goes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Run(c.arguments, Start::FromCommandPrompt, captured);
        EXPECT_EQ(run.exitCode, kRefused);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_EQ(Read(mods_ / L"mine.json"), kScenario);
    EXPECT_THAT(Names(mods_),
                testing::ElementsAre("Veerbolt Sandbox", "captured.txt", "mine.json"));
}

TEST_F(SandboxProgram, AFileIsReplacedWholeOrLeftAsItWasAndNoTemporaryStays) {
    Write(mods_ / L"mine.json", kScenario);
    Write(mods_ / L"old.svg", "the old picture");
    Write(mods_ / L"kept.svg", "a picture kept read-only");
    SetFileAttributesW((mods_ / L"old.svg").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW((mods_ / L"kept.svg").c_str(), FILE_ATTRIBUTE_READONLY);

    const ProgramRun replaced = Run({L"mine.json", L"--svg", L"old.svg"});
    EXPECT_EQ(replaced.exitCode, 0u) << replaced.err;
    EXPECT_THAT(Read(mods_ / L"old.svg"), HasSubstr("</svg>"));
    // The new file takes the old one's attributes.
    EXPECT_NE(GetFileAttributesW((mods_ / L"old.svg").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    const ProgramRun refused = Run({L"mine.json", L"--svg", L"kept.svg", L"--csv", L"rows.csv"});
    EXPECT_EQ(refused.exitCode, kFailed);
    EXPECT_THAT(refused.err, HasSubstr("veerbolt-sandbox: cannot write kept.svg: "));
    EXPECT_THAT(refused.err, HasSubstr("veerbolt-sandbox: wrote rows.csv\r\n"));
    EXPECT_EQ(Read(mods_ / L"kept.svg"), "a picture kept read-only");
    SetFileAttributesW((mods_ / L"kept.svg").c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_THAT(Names(mods_), testing::ElementsAre("Veerbolt Sandbox", "kept.svg", "mine.json",
                                                   "old.svg", "rows.csv"));
}

TEST_F(SandboxProgram, AMissingModuleIsNamedAndNothingCrashes) {
    Write(mods_ / L"mine.json", kScenario);
    Write(mods_ / L"companion.json", kCompanionScenario);
    const struct {
        const char* name;
        const wchar_t* removed;
        const wchar_t* scenario;
        const char* message;
    } cases[] = {
        {"the plug-in", L"Veerbolt.dll", L"mine.json", "cannot load the plug-in "},
        {"the companion, for a scenario with one", L"fixsight.dll", L"companion.json",
         "cannot load the companion lock-on plug-in "},
        {"the sandbox's own DLL", L"veerbolt-sandbox.dll", L"mine.json",
         "veerbolt-sandbox.dll, which holds the sandbox, is missing beside veerbolt-sandbox.exe"},
        {"the script extender's start-up", L"host_startup.dll", L"mine.json",
         "cannot load host_startup.dll, which starts the plug-in as the script extender does, "
         "from beside the program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path removed = program_ / c.removed;
        const fs::path aside = mods_ / c.removed;
        fs::rename(removed, aside);
        const ProgramRun run = Run({c.scenario});
        fs::rename(aside, removed);
        EXPECT_EQ(run.exitCode, kFailed);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, Not(HasSubstr("Press Enter")));
        EXPECT_EQ(run.out, "");
    }
    // Without the companion, a scenario without one still plays.
    fs::rename(program_ / L"fixsight.dll", mods_ / L"fixsight.dll");
    EXPECT_EQ(Run({L"mine.json"}).exitCode, 0u);
}

TEST_F(SandboxProgram, AScenarioThatIsNoTextFileOfAtMost64MiBIsRefusedAndSaysWhy) {
    fs::create_directory(mods_ / L"a folder");
    // Sparse: one byte over the limit costs no disk.
    Write(mods_ / L"big.json", "");
    fs::resize_file(mods_ / L"big.json", (std::uintmax_t{64} << 20) + 1);
    const std::string what =
        "a scenario is a regular file of at most 64 MiB (67108864 bytes), or - for standard input";
    const struct {
        const wchar_t* scenario;
        std::string message;
    } cases[] = {
        {L"Zo\u00EB.json", "cannot read Zo\xC3\xAB.json: "},
        {L"a folder", "cannot read a folder: it is a directory; " + what},
        {L"NUL", "cannot read NUL: it is a character device; " + what},
        {L"big.json", "cannot read big.json: more than 64 MiB; " + what},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.scenario));
        const ProgramRun run = Run({c.scenario});
        EXPECT_EQ(run.exitCode, kRefused);
        EXPECT_THAT(run.err, testing::StartsWith("veerbolt-sandbox: " + c.message));
        EXPECT_THAT(run.err, testing::EndsWith("\r\n"));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(SandboxProgram, ThePlayersOwnLogIsNeverTouched) {
    // The plug-in's log, where the game has it write: Documents\My Games\...\Veerbolt.log.
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents),
              S_OK);
    const fs::path logs = fs::path(documents) / L"My Games" / L"Skyrim Special Edition" / L"SKSE";
    fs::create_directories(logs);
    Write(logs / L"Veerbolt.log", "the player's last game");
    Write(mods_ / L"mine.json", kScenario);

    const ProgramRun run = Run({L"mine.json"});
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    // The plug-in logged as ever, into a folder of the run's own.
    EXPECT_THAT(run.out, HasSubstr("0.000 s  Load\r\n"));
    EXPECT_EQ(Read(logs / L"Veerbolt.log"), "the player's last game");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(logs)) {
        names.push_back(Utf8(entry.path().filename().wstring()));
    }
    EXPECT_THAT(names, testing::ElementsAre("Veerbolt.log"));
    fs::remove(logs / L"Veerbolt.log");
}

} // namespace
