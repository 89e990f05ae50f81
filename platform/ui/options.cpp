/*
 * Turns an argument list into a map from option name to value, checked against the program's table
 * of options. ReadProgramOptions hands the application's arguments to Parse, which stops at the
 * first one that does not fit; the message then goes to standard error with the usage line. After
 * a successful parse, Has and Value look names up in the map that Parse filled.
 */
#include "platform/ui/options.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace plotvane::platform::ui {

std::optional<ProgramOptions> ProgramOptions::Parse(const QStringList& arguments, const std::vector<Option>& options,
                                                    QString* error) {
  ProgramOptions parsed;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // Only the first equals sign splits: "--pv-screenshot=a=b.png" gives the value "a=b.png".
    // Without one, indexOf answers -1 and the whole argument is the name.
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? argument : argument.left(equals);
    const Option* option = nullptr;
    for (const Option& o : options) {
      if (name == QLatin1String(o.name)) option = &o;
    }
    if (option == nullptr) {
      *error = QStringLiteral("unknown argument %1").arg(argument);
      return std::nullopt;
    }
    QString value;
    if (option->value == nullptr) {
      if (equals >= 0) {
        *error = QStringLiteral("%1 takes no value").arg(name);
        return std::nullopt;
      }
    } else if (equals >= 0) {
      value = argument.mid(equals + 1);
    } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QStringLiteral("--"))) {
      // A following option is no value: "--pv-screenshot --pv-about" lacks
      // the file rather than naming one "--pv-about".
      value = arguments[++i];
    }
    // Catches an absent value and an empty one such as "--pv-screenshot=", so an empty string
    // stored below can only belong to a switch.
    if (option->value != nullptr && value.isEmpty()) {
      *error = QStringLiteral("%1 needs %2").arg(name, QLatin1String(option->value));
      return std::nullopt;
    }
    // The last one given wins, as with most programs' options.
    parsed.given_[name] = value;
  }
  return parsed;
}

bool ProgramOptions::Has(const Option& option) const { return given_.count(QLatin1String(option.name)) != 0; }

// Empty for a switch that was given, too, so a switch has to be tested with Has.
QString ProgramOptions::Value(const Option& option) const {
  const auto found = given_.find(QLatin1String(option.name));
  return found == given_.end() ? QString() : found->second;
}

QString UsageLine(const QString& program, const std::vector<Option>& options) {
  QString line = QStringLiteral("usage: ") + program;
  for (const Option& o : options) {
    line += o.value ? QStringLiteral(" [%1=%2]").arg(QLatin1String(o.name), QLatin1String(o.value))
                    : QStringLiteral(" [%1]").arg(QLatin1String(o.name));
  }
  return line;
}

std::optional<ProgramOptions> ReadProgramOptions(const std::vector<Option>& options) {
  const QStringList arguments = QCoreApplication::arguments();
  QString error;
  std::optional<ProgramOptions> parsed = ProgramOptions::Parse(arguments, options, &error);
  if (!parsed) {
    // value(0) answers an empty string for an empty list, where arguments[0] would be out of
    // range.
    const QString program = QFileInfo(arguments.value(0)).fileName();
    std::fprintf(stderr, "%s: %s\n%s\n", program.toLocal8Bit().constData(), error.toLocal8Bit().constData(),
                 UsageLine(program, options).toLocal8Bit().constData());
  }
  return parsed;
}

}  // namespace plotvane::platform::ui
