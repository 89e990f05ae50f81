/*
 * Paints a panel through a replaceable 3D canvas and turns property changes into repaints and
 * events. Paint first tries the canvas' buffer and otherwise goes through Draw, which begins the
 * canvas, derives the chart rectangle from frame and margins, calls DrawContents and ends the
 * canvas. Bitmaps and metafiles reuse Draw with buffering switched off. Property changes meet in
 * Invalidate, which repaintOnChange_ can silence, and listeners are told through BroadcastEvent.
 */
#include "engine/panel/dez_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/panel/draw_guards.h"
#include "platform/base/rounding.h"
#include "platform/controls/screen.h"
#include "platform/gdi/canvas.h"
#include "platform/picture/metafile.h"

namespace plotvane {

TCustomPanelNoCaption::TCustomPanelNoCaption(TComponent* Owner) : TCustomPanel(Owner) {
  // With csSetCaption off, the control's name is not copied into its caption.
  SetControlStyle(csSetCaption, false);
}

// ---------------------------------------------------------------- life

TCustomDezPanel::TCustomDezPanel(TComponent* Owner) : TCustomPanelNoCaption(Owner) {
  auto handler = [this](TObject* Sender) { PartChanged(Sender); };
  border_ = std::make_unique<TChartHiddenPen>();
  border_->SetEndStyle(esFlat);
  // Attached after SetEndStyle, so the border's initial setup reports nothing. The shadow has its
  // handler from the start, and a report from it can arrive while canvas_ is still null;
  // Invalidate tests for that.
  border_->OnChange = handler;
  panning_ = std::make_unique<TZoomPanning>();
  shadow_ = std::make_unique<TDezShadow>(handler);
  shadow_->SetSize(0);
  view3DOptions_ = std::make_unique<TView3DOptions>(this);
  canvas_ = CreateDefaultPanelCanvas();
  canvas_->AttachCanvas(ControlCanvasIfAny());
  canvas_->ResetToDefaults();
  savedCursor_ = Cursor();
  SetBounds(Left(), Top(), 400, 250);
}

TCustomDezPanel::~TCustomDezPanel() {
  // Set first because BroadcastEvent returns at once in this state, so it calls no listener during
  // tear-down.
  SetState(csDestroying, true);
  listeners_.Clear();
}

// ---------------------------------------------------------------- virtuals

TColor TCustomDezPanel::GetBackgroundColor() const { return Color(); }

void TCustomDezPanel::DrawContents(const TRect& Bounds) { (void)Bounds; }

void TCustomDezPanel::PartChanged(TObject* Sender) {
  (void)Sender;
  Invalidate();
}

TRect TCustomDezPanel::GetPanelRect() const {
  // Without a parent there is no client area to ask for, so the stored size serves;
  // CreateChartBitmap can thus size its picture for a panel that was never placed.
  if (HasParent()) return ClientRect();
  return TRect{0, 0, Width(), Height()};
}

int TCustomDezPanel::FrameWidth() const {
  // Summed in 64 bits and clamped, so large widths cannot overflow. A border width of 2, two
  // bevels of width 1 and a visible pen of width 1 give 5.
  std::int64_t f = BorderWidth();
  if (BevelInner() != bvNone) f += BevelWidth();
  if (BevelOuter() != bvNone) f += BevelWidth();
  if (border_->Visible()) f += border_->Width();
  return ClampToInt(f);
}

void TCustomDezPanel::Draw(TCanvas& UserCanvas, const TRect& Rect) {
  TCanvas3D& canvas = *canvas_;
  // All that follows is measured from the bounds BeginDraw returns, not from Rect, while EndDraw
  // gets the caller's Rect again.
  chartBounds_ = canvas.BeginDraw(&UserCanvas, view3DOptions_.get(), Color(), view3D_, Rect);
  // The canvas is never left between BeginDraw and EndDraw.
  TScopeExit endDraw([&] { canvas.EndDraw(&UserCanvas, ControlCanvasIfAny(), Rect); });

  const std::int64_t f = FrameWidth();
  const std::int64_t w = static_cast<std::int64_t>(chartBounds_.Right) - chartBounds_.Left;
  const std::int64_t h = static_cast<std::int64_t>(chartBounds_.Bottom) - chartBounds_.Top;
  std::int64_t ml = margins_[0], mt = margins_[1], mr = margins_[2], mb = margins_[3];
  // Percent margins refer to the full bounds before the frame is taken off, with integer division:
  // 3 percent of a 250 high chart is 7. The frame width is then added to either kind.
  if (marginUnits_ == muPercent) {
    ml = ml * w / 100;
    mr = mr * w / 100;
    mt = mt * h / 100;
    mb = mb * h / 100;
  }
  chartRect_ = TRect{ClampToInt(chartBounds_.Left + f + ml), ClampToInt(chartBounds_.Top + f + mt),
                     ClampToInt(chartBounds_.Right - f - mr), ClampToInt(chartBounds_.Bottom - f - mb)};
  RecalcChartRect();
  DrawContents(chartBounds_);
  endDraw.Finish();
}

void TCustomDezPanel::RecalcChartRect() {
  TRect& r = chartRect_;
  r.Left = std::max(r.Left, chartBounds_.Left);
  r.Top = std::max(r.Top, chartBounds_.Top);
  // A crossed rectangle becomes one pixel wide, while one of zero width takes the panel's full
  // width: with Left 10, a Right of 8 becomes 11 and a Right of 10 becomes 10 plus Width().
  if (r.Right < r.Left) {
    r.Right = ClampToInt(static_cast<std::int64_t>(r.Left) + 1);
  } else if (r.Right == r.Left) {
    r.Right = ClampToInt(static_cast<std::int64_t>(r.Left) + Width());
  }
  if (r.Bottom < r.Top) {
    r.Bottom = ClampToInt(static_cast<std::int64_t>(r.Top) + 1);
  } else if (r.Bottom == r.Top) {
    r.Bottom = ClampToInt(static_cast<std::int64_t>(r.Top) + Height());
  }
  chartWidth_ = ClampToInt(static_cast<std::int64_t>(r.Right) - r.Left);
  chartHeight_ = ClampToInt(static_cast<std::int64_t>(r.Bottom) - r.Top);
  chartXCenter_ = ClampToInt((static_cast<std::int64_t>(r.Left) + r.Right) / 2);
  chartYCenter_ = ClampToInt((static_cast<std::int64_t>(r.Top) + r.Bottom) / 2);
}

// ---------------------------------------------------------------- border and bevels

void TCustomDezPanel::DrawBorderAndBevels(const TRect& Rect) {
  TCanvas3D& canvas = *canvas_;
  TNoRotationSection section(canvas);
  canvas.Brush().SetStyle(bsClear);
  TRect R = Rect;
  if (border_->Visible()) {
    canvas.ApplyPen(*border_);
    // Collects how far R still has to shrink after the border is drawn, so that the bevels start
    // further in.
    int inset = 0;
    if (border_->SmallDots()) {
      inset = 1;
    } else {
      const int w = border_->Width() - 1;
      if (w > 0) {
        const int h = w / 2;
        const int lead = h + (w % 2 != 0 ? 1 : 0);
        const int trail = h - (h % 2 != 0 ? 1 : 0);
        R.Left += lead;
        R.Top += lead;
        R.Right -= trail;
        R.Bottom -= trail;
        inset = trail;
      } else {
        inset = w;
      }
    }
    if (borderRound_ > 0) {
      --R.Right;
      --R.Bottom;
      canvas.RoundRect(R.Left, R.Top, R.Right, R.Bottom, borderRound_, borderRound_);
    } else {
      canvas.DrawRectangle(R);
      if (!border_->SmallDots()) ++inset;
    }
    R.Left += inset;
    R.Top += inset;
    R.Right -= inset;
    R.Bottom -= inset;
  }
  TPen& pen = canvas.Pen();
  // The border may have left a wide or dashed pen on the canvas; the bevels need a plain one-pixel
  // pen.
  pen.ClearHandle();
  pen.SetStyle(psSolid);
  pen.SetWidth(1);
  pen.SetMode(pmCopy);
  DrawBevelFrame(BevelOuter(), R, BevelWidth(), borderRound_);
  if (BorderWidth() > 0) {
    // Frames beyond half the rectangle would only paint over each other.
    const int w = BorderWidth();
    // For a rectangle 100 by 60 the limit is (100 + 1) / 2 + 1 = 51, so a border width of 1000
    // draws 51 frames and leaves a rest of 949.
    const std::int64_t half = (std::max<std::int64_t>(static_cast<std::int64_t>(R.Right) - R.Left,
                                                      static_cast<std::int64_t>(R.Bottom) - R.Top) + 1) / 2 + 1;
    const int drawn = static_cast<int>(std::min<std::int64_t>(w, std::max<std::int64_t>(half, 0)));
    canvas.DrawFrame3D(R, Color(), Color(), drawn);
    // The undrawn part is still taken off R, so the inner bevel is placed by the full border
    // width; saturating sums keep a huge width from overflowing.
    const int rest = w - drawn;
    R.Left = ClampToInt(static_cast<std::int64_t>(R.Left) + rest);
    R.Top = ClampToInt(static_cast<std::int64_t>(R.Top) + rest);
    R.Right = ClampToInt(static_cast<std::int64_t>(R.Right) - rest);
    R.Bottom = ClampToInt(static_cast<std::int64_t>(R.Bottom) - rest);
  }
  DrawBevelFrame(BevelInner(), R, BevelWidth(), borderRound_);
  section.Finish();
}

void TCustomDezPanel::DrawBevelFrame(TBevelCut Bevel, TRect& R, int BevelWidth, int BorderRound) {
  if (Bevel == bvNone) return;
  TCanvas3D& canvas = *canvas_;
  // A rounded bevel is a single outline in one colour instead of a two-coloured frame; R is still
  // reduced by the full bevel width.
  if (BorderRound > 0) {
    canvas.Pen().SetColor(Bevel == bvLowered ? clBtnShadow : clBtnHighlight);
    canvas.RoundRect(R.Left, R.Top, R.Right, R.Bottom, BorderRound, BorderRound);
    R.Left = ClampToInt(static_cast<std::int64_t>(R.Left) + BevelWidth);
    R.Top = ClampToInt(static_cast<std::int64_t>(R.Top) + BevelWidth);
    R.Right = ClampToInt(static_cast<std::int64_t>(R.Right) - BevelWidth);
    R.Bottom = ClampToInt(static_cast<std::int64_t>(R.Bottom) - BevelWidth);
    return;
  }
  // Lowered gives shadow then highlight, raised the reverse; any other cut gets highlight from
  // both tests and so a frame of one colour.
  const TColor topLeft = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
  const TColor bottomRight = Bevel == bvRaised ? clBtnShadow : clBtnHighlight;
  // Frames beyond half the rectangle would only paint over each other, so
  // a huge width costs no more than the rectangle's size.
  const std::int64_t half = (std::max<std::int64_t>(static_cast<std::int64_t>(R.Right) - R.Left,
                                                    static_cast<std::int64_t>(R.Bottom) - R.Top) + 1) / 2 + 1;
  const int drawn = static_cast<int>(std::min<std::int64_t>(BevelWidth, std::max<std::int64_t>(half, 0)));
  canvas.DrawFrame3D(R, topLeft, bottomRight, drawn);
  if (BevelWidth > drawn) {
    const int rest = BevelWidth - drawn;
    R.Left = ClampToInt(static_cast<std::int64_t>(R.Left) + rest);
    R.Top = ClampToInt(static_cast<std::int64_t>(R.Top) + rest);
    R.Right = ClampToInt(static_cast<std::int64_t>(R.Right) - rest);
    R.Bottom = ClampToInt(static_cast<std::int64_t>(R.Bottom) - rest);
  }
}

void TCustomDezPanel::ApplyContrastBrush(TColor Color, const TChartBrush& Brush, TColor BackColor) {
  // A pattern in its own background colour would be invisible: red on red is drawn in black, black
  // on black in white. Solid brushes keep their colour.
  if (Brush.Style() != bsSolid && Color == BackColor) Color = BackColor == clBlack ? clWhite : clBlack;
  canvas_->ApplyBrushColor(Brush, Color, BackColor);
}

bool TCustomDezPanel::BackgroundClipAllowed() const { return !canvas_->RendersFull3D(); }

// ---------------------------------------------------------------- other drawings

void TCustomDezPanel::DrawToPanelCanvas() { Draw(ControlCanvas(), ClientRect()); }

void TCustomDezPanel::DrawUnbuffered(TCanvas& UserCanvas, const TRect& Rect) {
  TCanvas3D& canvas = *canvas_;
  const bool old = canvas.GetBuffered();
  // The target is the caller's canvas, so the drawing goes to it without the buffer; the former
  // setting returns afterwards.
  canvas.SetBuffered(false);
  TScopeExit restore([&] { canvas.SetBuffered(old); });
  Draw(UserCanvas, Rect);
  restore.Finish();
}

std::unique_ptr<TBitmap> TCustomDezPanel::PaintToNewBitmap(TColor Color, const TRect& Rect,
                                                           TPixelFormat PixelFormat) {
  const int w = ClampToInt(std::max<std::int64_t>(0, static_cast<std::int64_t>(Rect.Right) - Rect.Left));
  const int h = ClampToInt(std::max<std::int64_t>(0, static_cast<std::int64_t>(Rect.Bottom) - Rect.Top));
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->SetPixelFormat(canvas_->RendersFull3D() ? pf24bit : PixelFormat);
  if (Color != clWhite) bitmap->Fill(Color);
  DrawUnbuffered(bitmap->Canvas(), Rect);
  return bitmap;
}

std::unique_ptr<TBitmap> TCustomDezPanel::CreateChartBitmap() {
  return PaintToNewBitmap(Color(), GetPanelRect(), pfDevice);
}

std::unique_ptr<TMetafile> TCustomDezPanel::CreateChartMetafile(bool Enhanced, const TRect& Rect) {
  // At least 1 by 1, unlike the bitmap, whose size may be 0.
  const int w = ClampToInt(std::max<std::int64_t>(1, static_cast<std::int64_t>(Rect.Right) - Rect.Left));
  const int h = ClampToInt(std::max<std::int64_t>(1, static_cast<std::int64_t>(Rect.Bottom) - Rect.Top));
  auto metafile = std::make_unique<TMetafile>();
  metafile->SetEnhanced(Enhanced);
  metafile->SetWidth(w);
  metafile->SetHeight(h);
  // The stand-in records pixels, so the chart goes to the metafile's origin.
  DrawToMetafileCanvas(metafile->Canvas(), TRect{0, 0, w, h});
  return metafile;
}

void TCustomDezPanel::DrawToMetafileCanvas(TCanvas& MetafileCanvas, const TRect& Rect) {
  TCanvas3D& canvas = *canvas_;
  const bool old = canvas.Metafiling();
  // Set around the whole nested drawing, so that the canvas is in metafile mode from BeginDraw to
  // EndDraw. Buffering is switched inside it and is restored first.
  canvas.SetMetafiling(true);
  TScopeExit restore([&] { canvas.SetMetafiling(old); });
  DrawUnbuffered(MetafileCanvas, Rect);
  restore.Finish();
}

void TCustomDezPanel::AssignTo(TPersistent& Dest) {
  if (auto* picture = dynamic_cast<TPicture*>(&Dest)) {
    // The picture takes over the new bitmap, while a graphic is assigned from a temporary one that
    // is freed at the end of the statement.
    picture->SetGraphic(std::unique_ptr<TGraphic>(CreateChartBitmap()));
    return;
  }
  if (auto* graphic = dynamic_cast<TGraphic*>(&Dest)) {
    graphic->Assign(*CreateChartBitmap());
    return;
  }
  throw EConvertError("Cannot assign a chart to this object");
}

std::unique_ptr<TCanvas3D> TCustomDezPanel::ReplaceCanvas(std::unique_ptr<TCanvas3D> NewCanvas) {
  if (!NewCanvas) throw EInvalidOperation("A chart panel needs a canvas");
  NewCanvas->AttachCanvas(ControlCanvasIfAny());
  std::unique_ptr<TCanvas3D> old = std::move(canvas_);
  if (old) {
    // canvas_ is null while the settings are copied, so nothing called from here may draw;
    // Invalidate tests for null. The repaint is asked for after the new canvas is in place.
    TRepaintSwitch hold(*this);
    NewCanvas->AssignSettings(*old);
  }
  canvas_ = std::move(NewCanvas);
  if (repaintOnChange_) Invalidate();
  // Ownership of the former canvas passes to the caller; dropping the result destroys it.
  return old;
}

void TCustomDezPanel::SetCanvasBuffered(bool Value) { canvas_->SetBuffered(Value); }

// ---------------------------------------------------------------- changes

void TCustomDezPanel::ChangeDouble(double& Variable, double Value) {
  // NaN never equals itself: storing NaN over NaN is no change.
  if (Variable == Value || (std::isnan(Variable) && std::isnan(Value))) return;
  Variable = Value;
  Invalidate();
}

void TCustomDezPanel::ChangeColor(TColor& Variable, TColor Value) {
  if (Variable == Value) return;
  Variable = Value;
  Invalidate();
}

void TCustomDezPanel::ChangeBoolean(bool& Variable, bool Value) {
  if (Variable == Value) return;
  Variable = Value;
  Invalidate();
}

void TCustomDezPanel::ChangeInteger(int& Variable, int Value) {
  if (Variable == Value) return;
  Variable = Value;
  Invalidate();
}

void TCustomDezPanel::ChangeText(std::string& Variable, const std::string& Value) {
  if (Variable == Value) return;
  Variable = Value;
  Invalidate();
}

void TCustomDezPanel::Invalidate() {
  // A request made while repainting is off is dropped and not remembered, so whoever turns it on
  // again has to ask anew.
  if (!repaintOnChange_) return;
  // Without this, Paint could put up the old picture from the canvas' buffer.
  if (canvas_) canvas_->Invalidate();
  TCustomPanelNoCaption::Invalidate();
}

void TCustomDezPanel::BroadcastEvent(TDezEvent& Event) {
  if (HasState(csDestroying)) return;
  Event.Sender = this;
  const bool mouse = dynamic_cast<TDezMouseEvent*>(&Event) != nullptr;
  // A listener may add or remove listeners while it handles the event: the
  // walk goes over the list as it was, skipping those taken out meanwhile,
  // so none is skipped because another left and none is called after it left.
  const std::vector<IPanelListener*> snapshot = listeners_.Items();
  for (IPanelListener* listener : snapshot) {
    if (listeners_.IndexOf(listener) < 0) continue;
    listener->HandleEvent(Event);
    // Only mouse events can be cut short; other events go to each listener that is still
    // registered.
    if (mouse && stopMouseBroadcast_) break;
  }
}

void TCustomDezPanel::BroadcastMouseEvent(TDezMouseEventKind Kind, TMouseButton Button, TShiftState Shift, int X,
                                          int Y) {
  if (listeners_.Count() == 0) return;
  TDezMouseEvent event;
  event.Event = Kind;
  event.Button = Button;
  event.Shift = Shift;
  event.X = X;
  event.Y = Y;
  // A stop asked for by an earlier event must not swallow this one.
  stopMouseBroadcast_ = false;
  BroadcastEvent(event);
}

// ---------------------------------------------------------------- properties

void TCustomDezPanel::SetBorderRound(int Value) {
  if (Value == borderRound_) return;
  ChangeInteger(borderRound_, Value);
  // During loading the region is left to Loaded, which applies it when the radius is above 0.
  if (!HasState(csLoading)) ApplyRoundRegion();
}

void TCustomDezPanel::SetMarginUnits(TDezUnits Value) {
  if (Value == marginUnits_) return;
  marginUnits_ = Value;
  Invalidate();
}

bool TCustomDezPanel::PrintMarginsStored() const {
  return std::any_of(printMargins_.begin(), printMargins_.end(), [](int m) { return m != DefaultPrintMargin; });
}

void TCustomDezPanel::SetView3D(bool Value) {
  if (Value == view3D_) return;
  ChangeBoolean(view3D_, Value);
  // Sent after the store, so listeners that ask for the 3D state see the new one.
  TDezView3DEvent event;
  BroadcastEvent(event);
}

bool TCustomDezPanel::Monochrome() const { return canvas_->GetMonochrome(); }

void TCustomDezPanel::SetMonochrome(bool Value) {
  if (Value == canvas_->GetMonochrome()) return;
  canvas_->SetMonochrome(Value);
  Invalidate();
}

void TCustomDezPanel::Assign(const TPersistent& Source) {
  const auto* p = dynamic_cast<const TCustomDezPanel*>(&Source);
  if (!p) {
    TPersistent::Assign(Source);
    return;
  }
  if (p == this) return;
  border_->Assign(*p->border_);
  SetBorderRound(p->borderRound_);
  canvas_->SetBuffered(p->canvas_->GetBuffered());
  printMargins_ = p->printMargins_;
  printProportional_ = p->printProportional_;
  margins_ = p->margins_;
  marginUnits_ = p->marginUnits_;
  SetMonochrome(p->Monochrome());
  shadow_->Assign(*p->shadow_);
  view3D_ = p->view3D_;
  view3DOptions_->Assign(*p->view3DOptions_);
  SetColor(p->Color());
  Invalidate();
}

bool TCustomDezPanel::ReadStoredProperty(std::string_view Name, const TStoredPropertyValue& Value) {
  if (Name == "BorderStyle") {
    const auto* text = std::get_if<std::string>(&Value);
    // Anything but the text bsSingle hides the border, including a value that is not text.
    border_->SetVisible(text && *text == "bsSingle");
    return true;
  }
  if (Name == "PrintMargins") {
    // A list of another length is ignored and the margins stay, but the name still counts as
    // known.
    if (const auto* list = std::get_if<std::vector<int>>(&Value); list && list->size() == 4) {
      printMargins_ = {(*list)[0], (*list)[1], (*list)[2], (*list)[3]};
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- window behaviour

void TCustomDezPanel::ApplyRoundRegion() {
  // Resize calls this method too; the flag stops a second entry should SetWindowRegion cause a
  // resize. The scope exit clears it on the early return as well.
  if (applyingRegion_) return;
  applyingRegion_ = true;
  TScopeExit done([this] { applyingRegion_ = false; });
  if (!HasParent()) return;
  if (borderRound_ > 0) {
    SetWindowRegion(TWindowRegion{TRect{0, 0, Width(), Height()}, borderRound_, borderRound_});
  } else {
    SetWindowRegion(std::nullopt);
  }
}

void TCustomDezPanel::Paint() {
  // A full draw happens only when RepaintFromBuffer reports that it could not serve the request.
  if (!canvas_->RepaintFromBuffer()) DrawToPanelCanvas();
}

void TCustomDezPanel::Loaded() {
  TCustomPanelNoCaption::Loaded();
  savedCursor_ = Cursor();
  if (borderRound_ > 0) ApplyRoundRegion();
}

void TCustomDezPanel::Resize() {
  TCustomPanelNoCaption::Resize();
  // The rounded region is built from Width() and Height(), so a new size needs a new region.
  if (!HasState(csLoading)) ApplyRoundRegion();
}

void TCustomDezPanel::CreateParams(TCreateParams& Params) {
  TCustomPanelNoCaption::CreateParams(Params);
  // With no background colour, the extended style makes Windows paint this window after the
  // siblings beneath it, so they can show through.
  if (Color() == clNone) Params.ExStyle |= WS_EX_TRANSPARENT;
}

}  // namespace plotvane
