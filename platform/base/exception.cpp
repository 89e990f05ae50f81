#include "platform/base/exception.h"
// Anchors the library; the classes are header-only.
