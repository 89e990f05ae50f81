// Pictures drawn in memory of the process's buffer pool (pixels, the
// coverage of thin lines, the encoders' work memory and output) are those
// a fresh thread draws with nothing kept: after a huge picture, in pooled
// memory that other uses left dirty, after a failed save, and on many
// threads at once.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/asp/recording_response.h"
#include "platform/base/buffer_pool.h"
#include "platform/com/bstr.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;
namespace asp = platform::asp;

enum Format { kJpeg, kPng, kGif, kBmp, kFormats };

// A chart of five lines of 400 points (drawn as thin lines) at the size,
// saved in the format into a page; the page's bytes.
std::vector<std::uint8_t> Draw(int width, int height, int format) {
  com::InterfacePtr<IPlotvaneObject> o;
  EXPECT_EQ(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, o.PutVoid()), S_OK);
  const auto page = asp::RecordingScriptingContext::Create();
  EXPECT_EQ(o->OnStartPage(page.Get()), S_OK);
  EXPECT_EQ(o->CreateObject(), S_OK);
  EXPECT_EQ(o->put_Width(width), S_OK);
  EXPECT_EQ(o->put_Height(height), S_OK);
  EXPECT_EQ(o->put_Title(BStr("Readings").Get()), S_OK);
  const char* colours[] = {"CE2622", "2A7F3A", "2449A2", "C08020", "7030A0"};
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(o->AddSeries(3, BStr("Sensor " + std::to_string(s)).Get(), BStr(colours[s]).Get()), S_OK);
    for (int i = 0; i < 400; ++i)
      EXPECT_EQ(o->AddValue(50 + (i * 37 + s * 11) % 41 - 20 * ((i / 50 + s) % 2), BStr(std::to_string(i)).Get(),
                            BStr(colours[s]).Get()),
                S_OK);
  }
  switch (format) {
    case kJpeg: EXPECT_EQ(o->SaveJpgToPage(80), S_OK); break;
    case kPng: EXPECT_EQ(o->SavePngToPage(), S_OK); break;
    case kGif: EXPECT_EQ(o->SaveGifToPage(), S_OK); break;
    default: EXPECT_EQ(o->SaveBmpToPage(), S_OK); break;
  }
  std::vector<std::uint8_t> bytes = page->Recording()->Body();
  o->OnEndPage();
  o->Close();
  return bytes;
}

// A save that fails after the chart was drawn and encoded: the folder
// does not exist.
void FailedSave(int format) {
  com::InterfacePtr<IPlotvaneObject> o;
  ASSERT_EQ(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, o.PutVoid()), S_OK);
  ASSERT_EQ(o->CreateObject(), S_OK);
  ASSERT_EQ(o->AddSeries(3, BStr("Line").Get(), BStr("CE2622").Get()), S_OK);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(o->AddValue(i % 17, BStr("").Get(), BStr("CE2622").Get()), S_OK);
  com::Variant saved;
  const BStr path("/nonexistent-plotvane-folder/chart.pic");
  switch (format) {
    case kJpeg: o->get_SaveJpgToFile(path.Get(), 80, saved.Get()); break;
    case kPng: o->get_SavePngToFile(path.Get(), saved.Get()); break;
    case kGif: o->get_SaveGifToFile(path.Get(), saved.Get()); break;
    default: o->get_SaveBmpToFile(path.Get(), saved.Get()); break;
  }
  EXPECT_TRUE(saved->vt != com::VT_BOOL || saved->boolVal == com::VARIANT_FALSE);
  o->Close();
}

// Empties the pool and fills it with buffers of every size it keeps, each
// set to a pattern: whatever the next pictures take comes as another use
// left it, never as zeros.
void SoilThePool() {
  ReleasePooledBuffers();
  std::vector<void*> taken;
  for (std::size_t bytes = PooledBufferMinimum; bytes <= PooledBufferLargest; bytes += bytes / 2) {
    taken.push_back(TakeBuffer(bytes));
    std::memset(taken.back(), 0xA5, bytes);
  }
  for (void* p : taken) GiveBuffer(p);
}

constexpr int kWidth = 640, kHeight = 480;
// Pixels of 17 MB: above what the pool keeps of one buffer.
constexpr int kHugeWidth = 2400, kHugeHeight = 1800;

class PooledPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    LibraryStartup();
    ReleasePooledBuffers();
    for (int f = 0; f < kFormats; ++f) std::thread([&, f] { fresh_[f] = Draw(kWidth, kHeight, f); }).join();
    for (int f = 0; f < kFormats; ++f) ASSERT_FALSE(fresh_[f].empty()) << f;
  }
  void TearDown() override { LibraryShutdown(); }

  std::array<std::vector<std::uint8_t>, kFormats> fresh_;
};

TEST_F(PooledPictures, AfterAHugePictureAndAFailedSaveTheyAreAFreshThreads) {
  std::array<std::vector<std::uint8_t>, kFormats> after;
  std::thread([&] {
    for (int f = 0; f < kFormats; ++f) Draw(kWidth, kHeight, f);
    for (int f : {kJpeg, kBmp}) EXPECT_FALSE(Draw(kHugeWidth, kHugeHeight, f).empty());
    for (int f = 0; f < kFormats; ++f) {
      SoilThePool();
      after[f] = Draw(kWidth, kHeight, f);
    }
    for (int f = 0; f < kFormats; ++f) FailedSave(f);
    for (int f = 0; f < kFormats; ++f) EXPECT_TRUE(Draw(kWidth, kHeight, f) == after[f]) << "after a failed save " << f;
  }).join();
  for (int f = 0; f < kFormats; ++f) EXPECT_TRUE(after[f] == fresh_[f]) << "after a huge picture " << f;
  const BufferPoolState kept = PooledBuffers();
  EXPECT_LE(kept.Bytes, PooledBufferLimit);
  EXPECT_LE(kept.Buffers, PooledBufferCount);
}

TEST_F(PooledPictures, OnManyThreadsAtOnceTheyAreAFreshThreads) {
  constexpr int kThreads = 8;
  std::vector<std::array<std::vector<std::uint8_t>, kFormats>> drawn(kThreads);
  SoilThePool();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 2 * kFormats; ++k) {
        const int f = (k + t) % kFormats;
        drawn[t][f] = Draw(kWidth, kHeight, f);
      }
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t)
    for (int f = 0; f < kFormats; ++f) EXPECT_TRUE(drawn[t][f] == fresh_[f]) << "thread " << t << " format " << f;
  EXPECT_LE(PooledBuffers().Bytes, PooledBufferLimit);
}

}  // namespace
}  // namespace plotvane::test
