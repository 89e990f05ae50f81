#pragma once
// TCustomDezPanel: the control at the root of every chart. It owns the 3D
// canvas, the 3D view options, the border, the shadow and the margins, and
// turns a request to draw into a canvas and rectangle into the canvas's
// BeginDraw, the layout of the chart rectangle, the contents drawing (done by
// the axis panel) and the canvas's EndDraw.
//
// Every setter of a chart part goes through the change operations here:
// compare, store, and Invalidate when the value differs. Invalidate never
// draws: it drops the canvas's buffered picture and marks the panel dirty.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "canvas/DezCanvas.h"
#include "engine/panel/panel_events.h"
#include "engine/panel/zoom_panning.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"

namespace plotvane {

class TMetafile;

enum TDezUnits : int { muPercent, muPixels };

// The value of a property read from a chart stored by an earlier version.
using TStoredPropertyValue = std::variant<bool, int, std::string, std::vector<int>>;

// A panel that does not show its caption.
class TCustomPanelNoCaption : public TCustomPanel {
 public:
  explicit TCustomPanelNoCaption(TComponent* Owner = nullptr);
};

class TCustomDezPanel : public TCustomPanelNoCaption, public IRepaintTarget {
 public:
  static constexpr int DefaultMarginLeft = 3;
  static constexpr int DefaultMarginTop = 4;
  static constexpr int DefaultMarginRight = 3;
  static constexpr int DefaultMarginBottom = 4;
  static constexpr int DefaultPrintMargin = 15;

  explicit TCustomDezPanel(TComponent* Owner = nullptr);
  ~TCustomDezPanel() override;

  // ---- virtual operations, in slot order ----
  // The panel Color; the chart answers its own.
  virtual TColor GetBackgroundColor() const;
  // Draws everything inside the chart bounds; empty here (the axis panel
  // draws, starting with the background).
  virtual void DrawContents(const TRect& Bounds);
  // The change handler of the panel's parts: Invalidate.
  virtual void PartChanged(TObject* Sender);
  // Draws the whole chart onto Canvas within Rect. The canvas's EndDraw
  // runs on every path, also when drawing raises.
  virtual void Draw(TCanvas& Canvas, const TRect& Rect);
  // The client rectangle with a parent, else (0, 0, Width, Height).
  virtual TRect GetPanelRect() const;
  // Border line, outer bevel, border width and inner bevel inside Rect.
  virtual void DrawBorderAndBevels(const TRect& Rect);

  // ---- layout ----
  // Keeps the chart rectangle inside the chart bounds and at least one
  // pixel wide and high, and recomputes chart width, height and centre.
  void RecalcChartRect();
  // The frame width: BorderWidth, the bevels in use and a visible border.
  int FrameWidth() const;

  // ---- drawing helpers ----
  // One bevel of BevelWidth pixels inside R; R comes back shrunk.
  void DrawBevelFrame(TBevelCut Bevel, TRect& R, int BevelWidth, int BorderRound);
  // Applies Brush with Color over BackColor; a patterned brush in the
  // background colour is drawn black (white on black) so it stays visible.
  void ApplyContrastBrush(TColor Color, const TChartBrush& Brush, TColor BackColor);
  // True unless the canvas renders a full 3D scene.
  bool BackgroundClipAllowed() const;

  // ---- other ways to get a drawing ----
  // Draw on the control's own canvas over its client rectangle.
  void DrawToPanelCanvas();
  // Draw with the canvas's buffering off for the call.
  void DrawUnbuffered(TCanvas& Canvas, const TRect& Rect);
  // A new bitmap of Rect's size, filled with Color (unless white), with the
  // chart drawn unbuffered into Rect of it.
  std::unique_ptr<TBitmap> PaintToNewBitmap(TColor Color, const TRect& Rect, TPixelFormat PixelFormat);
  // PaintToNewBitmap with the panel Color over GetPanelRect.
  std::unique_ptr<TBitmap> CreateChartBitmap();
  // A metafile of Rect's size (at least 1 x 1) with the chart drawn into it
  // while the canvas's metafiling flag is set.
  std::unique_ptr<TMetafile> CreateChartMetafile(bool Enhanced, const TRect& Rect);
  void DrawToMetafileCanvas(TCanvas& Canvas, const TRect& Rect);
  // A picture or graphic receives the chart as a bitmap.
  void AssignTo(TPersistent& Dest);
  // Installs a new 3D canvas bound to the control's canvas; it takes over
  // the old canvas's settings. Returns the old canvas (dropping it frees it).
  std::unique_ptr<TCanvas3D> ReplaceCanvas(std::unique_ptr<TCanvas3D> NewCanvas);
  void SetCanvasBuffered(bool Value);

  // ---- changes and notifications ----
  void ChangeDouble(double& Variable, double Value);
  void ChangeColor(TColor& Variable, TColor Value);
  void ChangeBoolean(bool& Variable, bool Value);
  void ChangeInteger(int& Variable, int Value);
  void ChangeText(std::string& Variable, const std::string& Value);
  // Only while RepaintOnChange: the canvas drops its buffered picture and
  // the control is marked dirty.
  void Invalidate() override;
  // Sets the event's sender and hands it to each listener in order; a mouse
  // event stops at the listener that sets StopMouseBroadcast. Nothing while
  // the panel is being destroyed.
  void BroadcastEvent(TDezEvent& Event);
  // Only with listeners: builds a mouse event and broadcasts it.
  void BroadcastMouseEvent(TDezMouseEventKind Kind, TMouseButton Button, TShiftState Shift, int X, int Y);

  // ---- state ----
  TCanvas3D& Canvas() const { return *canvas_; }
  bool ApplyDepthOrder() const { return applyDepthOrder_; }
  void SetApplyDepthOrder(bool Value) { ChangeBoolean(applyDepthOrder_, Value); }
  bool RepaintOnChange() const { return repaintOnChange_; }
  void SetRepaintOnChange(bool Value) { repaintOnChange_ = Value; }
  TChartHiddenPen& Border() const { return *border_; }
  void SetBorder(const TChartPen& Value) { border_->Assign(Value); }
  int BorderRound() const { return borderRound_; }
  void SetBorderRound(int Value);
  bool StopMouseBroadcast() const { return stopMouseBroadcast_; }
  void SetStopMouseBroadcast(bool Value) { stopMouseBroadcast_ = Value; }

  // The rectangle BeginDraw returned for the current drawing.
  const TRect& ChartBounds() const { return chartBounds_; }
  // The area the plot is laid out in. Parts that take room from it set it
  // and call RecalcChartRect.
  const TRect& ChartRect() const { return chartRect_; }
  void SetChartRect(const TRect& Value) { chartRect_ = Value; }
  int ChartWidth() const { return chartWidth_; }
  int ChartHeight() const { return chartHeight_; }
  int ChartXCenter() const { return chartXCenter_; }
  int ChartYCenter() const { return chartYCenter_; }
  // The chart's 3D rise and depth in pixels, set by the axis panel.
  int TotalHeight3D() const { return totalHeight3D_; }
  void SetTotalHeight3D(int Value) { totalHeight3D_ = Value; }
  int TotalDepth3D() const { return totalDepth3D_; }
  void SetTotalDepth3D(int Value) { totalDepth3D_ = Value; }

  int MarginLeft() const { return margins_[0]; }
  void SetMarginLeft(int Value) { ChangeInteger(margins_[0], Value); }
  int MarginTop() const { return margins_[1]; }
  void SetMarginTop(int Value) { ChangeInteger(margins_[1], Value); }
  int MarginRight() const { return margins_[2]; }
  void SetMarginRight(int Value) { ChangeInteger(margins_[2], Value); }
  int MarginBottom() const { return margins_[3]; }
  void SetMarginBottom(int Value) { ChangeInteger(margins_[3], Value); }
  TDezUnits MarginUnits() const { return marginUnits_; }
  void SetMarginUnits(TDezUnits Value);

  TZoomPanning& Panning() const { return *panning_; }
  // Left, top, right, bottom.
  const std::array<int, 4>& PrintMargins() const { return printMargins_; }
  void SetPrintMargins(const std::array<int, 4>& Value) { printMargins_ = Value; }
  bool PrintMarginsStored() const;
  bool PrintProportional() const { return printProportional_; }
  void SetPrintProportional(bool Value) { printProportional_ = Value; }

  TDezShadow& Shadow() const { return *shadow_; }
  void SetShadow(const TDezShadow& Value) { shadow_->Assign(Value); }
  bool View3D() const { return view3D_; }
  // A change also broadcasts a TDezView3DEvent.
  void SetView3D(bool Value);
  TView3DOptions& View3DOptions() const { return *view3DOptions_; }
  void SetView3DOptions(const TView3DOptions& Value) { view3DOptions_->Assign(Value); }
  // True in 2D, and in 3D with the orthogonal projection.
  bool OrthogonalView() const { return !view3D_ || view3DOptions_->Orthogonal(); }
  bool Monochrome() const;
  void SetMonochrome(bool Value);

  TDezEventListeners& Listeners() { return listeners_; }
  TCursor SavedCursor() const { return savedCursor_; }

  TNotifyEvent OnBeforePrint;

  // From another panel: Border, BorderRound, the canvas's buffered flag,
  // print margins, PrintProportional, margins and their units, Monochrome,
  // Shadow, View3D (silently), View3DOptions and Color.
  void Assign(const TPersistent& Source) override;
  // Properties of charts stored by earlier versions ("BorderStyle",
  // "PrintMargins"); True when the name was known.
  virtual bool ReadStoredProperty(std::string_view Name, const TStoredPropertyValue& Value);

  // A parented panel gets the window region of a rounded rectangle with
  // corners BorderRound, or none when BorderRound is 0 or less.
  void ApplyRoundRegion();

 protected:
  void Paint() override;
  void Loaded() override;
  void Resize() override;
  void CreateParams(TCreateParams& Params) override;

 private:
  std::unique_ptr<TCanvas3D> canvas_;
  bool applyDepthOrder_ = true;
  bool repaintOnChange_ = true;
  std::unique_ptr<TChartHiddenPen> border_;
  int borderRound_ = 0;
  bool stopMouseBroadcast_ = false;
  TRect chartBounds_{};
  int chartWidth_ = 0;
  int chartHeight_ = 0;
  int chartXCenter_ = 0;
  int chartYCenter_ = 0;
  int totalHeight3D_ = 0;
  std::array<int, 4> margins_{DefaultMarginLeft, DefaultMarginTop, DefaultMarginRight, DefaultMarginBottom};
  TDezUnits marginUnits_ = muPercent;
  TCursor savedCursor_ = crDefault;
  std::unique_ptr<TZoomPanning> panning_;
  std::array<int, 4> printMargins_{DefaultPrintMargin, DefaultPrintMargin, DefaultPrintMargin, DefaultPrintMargin};
  bool printProportional_ = true;
  std::unique_ptr<TDezShadow> shadow_;
  bool view3D_ = true;
  std::unique_ptr<TView3DOptions> view3DOptions_;
  int totalDepth3D_ = 0;
  TDezEventListeners listeners_;
  TRect chartRect_{};
  bool applyingRegion_ = false;
};

// Turns the panel's repaint switch off (or to Value) for a scope and puts
// it back as it was on every path.
class TRepaintSwitch {
 public:
  explicit TRepaintSwitch(TCustomDezPanel& Panel, bool Value = false)
      : panel_(Panel), saved_(Panel.RepaintOnChange()) {
    panel_.SetRepaintOnChange(Value);
  }
  ~TRepaintSwitch() { panel_.SetRepaintOnChange(saved_); }
  TRepaintSwitch(const TRepaintSwitch&) = delete;
  TRepaintSwitch& operator=(const TRepaintSwitch&) = delete;

 private:
  TCustomDezPanel& panel_;
  bool saved_;
};

// The 3D canvas a new panel draws through (the raster canvas).
std::unique_ptr<TCanvas3D> CreateDefaultPanelCanvas();

}  // namespace plotvane
