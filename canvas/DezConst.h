#pragma once
// The message table: the engine's and the canvas' user-visible texts and
// default formats, read by identity.
//
//   DezConstInitialize();                       // at library start-up
//   throw AxisException(DezMsg(DezMessage::AxisIncrementNegative));
//   Format(DezMsg(DezMessage::Chart3DPercent), {1, 100});
//   DezConstFinalize();                         // at library unload
//
// Start-up and shut-down are counted: the first DezConstInitialize fills
// every entry, the DezConstFinalize that matches it clears every entry (the
// file extension too); the calls in between only count. Before start-up
// every entry but the extension ("dez") is empty. After start-up the table
// is read-only, so any thread may read it.
//
// The table carries the entries the system reads, the file extension and the
// four texts joined from it; texts of editors and dialogs this system does
// not have are left out.

#include <string>

namespace plotvane {

// One list gives the identities and the constant texts; the order is free.
#define PV_DEZ_CONSTANT_MESSAGES(X)                                                     \
  /* errors of the axes */                                                              \
  X(AxisIncrementNegative, "Axis increment must be >= 0")                               \
  X(AxisMinMax, "Axis Minimum Value must be <= Maximum")                                \
  X(AxisMaxMin, "Axis Maximum Value must be >= Minimum")                                \
  X(AxisLogBase, "Axis Logarithmic Base should be <> 1 and > 0")                        \
  X(AxisLogDateTime, "DateTime Axis cannot be Logarithmic")                             \
  X(AxisLogNotPositive, "Logarithmic Axis Min and Max values should be >= 0")           \
  X(AxisLabelSeparation, "Labels Separation % must be greater than 0")                  \
  /* errors of the panel, series, legend and pointer */                                 \
  X(MaxPointsPerPage, "MaxPointsPerPage must be >= 0")                                  \
  X(Chart3DPercent, "3D effect percent must be between %d and %d")                      \
  X(CircularSeries, "Circular Series dependences are not allowed")                      \
  X(NoParentChartDataSource, "No ParentChart to validate DataSource")                   \
  X(InvalidDataSource, "No valid DataSource: %s")                                       \
  X(FillSampleValues, "FillSampleValues NumValues must be > 0")                         \
  X(SeriesDeleteOutOfBounds, "Series Delete: ValueIndex %d out of bounds (0 to %d).")   \
  X(FunctionPeriod, "Function Period should be >= 0")                                   \
  X(LegendFirstValue, "First Legend Value must be > 0")                                 \
  X(PointerSize, "Pointer size must be greater than zero")                              \
  /* default formats and mark texts */                                                  \
  X(DefValueFormat, "#,##0.###")                                                        \
  X(DefPercentFormat, "##0.## %")                                                       \
  X(PercentOf, "%s of %s")                                                              \
  X(PercentOfMultiLine, "%s\rof %s")                                                    \
  /* series and value-list names, sample labels */                                      \
  X(SeriesTitle, "Series")                                                              \
  X(ValuesX, "X")                                                                       \
  X(ValuesY, "Y")                                                                       \
  X(ValuesBar, "Bar")                                                                   \
  X(ValuesPie, "Pie")                                                                   \
  X(ValuesAngle, "Angle")                                                               \
  X(PieOther, "Other")                                                                  \
  X(SampleCars, "Cars")                                                                 \
  X(SamplePhones, "Phones")                                                             \
  X(SampleTables, "Tables")                                                             \
  X(SampleMonitors, "Monitors")                                                         \
  X(SampleLamps, "Lamps")                                                               \
  X(SampleKeyboards, "Keyboards")                                                       \
  X(SampleBikes, "Bikes")                                                               \
  X(SampleChairs, "Chairs")                                                             \
  X(GalleryExtended, "Extended")                                                        \
  /* the canvas' default font */                                                        \
  X(DefaultFontSize, "8")                                                               \
  X(DefaultFontName, "Arial")                                                           \
  /* the VML export format */                                                           \
  X(VmlDescription, "as &VML (HTM)")                                                    \
  X(VmlFilter, "VML files (*.htm)|*.htm")                                               \
  /* gallery sub-style names */                                                         \
  X(GalleryNormal, "Normal")                                                            \
  X(GalleryNoBorder, "No Border")                                                       \
  X(GalleryColors, "Colors")                                                            \
  X(GalleryFilled, "Filled")                                                            \
  X(GalleryMarks, "Marks")                                                              \
  X(GalleryStairs, "Stairs")                                                            \
  X(GalleryPoints, "Points")                                                            \
  X(GalleryHeight, "Height")                                                            \
  X(GalleryHollow, "Hollow")                                                            \
  X(GalleryPoint2D, "Point 2D")                                                         \
  X(GalleryTriangle, "Triangle")                                                        \
  X(GalleryStar, "Star")                                                                \
  X(GalleryCircle, "Circle")                                                            \
  X(GalleryDownTriangle, "Down Tri.")                                                   \
  X(GalleryCross, "Cross")                                                              \
  X(GalleryDiamond, "Diamond")                                                          \
  X(GalleryNoLines, "No Lines")                                                         \
  X(GalleryStack, "Stack")                                                              \
  X(GalleryStack100, "Stack 100%")                                                      \
  X(GalleryPyramid, "Pyramid")                                                          \
  X(GalleryEllipse, "Ellipse")                                                          \
  X(GalleryInvPyramid, "Inv. Pyramid")                                                  \
  X(GallerySides, "Sides")                                                              \
  X(GallerySideAll, "Side All")                                                         \
  X(GalleryPatterns, "Patterns")                                                        \
  X(GalleryExploded, "Exploded")                                                        \
  X(GalleryShadow, "Shadow")                                                            \
  X(GallerySemiPie, "Semi Pie")                                                         \
  X(GalleryGradient, "Gradient")                                                        \
  X(GallerySelfStacked, "Self Stacked")                                                 \
  X(GalleryDarkBorder, "Dark Border")                                                   \
  X(GalleryOutline, "Outline")

enum class DezMessage : int {
#define PV_DEZ_ENUM(name, text) name,
  PV_DEZ_CONSTANT_MESSAGES(PV_DEZ_ENUM)
#undef PV_DEZ_ENUM
  // The chart file extension, "dez" even before start-up, and the texts
  // joined from it at start-up (nothing reads the joined ones):
  ChartFileExtension,
  InvalidChartFile,  // "Invalid Chart in *.dez file"
  WrongFileFormat,   // "Wrong *.dez file format"
  EmptyFile,         // "Empty *.dez file"
  ChartFileFilter,   // "Chart files (*.dez)|*.dez"
  Count
};

inline constexpr int DezMessageCount = static_cast<int>(DezMessage::Count);

// The entry's current text; an identity outside the table reads as empty.
const std::string& DezMsg(DezMessage id);

void DezConstInitialize();
void DezConstFinalize();

}  // namespace plotvane
