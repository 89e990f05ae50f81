// The TIFF and PCX image units join the library's start-up sequence: their
// extensions are known to the picture loader while the library runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/picture.h"
#include "server/com/library_startup.h"

namespace plotvane::test {
namespace {

TEST(PictureUnits, TiffAndPcxRegisterBetweenTheCanvasAndTheComponent) {
  std::vector<std::string> names;
  for (const auto& step : LibraryUnitSteps()) names.emplace_back(step.name);
  const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("canvas unit"), at("TIFF and PCX pictures"));
  EXPECT_LT(at("TIFF and PCX pictures"), at("component unit"));
  EXPECT_LT(at("TIFF and PCX pictures"), static_cast<long>(names.size()));

  EXPECT_EQ(TPicture::CreateForExtension("pcx"), nullptr);
  LibraryStartup();
  for (const char* ext : {"tif", "tiff", "pcx", "ico", "wmf", "emf"}) {
    EXPECT_NE(TPicture::CreateForExtension(ext), nullptr) << ext;
  }
  LibraryShutdown();
  EXPECT_EQ(TPicture::CreateForExtension("tif"), nullptr);
  EXPECT_EQ(TPicture::CreateForExtension("pcx"), nullptr);
}

}  // namespace
}  // namespace plotvane::test
