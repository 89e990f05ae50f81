// The page road end to end: the built library registered privately, a page
// host on the loopback address creating one object per request, hostile
// query strings, many clients at once, and a headless browser showing the
// pictures.

#include <httplib.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/com/activation.h"
#include "tests/platform/com/test_support.h"
#include "tests/server/page_host/page_host.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

int RunShell(const std::string& command, std::string* output) {
  output->clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  return pclose(pipe);
}

// Peak and current resident memory of this process, in kB.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  return -1;
}

// Decodes a picture reply with an independent decoder; its size, or false.
bool Decodes(const std::string& body, int* w, int* h) {
  int n = 0;
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(body.data()),
                                                static_cast<int>(body.size()), w, h, &n, 3);
  stbi_image_free(pixels);
  return pixels != nullptr;
}

bool XmlParses(const std::string& text) {
  char name[] = "/tmp/pv-page-vml-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return false;
  // The getter gives a fragment of sibling elements; a root with the VML
  // namespace makes it one document.
  std::ofstream(name, std::ios::binary) << "<root xmlns:v=\"urn:schemas-microsoft-com:vml\">" << text << "</root>";
  close(fd);
  std::string out;
  const bool ok = RunShell(std::string("xmllint --noout ") + name + " 2>&1", &out) == 0;
  if (!ok) std::printf("%s\n%s\n", out.substr(0, 600).c_str(), text.substr(0, 400).c_str());
  std::remove(name);
  return ok;
}

class PageRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registry_ = new TempRegistry;
    ASSERT_EQ(RunProgram({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}), 0);
  }
  static void TearDownTestSuite() {
    CoFreeUnusedLibraries();
    delete registry_;
    registry_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(host_.Start(8)); }
  void TearDown() override { host_.Stop(); }

  httplib::Client Client() {
    httplib::Client client("127.0.0.1", host_.Port());
    // Bounds that only a host that has stopped answering reaches, even
    // under the sanitizers on a loaded two-core machine.
    client.set_connection_timeout(60, 0);
    client.set_read_timeout(120, 0);
    return client;
  }

  static TempRegistry* registry_;
  PageHost host_;
};
TempRegistry* PageRoad::registry_ = nullptr;

TEST_F(PageRoad, EveryFormatAndSeriesServesTheChart) {
  auto client = Client();
  for (const char* series : {"bar", "hbar"}) {
    for (const char* format : {"jpg", "png", "gif", "bmp"}) {
      SCOPED_TRACE(std::string(format) + " " + series);
      auto res = client.Get((std::string("/chart?format=") + format + "&series=" + series).c_str());
      ASSERT_TRUE(res);
      ASSERT_EQ(res->status, 200) << res->body;
      int w = 0, h = 0;
      ASSERT_TRUE(Decodes(res->body, &w, &h));
      EXPECT_EQ(w, 400);
      EXPECT_EQ(h, 300);
      EXPECT_EQ(res->get_header_value("Content-Type"), std::string("image/") + (std::string(format) == "jpg" ? "jpeg" : format));
    }
    auto res = client.Get((std::string("/chart?format=vml&series=") + series).c_str());
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_TRUE(XmlParses(res->body));
  }
  auto res = client.Get("/chart?format=png&width=320&height=200");
  ASSERT_TRUE(res);
  int w = 0, h = 0;
  ASSERT_TRUE(Decodes(res->body, &w, &h));
  EXPECT_EQ(w, 320);
  EXPECT_GT(h, 0);
}

TEST_F(PageRoad, HostileQueriesGetAnErrorOrAChartAndTheHostKeepsServing) {
  auto client = Client();
  const std::string longText(5000, 'A');
  const std::vector<std::string> hostile = {
      "format=../../etc/passwd", "format=png&series=pie", "format=png&width=99999999999999999999",
      "format=png&width=NaN", "format=png&height=1e400", "format=png&width=-5", "format=png&width=0",
      "format=png&width=2147483647&height=2147483647", "format=png&width=100000&height=100000",
      "format=png&skin=-2147483648", "format=png&skin=99", "format=png&color=ZZZZZZ", "format=png&color=%23",
      "format=png&color=", "format=png&color=FFFFFFFFFFFFFFFFFFFF", "format=gif&title=" + longText,
      "format=vml&title=%3C%2Fv%3Atextbox%3E%3Cscript%3E", "format=png&title=" + std::string(3000, 'x'),
      "format=bmp&unknown=1", "format=jpg&width=1&height=1"};
  for (const auto& query : hostile) {
    SCOPED_TRACE(query.substr(0, 80));
    auto res = client.Get(("/chart?" + query).c_str());
    ASSERT_TRUE(res);
    if (res->status == 200) {
      int w = 0, h = 0;
      if (query.rfind("format=vml", 0) == 0) {
        EXPECT_TRUE(XmlParses(res->body));
      } else {
        EXPECT_TRUE(Decodes(res->body, &w, &h));
      }
    } else {
      EXPECT_TRUE(res->status == 400 || res->status == 500) << res->status;
    }
    // ... and a plain chart still comes after it.
    auto next = client.Get("/chart?format=png");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
  }
}

// The charts the load mixes; each reply must equal its chart rendered alone.
const std::vector<std::string> kLoadQueries = {
    "format=png",         "format=jpg&skin=3",         "format=gif&series=hbar", "format=bmp&width=300&height=200",
    "format=vml",         "format=png&series=hbar&skin=6", "format=jpg&width=500&height=350",
    "format=gif&skin=0",  "format=vml&series=hbar",    "format=bmp&skin=7&series=hbar"};

TEST_F(PageRoad, ManyPagesAtOnceGiveTheSameBytesAsOneAtATime) {
  const int perClient = std::getenv("PV_PAGE_LOAD_REQUESTS") ? std::atoi(std::getenv("PV_PAGE_LOAD_REQUESTS")) : 200;
  constexpr int kClients = 8;
  // Each chart alone, one request at a time; the single-thread figure.
  std::map<std::string, std::string> alone;
  const auto singleStart = std::chrono::steady_clock::now();
  const int singleRequests = std::max(perClient / 2, static_cast<int>(kLoadQueries.size()));
  {
    // Its own scope: its kept connection closes before the load, so that it
    // holds none of the host's threads.
    auto single = Client();
    for (int i = 0; i < singleRequests; ++i) {
      const std::string& query = kLoadQueries[i % kLoadQueries.size()];
      auto res = single.Get(("/chart?" + query).c_str());
      ASSERT_TRUE(res) << "no reply to " << query << ": " << httplib::to_string(res.error());
      ASSERT_EQ(res->status, 200) << query << ": " << res->body;
      if (i < static_cast<int>(kLoadQueries.size())) {
        alone[query] = res->body;
        int w = 0, h = 0;
        if (query.rfind("format=vml", 0) == 0) {
          EXPECT_TRUE(XmlParses(res->body)) << query;
        } else {
          EXPECT_TRUE(Decodes(res->body, &w, &h)) << query;
        }
      } else {
        EXPECT_EQ(res->body, alone[query]) << query;
      }
    }
  }
  const double singleSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - singleStart).count();

  std::atomic<int> done{0}, mismatches{0}, failures{0};
  std::atomic<long> rssAfterFirst{-1};
  std::mutex firstFailureGuard;
  std::string firstFailure;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", host_.Port());
      client.set_connection_timeout(60, 0);
      client.set_read_timeout(120, 0);
      for (int i = 0; i < perClient; ++i) {
        const std::string& query = kLoadQueries[(i * 7 + c * 3) % kLoadQueries.size()];
        auto res = client.Get(("/chart?" + query).c_str());
        if (!res || res->status != 200) {
          ++failures;
          const std::lock_guard<std::mutex> lock(firstFailureGuard);
          if (firstFailure.empty())
            firstFailure = query + ": " + (res ? "status " + std::to_string(res->status) : httplib::to_string(res.error()));
        } else if (res->body != alone.at(query)) {
          ++mismatches;
        }
        if (++done == perClient) rssAfterFirst = StatusKb("VmRSS:");
      }
    });
  }
  for (auto& t : clients) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long rssEnd = StatusKb("VmRSS:");
  const long peak = StatusKb("VmHWM:");
  EXPECT_EQ(failures.load(), 0) << "the first: " << firstFailure;
  EXPECT_EQ(mismatches.load(), 0);
  // Flat: what the first batch took is all the rest needs, give or take
  // allocator slack.
  EXPECT_LT(rssEnd, rssAfterFirst.load() * 3 / 2 + 64 * 1024) << "after first batch " << rssAfterFirst << " kB";
  std::printf("page host: %d clients x %d requests: %.1f requests/s; one client: %.1f requests/s; "
              "VmRSS after first %d: %ld kB, at the end: %ld kB, VmHWM %ld kB\n",
              kClients, perClient, kClients * perClient / seconds, singleRequests / singleSeconds, perClient,
              rssAfterFirst.load(), rssEnd, peak);
}


// A browser's view: the pixel at x, y of an RGB picture.
struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const unsigned char* p, int w, int x, int y) {
  const unsigned char* q = p + (static_cast<std::size_t>(y) * w + x) * 3;
  return {q[0], q[1], q[2]};
}
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
std::string Show(Rgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

TEST_F(PageRoad, AHeadlessBrowserShowsEveryPictureRoute) {
  std::string out;
  if (RunShell("command -v chromium 2>/dev/null", &out) != 0 || out.empty()) {
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it): the browser check is skipped";
  }
  char dir[] = "/tmp/pv-page-browser-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string url = "http://127.0.0.1:" + std::to_string(host_.Port()) + "/images.html";
  // The browser's whole run is bounded; on a loaded two-core machine it
  // takes well under a minute.
  const char* const kBrowserWait = "chromium failed or did not finish within 300 s: ";
  const std::string browser = std::string("timeout 300 chromium --headless --no-sandbox --disable-gpu --disable-quic "
                                          "--no-first-run --disable-background-networking --disable-component-update "
                                          "--disable-sync --force-color-profile=srgb --hide-scrollbars "
                                          "--window-size=800,640 --virtual-time-budget=5000 --user-data-dir=") +
                              dir + "/profile ";
  // From the browser itself: every image loaded with the chart's size.
  ASSERT_EQ(RunShell(browser + "--dump-dom " + url + " 2>/dev/null", &out), 0) << kBrowserWait << out;
  EXPECT_NE(out.find("jpg=400x300 png=400x300 gif=400x300 bmp=400x300"), std::string::npos) << out;

  // The screenshot: the PNG route's image, at 400,0, shows the chart's
  // pixels where the chart has its gradient and its bars.
  const std::string shot = std::string(dir) + "/shot.png";
  ASSERT_EQ(RunShell(browser + "--screenshot=" + shot + " " + url + " 2>/dev/null", &out), 0) << kBrowserWait << out;
  int sw = 0, sh = 0, n = 0;
  unsigned char* screen = stbi_load(shot.c_str(), &sw, &sh, &n, 3);
  ASSERT_NE(screen, nullptr);
  auto client = Client();
  auto res = client.Get("/chart?format=png");
  ASSERT_TRUE(res);
  int w = 0, h = 0;
  unsigned char* chart = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(res->body.data()),
                                               static_cast<int>(res->body.size()), &w, &h, &n, 3);
  ASSERT_NE(chart, nullptr);
  std::printf("screenshot %dx%d\n", sw, sh);
  if (std::getenv("PV_KEEP_SHOT")) std::ofstream("/tmp/pv_chart.png", std::ios::binary) << res->body;
  ASSERT_GE(sw, 800);
  ASSERT_GE(sh, 600);
  // The gradient runs from D7DCF0 at the top to 8493D0 at the bottom: the
  // lightest and darkest background pixels down the left edge.
  const Rgb top = PixelAt(chart, w, 3, 3), bottom = PixelAt(chart, w, 3, h - 4);
  EXPECT_TRUE(Near(top, {0xD7, 0xDC, 0xF0}, 24)) << Show(top);
  EXPECT_TRUE(Near(bottom, {0x84, 0x93, 0xD0}, 24)) << Show(bottom);
  // A bar: the pixel of the chart nearest the first value's colour.
  int bx = -1, by = -1, best = 1 << 30;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = PixelAt(chart, w, x, y);
      const int d = std::abs(c.r - 0x80) + std::abs(c.g - 0x00) + std::abs(c.b - 0xFF);
      if (d < best) best = d, bx = x, by = y;
    }
  EXPECT_LT(best, 30) << "no bar in the first value's colour";
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 3}, {3, h - 4}, {bx, by}, {w / 2, 3}}) {
    const Rgb expected = PixelAt(chart, w, x, y);
    const Rgb shown = PixelAt(screen, sw, 400 + x, y);
    // The browser's colour handling moves darker tones by a few levels.
    EXPECT_TRUE(Near(shown, expected, 12)) << x << "," << y << ": " << Show(shown) << " for " << Show(expected);
  }
  stbi_image_free(chart);
  stbi_image_free(screen);
  if (!std::getenv("PV_KEEP_SHOT")) std::filesystem::remove_all(dir);
  else std::printf("kept %s\n", dir);
}

}  // namespace
}  // namespace plotvane::test
