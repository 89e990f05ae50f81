#pragma once
// The little-endian fields of a series' stored properties (its "Data" and
// its marks' "Items"): unsigned numbers of 1 to 8 bytes, least significant
// byte first.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/streams.h"

namespace plotvane {

// Writes the low Size bytes (at most 8) of Value.
inline void WriteLittleEndian(TStream& Stream, std::uint64_t Value, std::size_t Size) {
  std::array<std::uint8_t, 8> bytes{};
  for (std::size_t i = 0; i < Size; ++i) bytes[i] = static_cast<std::uint8_t>(Value >> (8 * i));
  Stream.WriteBuffer(bytes.data(), Size);
}

// Reads Size bytes (at most 8); a stream cut short raises EReadError.
inline std::uint64_t ReadLittleEndian(TStream& Stream, std::size_t Size) {
  std::array<std::uint8_t, 8> bytes{};
  Stream.ReadBuffer(bytes.data(), Size);
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < Size; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return value;
}

// The bytes from the position to the end; 0 past the end.
inline std::uint64_t BytesLeft(TStream& Stream) {
  const std::int64_t left = Stream.Size() - Stream.Position();
  return left > 0 ? static_cast<std::uint64_t>(left) : 0;
}

}  // namespace plotvane
