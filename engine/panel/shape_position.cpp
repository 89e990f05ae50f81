/*
 * Lets a shape be placed by hand: writing Left or Top turns custom placement on, moves the
 * rectangle and asks for a repaint if the value differs.
 */
#include "engine/panel/shape_position.h"

namespace plotvane {

void TDezCustomShapePosition::SetLeft(int Value) {
  // Comes before the comparison, so writing the current value still pins the shape.
  SetCustomPosition(true);
  if (Value == ShapeRect.Left) return;
  ShapeRect.Left = Value;
  RequestRepaint();
}

void TDezCustomShapePosition::SetTop(int Value) {
  SetCustomPosition(true);
  if (Value == ShapeRect.Top) return;
  ShapeRect.Top = Value;
  RequestRepaint();
}

void TDezCustomShapePosition::Assign(const TPersistent& Source) {
  if (const auto* s = dynamic_cast<const TDezCustomShapePosition*>(&Source)) {
    if (s == this) return;
    customPosition_ = s->customPosition_;
    if (customPosition_) {
      ShapeRect.Left = s->ShapeRect.Left;
      ShapeRect.Top = s->ShapeRect.Top;
    }
  }
  TDezCustomShape::Assign(Source);
}

}  // namespace plotvane
