// No label covers another, and every label is whole inside its view: each view's texts as
// Chromium draws them, measured, for the replay page (the boxes its probe reports, measured in
// the font it drew them in) and for the picture (each text element's box, the pictures shown in a
// page of the test's own), at moments and for the whole story, for the built-in scenario, a crowd
// and a world of millions of units. Around the views, the grid's numbers and the axes' titles are
// whole and apart from each other and from the labels too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "extreme_scenarios.h"
#include "headless_browser.h"
#include "page_probe.h"
#include "sandbox_process.h"

namespace sandbox_test {
namespace {

using nlohmann::json;

// What a box may reach past another and still count as apart: half a pixel, as the picture
// reckons it.
constexpr double kSlack = 0.5;

struct Box {
    double left, top, right, bottom;
};

Box BoxOf(const json& box) {
    return {box[0], box[1], box[2], box[3]};
}

bool Overlap(const Box& a, const Box& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > kSlack &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kSlack;
}

bool Within(const Box& box, const Box& room) {
    return box.left >= room.left - kSlack && box.top >= room.top - kSlack &&
           box.right <= room.right + kSlack && box.bottom <= room.bottom + kSlack;
}

struct Text {
    std::string what; // its key or its words, for the message
    Box box;
    bool label; // drawn in the view, not around it
};

std::string Describe(const Text& text) {
    std::ostringstream out;
    out << "'" << text.what << "' [" << text.box.left << ", " << text.box.top << ", "
        << text.box.right << ", " << text.box.bottom << "]";
    return out.str();
}

// A view's texts: no two overlap, the labels lie inside the plot and everything inside `whole`;
// and the player's name is among them, wherever the player stands.
void ExpectApartAndWhole(const std::vector<Text>& texts, const Box& plot, const Box& whole) {
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Text& t) {
        return t.label && t.what == "player";
    })) << "the player's name is not shown";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Text& a = texts[i];
        EXPECT_TRUE(Within(a.box, a.label ? plot : whole)) << Describe(a) << " is cut";
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(Overlap(a.box, texts[j].box))
                << Describe(a) << " and " << Describe(texts[j]) << " overlap";
        }
    }
}

// Measures every text of each picture's views in one page: their boxes in the picture's pixels.
const char* kMeasure = R"(<script>
const out = [...document.querySelectorAll(".picture")].map((div) => {
  const svg = div.querySelector("svg"), origin = svg.getBoundingClientRect(), views = {};
  for (const view of ["top", "side"]) {
    const clip = svg.querySelector("#clip-" + view + " rect");
    const at = (name) => Number(clip.getAttribute(name));
    views[view] = {
      plot: [at("x"), at("y"), at("x") + at("width"), at("y") + at("height")],
      whole: [0, 0, svg.width.baseVal.value, svg.height.baseVal.value],
      texts: [...svg.querySelectorAll("#" + view + "-view text")]
        .filter((t) => t.getAttribute("fill") !== "none")
        .map((t) => {
          const r = t.getBoundingClientRect();
          return { key: t.dataset.key || "", text: t.textContent,
                   box: [r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top] };
        }),
    };
  }
  return views;
});
const pre = document.createElement("pre");
pre.id = "measured";
pre.textContent = JSON.stringify(out);
document.body.append(pre);
</script>)";

class LabelBoxes : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeadlessBrowser::Find().has_value())
            << "chromium is not installed (apt-get install chromium); the replay page's tests "
               "need it";
        scratch_ = fs::path(VEERBOLT_REPLAY_SCRATCH) / "label-boxes-test";
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // The picture of the whole story and of each moment, and the page at each moment, of
    // `scenario` ("" for the built-in one).
    void ExpectLabelsApartAndWhole(const std::string& scenario,
                                   const std::vector<double>& moments) {
        std::vector<std::string> input;
        if (!scenario.empty()) {
            input.push_back(process_.Write("scenario.json", scenario).string());
        }
        auto run = [&](std::vector<std::string> arguments) {
            arguments.insert(arguments.begin(), input.begin(), input.end());
            arguments.push_back("--quiet");
            const ProgramRun played = process_.Start(arguments);
            ASSERT_EQ(played.exitCode, 0) << played.err;
        };
        run({"--html", "page.html", "--svg", "story.svg"});
        std::vector<std::string> pictures{"story.svg"}, names{"the whole story"};
        std::vector<std::string> fragments;
        for (const double t : moments) {
            char moment[32];
            std::snprintf(moment, sizeof moment, "%.4f", t);
            pictures.push_back("at" + std::string(moment) + ".svg");
            names.push_back("the picture at " + std::string(moment));
            fragments.push_back("#t=" + std::string(moment));
            run({"--svg", pictures.back(), "--svg-at", moment});
        }

        const HeadlessBrowser browser(scratch_);
        std::string html = "<!DOCTYPE html><html><body style=\"margin:0\">";
        for (const std::string& picture : pictures) {
            const std::string svg = ReadText(process_.Folder() / picture);
            html += "<div class=\"picture\">" + svg.substr(svg.find("<svg")) + "</div>";
        }
        html += std::string(kMeasure) + "</body></html>";
        const json measured =
            PreJson(browser.DumpDom(FileUrl(process_.Write("measure.html", html), "")), "measured");
        ASSERT_TRUE(measured.is_array()) << "the pictures were not measured";
        ASSERT_EQ(measured.size(), pictures.size());
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            for (const char* view : {"top", "side"}) {
                SCOPED_TRACE(names[k] + ", " + view + " view");
                const json& v = measured[k][view];
                std::vector<Text> texts;
                for (const json& t : v["texts"]) {
                    const std::string key = t["key"];
                    texts.push_back({key.empty() ? t["text"].get<std::string>() : key,
                                     BoxOf(t["box"]), !key.empty()});
                }
                ExpectApartAndWhole(texts, BoxOf(v["plot"]), BoxOf(v["whole"]));
            }
        }

        for (const std::string& fragment : fragments) {
            const json probe =
                PageProbe(browser.DumpDom(FileUrl(process_.Folder() / "page.html", fragment)));
            ASSERT_TRUE(probe.is_object()) << "the page did not run";
            ASSERT_EQ(probe["errors"], json::array());
            for (const char* view : {"top", "side"}) {
                SCOPED_TRACE("the page at " + fragment + ", " + view + " view");
                const json& v = probe["views"][view];
                std::vector<Text> texts;
                for (const json& label : v["labels"]) {
                    texts.push_back({label["key"], BoxOf(label["box"]), true});
                }
                for (const json& number : v["gridNumbers"]) {
                    texts.push_back({number["text"], BoxOf(number["box"]), false});
                }
                const Box canvas{0.0, 0.0, v["canvas"][0], v["canvas"][1]};
                ExpectApartAndWhole(texts, BoxOf(v["plot"]), canvas);
            }
        }
    }

    fs::path scratch_;
    SandboxProcess process_;
};

// The built-in scenario: the numbers gathered where arrows hit the bandit and the wolf, the
// walking wolf's name and seconds, and the player's name.
TEST_F(LabelBoxes, TheBuiltInScenariosLabelsAreApartAndWhole) {
    ExpectLabelsApartAndWhole("", {0.5, 1.7, 3.45, 6.2, 9.7, 10.0});
}

TEST_F(LabelBoxes, ACrowdsLabelsAreApartAndWhole) {
    ExpectLabelsApartAndWhole(CrowdScenario(), {0.7, 1.6, 2.45, 3.9, 5.0});
}

// Grid numbers of seven digits and a minus, and the player at the bottom of the side view.
TEST_F(LabelBoxes, AWorldOfMillionsOfUnitsKeepsItsLabelsWhole) {
    ExpectLabelsApartAndWhole(FarWorldScenario(), {0.3, 0.6, 3.0});
}

} // namespace
} // namespace sandbox_test
