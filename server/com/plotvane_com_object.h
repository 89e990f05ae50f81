#pragma once
// The COM object around TPlotvaneObject: reference counting (with
// aggregation), IDispatch served from the member table, ISupportErrorInfo,
// and IPlotvaneObject whose every member converts its arguments and calls
// the plain method under the member guard. Late-bound calls reach the same
// interface methods through the dispatch table.

#include <atomic>

#include "platform/com/error_info.h"
#include "platform/com/table_dispatch.h"
#include "platform/com/type_info.h"
#include "server/U_Chart.h"

namespace plotvane {

class TPlotvaneComObject final : public com::TableDispatch<TPlotvaneComObject, IPlotvaneObject>,
                                 public com::ISupportErrorInfo {
 public:
  // Makes an object and answers its interface riid. With an outer object the
  // new one is aggregated and riid must be IUnknown (its own unknown).
  static com::HRESULT Create(com::IUnknown* outer, com::REFIID riid, void** ppv);

  // The implementation behind the interface, for tests in process.
  TPlotvaneObject& Object() { return object_; }

  // IUnknown: delegates to the controlling unknown.
  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override { return controlling_->QueryInterface(riid, ppv); }
  com::ULONG AddRef() override { return controlling_->AddRef(); }
  com::ULONG Release() override { return controlling_->Release(); }

  // IDispatch is served from the member table and the type library.
  static const com::InterfaceDesc& DispatchDesc();
  static com::HRESULT DispatchTypeLib(com::ITypeLib** out);

  // ISupportErrorInfo: every interface the object has leaves error information.
  com::HRESULT InterfaceSupportsErrorInfo(com::REFIID riid) override;

  // IPlotvaneObject
#define PV_DECLARE_OVERRIDE(Name, Id, Kind, ResultKind, ...) \
  com::HRESULT PV_COM_NAME(Kind, Name)(PV_COM_PARAMS(ResultKind, __VA_ARGS__)) override;
  PV_PLOTVANE_MEMBERS(PV_DECLARE_OVERRIDE)
#undef PV_DECLARE_OVERRIDE

 private:
  // The object's own IUnknown, which an aggregating outer object holds.
  class OwnUnknown final : public com::IUnknown {
   public:
    explicit OwnUnknown(TPlotvaneComObject& owner) : owner_(owner) {}
    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override { return owner_.OwnQueryInterface(riid, ppv); }
    com::ULONG AddRef() override { return ++owner_.refs_; }
    com::ULONG Release() override { return owner_.OwnRelease(); }

   private:
    TPlotvaneComObject& owner_;
  };

  explicit TPlotvaneComObject(com::IUnknown* outer);
  ~TPlotvaneComObject();

  com::HRESULT OwnQueryInterface(com::REFIID riid, void** ppv);
  com::ULONG OwnRelease();

  OwnUnknown own_{*this};
  com::IUnknown* controlling_;
  std::atomic<com::ULONG> refs_{0};
  TPlotvaneObject object_;
};

}  // namespace plotvane
