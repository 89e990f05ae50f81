// The registry file is read from disk, where anyone may have edited it:
// parsing any bytes must answer (never crash or hang), and whatever parses
// must survive a write and a read unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/guid.h"
#include "platform/com/registry.h"
#include "platform/com/type_info.h"

using plotvane::platform::com::RegistryData;
namespace com = plotvane::platform::com;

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

  // The steps of an unregistration, on what was read: whatever the file
  // holds, the library's keys are gone afterwards.
  {
    RegistryData steps = registry;
    constexpr com::GUID kLib = com::MakeGuid("{6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}");
    com::UnRegisterTypeLibIn(steps, kLib, 5, 0);
    if (steps.HasKey("TypeLib\\{6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}\\5.0")) __builtin_trap();
    for (const auto& key : registry.Keys()) {
      const auto hr = com::RegistryDeleteKeyIn(steps, key.path);
      if (hr == com::S_OK && steps.HasKey(key.path)) __builtin_trap();
    }
  }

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
