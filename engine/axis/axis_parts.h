#pragma once
// The parts an axis owns: the pen of its line, its grid pen, its title and
// its custom label items with the format shared by all its labels.

#include <memory>
#include <string>
#include <vector>

#include "canvas/DezCanvas.h"
#include "engine/panel/custom_shape.h"
#include "engine/panel/dez_panel.h"

namespace plotvane {

class TChartAxis;
class TAxisItems;

// The pen of the axis line: two pixels wide.
class TChartAxisPen : public TChartPen {
 public:
  explicit TChartAxisPen(TNotifyEvent ChangeHandler = {});
};

// The grid of an axis: gray and dotted, optionally between the ticks.
class TAxisGridPen : public TDottedGrayPen {
 public:
  explicit TAxisGridPen(TNotifyEvent ChangeHandler = {});

  // Depth of the side end of the grid's depth lines, percent of the 3D
  // depth.
  double ZPosition() const { return zPosition_; }
  void SetZPosition(double Value);
  // Grid lines between the ticks instead of at them.
  bool Centered() const { return centered_; }
  void SetCentered(bool Value);
  // 0, or 100 for the grids of the top and right axes.
  double DefaultZPosition() const { return defaultZPosition_; }
  // Sets the default and the current value together.
  void InitZPosition(double Value) {
    defaultZPosition_ = Value;
    zPosition_ = Value;
  }
  bool IsZPositionStored() const { return zPosition_ != defaultZPosition_; }

  // The chart pen's values, then Centered and ZPosition from a grid pen.
  void Assign(const TPersistent& Source) override;

 private:
  double zPosition_ = 0;
  bool centered_ = false;
  double defaultZPosition_ = 0;
};

// The title beside an axis.
class TChartAxisTitle : public TDezCustomShape {
 public:
  explicit TChartAxisTitle(TCustomDezPanel* Panel, int DefaultAngle = 0);

  // Degrees; stored as the remainder of a division by 360 with the sign of
  // the value (-90 stays -90, 450 becomes 90).
  int Angle() const { return angle_; }
  void SetAngle(int Value);
  const std::string& Caption() const { return caption_; }
  // Repaints only when the text changes.
  void SetCaption(const std::string& Value);
  // 0, 90 for a left axis, 270 for a right axis.
  int DefaultAngle() const { return defaultAngle_; }
  // Sets the default and the current angle together.
  void InitAngle(int Value) {
    defaultAngle_ = Value;
    angle_ = Value;
  }
  bool IsAngleStored() const { return angle_ != defaultAngle_; }

  // Angle and Caption, then the shape.
  void Assign(const TPersistent& Source) override;

 private:
  int angle_;
  std::string caption_;
  int defaultAngle_;
};

// A custom label of an axis: a value, an optional text and a box
// (transparent by default).
class TAxisItem : public TDezCustomShape {
 public:
  TAxisItem(TAxisItems& Owner, TCustomDezPanel* Panel);

  double Value() const { return value_; }
  void SetValue(double Value);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  // Without repainting.
  void InitText(const std::string& Value) { text_ = Value; }
  TAxisItems& Owner() const { return *owner_; }

 private:
  TAxisItems* owner_;
  double value_ = 0;
  std::string text_;
};

// The custom labels of an axis. Its LabelFormat shape is the box and font
// of all the axis' labels.
class TAxisItems {
 public:
  TAxisItems(TChartAxis& Axis, TCustomDezPanel* Panel);
  ~TAxisItems();
  TAxisItems(const TAxisItems&) = delete;
  TAxisItems& operator=(const TAxisItems&) = delete;

  TDezShape& LabelFormat() const { return *labelFormat_; }
  TChartAxis& Axis() const { return *axis_; }

  TAxisItem& AddItem(double Value);
  // Also sets the text (without repainting).
  TAxisItem& AddItem(double Value, const std::string& Text);
  // Frees every item and repaints.
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TAxisItem& ItemAt(int Index) const { return *items_.at(static_cast<std::size_t>(Index)); }
  // Source's label format, then a new item with the value and text of each
  // of Source's items.
  void CopyItems(const TAxisItems& Source);

 private:
  TChartAxis* axis_;
  TCustomDezPanel* panel_;
  std::unique_ptr<TDezShape> labelFormat_;
  std::vector<std::unique_ptr<TAxisItem>> items_;
};

}  // namespace plotvane
