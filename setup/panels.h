#pragma once
// The pieces the Setup windows are made of: a text panel (a label with the
// panel's alignment and colour), a panel with a click, the two-line bevel
// frame, and the fonts the windows ask for by name and pixel size.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>

#include <functional>

namespace plotvane::setup {

// The windows' colours as RGB.
inline constexpr QRgb kNavy = 0x000080;

// A font by family and size in pixels, so that places and texts keep their
// proportions whatever the screen's resolution.
QFont PixelFont(const char* family, int pixelSize, bool bold = false);

// Lets the Windows family names the windows ask for ("MS Sans Serif") draw
// with an installed face of the same metrics. Process-wide; repeating it is
// harmless.
void UseFontSubstitutes();

// A text panel: flat (no bevel), its text in one colour.
class TextPanel : public QLabel {
 public:
  TextPanel(QWidget* parent, const char* name, const QRect& place, Qt::Alignment alignment);
  void SetTextColor(QRgb rgb);
};

// A text panel that runs OnClick when the left button is pressed and
// released over it.
class LinkPanel : public TextPanel {
 public:
  using TextPanel::TextPanel;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// A frame of two one-pixel bevels, the outer lowered and the inner raised.
QFrame* MakeBevelPanel(QWidget* parent, const char* name, const QRect& place);

}  // namespace plotvane::setup
