// The picture's parts on their own: the frame that fits the world into the views, the rule that
// keeps labels whole and apart, and the SVG builder's escaping; and the report's text made safe
// for a terminal and for CSV.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sandbox/common/printable_text.h"
#include "sandbox/picture/drawing.h"
#include "sandbox/picture/plot_frame.h"
#include "sandbox/picture/svg_builder.h"
#include "sandbox/report/trajectory_csv.h"
#include "xml_document.h"

namespace sandbox {
namespace {

TEST(PlotFrame, GridStepsAreRoundAndMultiplesNeverNegativeZero) {
    const std::pair<double, double> steps[] = {{0.7, 1.0}, {1.5, 2.0},     {2.2, 2.5},
                                               {4.0, 5.0}, {7.0, 10.0},    {230.0, 250.0},
                                               {0.0, 1.0}, {1.0e6, 1.0e6}, {1.0e12, 5.0e9}};
    for (const auto& [raw, step] : steps) {
        EXPECT_DOUBLE_EQ(RoundStep(raw), step) << raw;
    }
    // The grid's lines stand at least the spacing apart, and no farther than the next step allows.
    EXPECT_DOUBLE_EQ(GridStep(0.5, 90.0), 200.0);
    const std::vector<double> values = Multiples({-0.5, 2.0}, 1.0);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FALSE(std::signbit(values[0]));
}

TEST(PlotFrame, HoldsEveryBodyAndLetsFlightsWidenItByHalfAtMost) {
    const PlayerAxes axes({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    FrameFit fit(axes, 130.0);
    fit.IncludeBody({-300.0f, 1000.0f, 0.0f}, 40.0, 130.0); // ahead and to the right
    fit.IncludeFlight({0.0f, 1.0e6f, 100.0f});              // far beyond
    const PlotFrame frame = fit.Fit(PlotLimits{});
    EXPECT_LE(frame.u.low, 0.0);
    EXPECT_GE(frame.u.high, 1040.0);
    EXPECT_LE(frame.v.low, 260.0 - 340.0); // v is to the player's left: the body is at v = 300
    EXPECT_GE(frame.v.high, 340.0);
    EXPECT_LT(frame.u.high, 1040.0 * 1.5 + 1000.0); // the flight widened it, within limits
    EXPECT_LE(frame.plotWidth, PlotLimits{}.maxWidth + 1e-9);
    EXPECT_GE(frame.TopHeight(), PlotLimits{}.minPanel - 1e-9);
    EXPECT_GE(frame.SideHeight(), PlotLimits{}.minPanel - 1e-9);
}

TEST(PlotFrame, NumbersStayFiniteWhateverTheWorldHolds) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PlayerAxes axes({nan, inf, 0.0f}, {0.0f, 0.0f, 1.0f}); // facing straight up
    FrameFit fit(axes, 130.0);
    fit.IncludeBody({3.0e38f, -inf, nan}, inf, 130.0);
    fit.IncludeFlight({nan, nan, nan});
    const PlotFrame frame = fit.Fit(PlotLimits{});
    for (const double value : {frame.u.low, frame.u.high, frame.v.low, frame.v.high, frame.h.low,
                               frame.h.high, frame.scale, frame.plotWidth}) {
        EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_GT(frame.scale, 0.0);
}

// Labels read in their turn: one that covers a label shown before it, or leaves the view, is not
// drawn, and neither is what stands at it; one that only touches another is.
TEST(LabelRule, ALabelShowsOnlyWholeInsideItsViewAndClearOfTheLabelsBefore) {
    const ViewBox box{View::Top, 0.0, 100.0, 1.0, 1.0, 200.0, 100.0};
    auto label = [](const char* key, double x, double y, const char* anchor) {
        Figure f;
        f.shape = Shape::Text;
        f.key = key;
        f.text = key;
        f.anchor = anchor;
        f.point = ScenePoint{x, 100.0 - y, 0.0};
        f.box = TextBox{40.0, 10.0, 3.0};
        return f;
    };
    Figures figures;
    figures.top = {label("first", 20.0, 50.0, "start"),
                   label("over it", 50.0, 55.0, "start"),    // covers the first
                   label("beside it", 60.0, 50.0, "start"),  // touches its right edge
                   label("below it", 20.0, 62.6, "start"),   // 0.4 pixels into it: apart
                   label("at the edge", 190.0, 50.0, "end"), // ends inside
                   label("past the edge", 190.0, 80.0, "start"),
                   label("above the top", 100.0, 5.0, "middle")};
    Figure note = label("under what is not drawn", 0.0, 0.0, "");
    note.point.reset();
    note.at = 1;
    note.dy = Length::Pixels(13.0);
    figures.top.push_back(note);
    std::vector<std::string> drawn;
    for (const DrawItem& item : DrawFigures(figures, 0.0, box)) {
        drawn.push_back(item.key);
    }
    EXPECT_THAT(drawn, testing::ElementsAre("first", "beside it", "below it", "at the edge"));
}

TEST(SvgBuilder, HostileTextStaysWellFormedXml) {
    const std::string hostile = "<b a=\"1\">&amp;'</b>\x01\x1B[31m\xEF\xBF\xBE\xFF\xC0\x80]]>";
    const std::string document =
        "<svg>" + SvgElement("text", {{"data-name", hostile}}, hostile) + "</svg>";
    const sandbox_test::XmlParse parsed = sandbox_test::ParseXml(document);
    ASSERT_NE(parsed.root, nullptr) << parsed.error;
    const auto texts = parsed.root->Descendants("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Attribute("data-name"),
              "<b a=\"1\">&amp;'</b>\xEF\xBF\xBD\xEF\xBF\xBD[31m\xEF\xBF\xBD\xEF\xBF\xBD"
              "\xEF\xBF\xBD\xEF\xBF\xBD]]>");
    EXPECT_EQ(Px(std::numeric_limits<double>::quiet_NaN()), "0.0");
}

TEST(TextSafety, TerminalsSeeControlCharactersAsEscapes) {
    EXPECT_EQ(PrintableLines("wolf\n"), "wolf\n");
    EXPECT_EQ(PrintableLines("\x1B[2Jwolf\r\x7F"), "\\x1B[2Jwolf\\x0D\\x7F");
    EXPECT_EQ(PrintableLines("\xC2\x9B"
                             "31m"),
              "\\u009B31m");
    EXPECT_EQ(PrintableLines("caf\xC3\xA9 \xFF"), "caf\xC3\xA9 \\xFF");
}

TEST(TextSafety, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
    const std::pair<const char*, const char*> fields[] = {
        {"wolf", "wolf"},
        {"", ""},
        {"wolf, grey", "\"wolf, grey\""},
        {"the \"grey\"", "\"the \"\"grey\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"-wolf", "'-wolf"},
        {"@sum", "'@sum"},
        {"wolf=", "wolf="},
    };
    for (const auto& [text, field] : fields) {
        EXPECT_EQ(CsvField(text), field);
    }
}

} // namespace
} // namespace sandbox
