/*
 * Paints the icon from shapes instead of loading an image, so each size is drawn afresh and not
 * scaled from another. DrawProgramIcon maps a 32-unit design square onto the requested picture,
 * and ProgramIcon calls it once per size. Later shapes cover earlier ones, so the order of
 * painting matters.
 */
#include "setup/icon.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace plotvane::setup {

QPixmap DrawProgramIcon(int width, int height, qreal devicePixelRatio) {
  // The pixmap is allocated in device pixels; setting the ratio next lets the painter work in
  // logical ones.
  QPixmap picture(QSize(width, height) * devicePixelRatio);
  picture.setDevicePixelRatio(devicePixelRatio);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 32-unit square centred in the picture.
  const qreal side = std::min(width, height);
  // For a 48 x 32 picture the side is 32 and the square moves 8 to the right.
  p.translate((width - side) / 2.0, (height - side) / 2.0);
  p.scale(side / 32.0, side / 32.0);

  // The tile.
  QLinearGradient tile(0, 0, 0, 32);
  tile.setColorAt(0, QColor(0x4A, 0x7B, 0xD6));
  tile.setColorAt(1, QColor(0x1B, 0x3A, 0x8C));
  p.setPen(QPen(QColor(0x10, 0x24, 0x5E), 1.0));
  p.setBrush(tile);
  // The half-unit inset keeps the one-unit outline inside the square.
  p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

  // Three bars on a base line.
  const struct {
    qreal left, top;
    QColor colour;
  } bars[] = {{6, 19, QColor(0xF2, 0xC1, 0x4E)}, {13, 14, QColor(0x7C, 0xD3, 0x6B)}, {20, 9, QColor(0xF0, 0x6C, 0x4A)}};
  p.setPen(QPen(QColor(0x0B, 0x1A, 0x45), 0.8));
  for (const auto& bar : bars) {
    p.setBrush(bar.colour);
    // Heights of 7, 12 and 17 put every bar's foot at 26.
    p.drawRect(QRectF(bar.left, bar.top, 6, 26 - bar.top));
  }
  p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 26.2), QPointF(28, 26.2));

  // The trend arrow over the bar tops.
  p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Without this the open path would be filled with the last bar's colour.
  p.setBrush(Qt::NoBrush);
  QPainterPath trend;
  trend.moveTo(5, 16);
  trend.lineTo(12, 12);
  trend.lineTo(17, 12.5);
  trend.lineTo(25, 5.5);
  p.drawPath(trend);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(28, 3), QPointF(22.2, 4.2), QPointF(26.6, 8.6)}));
  return picture;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(DrawProgramIcon(size, size));
  return icon;
}

}  // namespace plotvane::setup
