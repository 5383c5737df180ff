#pragma once
// The items of a drawing (drawing.h) as SVG elements, with kSceneStyle's colours and sizes. Each
// element carries its item's key (data-key), so that a test can tell what it stands for.

#include <string>
#include <vector>

#include "sandbox/picture/drawing.h"

namespace sandbox {

// A path's points (x0, y0, x1, y1, ...), shifted by (dx, dy), as its `d`: "M1.0,2.0 L3.0,4.0".
std::string SvgPathData(const std::vector<double>& points, double dx, double dy);
// The marks and paths of a view's items, shifted by (dx, dy): every item but the texts.
void WriteSvgMarks(std::string& out, const std::vector<DrawItem>& items, double dx, double dy);
// The texts of a view's items, each on a white halo.
void WriteSvgTexts(std::string& out, const std::vector<DrawItem>& items, double dx, double dy);

} // namespace sandbox
