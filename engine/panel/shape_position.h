#pragma once
// TDezCustomShapePosition: a framed shape that the user may place himself.
// With CustomPosition the box stays where Left and Top put it and takes no
// room from the chart rectangle. Base of the legend and the titles.

#include "engine/panel/custom_shape.h"

namespace plotvane {

class TDezCustomShapePosition : public TDezCustomShape {
 public:
  using TDezCustomShape::TDezCustomShape;

  bool CustomPosition() const { return customPosition_; }
  void SetCustomPosition(bool Value) { ChangeBool(customPosition_, Value); }
  bool IsCustomPositionStored() const { return customPosition_; }
  // The Left and Top of the shape's bounds; writing either also sets
  // CustomPosition.
  int Left() const { return ShapeRect.Left; }
  void SetLeft(int Value);
  int Top() const { return ShapeRect.Top; }
  void SetTop(int Value);

  // CustomPosition and, when it is set, Left and Top; then the shape.
  void Assign(const TPersistent& Source) override;

 private:
  bool customPosition_ = false;
};

}  // namespace plotvane
