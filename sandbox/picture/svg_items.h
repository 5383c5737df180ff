#pragma once
// The items of a drawing (drawing.h) as SVG elements, with kSceneStyle's colours and sizes. Each
// element carries its item's key (data-key), so that a test can tell what it stands for.

#include <string>
#include <vector>

#include "sandbox/picture/drawing.h"

namespace sandbox {

// The marks and paths of a view's items, shifted by (dx, dy): every item but the texts.
void WriteSvgMarks(std::string& out, const std::vector<DrawItem>& items, double dx, double dy);
// The texts of a view's items, each on a white halo.
void WriteSvgTexts(std::string& out, const std::vector<DrawItem>& items, double dx, double dy);

} // namespace sandbox
