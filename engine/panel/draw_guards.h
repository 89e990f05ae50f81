#pragma once
// Scope guards for the paired canvas sections of a drawing, so that an
// exception thrown half-way never leaves a canvas inside a section: every
// begin is matched by its end on every path.
//
// On the normal path a guard's Finish() runs the closing step, and errors of
// that step reach the caller. When the scope is left by an exception the
// destructor runs the closing step instead and drops any error of its own:
// the first error is the one reported.

#include <exception>
#include <memory>
#include <utility>

#include "canvas/blend.h"
#include "canvas/canvas_contract.h"
#include "canvas/geometry.h"
#include "canvas/gradient.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

// BeginNoRotation now, EndNoRotation on leaving (unless not Active).
class TNoRotationSection {
 public:
  explicit TNoRotationSection(TCanvas3D& Canvas, bool Active = true) : canvas_(Active ? &Canvas : nullptr) {
    if (canvas_) canvas_->BeginNoRotation();
  }
  ~TNoRotationSection() {
    try {
      Finish();
    } catch (...) {
    }
  }
  TNoRotationSection(const TNoRotationSection&) = delete;
  TNoRotationSection& operator=(const TNoRotationSection&) = delete;
  void Finish() {
    if (!canvas_) return;
    TCanvas3D* c = std::exchange(canvas_, nullptr);
    c->EndNoRotation();
  }

 private:
  TCanvas3D* canvas_;
};

// Removes a clip on leaving, once one was set with Clipped().
class TClipSection {
 public:
  explicit TClipSection(TDezCanvas& Canvas) : canvas_(&Canvas) {}
  ~TClipSection() {
    if (!clipped_) return;
    try {
      canvas_->RemoveClip();
    } catch (...) {
    }
  }
  TClipSection(const TClipSection&) = delete;
  TClipSection& operator=(const TClipSection&) = delete;
  // The caller has just set a clip.
  void Clipped() { clipped_ = true; }
  void Finish() {
    if (!clipped_) return;
    clipped_ = false;
    canvas_->RemoveClip();
  }

 private:
  TDezCanvas* canvas_;
  bool clipped_ = false;
};

// A blend begun with BeginBlend, ended with EndBlend on every path.
class TBlendSection {
 public:
  TBlendSection(TDezCanvas& Canvas, const TRect& Rect, int Transparency)
      : canvas_(&Canvas), blend_(Canvas.BeginBlend(Rect, Transparency)), open_(true) {}
  // Takes over a blend the caller has begun; none leaves nothing to end.
  TBlendSection(TDezCanvas& Canvas, std::unique_ptr<TDezBlend> Blend)
      : canvas_(&Canvas), blend_(std::move(Blend)), open_(blend_ != nullptr) {}
  ~TBlendSection() {
    if (!open_) return;
    try {
      canvas_->EndBlend(std::move(blend_));
    } catch (...) {
    }
  }
  TBlendSection(const TBlendSection&) = delete;
  TBlendSection& operator=(const TBlendSection&) = delete;
  void Finish() {
    if (!open_) return;
    open_ = false;
    canvas_->EndBlend(std::move(blend_));
  }

 private:
  TDezCanvas* canvas_;
  std::unique_ptr<TDezBlend> blend_;
  bool open_;
};

// For a whole drawing: when the scope is left by an exception, a clip the
// drawing still holds (Clipped set) is removed, rotation sections left open
// since the guard began are closed and the canvas goes back to its default
// pen, brush and font, so that the next drawing starts clean. On the normal
// path it does nothing.
class TDrawingRestore {
 public:
  TDrawingRestore(TCanvas3D& Canvas, bool& Clipped)
      : canvas_(Canvas), clipped_(Clipped), noRotation_(Canvas.NoRotationDepth()),
        exceptions_(std::uncaught_exceptions()) {}
  ~TDrawingRestore() {
    if (std::uncaught_exceptions() == exceptions_) return;
    try {
      if (clipped_) {
        clipped_ = false;
        canvas_.RemoveClip();
      }
      while (canvas_.NoRotationDepth() > noRotation_) canvas_.EndNoRotation();
      canvas_.ResetToDefaults();
    } catch (...) {
    }
  }
  TDrawingRestore(const TDrawingRestore&) = delete;
  TDrawingRestore& operator=(const TDrawingRestore&) = delete;

 private:
  TCanvas3D& canvas_;
  bool& clipped_;
  int noRotation_;
  int exceptions_;
};

}  // namespace plotvane
