#pragma once
// The export unit: TDezExportFormat, the base of the chart's export formats
// (it knows the panel to export and the output size), and the list of the
// export formats the units register at start-up.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/base/streams.h"
#include "platform/gdi/picture.h"

namespace plotvane {

class TCustomDezPanel;
class TDezExportFormat;

// Makes a new format of one kind: the class of a format.
using TDezExportFormatClass = std::unique_ptr<TDezExportFormat> (*)();

class TDezExportFormat : public TObject {
 public:
  // Every field 0 or null.
  TDezExportFormat() = default;
  // An options form belongs to the format that made it and goes with it.
  ~TDezExportFormat() override = default;
  TDezExportFormat(const TDezExportFormat&) = delete;
  TDezExportFormat& operator=(const TDezExportFormat&) = delete;

  // ---- virtual operations, in slot order ----
  virtual void CopyToClipboard() = 0;
  virtual int GetFilterIndex() const { return filterIndex_; }
  // Counter := Counter + 1, and that is the format's filter index.
  virtual void AssignFilterIndex(int& Counter);
  virtual bool MatchesFilterIndex(int Index) const { return Index == filterIndex_; }
  virtual std::string GetDescription() const = 0;
  virtual std::string GetFileExtension() const = 0;
  virtual std::string GetFileFilter() const = 0;
  // The picture kind the format makes; none here.
  virtual TGraphicFactory GetGraphicClass() const { return {}; }
  virtual void SaveToStream(TStream& Stream) = 0;
  // The format's options form, made when Create is set and the format has
  // one; none here.
  virtual TObject* GetOptionsForm(bool Create) {
    (void)Create;
    return nullptr;
  }

  // A Width of 0 becomes the panel's width, a Height of 0 its height.
  void FillSizeFromPanel();

  // ---- fields ----
  // The panel to export; not owned.
  TCustomDezPanel* Panel() const { return panel_; }
  void SetPanel(TCustomDezPanel* Value) { panel_ = Value; }
  // The format's position in a file dialog's filter.
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int Value) { filterIndex_ = Value; }
  // 0: the panel's.
  int Height() const { return height_; }
  void SetHeight(int Value) { height_ = Value; }
  int Width() const { return width_; }
  void SetWidth(int Value) { width_ = Value; }

 private:
  TCustomDezPanel* panel_ = nullptr;
  int filterIndex_ = 0;
  int height_ = 0;
  int width_ = 0;
};

// The list of export formats: filled by the units' start-up steps, read
// only in between. Registering a class twice keeps one entry.
void RegisterDezExportFormat(TDezExportFormatClass FormatClass);
void UnRegisterDezExportFormat(TDezExportFormatClass FormatClass);
std::vector<TDezExportFormatClass> DezExportFormats();

}  // namespace plotvane
