// What drawing text keeps (a font workspace: FreeType faces, glyph advances
// and masks) follows the component's calls, not the threads: a thread that
// drew through the component holds none once its call ended, the pool of
// idle workspaces stays within its bounds, and a picture drawn in a
// workspace another thread used before is the one a fresh workspace draws.

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/asp/recording_response.h"
#include "platform/base/buffer_pool.h"
#include "platform/com/bstr.h"
#include "platform/gdi/fonts.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;
using platform::gdi::FontWorkspaces;
using platform::gdi::HoldsFontWorkspace;
using platform::gdi::MaxIdleFontCacheBytes;
using platform::gdi::MaxIdleFontWorkspaces;
using platform::gdi::ReleaseFontWorkspaces;
namespace asp = platform::asp;

constexpr bool kPoolKeeps = PV_BUFFER_POOL_KEEPS != 0;

struct TextChart {
  const char* title;
  const char* titleFont;
  const char* labelFont;
  const char* legendFont;
  int titleSize;
};

// Latin and CJK text in several faces and sizes, turned axis text, a
// legend with CJK names.
const TextChart kCharts[] = {
    {"Plotvane 统计图表 v5.0", "宋体", "Arial", "Courier New", 14},
    {"Quarterly readings", "Times New Roman", "宋体", "Arial", 28},
    {"销售量 — Sales by region", "Arial", "Courier New", "宋体", 11},
};
constexpr int kVariants = static_cast<int>(std::size(kCharts));

// The chart drawn through the component as a BMP page: its bytes.
std::vector<std::uint8_t> Draw(int variant) {
  const TextChart& c = kCharts[variant];
  com::InterfacePtr<IPlotvaneObject> o;
  EXPECT_EQ(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, o.PutVoid()), S_OK);
  const auto page = asp::RecordingScriptingContext::Create();
  EXPECT_EQ(o->OnStartPage(page.Get()), S_OK);
  EXPECT_EQ(o->CreateObject(), S_OK);
  EXPECT_EQ(o->put_Width(420), S_OK);
  EXPECT_EQ(o->put_Height(300), S_OK);
  EXPECT_EQ(o->put_Title(BStr(c.title).Get()), S_OK);
  EXPECT_EQ(o->put_Foot(BStr("欢迎您使用 Plotvane").Get()), S_OK);
  EXPECT_EQ(o->put_VText(BStr("数量 / units").Get()), S_OK);
  EXPECT_EQ(o->put_HText(BStr("Month 月份").Get()), S_OK);
  EXPECT_EQ(o->SetTitleFont(c.titleSize, BStr(c.titleFont).Get(), 1, BStr("000066").Get()), S_OK);
  EXPECT_EQ(o->SetFootFont(10, BStr("宋体").Get(), 2, BStr("000066").Get()), S_OK);
  EXPECT_EQ(o->SetHLabelFont(9, BStr(c.labelFont).Get(), 0, BStr("202020").Get()), S_OK);
  EXPECT_EQ(o->SetVLabelFont(9, BStr(c.labelFont).Get(), 0, BStr("202020").Get()), S_OK);
  EXPECT_EQ(o->SetVTextFont(10, BStr(c.legendFont).Get(), 0, BStr("600000").Get()), S_OK);
  EXPECT_EQ(o->SetLegendFont(9, BStr(c.legendFont).Get(), 0, BStr("000000").Get()), S_OK);
  EXPECT_EQ(o->SetHAxisLabelAngle(1), S_OK);
  const char* names[] = {"北京 Beijing", "Shanghai 上海", "Guangzhou"};
  const char* colours[] = {"CE2622", "2A7F3A", "2449A2"};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(o->AddSeries(1, BStr(names[s]).Get(), BStr(colours[s]).Get()), S_OK);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(o->AddValue(10 + (i * 7 + s * 13 + variant * 5) % 31, BStr(std::to_string(i + 1) + "月").Get(),
                            BStr(colours[s]).Get()),
                S_OK);
  }
  EXPECT_EQ(o->SaveBmpToPage(), S_OK);
  std::vector<std::uint8_t> bytes = page->Recording()->Body();
  o->OnEndPage();
  o->Close();
  return bytes;
}

// Each chart as drawn in a workspace of its own, made for it.
std::array<std::vector<std::uint8_t>, kVariants> FreshPictures() {
  std::array<std::vector<std::uint8_t>, kVariants> fresh;
  for (int v = 0; v < kVariants; ++v) {
    ReleaseFontWorkspaces();
    std::thread([&, v] { fresh[v] = Draw(v); }).join();
    EXPECT_FALSE(fresh[v].empty()) << v;
  }
  return fresh;
}

void ExpectPoolWithinBounds() {
  const auto state = FontWorkspaces();
  EXPECT_EQ(state.InUse, 0u);
  EXPECT_LE(state.Idle, MaxIdleFontWorkspaces());
  EXPECT_LE(state.IdleCacheBytes, MaxIdleFontCacheBytes);
  if (!kPoolKeeps) {
    EXPECT_EQ(state.Idle, 0u);
  }
}

class FontWorkspacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LibraryStartup();
    // What this thread drew outside the component before goes back.
    { const platform::gdi::FontWorkspaceScope giveBack; }
  }
  void TearDown() override { LibraryShutdown(); }
};

// The threads stay alive, waiting, while the pool is looked at: were a
// workspace still theirs, it would count as in use.
TEST_F(FontWorkspacesTest, ThreadsThatDrewThroughTheComponentHoldNone) {
  const int threadCount = static_cast<int>(2 * MaxIdleFontWorkspaces() + 3);
  std::mutex lock;
  std::condition_variable changed;
  int done = 0;
  bool release = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 2; ++k) EXPECT_FALSE(Draw((t + k) % kVariants).empty());
      EXPECT_FALSE(HoldsFontWorkspace()) << "thread " << t;
      std::unique_lock hold(lock);
      ++done;
      changed.notify_all();
      changed.wait(hold, [&] { return release; });
    });
  {
    std::unique_lock hold(lock);
    changed.wait(hold, [&] { return done == threadCount; });
  }
  ExpectPoolWithinBounds();
  {
    const std::lock_guard hold(lock);
    release = true;
  }
  changed.notify_all();
  for (std::thread& t : threads) t.join();
  ExpectPoolWithinBounds();
}

TEST_F(FontWorkspacesTest, APictureInAnotherThreadsWorkspaceIsAFreshOnes) {
  const auto fresh = FreshPictures();
  for (int v = 0; v < kVariants; ++v) {
    // One thread draws the other charts and gives its workspace back; the
    // next takes that one, the only one kept.
    ReleaseFontWorkspaces();
    std::thread([&] {
      for (int k = 1; k < kVariants; ++k) Draw((v + k) % kVariants);
    }).join();
    if (kPoolKeeps) {
      EXPECT_EQ(FontWorkspaces().Idle, 1u);
    }
    std::vector<std::uint8_t> again;
    std::thread([&] { again = Draw(v); }).join();
    EXPECT_TRUE(again == fresh[v]) << "chart " << v;
  }
  ExpectPoolWithinBounds();
}

TEST_F(FontWorkspacesTest, ManyThreadsTradingWorkspacesDrawAsFreshOnes) {
  const auto fresh = FreshPictures();
  constexpr int kThreads = 8, kRounds = 6;
  std::vector<std::array<std::vector<std::uint8_t>, kRounds>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kRounds; ++k) drawn[t][k] = Draw((t + k) % kVariants);
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kRounds; ++k)
      EXPECT_TRUE(drawn[t][k] == fresh[(t + k) % kVariants]) << "thread " << t << " round " << k;
  ExpectPoolWithinBounds();
}

}  // namespace
}  // namespace plotvane::test
