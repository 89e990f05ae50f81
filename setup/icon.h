#pragma once
// The Setup program's icon, drawn for this project: three rising bars on a
// blue tile with a vane-like trend arrow over them.

#include <QIcon>
#include <QPixmap>

namespace plotvane::setup {

// The icon drawn into a transparent picture of that size (in logical
// pixels, at the given device pixel ratio).
QPixmap DrawProgramIcon(int width, int height, qreal devicePixelRatio = 1.0);

// The icon at the sizes window frames and task bars ask for.
QIcon ProgramIcon();

}  // namespace plotvane::setup
