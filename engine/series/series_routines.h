#pragma once
// Small routines the engine shares: the name a series is shown by, the name
// a new series gets, and the error message that has no window to open on a
// server.

#include <functional>
#include <string>

namespace plotvane {

class TChartSeries;
class TComponent;

// The display name of a series (legend, depth-axis labels): its Title with
// every column separator made a blank; else its component name; else, in a
// chart, "Series" and its 1-based position in the chart's series list;
// else empty.
std::string SeriesTitleOrName(const TChartSeries& Series);

// "Series" and the smallest number from 1 that no component of Owner bears
// as its name; "Series1" without an owner.
std::string NewSeriesName(const TComponent* Owner);

// Receives the texts of ShowErrorMessage.
using TErrorMessageHandler = std::function<void(const std::string& Text)>;

// Reports an error text to the user. A server has no one to show a message
// box to, so the text goes to the installed handler, and nowhere when none
// is installed (the default). The caller always goes on.
void ShowErrorMessage(const std::string& Text);

// Installs the handler (an empty one silences the reports again) and
// returns the one it replaces. Guarded: any thread may report meanwhile.
TErrorMessageHandler SetErrorMessageHandler(TErrorMessageHandler Handler);

}  // namespace plotvane
