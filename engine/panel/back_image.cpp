/*
 * Placement setters store a value and fire OnChange only when it differs, while copying and
 * loading leave the picture itself to TPicture.
 */
#include "engine/panel/back_image.h"

#include <utility>

#include "platform/base/exception.h"
#include "platform/picture/picture_formats.h"

namespace plotvane {

TBackImage::TBackImage(TNotifyEvent ChangeHandler) { OnChange = std::move(ChangeHandler); }

void TBackImage::NotifyChange() {
  if (OnChange) OnChange(this);
}

void TBackImage::SetInside(bool Value) {
  if (Value == inside_) return;
  inside_ = Value;
  NotifyChange();
}

void TBackImage::SetLeft(int Value) {
  if (Value == left_) return;
  left_ = Value;
  NotifyChange();
}

void TBackImage::SetTop(int Value) {
  if (Value == top_) return;
  top_ = Value;
  NotifyChange();
}

void TBackImage::SetMode(TDezBackImageMode Value) {
  if (Value == mode_) return;
  mode_ = Value;
  NotifyChange();
}

void TBackImage::Assign(const TPersistent& Source) {
  if (auto* b = dynamic_cast<const TBackImage*>(&Source)) {
    if (b == this) return;
    // Written straight to the fields, not through the setters, so OnChange never fires with the
    // placement half copied.
    inside_ = b->inside_;
    left_ = b->left_;
    top_ = b->top_;
    mode_ = b->mode_;
  }
  // Also reached when the source is no TBackImage; the placement then stays as it was.
  TPicture::Assign(Source);
}

void TBackImage::LoadFromFile(const std::string& FileName) {
  // Must come before the load, which looks the extension up among the registered formats.
  RegisterPictureFormats();
  try {
    TPicture::LoadFromFile(FileName);
  } catch (const Exception& e) {
    // Only errors derived from Exception are reworded; others pass through unchanged.
    throw EInvalidGraphic("Cannot load the background image \"" + FileName + "\": " + e.Message());
  }
}

}  // namespace plotvane
