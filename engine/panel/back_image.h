#pragma once
// TBackImage: the panel's background picture with its placement (over the
// whole panel or inside the walls; stretched, tiled, centred or at an
// offset).

#include <string>

#include "platform/gdi/picture.h"

namespace plotvane {

enum TDezBackImageMode : int { pbmStretch, pbmTile, pbmCenter, pbmCustom };

class TBackImage : public TPicture {
 public:
  // ChangeHandler becomes the picture's OnChange.
  explicit TBackImage(TNotifyEvent ChangeHandler = {});

  // False: over the whole panel; True: inside the chart's walls.
  bool Inside() const { return inside_; }
  void SetInside(bool Value);
  // Offsets of pbmCustom.
  int Left() const { return left_; }
  void SetLeft(int Value);
  int Top() const { return top_; }
  void SetTop(int Value);
  TDezBackImageMode Mode() const { return mode_; }
  void SetMode(TDezBackImageMode Value);

  // From a TBackImage: Inside, Left, Top and Mode, then the picture. Other
  // pictures and graphics as TPicture does.
  void Assign(const TPersistent& Source) override;

  // Loads a picture file, choosing its kind by the extension among the
  // registered formats. A file that cannot be read leaves the image as it
  // was and raises an exception that names the file and the reason.
  void LoadFromFile(const std::string& FileName);

 private:
  void NotifyChange();

  bool inside_ = false;
  int left_ = 0;
  int top_ = 0;
  TDezBackImageMode mode_ = pbmStretch;
};

}  // namespace plotvane
