// The replay page in a real browser (headless chromium): opened at a linked moment it runs
// without a script error, draws every flying projectile where the simulation recorded it at that
// moment (through the view transform the page reports), lists the notifications among its
// events, looks different at two moments, and answers a key, a click in the event list and the
// pointer over an actor. The page reports what it drew in a hidden probe element; the expected
// places come from the CSV of the same run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "csv_reader.h"
#include "headless_browser.h"
#include "page_probe.h"
#include "sandbox_process.h"

namespace sandbox_test {
namespace {

using nlohmann::json;

class ReplayPage : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new fs::path(fs::path(VEERBOLT_REPLAY_SCRATCH) / "replay-page-test");
        fs::remove_all(*scratch_);
        fs::create_directories(*scratch_);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*scratch_);
        delete scratch_;
    }

    void SetUp() override {
        // Not installed is a failure, not a skip: scripts/run-tests.sh installs it.
        ASSERT_TRUE(HeadlessBrowser::Find().has_value())
            << "chromium is not installed (apt-get install chromium); the replay page's tests "
               "need it";
    }

    // Plays a scenario ("" for the built-in one) into page.html, page.csv and page.json.
    void Play(const std::string& scenario = "") {
        std::vector<std::string> arguments{"--html", "page.html", "--csv",  "page.csv",
                                           "--json", "page.json", "--quiet"};
        if (!scenario.empty()) {
            arguments.insert(arguments.begin(), process_.Write("scenario.json", scenario).string());
        }
        const ProgramRun run = process_.Start(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.err, testing::HasSubstr("wrote page.html"));
        page_ = process_.Folder() / "page.html";
    }

    json OpenAt(double time) const {
        char fragment[32];
        std::snprintf(fragment, sizeof fragment, "#t=%.4f", time);
        return PageProbe(browser_.DumpDom(FileUrl(page_, fragment)));
    }

    static fs::path* scratch_;
    SandboxProcess process_;
    HeadlessBrowser browser_{*scratch_};
    fs::path page_;
};

fs::path* ReplayPage::scratch_ = nullptr;

TEST_F(ReplayPage, DrawsEachFlyingProjectileWhereTheSimulationHadItAtTheLinkedMoment) {
    Play();
    const std::string html = ReadText(page_);
    EXPECT_LT(html.size(), 256u * 1024u) << "the built-in scenario's page should stay small";
    // Self-contained: no address of anything outside the page.
    EXPECT_EQ(html.find("://"), std::string::npos);
    const auto tracks = FlightTracks(ReadText(process_.Folder() / "page.csv"));
    const json report = json::parse(ReadText(process_.Folder() / "page.json"));
    ASSERT_FALSE(tracks.empty());

    // Moments in the flights of a steered arrow, a missile, the arrow shot with homing off and
    // the last arrow; none of them at a recorded update, so the page must place them between.
    for (const double t : {0.5071, 2.2043, 6.2125, 9.4211}) {
        SCOPED_TRACE("t=" + std::to_string(t));
        const json probe = OpenAt(t);
        ASSERT_TRUE(probe.is_object()) << "no probe: the page did not run";
        EXPECT_EQ(probe["errors"], json::array());
        ASSERT_EQ(probe["ready"], true);
        EXPECT_NEAR(probe["time"].get<double>(), t, 1e-9);

        const json& camera = probe["camera"];
        const json& axes = probe["axes"];
        const double ox = axes["origin"][0], oy = axes["origin"][1];
        const double fx = axes["fx"], fy = axes["fy"], scale = camera["scale"];
        const double left = camera["margin"]["left"], top = camera["margin"]["top"];
        std::map<std::pair<int, std::string>, std::pair<double, double>> drawn;
        for (const json& p : probe["projectiles"]) {
            drawn[{p["id"].get<int>(), p["view"].get<std::string>()}] = {p["x"], p["y"]};
        }
        int flying = 0;
        for (const auto& [id, track] : tracks) {
            if (!(track.front().time <= t && t < track.back().time)) {
                continue;
            }
            ++flying;
            const FlightSample place = PlaceAt(track, t);
            const double x = place.x - ox, y = place.y - oy, z = place.z;
            const double u = x * fx + y * fy, v = -x * fy + y * fx;
            const double px = left + (u - camera["u0"].get<double>()) * scale;
            const std::pair<double, double> expected[] = {
                {px, top + (camera["top"].get<double>() - v) * scale},
                {px, top + (camera["side"].get<double>() - z) * scale}};
            int view = 0;
            for (const char* name : {"top", "side"}) {
                const auto found = drawn.find({id, name});
                ASSERT_NE(found, drawn.end()) << "projectile " << id << " not drawn in " << name;
                EXPECT_NEAR(found->second.first, expected[view].first, 1.5) << id << " " << name;
                EXPECT_NEAR(found->second.second, expected[view].second, 1.5) << id << " " << name;
                ++view;
            }
        }
        EXPECT_EQ(flying, 1) << "each moment was chosen in one projectile's flight";
        // Nothing is drawn before its launch.
        for (const json& p : report["projectiles"]) {
            if (p["launchTime"].get<double>() > t) {
                EXPECT_EQ(drawn.count({p["id"].get<int>(), "top"}), 0u) << p["id"];
            }
        }
    }
}

TEST_F(ReplayPage, ListsEveryNotificationAndShotAndMarksThosePast) {
    Play();
    const json report = json::parse(ReadText(process_.Folder() / "page.json"));
    const double t = 6.0;
    const json probe = OpenAt(t);
    ASSERT_TRUE(probe.is_object());
    EXPECT_EQ(probe["errors"], json::array());
    std::vector<std::string> notifications, shots;
    for (const json& event : probe["events"]) {
        const std::string topic = event["kind"]; // the story line's topic
        if (topic == "notification") {
            notifications.push_back(event["text"]);
        } else if (topic == "shot") {
            shots.push_back(event["text"]);
        }
        EXPECT_EQ(event["past"], event["time"].get<double>() <= t) << event["text"];
    }
    ASSERT_EQ(notifications.size(), report["notifications"].size());
    for (std::size_t i = 0; i < notifications.size(); ++i) {
        EXPECT_THAT(notifications[i],
                    testing::HasSubstr(report["notifications"][i]["text"].get<std::string>()));
    }
    EXPECT_EQ(shots.size(), report["shots"].size());
}

// The badge says what the last notification before the moment left homing at: on before any.
TEST_F(ReplayPage, ShowsHomingAsTheLastNotificationLeftIt) {
    Play();
    const struct {
        double time;
        const char* badge;
    } cases[] = {{1.0, "homing on"}, {6.0, "homing off"}, {9.5, "homing on"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        char fragment[32];
        std::snprintf(fragment, sizeof fragment, "#t=%.1f", c.time);
        const std::string dom = browser_.DumpDom(FileUrl(page_, fragment));
        const std::size_t at = dom.find("id=\"homing\"");
        ASSERT_NE(at, std::string::npos);
        const std::size_t text = dom.find('>', at) + 1;
        EXPECT_EQ(dom.substr(text, dom.find('<', text) - text), c.badge);
    }
}

// Whatever follows #t=, the page opens at a moment the scenario has: the number as far as it
// reads as one (a link pasted before a full stop), held within the scenario, or else the start;
// and the clock, the link, the homing badge and the drawing all show that moment.
TEST_F(ReplayPage, OpensAtAMomentItHasWhateverTheLinkSays) {
    Play();
    const json report = json::parse(ReadText(process_.Folder() / "page.json"));
    const double duration = report["duration"];
    const struct {
        const char* fragment;
        double time;
    } cases[] = {
        {"#t=5.9.", 5.9},     {"#t=5..9", 5.0},      {"#t=.", 0.0},
        {"#t=", 0.0},         {"#t=soon", 0.0},      {"#t=-3", 0.0},
        {"#t=1e9", duration}, {"#t=6.25&z=2", 6.25}, {"#t=Infinity", duration},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        const std::string dom = browser_.DumpDom(FileUrl(page_, c.fragment));
        const json probe = PageProbe(dom);
        ASSERT_TRUE(probe.is_object());
        EXPECT_EQ(probe["errors"], json::array());
        EXPECT_DOUBLE_EQ(probe["time"].get<double>(), c.time);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.3f", c.time);
        EXPECT_THAT(dom, testing::HasSubstr(std::string(">") + shown + " s</output>"));
        EXPECT_THAT(dom, testing::HasSubstr(std::string("href=\"#t=") + shown + "\""));
        bool off = false;
        for (const json& notice : report["notifications"]) {
            if (notice["time"].get<double>() <= c.time) {
                off = notice["text"].get<std::string>().find("disabled") != std::string::npos;
            }
        }
        EXPECT_THAT(dom, testing::HasSubstr(off ? ">homing off<" : ">homing on<"));
        int actors = 0;
        for (const json& item : probe["items"]["top"]) {
            actors += item["shape"] == "disc" ? 1 : 0;
        }
        EXPECT_EQ(actors, 5) << "every actor is drawn";
    }
}

TEST_F(ReplayPage, TwoMomentsLookDifferent) {
    Play();
    const fs::path early = *scratch_ / "early.png";
    const fs::path late = *scratch_ / "late.png";
    ASSERT_TRUE(browser_.Screenshot(FileUrl(page_, "#t=0.5"), early));
    ASSERT_TRUE(browser_.Screenshot(FileUrl(page_, "#t=3.4"), late));
    const std::string a = ReadText(early);
    const std::string b = ReadText(late);
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(a.substr(1, 3), "PNG");
    EXPECT_NE(a, b);
}

TEST_F(ReplayPage, AnswersTheKeyboardTheEventListAndThePointer) {
    Play();
    // What a user does, through the DOM only: the right arrow, a click on the first
    // notification, and the pointer over the ghost, which the built-in scenario puts 450 ahead
    // and 250 to the right, at the place the probe's transform gives.
    const std::string user = R"(<script>
{
  const out = {};
  const clock = () => Number(document.getElementById("clock").textContent.split(" ")[0]);
  document.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true }));
  out.afterStep = clock();
  const notice = [...document.querySelectorAll("#events li.notification")][0];
  notice.click();
  out.afterClick = clock();
  const probe = JSON.parse(document.getElementById("probe").textContent);
  const c = probe.camera, canvas = document.getElementById("top-view");
  const rect = canvas.getBoundingClientRect();
  const x = c.margin.left + (450 - c.u0) * c.scale, y = c.margin.top + (c.top - -250) * c.scale;
  canvas.dispatchEvent(new PointerEvent("pointermove", { bubbles: true,
    clientX: rect.left + canvas.clientLeft + x, clientY: rect.top + canvas.clientTop + y }));
  out.inspect = document.getElementById("inspect").textContent;
  // The ring around the actor under the pointer, in both views, where its mark is.
  const drawn = JSON.parse(document.getElementById("probe").textContent).items;
  out.rings = ["top", "side"].map((view) => {
    const ring = drawn[view].find((item) => item.key === "hover");
    const mark = ring && drawn[view].find((item) => item.shape !== "ring" && item.x === ring.x && item.y === ring.y);
    return mark ? mark.key : "";
  });
  const pre = document.createElement("pre");
  pre.id = "user"; pre.textContent = JSON.stringify(out);
  document.body.append(pre);
}
</script></body>)";
    std::string html = ReadText(page_);
    html.replace(html.rfind("</body>"), 7, user);
    const fs::path copy = process_.Write("user.html", html);
    const std::string dom = browser_.DumpDom(FileUrl(copy, "#t=1.2"));
    const std::size_t at = dom.find("<pre id=\"user\">");
    ASSERT_NE(at, std::string::npos) << "the user's script did not finish";
    const json done = json::parse(dom.substr(at + 15, dom.find("</pre>", at) - at - 15));
    const json report = json::parse(ReadText(process_.Folder() / "page.json"));

    EXPECT_NEAR(done["afterStep"].get<double>(), 1.2 + report["timeStep"].get<double>(), 1e-3);
    EXPECT_NEAR(done["afterClick"].get<double>(), report["notifications"][0]["time"].get<double>(),
                1e-3);
    // The ghost's verdict at every shot that scanned: the exclusion test ruled it out.
    const std::string inspect = done["inspect"];
    EXPECT_THAT(inspect, testing::StartsWith("ghost: passed over"));
    EXPECT_EQ(done["rings"], json::array({"actor 1", "actor 1"})) << "the ghost is ringed";
    for (const json& shot : report["shots"]) {
        if (shot["selection"] == "nearest") {
            char line[64];
            std::snprintf(line, sizeof line, "%.2f s", shot["time"].get<double>());
            EXPECT_THAT(inspect,
                        testing::HasSubstr(std::string(line) + " " +
                                           shot["what"].get<std::string>() + ": excluded"));
        }
    }
}

TEST_F(ReplayPage, NamesCannotBreakOutOfThePageScript) {
    // A name that closes the script element, opens a comment and holds the line separators that
    // end a line in older JavaScript: all of it stays text.
    Play(R"({"name": "</script><script>replayProbe.errors.push('escaped')</script><!--",
        "description": "line\u2028separator\u2029and </SCRIPT >",
        "duration": 1,
        "actors": [{"name": "</script>\u2028wolf", "position": [0, 800, 0]}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})");
    const std::string dom = browser_.DumpDom(FileUrl(page_, "#t=0.2"));
    const json probe = PageProbe(dom);
    ASSERT_TRUE(probe.is_object());
    EXPECT_EQ(probe["errors"], json::array());
    EXPECT_EQ(probe["ready"], true);
    EXPECT_EQ(probe["actors"], 1);
    EXPECT_THAT(dom, testing::HasSubstr("Veerbolt replay: &lt;/script&gt;&lt;script&gt;"));
}

// A page carries the scenario that made it: its Save control gives back the very bytes, named as
// the scenario's file (the built-in one's and one from standard input too), and both the saved
// file and the page itself play to the same page and report. The file's scenario has no name of
// its own, so the file's shows, and names that would end the page's script.
TEST_F(ReplayPage, SavesTheScenarioItCarriesWhichPlaysToTheSamePageAndReport) {
    const std::string unnamed = R"({"duration": 1,
  "actors": [{"name": "</script><!-- Zoë 狼", "position": [0, 800, 0]}],
  "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]}
)";
    const std::string named = R"({"name": "piped", "duration": 0.5, "timeline": []})";
    process_.Write("my hunt.json", unnamed);
    process_.Write("piped.json", named);
    const struct {
        const char* source; // "" for the built-in scenario
        bool standardInput;
        std::string scenario;
        const char* savedAs;
    } cases[] = {
        {"my hunt.json", false, unnamed, "my hunt.json"},
        // (The built-in scenario as --print-default gives it: its schema named beside it.)
        {"", false, process_.Start({"--print-default"}).out, "default.json"},
        {"piped.json", true, named, "scenario.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedAs);
        // Plays into NAME.html and NAME.json; gives what it printed.
        auto play = [&](const std::string& input, bool standardInput, const std::string& name) {
            std::vector<std::string> arguments{"--html", name + ".html", "--json", name + ".json",
                                               "--quiet"};
            if (!input.empty()) {
                arguments.insert(arguments.begin(), standardInput ? "-" : input);
            }
            const ProgramRun run = standardInput ? process_.StartInShell("", arguments, input)
                                                 : process_.Start(arguments);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            return run.out;
        };
        const std::string report = play(c.source, c.standardInput, "first");
        const std::string page = ReadText(process_.Folder() / "first.html");
        const std::string written = ReadText(process_.Folder() / "first.json");

        // The user presses Save. What it hands the browser to download, the file's name and its
        // bytes, is caught on the way (a real download can keep a headless browser from ending).
        std::string html = page;
        html.replace(html.rfind("</body>"), 7, R"(<script>
{
  let blob = null, name = null;
  const make = URL.createObjectURL;
  URL.createObjectURL = (b) => { blob = b; return make.call(URL, b); };
  HTMLAnchorElement.prototype.click = function () { name = this.download; };
  document.getElementById("save").click();
  blob.arrayBuffer().then((buffer) => {
    const pre = document.createElement("pre");
    pre.id = "saved";
    pre.textContent = JSON.stringify({ name, bytes: [...new Uint8Array(buffer)] });
    document.body.append(pre);
  });
}
</script></body>)");
        const json saved =
            PreJson(browser_.DumpDom(FileUrl(process_.Write("save.html", html), "")), "saved");
        ASSERT_TRUE(saved.is_object()) << "nothing saved";
        EXPECT_EQ(saved["name"], c.savedAs);
        const std::vector<unsigned char> bytes = saved["bytes"];
        const std::string file(bytes.begin(), bytes.end());
        EXPECT_EQ(file, c.scenario);
        const fs::path savedFile = process_.Write(c.savedAs, file);

        for (const fs::path& input : {savedFile, process_.Folder() / "first.html"}) {
            SCOPED_TRACE(input.filename().string());
            EXPECT_EQ(play(input.string(), false, "again"), report);
            EXPECT_EQ(ReadText(process_.Folder() / "again.html"), page);
            EXPECT_EQ(ReadText(process_.Folder() / "again.json"), written);
        }
    }
}

} // namespace
} // namespace sandbox_test
