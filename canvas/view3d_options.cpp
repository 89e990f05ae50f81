/*
 * Computes the slant factor of the orthogonal view and copies one set of view settings into
 * another.
 */
#include "canvas/view3d_options.h"

#include <cmath>
#include <numbers>

namespace plotvane {

double TView3DOptions::GetOrthoTangent() const {
  if (!orthogonal_) return 1.0;
  double angle = orthoAngle_;
  // Folds 135 to 45, so both give a tangent of 1 and not -1.
  if (angle > 90) angle = 180 - angle;
  return std::tan(angle * std::numbers::pi / 180.0);
}

void TView3DOptions::Assign(const TPersistent& Source) {
  const auto* s = dynamic_cast<const TView3DOptions*>(&Source);
  // parent_ is left alone: the target keeps its own panel.
  if (!s) return;
  elevation_ = s->elevation_;
  fontZoom_ = s->fontZoom_;
  horizOffset_ = s->horizOffset_;
  orthogonal_ = s->orthogonal_;
  orthoAngle_ = s->orthoAngle_;
  perspective_ = s->perspective_;
  rotation_ = s->rotation_;
  tilt_ = s->tilt_;
  vertOffset_ = s->vertOffset_;
  zoom_ = s->zoom_;
  zoomText_ = s->zoomText_;
}

}  // namespace plotvane
