#pragma once
// Error information: a failing call leaves a description for its caller on
// the calling thread. The record lives in this one shared runtime, so a
// record set inside a server library is seen by its client.

#include <string>
#include <string_view>

#include "platform/com/unknown.h"

namespace plotvane::platform::com {

class IErrorInfo : public IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{1CF2B120-547D-101B-8E65-08002B2BD119}");
  virtual HRESULT GetGUID(GUID* pGUID) = 0;
  virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};

class ICreateErrorInfo : public IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{22F03340-547D-101B-8E65-08002B2BD119}");
  virtual HRESULT SetGUID(REFGUID rguid) = 0;
  virtual HRESULT SetSource(LPCOLESTR szSource) = 0;
  virtual HRESULT SetDescription(LPCOLESTR szDescription) = 0;
  virtual HRESULT SetHelpFile(LPCOLESTR szHelpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD dwHelpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

// An object answers S_OK for the interfaces whose failures leave error
// information, S_FALSE for the others.
class ISupportErrorInfo : public IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

inline constexpr IID IID_IErrorInfo = IErrorInfo::kIID;
inline constexpr IID IID_ICreateErrorInfo = ICreateErrorInfo::kIID;
inline constexpr IID IID_ISupportErrorInfo = ISupportErrorInfo::kIID;

// With C linkage under their conventional names: clients in C or any
// language call these same functions (see automation.h).
extern "C" {
HRESULT CreateErrorInfo(ICreateErrorInfo** ppcerrinfo);
// Replaces the calling thread's record (null clears it). dwReserved must be 0.
HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
// Hands over the calling thread's record and clears it: S_FALSE and null
// when there is none.
HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
}

// The fields of one record in the system's own text.
struct ErrorRecord {
  GUID guid;
  std::string source;
  std::string description;
  std::string helpFile;
  DWORD helpContext = 0;
};

// Sets the calling thread's record in one step.
HRESULT SetErrorRecord(const ErrorRecord& record);
// Takes the calling thread's record, if any (it is cleared).
bool TakeErrorRecord(ErrorRecord* record);

}  // namespace plotvane::platform::com
