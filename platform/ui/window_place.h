#pragma once
// Where the project's windows stand on the screen.

class QWidget;

namespace plotvane::platform::ui {

// Moves a window's frame so that it stands in the middle of its screen's
// available area.
void CentreOnScreen(QWidget* window);

}  // namespace plotvane::platform::ui
