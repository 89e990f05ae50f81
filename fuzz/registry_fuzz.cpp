// The registry file is read from disk, where anyone may have edited it:
// parsing any bytes must answer (never crash or hang), and whatever parses
// must survive a write and a read unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/registry.h"

using plotvane::platform::com::RegistryData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryData registry;
  std::string error;
  if (!RegistryData::Parse(text, &registry, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const std::string written = registry.Serialize();
  RegistryData back;
  if (!RegistryData::Parse(written, &back, nullptr) || !(back == registry)) __builtin_trap();

  // The operations that registration and the loader run on what was read.
  if (!registry.Keys().empty()) {
    const std::string first = registry.Keys().front().path;
    const std::string top = first.substr(0, first.find('\\'));
    registry.Subkeys(top);
    registry.GetValue(first, "");
    registry.SetValue(first + "\\Sub", "Name", "data");
    if (!registry.HasSubkeys(first)) __builtin_trap();
    registry.DeleteTree(top);
    if (registry.HasKey(first)) __builtin_trap();
  }
  return 0;
}
