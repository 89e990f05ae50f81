#pragma once
// A test-only page host: an HTTP server on the loopback address that, for
// each request, plays the part of a page. It creates the component by its
// ProgID through the component runtime and registry, hands it a scripting
// context whose response carries the content type and body into the HTTP
// reply, builds the image demo's chart with the variant the query string
// chooses, and closes and releases the object. Query values only choose
// among the charts the host knows: none of them becomes a file path.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace plotvane::test {

// One chart the host knows how to build.
struct ChartChoice {
  std::string format = "png";  // jpg, png, gif, bmp or vml
  long skin = 2;
  long width = 400;
  long height = 300;
  long seriesKind = 1;            // 1 bar, 2 horizontal bar
  std::string barColor = "CE2622";
  std::string title = "Plotvane统计图表 v5.0";
};

// What a page sent back.
struct PageReply {
  int status = 200;
  std::string contentType;
  std::string body;
};

// Reads a query into a chart choice; false with a reason for a value that
// names no chart (an unknown format or series, a number that is not one).
bool ParseChartQuery(const std::multimap<std::string, std::string>& params, ChartChoice* choice, std::string* why);

// Runs the page for one chart: creation by ProgID, the member sequence,
// the output to the response, Close, OnEndPage and release. A member's
// failure gives a 500 reply naming it.
PageReply RenderPage(const ChartChoice& choice);

class PageHost {
 public:
  PageHost();
  ~PageHost();
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // Binds to 127.0.0.1 on a free port and serves from worker threads;
  // false when no port could be bound or the accept loop did not start
  // within kStartSeconds.
  bool Start(int threads);
  void Stop();
  int Port() const { return port_; }

 private:
  // How long Start waits for the accept loop: only a host that cannot
  // start reaches it, even on a loaded two-core machine.
  static constexpr int kStartSeconds = 120;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> ended_{false};  // the accept loop has returned
  int port_ = -1;
};

}  // namespace plotvane::test
