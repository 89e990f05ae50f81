#pragma once
// The command-line options of the project's window programs. Each option is
// given as "--name=value" or as "--name value"; a switch takes no value.
// Anything the program does not know, an option without its value, or a
// switch with one is an error: a window program that guessed would run on
// offscreen and wait for a click that never comes.

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace plotvane::platform::ui {

struct Option {
  // "--pv-screenshot"
  const char* name;
  // What the value is, for the usage line ("<file.png>"); null for a switch.
  const char* value;
};

// The screenshot option every window program has: renders the window into
// that PNG file once it is shown, and ends the program.
inline constexpr Option kScreenshotOption{"--pv-screenshot", "<file.png>"};

class ProgramOptions {
 public:
  // Reads arguments (the first is the program itself, as Qt leaves them
  // after taking its own) against the program's options. Nothing, with
  // *error set, when they do not fit.
  static std::optional<ProgramOptions> Parse(const QStringList& arguments, const std::vector<Option>& options,
                                             QString* error);

  bool Has(const Option& option) const;
  // The value given last; empty when the option was not given.
  QString Value(const Option& option) const;

 private:
  std::map<QString, QString> given_;
};

// "usage: <program> [--pv-screenshot=<file.png>] [--pv-about]"
QString UsageLine(const QString& program, const std::vector<Option>& options);

// Parse of the application's own arguments; when they do not fit, says
// what is wrong and the usage line on the standard error and answers
// nothing: the program then ends with kUsageStatus.
std::optional<ProgramOptions> ReadProgramOptions(const std::vector<Option>& options);

inline constexpr int kUsageStatus = 2;

}  // namespace plotvane::platform::ui
