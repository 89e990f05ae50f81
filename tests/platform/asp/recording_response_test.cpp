// The recording scripting context and response, early and late bound.

#include <gtest/gtest.h>

#include "platform/asp/recording_response.h"
#include "platform/com/safearray.h"
#include "platform/com/type_info.h"

namespace plotvane::platform::asp {
namespace {

using namespace plotvane::platform::com;

// Wraps the bytes as a one-byte-element array passed by value. The type has to be set along with
// parray, as it tells the receiver which member of the variant to read.
Variant Bytes(std::vector<std::uint8_t> bytes) {
  Variant v;
  v->vt = VT_ARRAY | VT_UI1;
  v->parray = SafeArrayFromBytes(bytes);
  return v;
}

TEST(RecordingResponse, KeepsContentTypeAndEveryByte) {
  auto response = RecordingResponse::Create();
  EXPECT_EQ(response->ContentType(), "text/html");
  ASSERT_EQ(response->put_ContentType(BStr("image/jpeg").Get()), S_OK);
  BStr type;
  ASSERT_EQ(response->get_ContentType(type.Put()), S_OK);
  EXPECT_EQ(type.Utf8(), "image/jpeg");

  Variant first = Bytes({0xFF, 0xD8});
  ASSERT_EQ(response->BinaryWrite(*first.Get()), S_OK);
  SAFEARRAY* array = SafeArrayFromBytes(std::vector<std::uint8_t>{0xFF, 0xD9});
  // Scripts may pass the array by reference, and the variant then holds only the address of the
  // array pointer. It does not own the array, which has to outlive the call and is destroyed by
  // hand below.
  Variant byRef = Variant::ByRef(VT_ARRAY | VT_UI1, &array);
  ASSERT_EQ(response->BinaryWrite(*byRef.Get()), S_OK);
  SafeArrayDestroy(array);
  // An empty array is accepted and counted as a write, though it adds no bytes. That makes three
  // writes for four bytes.
  ASSERT_EQ(response->BinaryWrite(*Bytes({}).Get()), S_OK);
  // The second array is already destroyed here, so the response must have copied its bytes.
  EXPECT_EQ(response->Body(), (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
  EXPECT_EQ(response->BinaryWriteCount(), 3);

  // A reference to a variant holding the array; references to nothing.
  Variant held = Bytes({0x01});
  EXPECT_EQ(response->BinaryWrite(*Variant::ByRef(VT_VARIANT, held.Get()).Get()), S_OK);
  EXPECT_EQ(response->Body().back(), 0x01);
  SAFEARRAY* none = nullptr;
  // A reference can fail at two levels: it points to a null array, or it is null itself. Both give
  // E_INVALIDARG, and the count stays at 4.
  EXPECT_EQ(response->BinaryWrite(*Variant::ByRef(VT_ARRAY | VT_UI1, &none).Get()), E_INVALIDARG);
  EXPECT_EQ(response->BinaryWrite(*Variant::ByRef(VT_ARRAY | VT_UI1, nullptr).Get()), E_INVALIDARG);
  EXPECT_EQ(response->BinaryWrite(*Variant::ByRef(VT_VARIANT, nullptr).Get()), E_INVALIDARG);
  EXPECT_EQ(response->BinaryWriteCount(), 4);

  // Text and an empty variant have the wrong type, which is reported differently from a null
  // reference and isn't counted either.
  EXPECT_EQ(response->BinaryWrite(*Variant::String("text").Get()), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(response->BinaryWrite(*Variant().Get()), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(response->BinaryWriteCount(), 4);
}

TEST(RecordingScriptingContext, HandsOutItsResponse) {
  auto context = RecordingScriptingContext::Create();
  InterfacePtr<IScriptingContext> asked;
  ASSERT_EQ(context.As(&asked), S_OK);
  InterfacePtr<IResponse> response;
  ASSERT_EQ(asked->get_Response(response.Put()), S_OK);
  EXPECT_EQ(static_cast<IResponse*>(context->Recording().Get()), response.Get());
  InterfacePtr<IResponse> notAResponse;
  // The context hands out a response but isn't one itself, so asking it for IResponse has to fail.
  EXPECT_EQ(context.As(&notAResponse), E_NOINTERFACE);

  auto own = RecordingResponse::Create();
  auto withOwn = RecordingScriptingContext::Create(own);
  ASSERT_EQ(withOwn->get_Response(response.Put()), S_OK);
  EXPECT_EQ(response.Get(), static_cast<IResponse*>(own.Get()));
  // A context given a response hands that one out and has no recording of its own, so the caller
  // must keep own to look at the result.
  EXPECT_FALSE(withOwn->Recording());
}

TEST(RecordingScriptingContext, LateBoundCallsReachTheResponse) {
  auto context = RecordingScriptingContext::Create();
  DISPID id = 0;
  // The lower-case spelling is deliberate in effect: names looked up through IDispatch are matched
  // without regard to case.
  std::u16string name = u"response";
  LPOLESTR names[] = {name.data()};
  ASSERT_EQ(context->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  Variant result;
  ASSERT_EQ(context->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, result.Get(), nullptr,
                            nullptr),
            S_OK);
  ASSERT_EQ(result->vt, VT_DISPATCH);
  // No reference is added here, so the pointer is good only as long as result holds the object.
  IDispatch* response = result->pdispVal;

  name = u"ContentType";
  // Assigning a longer name can move the string's buffer, so the pointer has to be fetched again.
  names[0] = name.data();
  ASSERT_EQ(response->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  Variant type = Variant::String("image/png");
  // Automation expects the new value of a property as an argument named DISPID_PROPERTYPUT, hence
  // one argument and one name. The method call below passes its argument by position and has no
  // names.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS putParams{type.Get(), &put, 1, 1};
  ASSERT_EQ(response->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &putParams, nullptr, nullptr, nullptr), S_OK);

  name = u"BinaryWrite";
  names[0] = name.data();
  ASSERT_EQ(response->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  Variant body = Bytes({1, 2, 3});
  DISPPARAMS writeParams{body.Get(), nullptr, 1, 0};
  ASSERT_EQ(response->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &writeParams, nullptr, nullptr, nullptr), S_OK);

  EXPECT_EQ(context->Recording()->ContentType(), "image/png");
  EXPECT_EQ(context->Recording()->Body(), (std::vector<std::uint8_t>{1, 2, 3}));

  InterfacePtr<ITypeInfo> info;
  ASSERT_EQ(response->GetTypeInfo(0, 0, info.Put()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_IResponse);
  // A property counts once for each accessor: the get and put of ContentType, and BinaryWrite,
  // make three.
  EXPECT_EQ(attr->cFuncs, 3);
}

}  // namespace
}  // namespace plotvane::platform::asp
