#pragma once
// The render step every picture member starts with: the chart drawn into a
// new bitmap of its size, the page's free texts on top, then the colour
// filters.

#include <memory>
#include <string>

namespace plotvane {

class TBitmap;
class TCustomDezPanel;
class TPlotvaneObject;

// A bitmap of the panel's width and height with the whole chart drawn into
// it; the text-out list drawn over it when not empty; then the hue,
// saturation and brightness shifts (each when in its range and not 0) and
// the grey conversion. A failure while the chart draws goes on to the
// caller; the overlay's failures end the overlay silently.
std::unique_ptr<TBitmap> RenderChart(TCustomDezPanel& chart, const std::string& textOut, int hue, int saturation,
                                     int brightness, bool gray);

// RenderChart with the object's chart, text-out list and filters. Fails
// when the object has no chart. Defined with the component's filter
// members (server/component/filter_members.cpp).
std::unique_ptr<TBitmap> RenderChart(TPlotvaneObject& object);

}  // namespace plotvane
