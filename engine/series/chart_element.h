#pragma once
// The two bases of every series: TCustomChartElement (a component with a
// pen, a brush, an active flag and the chart it belongs to) and
// TCustomChartSeries (legend flag, title and two stored-only properties).

#include <cstdint>
#include <memory>
#include <string>

#include "canvas/chart_pen.h"
#include "platform/controls/controls.h"

namespace plotvane {

class TCustomAxisPanel;

class TCustomChartElement : public TComponent {
 public:
  explicit TCustomChartElement(TComponent* Owner = nullptr);
  ~TCustomChartElement() override;

  // ---- virtual operations, in slot order ----
  // Repaints the parent chart, when there is one.
  virtual void RedrawChart();
  // The name of an editor form; none here.
  virtual std::string GetEditorFormName() const { return {}; }
  // Compare, store, repaint.
  virtual void SetActive(bool Value);
  // Stores the parent chart (series override it to join and leave lists).
  virtual void SetParentChart(TCustomAxisPanel* Value) { parentChart_ = Value; }
  // Assigns into the owned pen.
  virtual void SetPen(const TChartPen& Value) { pen_->Assign(Value); }

  bool Active() const { return active_; }
  TCustomAxisPanel* ParentChart() const { return parentChart_; }
  TChartPen& Pen() const { return *pen_; }
  TChartBrush& Brush() const { return *brush_; }
  void SetBrush(const TChartBrush& Value) { brush_->Assign(Value); }
  bool ShowInEditor() const { return showInEditor_; }
  void SetShowInEditor(bool Value) { showInEditor_ = Value; }

  // Compare and store; when the value changed, repaint and answer True.
  template <class T>
  bool ChangeValue(T& Variable, const T& Value) {
    if (Variable == Value) return false;
    Variable = Value;
    RedrawChart();
    return true;
  }
  void ChangeBooleanValue(bool& Variable, bool Value) { ChangeValue(Variable, Value); }

 protected:
  // Stores the flag without the series-side follow-ups.
  bool StoreActive(bool Value) { return ChangeValue(active_, Value); }

 private:
  bool active_ = true;
  std::unique_ptr<TChartBrush> brush_;
  TCustomAxisPanel* parentChart_ = nullptr;
  std::unique_ptr<TChartPen> pen_;
  bool showInEditor_ = true;
};

class TCustomChartSeries : public TCustomChartElement {
 public:
  explicit TCustomChartSeries(TComponent* Owner = nullptr);

  // ---- virtual operations, in slot order ----
  // Extra pixel margins the series needs on its horizontal axis; none here.
  virtual void ExtraHorizMargins(int& Left, int& Right) const {
    Left = 0;
    Right = 0;
  }
  // The same on its vertical axis.
  virtual void ExtraVertMargins(int& Top, int& Bottom) const {
    Top = 0;
    Bottom = 0;
  }
  // Called for each active series before the chart lays out; nothing here.
  virtual void PrepareToDraw() {}

  bool ShowInLegend() const { return showInLegend_; }
  void SetShowInLegend(bool Value) { ChangeValue(showInLegend_, Value); }
  const std::string& Title() const { return title_; }
  // Compare, store, repaint, and the chart broadcasts seChangeTitle.
  void SetTitle(const std::string& Value);
  // Stored (as "Identifier" when not empty), not used by the engine.
  const std::string& Identifier() const { return identifier_; }
  void SetIdentifier(const std::string& Value) { identifier_ = Value; }
  // Six option bits, stored (as "Style" when not 0), not interpreted.
  std::uint8_t Style() const { return style_; }
  void SetStyle(std::uint8_t Value) { style_ = static_cast<std::uint8_t>(Value & 0x3F); }

 private:
  bool showInLegend_ = true;
  std::string title_;
  std::string identifier_;
  std::uint8_t style_ = 0;
};

}  // namespace plotvane
