#include "platform/picture/metafile.h"

#include "platform/base/exception.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

TMetafile::TMetafile() : surface_(std::make_unique<TBitmap>()) {}

TMetafile::TMetafile(const TMetafile& other)
    : TGraphic(),
      surface_(std::make_unique<TBitmap>(*other.surface_)),
      enhanced_(other.enhanced_),
      mmWidth_(other.mmWidth_),
      mmHeight_(other.mmHeight_) {}

TMetafile::~TMetafile() = default;

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) const {
  if (surface_->Empty()) return;
  canvas.StretchDraw(rect, *surface_);
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }

void TMetafile::Assign(const TPersistent& Source) {
  if (auto* m = dynamic_cast<const TMetafile*>(&Source)) {
    if (m == this) return;
    surface_ = std::make_unique<TBitmap>(*m->surface_);
    enhanced_ = m->enhanced_;
    mmWidth_ = m->mmWidth_;
    mmHeight_ = m->mmHeight_;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TMetafile::LoadFromBytes(const std::uint8_t*, std::size_t) {
  throw EInvalidGraphicOperation("Metafile files cannot be read on this platform");
}

std::vector<std::uint8_t> TMetafile::SaveToBytes() const {
  throw EInvalidGraphicOperation("Metafile files cannot be written on this platform");
}

}  // namespace plotvane
