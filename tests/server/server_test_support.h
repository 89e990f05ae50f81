#pragma once
// A fixture with the library started in process and one object of the
// class, made the way the class factory makes it.

#include <gtest/gtest.h>

#include "platform/com/interface_ptr.h"
#include "platform/com/error_info.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"
#include "tests/platform/com/test_support.h"

namespace plotvane::test {

namespace com = plotvane::platform::com;

class PlotvaneObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LibraryStartup();
    ASSERT_EQ(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object_.PutVoid()), com::S_OK);
  }
  void TearDown() override {
    object_.Reset();
    LibraryShutdown();
  }
  // The implementation behind the interface.
  TPlotvaneObject& Impl() { return static_cast<TPlotvaneComObject*>(object_.Get())->Object(); }

  // The description of the calling thread's error information ("" if none).
  static std::string ErrorDescription() {
    com::ErrorRecord record;
    return com::TakeErrorRecord(&record) ? record.description : "";
  }

  // Calls a member by name; excep_ holds the exception record.
  com::HRESULT CallByName(const char* name, com::WORD flags, DispatchArgs& args, com::VARIANT* result = nullptr) {
    const com::BStr wide(name);
    com::LPOLESTR names[] = {wide.Get()};
    com::DISPID id = com::DISPID_UNKNOWN;
    const com::HRESULT hr = object_->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id);
    if (com::FAILED(hr)) return hr;
    com::ClearExcepInfo(&excep_);
    argErr_ = 99;
    return object_->Invoke(id, com::IID_NULL, 0, flags, args.Params(), result, &excep_, &argErr_);
  }

  ~PlotvaneObjectTest() override { com::ClearExcepInfo(&excep_); }

  com::InterfacePtr<IPlotvaneObject> object_;
  com::EXCEPINFO excep_{};
  com::UINT argErr_ = 99;
};

}  // namespace plotvane::test
