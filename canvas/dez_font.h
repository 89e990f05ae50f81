#pragma once
// TDezFont: the engine's font. Adds inter-character spacing, an outline
// pen, a shadow and a gradient to the class library's font. The three parts
// are created on first read (or assignment) and report to the font's change
// handler.

#include <memory>

#include "canvas/chart_pen.h"
#include "canvas/gradient.h"
#include "canvas/shadow.h"
#include "platform/gdi/graphics_objects.h"

namespace plotvane {

class TDezCanvas;

class TDezFont : public TFont {
 public:
  // Black, charset 1, the canvas unit's default name and size.
  explicit TDezFont(TNotifyEvent ChangeHandler = {});
  ~TDezFont() override;

  // Extra pixels between characters.
  int InterCharSize() const { return interCharSize_; }
  void SetInterCharSize(int Value);

  // Created on first read.
  TChartHiddenPen& OutLine();
  TDezShadow& Shadow();
  TDezFontGradient& Gradient();
  // None frees the part; otherwise it is created if needed and takes a copy.
  void SetOutLine(const TChartPen* Value);
  void SetShadow(const TDezShadow* Value);
  void SetGradient(const TCustomDezGradient* Value);
  // The parts when they exist; never create them.
  TChartHiddenPen* OutLineIfAny() const { return outLine_.get(); }
  TDezShadow* ShadowIfAny() const { return shadow_.get(); }
  TDezFontGradient* GradientIfAny() const { return gradient_.get(); }

  // Storing rules against the factory values and the unit defaults.
  TFontStyles FactoryStyle() const { return factoryStyle_; }
  void SetFactoryStyle(TFontStyles Value) { factoryStyle_ = Value; }
  TColor FactoryColor() const { return factoryColor_; }
  void SetFactoryColor(TColor Value) { factoryColor_ = Value; }
  bool IsSizeStored() const;
  bool IsNameStored() const;
  bool IsStyleStored() const { return Style() != factoryStyle_; }
  bool IsColorStored() const { return Color() != factoryColor_; }

  // The canvas the font was applied to last (identity only; never
  // dereferenced by the font).
  const TDezCanvas* LastCanvas() const { return lastCanvas_; }
  void SetLastCanvas(const TDezCanvas* Canvas) { lastCanvas_ = Canvas; }

  // Expires when the font is destroyed, so a canvas that still remembers
  // the font as its current one can tell it is gone.
  std::weak_ptr<const void> LifeToken() const { return life_; }

  // From a TDezFont: gradient, spacing, outline and shadow (created or
  // freed to match), then the class-library font's properties.
  void Assign(const TPersistent& Source) override;

 private:
  int interCharSize_ = 0;
  std::unique_ptr<TChartHiddenPen> outLine_;
  std::unique_ptr<TDezShadow> shadow_;
  std::unique_ptr<TDezFontGradient> gradient_;
  TFontStyles factoryStyle_;
  TColor factoryColor_ = clBlack;
  const TDezCanvas* lastCanvas_ = nullptr;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace plotvane
