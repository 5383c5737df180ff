/*
 * Measures text and keeps a view's label boxes apart. TextBoxOf sums per-character advances from a
 * table for printable ASCII, and an em per display column for anything else, then rounds. LabelBox
 * places and compares boxes with the style's slack. LabelSpace files each taken box under every
 * 64-pixel grid cell it touches, so Free tests only boxes that share a cell. The cells hold
 * indices into taken_, so Clear empties both together.
 */
#include "sandbox/picture/label_boxes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sandbox/common/columns.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

// The advance of each printable ASCII character, from the space to the tilde, in DejaVu Sans Bold
// and Book, in units of 1/2048 em, as the fonts give them.
constexpr int kUnitsPerEm = 2048;
// The table is indexed by character code minus 0x20, so its 95 entries run from the space to the
// tilde.
constexpr std::array<std::uint16_t, 95> kBoldAdvance = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};
constexpr std::array<std::uint16_t, 95> kBookAdvance = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

// Clamping to ±1e6 before dividing keeps the floor within int64 and puts huge or infinite
// coordinates on an edge cell. floor rounds negatives down: -1 with cell 64 gives -1, not 0.
std::int64_t CellOf(double pixels, double cell) {
    return static_cast<std::int64_t>(std::floor(std::clamp(pixels, -1.0e6, 1.0e6) / cell));
}

} // namespace

TextBox TextBoxOf(std::string_view shown, double fontSize, bool bold) {
    const std::array<std::uint16_t, 95>& advance = bold ? kBoldAdvance : kBookAdvance;
    std::int64_t units = 0;
    for (std::size_t at = 0; at < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[at]);
        // Each printable ASCII character is one byte, measured by its advance.
        if (c >= 0x20 && c < 0x7F) {
            units += advance[c - 0x20];
            ++at;
            continue;
        }
        // Any other byte starts a UTF-8 character, which is decoded whole. It counts a full em for
        // each column it takes, and `at` skips all of its bytes.
        const Utf8Char other = DecodeUtf8At(shown, at);
        units += static_cast<std::int64_t>(ColumnsOf(other.bytes)) * kUnitsPerEm;
        at += other.bytes.size();
    }
    // Kerning and the browser's rounding add up to a pixel across; up and down, browsers round
    // the font's ascent and descent to whole pixels.
    const double width =
        static_cast<double>(units) / kUnitsPerEm * fontSize + kSceneStyle.textWidthRoom;
    // The width is rounded to a thousandth. Above and below are ascent and descent times the size,
    // rounded half up. For example, 2048 units at size 12 give 12 pixels plus textWidthRoom.
    return {std::round(width * 1000.0) / 1000.0,
            std::floor(kSceneStyle.textAscent * fontSize + 0.5),
            std::floor(kSceneStyle.textDescent * fontSize + 0.5)};
}

LabelBox LabelBox::At(double x, double y, std::string_view anchor, const TextBox& text) {
    // Any anchor other than "end" or "middle", an empty one included, is treated as start.
    const double left = anchor == "end"      ? x - text.width
                        : anchor == "middle" ? x - text.width / 2.0
                                             : x;
    return {left, y - text.above, left + text.width, y + text.below};
}

bool LabelBox::Covers(const LabelBox& other) const {
    const double slack = kSceneStyle.labelSlack;
    // On each axis the overlap is the smaller far edge minus the larger near edge. Boxes that
    // touch, or overlap by no more than labelSlack, do not cover.
    return std::min(right, other.right) - std::max(left, other.left) > slack &&
           std::min(bottom, other.bottom) - std::max(top, other.top) > slack;
}

bool LabelBox::Inside(double width, double height) const {
    const double slack = kSceneStyle.labelSlack;
    return left >= -slack && top >= -slack && right <= width + slack && bottom <= height + slack;
}

template <class Each>
void LabelSpace::ForEachCell(const LabelBox& box, Each&& each) {
    // Visits each cell from the box's top-left cell to its bottom-right cell inclusive. A box from
    // 0 to 64 spans cells 0 and 1.
    for (std::int64_t x = CellOf(box.left, kCell); x <= CellOf(box.right, kCell); ++x) {
        for (std::int64_t y = CellOf(box.top, kCell); y <= CellOf(box.bottom, kCell); ++y) {
            // x goes in the high 32 bits and y's low 32 bits in the low half. The mask stops a
            // negative y from setting the high bits.
            each((static_cast<std::uint64_t>(x) << 32) ^
                 static_cast<std::uint64_t>(y & 0xFFFFFFFF));
        }
    }
}

// A box is blocked only by a taken box that shares a cell, still stands after `at`, and covers it.
// The default `at` counts every box whose until is finite or infinite. Once one blocker is found,
// the `free` check skips the remaining cells' lookups.
bool LabelSpace::Free(const LabelBox& box, double at) const {
    bool free = true;
    ForEachCell(box, [&](std::uint64_t key) {
        const auto cell = cells_.find(key);
        if (free && cell != cells_.end()) {
            free = std::none_of(cell->second.begin(), cell->second.end(), [&](std::size_t k) {
                return taken_[k].until > at && taken_[k].box.Covers(box);
            });
        }
    });
    return free;
}

// Keeps the map's keys and allocations, but no cell lists an index past the emptied taken_.
void LabelSpace::Clear() {
    taken_.clear();
    for (auto& [key, cell] : cells_) {
        cell.clear();
    }
}

void LabelSpace::Take(const LabelBox& box, double until) {
    // Each cell records taken_.size(), the index the box is about to get, so the push must follow.
    // A box is listed once per cell it touches.
    ForEachCell(box, [&](std::uint64_t key) { cells_[key].push_back(taken_.size()); });
    taken_.push_back({box, until});
}

} // namespace sandbox
