/*
 * Checks the 3D view options against fixed defaults, then watches their parent through a panel
 * that counts repaint requests. Setting the value already held must leave the count alone, while a
 * new value must raise it by one. Assign must copy the settings without a repaint and keep the
 * target's own parent. The last test pins the tangent for several angles, with the orthogonal view
 * on and off.
 */
#include "canvas/view3d_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace plotvane {
namespace {

struct CountingPanel : IRepaintTarget {
  int invalidations = 0;
  void Invalidate() override { ++invalidations; }
};

TEST(View3DOptions, Defaults) {
  const TView3DOptions o;
  EXPECT_EQ(o.Elevation(), 345);
  EXPECT_EQ(o.FontZoom(), 100);
  EXPECT_EQ(o.HorizOffset(), 0);
  EXPECT_TRUE(o.Orthogonal());
  EXPECT_EQ(o.OrthoAngle(), 45);
  EXPECT_EQ(o.Perspective(), 15);
  EXPECT_EQ(o.Rotation(), 345);
  EXPECT_EQ(o.Tilt(), 0);
  EXPECT_EQ(o.VertOffset(), 0);
  EXPECT_EQ(o.Zoom(), 100);
  EXPECT_TRUE(o.ZoomText());
  EXPECT_EQ(o.Parent(), nullptr);
}

TEST(View3DOptions, EverySetterRepaintsOnceOnChangeOnly) {
  struct Setter {
    const char* name;
    // The same call repeats the default a new object holds and the other call departs from it, so
    // a default that changes has to be changed here as well as in the Defaults test.
    std::function<void(TView3DOptions&)> same, other;
  } setters[] = {
      {"Elevation", [](auto& o) { o.SetElevation(345); }, [](auto& o) { o.SetElevation(10); }},
      {"FontZoom", [](auto& o) { o.SetFontZoom(100); }, [](auto& o) { o.SetFontZoom(150); }},
      {"HorizOffset", [](auto& o) { o.SetHorizOffset(0); }, [](auto& o) { o.SetHorizOffset(-4); }},
      {"Orthogonal", [](auto& o) { o.SetOrthogonal(true); }, [](auto& o) { o.SetOrthogonal(false); }},
      {"OrthoAngle", [](auto& o) { o.SetOrthoAngle(45); }, [](auto& o) { o.SetOrthoAngle(135); }},
      {"Perspective", [](auto& o) { o.SetPerspective(15); }, [](auto& o) { o.SetPerspective(0); }},
      {"Rotation", [](auto& o) { o.SetRotation(345); }, [](auto& o) { o.SetRotation(0); }},
      {"Tilt", [](auto& o) { o.SetTilt(0); }, [](auto& o) { o.SetTilt(30); }},
      {"VertOffset", [](auto& o) { o.SetVertOffset(0); }, [](auto& o) { o.SetVertOffset(7); }},
      {"Zoom", [](auto& o) { o.SetZoom(100); }, [](auto& o) { o.SetZoom(200); }},
      {"ZoomText", [](auto& o) { o.SetZoomText(true); }, [](auto& o) { o.SetZoomText(false); }},
  };
  for (const auto& s : setters) {
    CountingPanel panel;
    TView3DOptions o(&panel);
    s.same(o);
    EXPECT_EQ(panel.invalidations, 0) << s.name;
    s.other(o);
    EXPECT_EQ(panel.invalidations, 1) << s.name;
    s.other(o);
    EXPECT_EQ(panel.invalidations, 1) << s.name;
  }
}

TEST(View3DOptions, AssignCopiesSilentlyAndIgnoresOtherClasses) {
  CountingPanel panel;
  TView3DOptions source;
  // Each value set here differs from its default, so a setting that Assign leaves out shows up in
  // the target.
  source.SetElevation(10);
  source.SetRotation(20);
  source.SetTilt(30);
  source.SetZoom(150);
  source.SetOrthogonal(false);
  source.SetZoomText(false);
  source.SetFontZoom(80);
  TView3DOptions target(&panel);
  target.Assign(source);
  EXPECT_EQ(panel.invalidations, 0);
  EXPECT_EQ(target.Elevation(), 10);
  EXPECT_EQ(target.Rotation(), 20);
  EXPECT_EQ(target.Tilt(), 30);
  EXPECT_EQ(target.Zoom(), 150);
  EXPECT_FALSE(target.Orthogonal());
  EXPECT_FALSE(target.ZoomText());
  EXPECT_EQ(target.FontZoom(), 80);
  EXPECT_EQ(target.Parent(), &panel);

  // An object of another class brings no view settings; Assign has to accept it without throwing
  // and keep what the target holds.
  const TPersistent other;
  EXPECT_NO_THROW(target.Assign(other));
  EXPECT_EQ(target.Elevation(), 10);
}

TEST(View3DOptions, OrthoTangent) {
  TView3DOptions o;
  EXPECT_NEAR(o.GetOrthoTangent(), 1.0, 1e-12);
  // The tangent of 135 degrees is -1, yet 1 is expected: the sign is dropped.
  o.SetOrthoAngle(135);
  EXPECT_NEAR(o.GetOrthoTangent(), 1.0, 1e-12);
  o.SetOrthoAngle(60);
  EXPECT_NEAR(o.GetOrthoTangent(), std::sqrt(3.0), 1e-12);
  // With the orthogonal view off the result is 1 whatever the angle; the tangent of 89 degrees
  // would be about 57.3.
  o.SetOrthogonal(false);
  EXPECT_EQ(o.GetOrthoTangent(), 1.0);
  o.SetOrthoAngle(89);
  EXPECT_EQ(o.GetOrthoTangent(), 1.0);
}

}  // namespace
}  // namespace plotvane
