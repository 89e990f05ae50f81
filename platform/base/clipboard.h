#pragma once
// The desktop clipboard's text, as this process sees it. There is no desktop
// session on a server, so the clipboard is the process's own: one text, put
// and read under a lock.

#include <string>

namespace plotvane::platform {

void SetClipboardText(std::string text);
std::string ClipboardText();

}  // namespace plotvane::platform
