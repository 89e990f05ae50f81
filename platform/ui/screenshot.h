#pragma once
// The screenshot option of the project's window programs:
//
//   <program> --pv-screenshot=<file.png>   (or --pv-screenshot <file.png>)
//
// renders the program's window into that PNG file once the window is shown,
// and ends the program (exit status 0 when the file was written, 1 when
// not). The name is one Qt does not claim for itself, and the same for
// every window program, so that `make demo` can picture each of them.

#include <QString>

#include "platform/ui/options.h"

class QWidget;

namespace plotvane::platform::ui {

// Renders window into path right after it is next shown (at once when it is
// already visible), then ends the application's event loops with exit
// status 0, or 1 after saying why on the standard error when the picture
// could not be written. Works for a window shown modally as well.
void ScreenshotWhenShown(QWidget* window, const QString& path);

// When the options name a screenshot file, ScreenshotWhenShown(window,
// that file). Answers whether they did.
bool ArrangeScreenshot(QWidget* window, const ProgramOptions& options);

}  // namespace plotvane::platform::ui
