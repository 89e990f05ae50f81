// The component unit's start-up: one class factory for TPlotvaneObject,
// multi-instance, threading model "Apartment", named from the type
// library's class entry; its ProgID is the library's name, ".", and the
// class name.

#include "server/U_Chart.h"
#include "server/com/com_module.h"
#include "server/com/plotvane_com_object.h"
#include "server/com/plotvane_type_library.h"

namespace plotvane {

void ComponentUnitInitialize() {
  const com::TypeLibDesc& lib = PlotvaneTypeLibDesc();
  const com::TypeDesc& cls = PlotvaneClassDesc();
  ComClassInfo info{cls.guid,
                    cls.name,
                    cls.help,
                    std::string(lib.name) + "." + cls.name,
                    "Apartment",
                    lib.guid,
                    lib.majorVersion,
                    lib.minorVersion};
  TComModule& module = TComModule::Instance();
  module.AddFactory(std::make_unique<TComObjectFactory>(module, std::move(info), &TPlotvaneComObject::Create));
}

void ComponentUnitFinalize() { TComModule::Instance().ClearFactories(); }

}  // namespace plotvane
