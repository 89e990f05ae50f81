// Late-bound calls carry whatever a page script sends: fuzzed member names
// (or dispatch identifiers), call flags, argument counts, named arguments
// and argument variants of every kind, including references and tags that
// are not variants at all. Every call must answer. Most inputs first make
// the chart and then drive it through a longer sequence of members; every
// path a member receives (the picture files, the background image) is
// replaced by one inside a private temporary folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/asp/recording_response.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/safearray.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"
#include "server/com/plotvane_type_library.h"

namespace com = plotvane::platform::com;
namespace asp = plotvane::platform::asp;

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(U16()) | static_cast<std::uint32_t>(U16()) << 16; }
  double Double() {
    std::uint64_t bits = static_cast<std::uint64_t>(U32()) | static_cast<std::uint64_t>(U32()) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  std::string Text() {
    const std::size_t n = Byte() % 24;
    std::string s;
    for (std::size_t i = 0; i < n && !Empty(); ++i) s += static_cast<char>(Byte());
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Storage that by-reference arguments point into; sized up front so that
// the addresses stay put.
struct Referenced {
  com::LONG longs[16] = {};
  com::BSTR strings[16] = {};
  com::VARIANT variants[16];
  int used = 0;
  Referenced() {
    for (auto& v : variants) com::VariantInit(&v);
  }
  ~Referenced() {
    for (auto* s : strings) com::SysFreeString(s);
    for (auto& v : variants) com::VariantClear(&v);
  }
};

void MakeArgument(Input& in, com::VARIANT* v, com::VARIANT* all, int count, Referenced& refs, com::IUnknown* context,
                  com::IUnknown* response) {
  com::VariantInit(v);
  const int slot = refs.used < 16 ? refs.used++ : 15;
  switch (in.Byte() % 21) {
    case 0: break;
    case 1: v->vt = com::VT_NULL; break;
    case 2: v->vt = com::VT_I2; v->iVal = static_cast<com::SHORT>(in.U16()); break;
    case 3: v->vt = com::VT_I4; v->lVal = static_cast<com::LONG>(in.U32()); break;
    case 4: v->vt = com::VT_R8; v->dblVal = in.Double(); break;
    case 5: v->vt = com::VT_BOOL; v->boolVal = static_cast<com::VARIANT_BOOL>(in.U16()); break;
    case 6: com::VariantSetString(v, in.Text()); break;
    case 7: v->vt = com::VT_BSTR; v->bstrVal = nullptr; break;
    case 8: v->vt = com::VT_UNKNOWN; v->punkVal = context; context->AddRef(); break;
    case 9: v->vt = com::VT_UNKNOWN; v->punkVal = response; response->AddRef(); break;
    case 10: v->vt = com::VT_DISPATCH; v->pdispVal = nullptr; break;
    case 11: v->vt = com::VT_ERROR; v->scode = static_cast<com::SCODE>(in.Byte() & 1 ? com::DISP_E_PARAMNOTFOUND : in.U32()); break;
    case 12: {
      const std::string bytes = in.Text();
      v->vt = com::VT_ARRAY | com::VT_UI1;
      v->parray = com::SafeArrayFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      break;
    }
    case 13: refs.longs[slot] = static_cast<com::LONG>(in.U32()); *v = *com::Variant::ByRef(com::VT_I4, &refs.longs[slot]).Get(); break;
    case 14:
      refs.strings[slot] = com::Utf8ToBstr(in.Text());
      v->vt = com::VT_BYREF | com::VT_BSTR;
      v->pbstrVal = &refs.strings[slot];
      break;
    case 15:  // a reference to another argument, perhaps to itself
      v->vt = com::VT_BYREF | com::VT_VARIANT;
      v->pvarVal = &all[in.Byte() % count];
      break;
    case 16:
      com::VariantSetString(&refs.variants[slot], in.Text());
      v->vt = com::VT_BYREF | com::VT_VARIANT;
      v->pvarVal = &refs.variants[slot];
      break;
    case 17: v->vt = static_cast<com::VARTYPE>(com::VT_BYREF | (in.Byte() % 24)); v->byref = nullptr; break;
    case 18: v->vt = com::VT_R4; v->fltVal = static_cast<float>(in.Double()); break;
    case 19:  // a decimal record of any content, valid or not
      v->decVal.signscale = in.U16();
      v->decVal.Hi32 = in.U32();
      v->decVal.Lo32 = in.U32();
      v->decVal.Mid32 = in.U32();
      v->vt = com::VT_DECIMAL;
      break;
    default: v->vt = in.U16(); v->llVal = 0; break;  // any tag, with nothing behind it
  }
}

// The dispatch identifiers of the members that take a path: BackImage and
// the four Save...ToFile members.
bool TakesPath(com::DISPID id) { return id == 9 || id == 10 || id == 206 || id == 208 || id == 245; }

// A private folder for whatever the file members write; made once.
const std::string& PrivateFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pv-dispatch-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    return pattern;
  }();
  return folder;
}

// A path-taking member gets positional arguments only, every one of them a
// path inside the private folder (one of a few names with an extension
// among the known ones), except a JPEG quality in its own place.
void ConfinePaths(Input& in, com::DISPID id, std::vector<com::VARIANT>& args, int& named) {
  static const char* const kExtensions[] = {".jpg", ".png", ".gif", ".bmp", ".pcx", ".tif", ".ico", ".emf", ".x", ""};
  named = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    com::VARIANT& a = args[i];
    com::VariantClear(&a);
    if (id == 10 && args.size() == 2 && i == 0) {  // arguments arrive last first
      a.vt = com::VT_I4;
      a.lVal = static_cast<com::LONG>(in.U32());
      continue;
    }
    const std::string name = PrivateFolder() + "/f" + std::to_string(in.Byte() % 4) +
                             kExtensions[in.Byte() % (sizeof kExtensions / sizeof *kExtensions)];
    com::VariantSetString(&a, name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (plotvane::LibraryStartup(), true);
  (void)started;
  Input in(data, size);
  com::InterfacePtr<plotvane::IPlotvaneObject> object;
  if (plotvane::TPlotvaneComObject::Create(nullptr, plotvane::IID_IPlotvaneObject, object.PutVoid()) != com::S_OK)
    __builtin_trap();
  auto context = asp::RecordingScriptingContext::Create();
  auto response = asp::RecordingResponse::Create();
  const com::InterfaceDesc& desc = plotvane::PlotvaneInterfaceDesc();

  // Most inputs drive a created chart through a longer sequence.
  const bool created = (in.Byte() & 3) != 0;
  if (created && object->CreateObject() != com::S_OK) __builtin_trap();
  const int calls = created ? 24 : 4;

  for (int call = 0; call < calls && !in.Empty(); ++call) {
    // The member: a real name in any case, or fuzzed text, or a raw identifier.
    com::DISPID id = com::DISPID_UNKNOWN;
    const std::uint8_t how = in.Byte();
    if (how < 160) {
      std::string name = desc.members[in.Byte() % desc.memberCount].name;
      for (char& c : name) {
        if (in.Byte() & 1) c = static_cast<char>(c ^ 0x20);
      }
      com::BStr wide(name);
      com::LPOLESTR names[] = {wide.Get()};
      object->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id);
    } else if (how < 200) {
      com::BStr wide(in.Text());
      com::LPOLESTR names[] = {wide.Get()};
      object->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id);
    } else {
      id = static_cast<com::DISPID>(in.U32() % 300) - 4;
    }

    const com::WORD flags = in.Byte() & 0x0F;
    const int count = in.Byte() % 10;
    const int named = count ? in.Byte() % (count + 1) : 0;
    std::vector<com::VARIANT> args(static_cast<std::size_t>(count));
    std::vector<com::DISPID> namedIds(static_cast<std::size_t>(named));
    Referenced refs;
    for (int a = 0; a < count; ++a) MakeArgument(in, &args[a], args.data(), count, refs, context.Get(), response.Get());
    for (auto& n : namedIds) {
      const std::uint8_t b = in.Byte();
      n = b < 128 ? com::DISPID_PROPERTYPUT : static_cast<com::DISPID>(b % 12) - 2;
    }
    int namedCount = named;
    if (TakesPath(id)) ConfinePaths(in, id, args, namedCount);
    com::DISPPARAMS params{args.data(), namedIds.data(), static_cast<com::UINT>(count),
                           static_cast<com::UINT>(namedCount)};
    com::VARIANT result;
    com::EXCEPINFO excep{};
    com::UINT argErr = 0;
    const std::uint8_t outs = in.Byte();
    object->Invoke(id, com::IID_NULL, 0, flags, &params, (outs & 1) ? &result : nullptr, (outs & 2) ? &excep : nullptr,
                   (outs & 4) ? &argErr : nullptr);
    if (outs & 1) com::VariantClear(&result);
    com::ClearExcepInfo(&excep);
    for (auto& a : args) com::VariantClear(&a);
  }
  // Close always answers, and leaves nothing behind.
  if (object->Close() != com::S_OK) __builtin_trap();
  return 0;
}
