/*
 * Supplies the fixed-width types and result codes that pass between a component and its callers.
 * An outcome travels as an HRESULT whose sign is the verdict, so SUCCEEDED and FAILED need no
 * table of codes. The failure codes are written in their familiar unsigned form and pass through
 * detail::Code, which turns them into the signed type at compile time. Nothing here holds state,
 * so any translation unit can include it without setup.
 */
#pragma once
// Value types and result codes of the component runtime. The widths are
// those of the automation binary interface on every platform: 32-bit results
// and reference counts, 16-bit characters, 16-bit Booleans whose true is -1.

#include <cstdint>

namespace plotvane::platform::com {

using HRESULT = std::int32_t;
using SCODE = HRESULT;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using CHAR = std::int8_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using DOUBLE = double;
using DATE = double;  // days since 30 December 1899
using BOOL = std::int32_t;
using LCID = std::uint32_t;
using DISPID = std::int32_t;
using MEMBERID = DISPID;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using OLECHAR = char16_t;  // one UTF-16 code unit
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;  // length-prefixed automation string, see bstr.h

// Stops the build on a compiler whose basic types differ, because a wrong width would otherwise
// show up as misread memory in structures and strings shared across the boundary.
static_assert(sizeof(OLECHAR) == 2 && sizeof(VARIANT_BOOL) == 2 && sizeof(HRESULT) == 4 && sizeof(ULONG) == 4);

// True has all sixteen bits set, so a bitwise not turns one value into the other. Test against
// VARIANT_FALSE or for non-zero, since a comparison with 1 fails for -1.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Holds for S_FALSE as well as S_OK. Code that must tell a plain success from a negative answer
// has to compare with S_OK, as TakeErrorRecord does.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

namespace detail {
// Result codes are written as the unsigned numbers everyone knows them by.
constexpr HRESULT Code(std::uint32_t value) { return static_cast<HRESULT>(value); }
}  // namespace detail

// Codes written with a leading 8 have the top bit set and so become negative: 0x80004005 is stored
// as -2147467259, which FAILED recognises. A code added to these groups also needs a row in the
// table of HResultText, or its text falls back to the hexadecimal number.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = detail::Code(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = detail::Code(0x80004002);
inline constexpr HRESULT E_POINTER = detail::Code(0x80004003);
inline constexpr HRESULT E_ABORT = detail::Code(0x80004004);
inline constexpr HRESULT E_FAIL = detail::Code(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = detail::Code(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = detail::Code(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = detail::Code(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = detail::Code(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = detail::Code(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = detail::Code(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = detail::Code(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = detail::Code(0x80040151);
inline constexpr HRESULT REGDB_E_KEYMISSING = detail::Code(0x80040152);
inline constexpr HRESULT REGDB_E_INVALIDVALUE = detail::Code(0x80040153);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = detail::Code(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = detail::Code(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = detail::Code(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = detail::Code(0x800401F9);
inline constexpr HRESULT SELFREG_E_TYPELIB = detail::Code(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = detail::Code(0x80040201);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = detail::Code(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = detail::Code(0x80020003);
// Has two uses in dispatch: DispatchInvoke returns it for a named argument that fits no free
// parameter, and inside a VT_ERROR variant it marks an optional argument the caller left out.
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = detail::Code(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = detail::Code(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = detail::Code(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = detail::Code(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = detail::Code(0x80020008);
// Stands in for a member's own failure code when DispatchInvoke returns; the original code travels
// in the scode field of EXCEPINFO.
inline constexpr HRESULT DISP_E_EXCEPTION = detail::Code(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = detail::Code(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = detail::Code(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = detail::Code(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = detail::Code(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = detail::Code(0x8002000F);
inline constexpr HRESULT TYPE_E_REGISTRYACCESS = detail::Code(0x8002801C);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = detail::Code(0x8002801D);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = detail::Code(0x8002802B);

}  // namespace plotvane::platform::com
