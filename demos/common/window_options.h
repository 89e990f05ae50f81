#pragma once
// The command-line options the demo windows share besides the screenshot
// option: --pv-picture=<file> copies the picture a click built to that file,
// so that `make demo` can keep it after the run's private folder is gone.

#include <QString>
#include <QStringList>

namespace plotvane::demo {

inline constexpr char kPictureOption[] = "--pv-picture=";

// The file named by the option; empty when there is none.
inline QString PictureCopyPath(const QStringList& arguments) {
  const QString option = QString::fromLatin1(kPictureOption);
  for (const QString& argument : arguments) {
    if (argument.startsWith(option)) return argument.mid(option.size());
  }
  return QString();
}

}  // namespace plotvane::demo
