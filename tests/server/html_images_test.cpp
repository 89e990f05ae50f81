// The VML export unit's start-up lets images in HTML texts find their
// picture format among the registered ones; nothing loads their sources.

#include <gtest/gtest.h>

#include <string>

#include "canvas/DezHtml.h"
#include "platform/base/strings.h"
#include "platform/gdi/picture.h"
#include "server/DezVMLCanvas.h"

namespace plotvane {
namespace {

TEST(HtmlImages, ExportUnitInstallsTheFormatLookupOnly) {
  DezVMLCanvasInitialize();
  const TImageDecoderLookup lookup = ImageDecoderLookup();
  ASSERT_TRUE(lookup);
  EXPECT_EQ(lookup(".NO-SUCH-FORMAT"), nullptr);
  EXPECT_EQ(lookup(""), nullptr);
  for (const std::string& extension : TPicture::RegisteredExtensions())
    EXPECT_NE(lookup("." + UpperCase(extension)), nullptr) << extension;
  EXPECT_FALSE(ImageSourceLoader());
}

}  // namespace
}  // namespace plotvane
