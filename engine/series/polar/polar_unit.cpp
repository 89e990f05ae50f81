// The polar unit's start-up and shut-down.

#include <string>

#include "canvas/DezConst.h"
#include "engine/DezPolar.h"
#include "engine/chart/series_registry.h"

namespace plotvane {

namespace {
// Read through references by the registry; fixed after start-up.
const std::string kPolarDescription = "Polar";
const std::string kRadarDescription = "Radar";
const std::string kPolarBarDescription = "Polar Bar";
}  // namespace

void DezPolarInitialize() {
  const std::string* page = &DezMsg(DezMessage::GalleryExtended);
  RegisterSeries(SeriesClassOf<TPolarSeries>(), &kPolarDescription, page, 2);
  RegisterSeries(SeriesClassOf<TRadarSeries>(), &kRadarDescription, page, 2);
  RegisterSeries(SeriesClassOf<TPolarBarSeries>(), &kPolarBarDescription, page, 2);
}

void DezPolarFinalize() {
  UnregisterSeriesClasses(
      {SeriesClassOf<TPolarSeries>(), SeriesClassOf<TRadarSeries>(), SeriesClassOf<TPolarBarSeries>()});
}

}  // namespace plotvane
