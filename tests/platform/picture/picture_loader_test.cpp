// The picture loader: files are chosen by extension among the registered
// formats, and only regular files are opened (a FIFO or a directory named
// like a picture is refused at once instead of blocking the page).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/picture/icon.h"
#include "platform/picture/metafile.h"
#include "platform/picture/pcx_image.h"
#include "platform/picture/picture_formats.h"
#include "platform/picture/tiff_image.h"
#include "tests/platform/picture/sample_pictures.h"

namespace plotvane {
namespace {

using namespace test_pictures;
namespace fs = std::filesystem;

class PictureLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPictureFormats();
    RegisterTiffAndPcxFormats();
    dir_ = fs::temp_directory_path() / ("pv_loader_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

TEST_F(PictureLoader, LoadsEachFormatByItsExtension) {
  TPicture picture;
  picture.LoadFromFile(Write("a.PCX", SamplePcx24(5, 4)));
  ASSERT_NE(dynamic_cast<TPCXImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.ToBitmap()->Pixel(4, 3), SampleColor(4, 3));

  picture.LoadFromFile(Write("b.ico", MakeIco({SampleIcon32(3, 3)})));
  ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 3);

  const Bytes wmf = MakeWmf(30, 20, 96, {Wmf(0x02FC, {0, 0x00FF, 0, 0}), Wmf(0x012D, {0}),
                                         Wmf(0x02FA, {5, 0, 0, 0, 0}), Wmf(0x012D, {1}),
                                         Wmf(0x041B, {21, 31, -1, -1})});
  picture.LoadFromFile(Write("c.wmf", wmf));
  ASSERT_NE(dynamic_cast<TMetafile*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 30);
  EXPECT_EQ(picture.ToBitmap()->Pixel(10, 10), clRed);

  picture.LoadFromFile(Write("d.emf", MakeEmf(12, 8, {})));
  ASSERT_NE(dynamic_cast<TMetafile*>(picture.Graphic()), nullptr);
  EXPECT_TRUE(static_cast<TMetafile*>(picture.Graphic())->Enhanced());

  for (const char* ext : {"tif", "tiff"}) {
    EXPECT_NE(dynamic_cast<TTIFFImage*>(TPicture::CreateForExtension(ext).get()), nullptr) << ext;
  }
  EXPECT_THROW(picture.LoadFromFile(Write("e.xyz", SamplePcx24(2, 2))), EInvalidGraphic);
}

TEST_F(PictureLoader, TiffAndPcxComeAndGoWithTheirUnits) {
  UnregisterTiffAndPcxFormats();
  EXPECT_EQ(TPicture::CreateForExtension("pcx"), nullptr);
  EXPECT_EQ(TPicture::CreateForExtension("tif"), nullptr);
  RegisterTiffAndPcxFormats();
  EXPECT_NE(TPicture::CreateForExtension("pcx"), nullptr);
}

TEST_F(PictureLoader, RefusesFifosAndDirectoriesWithoutBlocking) {
  const std::string fifo = (dir_ / "pipe.bmp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = (dir_ / "folder.pcx").string();
  fs::create_directory(folder);
  for (const std::string& path : {fifo, folder}) {
    // Run the load aside so that a blocking open fails the test instead of
    // hanging it.
    auto result = std::async(std::launch::async, [path] {
      TPicture picture;
      try {
        picture.LoadFromFile(path);
      } catch (const EFOpenError& e) {
        return std::string(e.what());
      } catch (const Exception& e) {
        return std::string("other: ") + e.what();
      }
      return std::string("loaded");
    });
    // Refusing takes no time; the bound is far beyond what a loaded
    // two-core machine needs, so only a blocked open reaches it.
    if (result.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
      // Unblock the open so the test can end.
      std::ofstream unblock(fifo);
      FAIL() << path << " blocked the loader: no answer within 120 s";
    }
    EXPECT_EQ(result.get(), "Cannot open file \"" + path + "\": not a regular file");
  }
  // A regular file still loads, and a missing one is refused.
  TPicture picture;
  picture.LoadFromFile(Write("ok.pcx", SamplePcx24(2, 2)));
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_THROW(picture.LoadFromFile((dir_ / "missing.pcx").string()), EFOpenError);
}

}  // namespace
}  // namespace plotvane
