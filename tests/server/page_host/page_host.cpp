/*
 * Serves chart pages over HTTP on the loopback interface, drawing each one with a new component
 * object. A chart request's query is parsed into a ChartChoice, a fixed sequence of component
 * members is run with it, and the bytes recorded by the page context, or the VML text, become the
 * reply. The accept loop runs on its own thread; Start and Stop coordinate with it through the
 * server's running state and the ended_ flag.
 */
#include "tests/server/page_host/page_host.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>

#include "platform/asp/recording_response.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"
#include "server/plotvane_interface.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// The longest text the host passes on; longer values get an error reply.
constexpr std::size_t kMaxText = 4096;

// The whole text must be one decimal number: "12px" stops short of the end and fails, as do an
// empty text, a leading blank or a plus sign. On such trailing characters the 12 has already been
// stored in *value, so a caller must not use the value after false.
bool ParseLong(const std::string& text, long* value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The temporary BStr lives until the end of the full expression, so the pointer from Get() stays
// valid for the member call it is passed to, and no longer.
BStr Text(std::string_view utf8) { return BStr(utf8); }

// Runs the members of one page; the name of the first that fails, or empty.
std::string RunMembers(IPlotvaneObject* o, const ChartChoice& c, std::string* vml) {
  const VARIANT_BOOL yes = VARIANT_TRUE, no = VARIANT_FALSE;
  const std::string font = "宋体";
// The call is turned into text as written, so a failing SetSkin makes the function return
// "SetSkin(c.skin)". The return leaves every later step out, Close included; RenderPage still ends
// the page and releases the object.
#define PV_STEP(call)                 \
  do {                                \
    if (FAILED(o->call)) return #call; \
  } while (0)
  PV_STEP(CreateObject());
  PV_STEP(SetSkin(c.skin));
  PV_STEP(Clear());
  PV_STEP(put_Title(Text(c.title).Get()));
  PV_STEP(put_Foot(Text("欢迎您使用Plotvane组件!").Get()));
  PV_STEP(put_SubTitle(Text("作者：Orrel Tamsk").Get()));
  PV_STEP(put_SubFoot(Text("网站:plotvane.example").Get()));
  PV_STEP(put_TitleAlign(2));
  PV_STEP(put_FootAlign(2));
  PV_STEP(put_SubTitleAlign(2));
  PV_STEP(put_SubFootAlign(2));
  PV_STEP(put_Width(c.width));
  PV_STEP(put_Height(c.height));
  PV_STEP(put_ViewAxis(yes));
  PV_STEP(put_HText(Text(" ").Get()));
  PV_STEP(put_VText(Text("销售量").Get()));
  PV_STEP(SetHAxisLabelFormat(Text("###0.###").Get()));
  PV_STEP(SetVAxisLabelFormat(Text("###0.###").Get()));
  PV_STEP(SetGradientColor(1, Text("D7DCF0").Get(), Text("8493D0").Get()));
  PV_STEP(put_View3D(no));
  PV_STEP(put_Percent3D(30));
  PV_STEP(SetHWallColor(Text("D5E2F2").Get()));
  PV_STEP(SetVWallColor(Text("D5E2F2").Get()));
  PV_STEP(SetHAxisStyle(1, Text("2449A2").Get()));
  PV_STEP(SetVAxisStyle(1, Text("2449A2").Get()));
  PV_STEP(SetHGridStyle(1, Text("A7A2B7").Get()));
  PV_STEP(SetVGridStyle(1, Text("A7A2B7").Get()));
  PV_STEP(SetHLabelStyle(1, yes));
  PV_STEP(SetVLabelStyle(3, yes));
  PV_STEP(SetTitleFont(12, Text(font).Get(), 1, Text("000066").Get()));
  PV_STEP(SetFootFont(10, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetSubTitleFont(10, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetSubFootFont(10, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetHLabelFont(9, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetVLabelFont(9, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetHTextFont(9, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetVTextFont(9, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetHAxisLabelAngle(1));
  PV_STEP(SetVAxisLabelAngle(1));
  PV_STEP(SetHAxisIncrement(0));
  PV_STEP(SetVAxisIncrement(0));
  PV_STEP(put_ViewLegend(no));
  PV_STEP(put_LegendAlign(3));
  PV_STEP(put_LegendStyle(1));
  PV_STEP(SetLegendFont(9, Text(font).Get(), 0, Text("000066").Get()));
  PV_STEP(SetLegendColor(Text("FFFFCC").Get()));
  PV_STEP(SetLegendShadow(2, Text("0066FF").Get()));
  PV_STEP(SetFrameStyle(0, Text("2449A2").Get()));
  PV_STEP(SetSeriesColorEach(no));
  PV_STEP(SetValueColorEach(no));
  PV_STEP(AddSeries(c.seriesKind, Text("1999年销售统计").Get(), Text(c.barColor).Get()));
  PV_STEP(put_ViewMarks(yes));
  PV_STEP(put_ViewClipped(no));
  PV_STEP(put_ViewStairs(no));
  PV_STEP(SetMarksLineStyle(1, 20, Text("#000000").Get()));
  PV_STEP(SetBorderStyle(1, 1, Text("E7BC10").Get()));
  PV_STEP(put_LineWidth(1));
  PV_STEP(SetMarksBorderStyle(1, Text("8493D0").Get()));
  PV_STEP(SetBarStyle(6, 1, Text("2C672D").Get()));
  PV_STEP(SetMarksFont(10, Text(font).Get(), 0, Text("000066").Get(), Text("E3E3E3").Get()));
  PV_STEP(SetMarksStyle(6, no));
  PV_STEP(AddValue(452, Text("打印机").Get(), Text("8000FF").Get()));
  PV_STEP(AddValue(154, Text("复印机").Get(), Text("511B65").Get()));
  PV_STEP(AddValue(251, Text("刻录机").Get(), Text("06507B").Get()));
  PV_STEP(AddValue(362, Text("数码相机").Get(), Text("FF3333").Get()));
  PV_STEP(AddValue(625, Text("摄影头").Get(), Text("4D891F").Get()));
  PV_STEP(SetHue(0));
  PV_STEP(SetSaturation(0));
  PV_STEP(SetBrightness(0));
  PV_STEP(SetGray(no));
  // The picture members write to the response of the page given to OnStartPage, so for them *vml
  // stays empty and RenderPage takes the body from the recording.
  if (c.format == "jpg") {
    PV_STEP(SaveJpgToPage(100));
  } else if (c.format == "png") {
    PV_STEP(SavePngToPage());
  } else if (c.format == "gif") {
    PV_STEP(SaveGifToPage());
  } else if (c.format == "bmp") {
    PV_STEP(SaveBmpToPage());
  } else {
    // VML comes back as a value instead of going to the page, hence the out parameter. The type is
    // checked before bstrVal is read, because the variant is a union.
    Variant text;
    PV_STEP(get_VML(text.Get()));
    if (text->vt == VT_BSTR) *vml = BstrToUtf8(text->bstrVal);
  }
  // Close comes after the output, since the VML member fails once the chart is gone.
  PV_STEP(Close());
#undef PV_STEP
  return {};
}

}  // namespace

// Keys that are absent leave the caller's defaults in place, and of repeated keys the last in map
// order stands. Parsing ends at the first bad value, so on false *c may be partly changed and *why
// names the key.
bool ParseChartQuery(const std::multimap<std::string, std::string>& params, ChartChoice* c, std::string* why) {
  for (const auto& [key, value] : params) {
    // The size counts UTF-8 bytes, not characters: 1365 three-byte characters make 4095 and pass,
    // 1366 make 4098 and fail.
    if (value.size() > kMaxText) {
      *why = "value of " + key + " too long";
      return false;
    }
    bool ok = true;
    if (key == "format") {
      ok = value == "jpg" || value == "png" || value == "gif" || value == "bmp" || value == "vml";
      if (ok) c->format = value;
    } else if (key == "series") {
      ok = value == "bar" || value == "hbar";
      if (ok) c->seriesKind = value == "bar" ? 1 : 2;
    } else if (key == "skin") {
      ok = ParseLong(value, &c->skin);
    } else if (key == "width") {
      ok = ParseLong(value, &c->width);
    } else if (key == "height") {
      ok = ParseLong(value, &c->height);
    } else if (key == "color") {
      c->barColor = value;
    } else if (key == "title") {
      c->title = value;
    } else {
      // An unknown key is an error, so a misspelt parameter gives a 400 reply instead of a chart
      // drawn with defaults.
      ok = false;
    }
    // The member arguments are 32-bit.
    for (long v : {c->skin, c->width, c->height})
      if (v < INT32_MIN || v > INT32_MAX) ok = false;
    // Catches range errors as well as malformed text: where long has 64 bits, 2147483648 parses
    // but is one above INT32_MAX and would not fit the member's argument.
    if (!ok) {
      *why = "bad value of " + key;
      return false;
    }
  }
  return true;
}

PageReply RenderPage(const ChartChoice& choice) {
  PageReply reply;
  InterfacePtr<IPlotvaneObject> object;
  if (FAILED(CreateObjectByProgId(kPlotvaneProgId, IID_IPlotvaneObject, object.PutVoid()))) {
    return {500, "text/plain", "the component could not be created"};
  }
  auto context = platform::asp::RecordingScriptingContext::Create();
  if (FAILED(object->OnStartPage(context.Get()))) return {500, "text/plain", "OnStartPage failed"};
  std::string vml;
  const std::string failed = RunMembers(object.Get(), choice, &vml);
  // Runs whether or not a member failed, so the page is ended and the object released before any
  // reply is chosen. The context is held separately, which keeps the recording readable
  // afterwards.
  object->OnEndPage();
  object.Reset();
  if (!failed.empty()) return {500, "text/plain", failed + " failed"};
  if (choice.format == "vml") return {200, "text/xml; charset=utf-8", vml};
  const auto& body = context->Recording()->Body();
  reply.contentType = context->Recording()->ContentType();
  reply.body.assign(body.begin(), body.end());
  return reply;
}

PageHost::PageHost() : server_(std::make_unique<httplib::Server>()) {}

// A std::thread destroyed while still joinable terminates the program, so the loop is stopped and
// joined here.
PageHost::~PageHost() { Stop(); }

namespace {

// The page with one image for each picture route; each image reports its
// natural size into the document once it loads.
const char kImagesPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>charts</title>
<style>body{margin:0;background:#fff}img{position:absolute}</style></head><body>
<img id="jpg" style="left:0;top:0" src="/chart?format=jpg">
<img id="png" style="left:400px;top:0" src="/chart?format=png">
<img id="gif" style="left:0;top:300px" src="/chart?format=gif">
<img id="bmp" style="left:400px;top:300px" src="/chart?format=bmp">
<pre id="sizes" style="position:absolute;top:620px"></pre>
<script>
function report() {
  var out = [];
  for (const id of ["jpg", "png", "gif", "bmp"]) {
    const img = document.getElementById(id);
    out.push(id + "=" + (img.complete ? img.naturalWidth + "x" + img.naturalHeight : "pending"));
  }
  document.getElementById("sizes").textContent = out.join(" ");
}
window.addEventListener("load", report);
</script></body></html>)";
}  // namespace

bool PageHost::Start(int threads) {
  auto& s = *server_;
  // The server takes ownership of the pool. A kept connection occupies its worker until it closes,
  // so the thread count limits how many clients are served at once.
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Far beyond what a loaded two-core machine needs, so that only a client
  // that has really gone is given up.
  s.set_read_timeout(60, 0);
  s.set_write_timeout(60, 0);
  // A client's next request on a kept connection may come late on a busy
  // machine; a connection closed under it would fail that request.
  s.set_keep_alive_timeout(120);
  s.set_payload_max_length(64 * 1024);
  // The handler captures nothing and keeps its state in locals, so requests on different workers
  // share no chart.
  s.Get("/chart", [](const httplib::Request& req, httplib::Response& res) {
    ChartChoice choice;
    std::string why;
    PageReply reply;
    if (!ParseChartQuery(req.params, &choice, &why)) {
      reply = {400, "text/plain", why};
    } else {
      reply = RenderPage(choice);
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  });
  s.Get("/images.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kImagesPage, "text/html; charset=utf-8");
  });
  // Binding apart from listening makes the chosen port known before the thread starts.
  port_ = s.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  // Must be cleared before the thread exists; cleared later, it could overwrite the true set by a
  // loop that ended at once.
  ended_ = false;
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    // Set however the loop ends, which releases the waits in Start and Stop.
    ended_ = true;
  });
  // The socket listens already, so early requests wait in its queue; the
  // wait here only lets a host that never starts fail the test plainly.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (!s.is_running() && !ended_) {
    if (std::chrono::steady_clock::now() > limit) {
      std::fprintf(stderr, "page host: the accept loop did not start within %d s\n", kStartSeconds);
      // The thread is still joinable at this point; Stop or the destructor joins it.
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !ended_;
}

void PageHost::Stop() {
  // Covers a host never started, a failed bind and a second call, since join leaves the thread no
  // longer joinable.
  if (!thread_.joinable()) return;
  // stop() only ends a loop that has started; a loop that starts after it
  // would run on and the join would never return. So wait for the loop to
  // run (or to have ended) first.
  while (!server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->stop();
  thread_.join();
}

}  // namespace plotvane::test
