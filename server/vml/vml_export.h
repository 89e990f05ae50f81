#pragma once
// TVMLExportFormat: the chart as a VML page. It draws the panel once
// through a TVMLCanvas put in place of the panel's own canvas, and wraps
// the element lines into an HTML page. The panel's canvas is back in place
// afterwards, also when the drawing fails.

#include <memory>
#include <string>

#include "platform/base/string_list.h"
#include "server/DezExport.h"

namespace plotvane {

class TVMLExportFormat : public TDezExportFormat {
 public:
  TVMLExportFormat() = default;

  // The page text on the clipboard.
  void CopyToClipboard() override;
  // "as &VML (HTM)" from the message table.
  std::string GetDescription() const override;
  std::string GetFileExtension() const override { return "HTM"; }
  // "VML files (*.htm)|*.htm" from the message table.
  std::string GetFileFilter() const override;
  // The page, every line followed by a carriage return and a line feed.
  void SaveToStream(TStream& Stream) override;
  TObject* GetOptionsForm(bool Create) override {
    (void)Create;
    return nullptr;
  }

  // The page lines: "<html>", "<body>", the generator comment, the
  // canvas's namespace and behaviour lines, the group with the chart's
  // elements in drawing order, "</body>", "</html>". The panel is drawn
  // over (0, 0, Width, Height), a size of 0 taking the panel's. A failure
  // while drawing goes on to the caller, with the panel's canvas back in
  // place; either way the panel repaints on changes afterwards.
  std::unique_ptr<TStringList> BuildVmlPage();

  // Makes a new VML format: the class entered in the list of formats.
  static std::unique_ptr<TDezExportFormat> CreateFormat();
};

// The page's first three lines and its last two, joined: what a caller
// that wants the chart's elements alone cuts away.
inline constexpr std::size_t kVmlPageHeadLength = 56;
inline constexpr std::size_t kVmlPageTailLength = 14;

// The page lines joined without separators, less the first 56 and the last
// 14 characters (the page wrapper); empty when 70 characters or fewer were
// joined. Null Page: empty.
std::string CutVmlPage(const TStringList* Page);

// The chart's VML elements as one text: a VML format over Panel builds the
// page, every failure of the build swallowed (the text is then empty), and
// the page is joined and cut by CutVmlPage.
std::string VmlElementsText(TCustomDezPanel& Panel);

}  // namespace plotvane
