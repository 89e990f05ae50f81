// The process's cache of resolved font families is bounded and drops its
// least recently used entries: a description resolved again after its entry
// was dropped gives the same faces, the same metrics and the same pixels,
// also when many threads resolve new names at once.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/fonts.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using platform::gdi::CachedFontFamilies;
using platform::gdi::MaxCachedFontFamilies;
using platform::gdi::ResolveFontFaces;
using platform::gdi::ResolveFontFamily;

struct Description {
  const char* name;
  bool bold, italic;
};

// Names with their own faces, a CJK alias, styles, and a name no font has.
const Description kDescriptions[] = {
    {"Arial", false, false},       {"Arial", true, false},  {"Arial", false, true}, {"Courier New", false, false},
    {"Times New Roman", true, true}, {"宋体", false, false}, {"No Such Font 7", false, false},
};

struct Resolved {
  std::string family;
  std::vector<std::string> faces;
  bool operator==(const Resolved&) const = default;
};

Resolved Resolve(const Description& d) {
  return {ResolveFontFamily(d.name, d.bold, d.italic), ResolveFontFaces(d.name, d.bold, d.italic)};
}

// Other names, by default enough to push every entry above out of the
// cache.
void FillCacheWithOtherNames(int thread, std::size_t count = MaxCachedFontFamilies() + 50) {
  for (std::size_t i = 0; i < count; ++i) ResolveFontFamily("Filler " + std::to_string(thread) + "-" + std::to_string(i));
}

TBitmap DrawText(const char* name) {
  TBitmap b(200, 40);
  TCanvas& c = b.Canvas();
  c.Font().SetName(name);
  c.Font().SetSize(11);
  c.TextOut(4, 4, "Plotvane 统计图 0123");
  return b;
}

TEST(FontCache, DroppedFamiliesResolveToTheSameFacesAgain) {
  std::vector<Resolved> before;
  for (const Description& d : kDescriptions) before.push_back(Resolve(d));
  const TBitmap arialBefore = DrawText("Arial");
  ASSERT_FALSE(before[0].faces.empty());

  FillCacheWithOtherNames(0);
  EXPECT_LE(CachedFontFamilies(), MaxCachedFontFamilies());

  for (std::size_t i = 0; i < std::size(kDescriptions); ++i)
    EXPECT_EQ(Resolve(kDescriptions[i]), before[i]) << kDescriptions[i].name;
  EXPECT_TRUE(testing::PicturesMatch("font_cache_arial", arialBefore, DrawText("Arial"), 0, 0));
}

TEST(FontCache, AnEntryInUseStaysWhileOthersComeAndGo) {
  // Resolving Arial between the fillers keeps it the most recently used.
  const Resolved arial = Resolve(kDescriptions[0]);
  for (std::size_t i = 0; i < MaxCachedFontFamilies() + 100; ++i) {
    ResolveFontFamily("Passing " + std::to_string(i));
    if (i % 16 == 0) {
      ASSERT_EQ(Resolve(kDescriptions[0]), arial);
    }
  }
  EXPECT_LE(CachedFontFamilies(), MaxCachedFontFamilies());
}

TEST(FontCache, ThreadsResolvingNewNamesAtOnceAgreeWithOneThread) {
  std::vector<Resolved> expected;
  for (const Description& d : kDescriptions) expected.push_back(Resolve(d));
  const TBitmap arial = DrawText("Arial"), song = DrawText("宋体");

  constexpr int kThreads = 6;
  std::vector<std::vector<Resolved>> seen(kThreads);
  std::vector<TBitmap> arialSeen(kThreads), songSeen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Together the threads' names are more than the cache holds.
      for (int round = 0; round < 2; ++round) {
        FillCacheWithOtherNames(t * 10 + round, MaxCachedFontFamilies() / kThreads + 50);
        seen[t].clear();
        for (const Description& d : kDescriptions) seen[t].push_back(Resolve(d));
        arialSeen[t] = DrawText("Arial");
        songSeen[t] = DrawText("宋体");
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(seen[t], expected) << "thread " << t;
    EXPECT_TRUE(testing::PicturesMatch("font_cache_arial_" + std::to_string(t), arial, arialSeen[t], 0, 0));
    EXPECT_TRUE(testing::PicturesMatch("font_cache_song_" + std::to_string(t), song, songSeen[t], 0, 0));
  }
  EXPECT_LE(CachedFontFamilies(), MaxCachedFontFamilies());
}

}  // namespace
}  // namespace plotvane
