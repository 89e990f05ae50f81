#pragma once
// Stopping a client's member sequence at the first member that fails.

#include "platform/com/hresult.h"

namespace plotvane::demo {

// A member that failed, with its result.
struct Failed {
  const char* member;
  platform::com::HRESULT hr;
};

inline void Check(const char* member, platform::com::HRESULT hr) {
  if (platform::com::FAILED(hr)) throw Failed{member, hr};
}

}  // namespace plotvane::demo
