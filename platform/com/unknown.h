#pragma once
// The root interface and the class factory. Interfaces are abstract classes
// whose virtual functions, in declaration order, are the slots clients call;
// they never add a virtual destructor (that would add slots), and their
// protected destructor keeps anyone from deleting through them: an object
// frees itself when its last reference is released.

#include "platform/com/com_types.h"
#include "platform/com/guid.h"

namespace plotvane::platform::com {

class IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{00000000-0000-0000-C000-000000000046}");
  virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{00000001-0000-0000-C000-000000000046}");
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::kIID;
inline constexpr IID IID_IClassFactory = IClassFactory::kIID;

}  // namespace plotvane::platform::com
