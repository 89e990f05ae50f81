// The identifiers of the runtime's interfaces as data with C linkage under
// their conventional names, for clients that cannot use the C++ constants
// (see automation.h). Defined from those constants, so the two agree.

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/type_info.h"

namespace com = plotvane::platform::com;

extern "C" const com::GUID GUID_NULL = com::GUID_NULL;
extern "C" const com::IID IID_NULL = com::IID_NULL;
extern "C" const com::IID IID_IUnknown = com::IID_IUnknown;
extern "C" const com::IID IID_IClassFactory = com::IID_IClassFactory;
extern "C" const com::IID IID_IDispatch = com::IID_IDispatch;
extern "C" const com::IID IID_ITypeInfo = com::IID_ITypeInfo;
extern "C" const com::IID IID_ITypeLib = com::IID_ITypeLib;
extern "C" const com::IID IID_IErrorInfo = com::IID_IErrorInfo;
extern "C" const com::IID IID_ICreateErrorInfo = com::IID_ICreateErrorInfo;
extern "C" const com::IID IID_ISupportErrorInfo = com::IID_ISupportErrorInfo;
