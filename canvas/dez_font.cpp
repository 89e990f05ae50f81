/*
 * Extends the class library's font with spacing and three parts that the font owns and builds on
 * demand. Each part gets a handler that captures the font and looks up OnChange at the time of the
 * call, so replacing the font's handler later needs no rewiring. Setters that take a pointer free
 * the part on null and otherwise copy into it; Assign matches all parts to the source before the
 * base class copies the rest.
 */
#include "canvas/dez_font.h"

#include <utility>

#include "canvas/default_font.h"

namespace plotvane {

TDezFont::TDezFont(TNotifyEvent ChangeHandler) {
  SetColor(clBlack);
  SetCharset(1);
  SetName(DefaultFontName());
  SetSize(DefaultFontSize());
  // Installed last, so the setters above run before the caller's handler is in place.
  OnChange = std::move(ChangeHandler);
}

TDezFont::~TDezFont() = default;

void TDezFont::SetInterCharSize(int Value) {
  if (Value == interCharSize_) return;
  interCharSize_ = Value;
  Changed();
}

TChartHiddenPen& TDezFont::OutLine() {
  if (!outLine_) {
    // The part reports to the font's handler as it stands when it changes.
    outLine_ = std::make_unique<TChartHiddenPen>([this](TObject* Sender) {
      if (OnChange) OnChange(Sender);
    });
  }
  return *outLine_;
}

TDezShadow& TDezFont::Shadow() {
  if (!shadow_) {
    shadow_ = std::make_unique<TDezShadow>([this](TObject* Sender) {
      if (OnChange) OnChange(Sender);
    });
  }
  return *shadow_;
}

TDezFontGradient& TDezFont::Gradient() {
  if (!gradient_) {
    gradient_ = std::make_unique<TDezFontGradient>([this](TObject* Sender) {
      if (OnChange) OnChange(Sender);
    });
  }
  return *gradient_;
}

void TDezFont::SetOutLine(const TChartPen* Value) {
  if (!Value) {
    if (!outLine_) return;
    outLine_.reset();
    Changed();
    return;
  }
  if (Value != outLine_.get()) OutLine().Assign(*Value);  // notifies
}

void TDezFont::SetShadow(const TDezShadow* Value) {
  if (!Value) {
    if (!shadow_) return;
    shadow_.reset();
  } else if (Value != shadow_.get()) {
    Shadow().Assign(*Value);
  }
  Changed();
}

void TDezFont::SetGradient(const TCustomDezGradient* Value) {
  if (!Value) {
    if (!gradient_) return;
    gradient_.reset();
  } else if (Value != gradient_.get()) {
    Gradient().Assign(*Value);
  }
  // The gradient's Assign copies fields without notifying, so the font reports the change itself,
  // even when Value is its own gradient.
  Changed();
}

bool TDezFont::IsSizeStored() const { return Size() != DefaultFontSize(); }
bool TDezFont::IsNameStored() const { return Name() != DefaultFontName(); }

void TDezFont::Assign(const TPersistent& Source) {
  if (const auto* f = dynamic_cast<const TDezFont*>(&Source)) {
    if (f != this) {
      // Parts are matched silently; the font's own assignment below
      // notifies once.
      if (f->gradient_) {
        Gradient().Assign(*f->gradient_);
      } else {
        gradient_.reset();
      }
      interCharSize_ = f->interCharSize_;
      if (f->outLine_) {
        TChartHiddenPen& pen = OutLine();
        // The handler is parked while the pen copies, because the pen's own notification would
        // reach the font's listener halfway through. The explicit null matters: a moved-from
        // handler is not certain to be empty.
        auto handler = std::move(pen.OnChange);
        pen.OnChange = nullptr;
        pen.Assign(*f->outLine_);
        pen.OnChange = std::move(handler);
      } else {
        outLine_.reset();
      }
      if (f->shadow_) {
        Shadow().Assign(*f->shadow_);
      } else {
        shadow_.reset();
      }
    }
  }
  // Also reached for a source that is not a TDezFont, in which case spacing and parts stay as they
  // were.
  TFont::Assign(Source);
}

}  // namespace plotvane
