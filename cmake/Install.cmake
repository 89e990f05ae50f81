# What `cmake --install <build> [--prefix <folder>]` puts where:
#
#   lib/libpv_com.so                     the component runtime, for clients
#   lib/plotvane/libPlotvane.so          the component, with its font aliases
#   lib/plotvane/fonts.conf              beside it
#   lib/plotvane/pv-setup                the Setup program, with the scripts
#   lib/plotvane/install.sh, uninstall.sh  its Install and Uninstall buttons run
#   bin/pv-regsvr                        the registration tool
#   include/plotvane/...                 the client headers, root-relative
#
# Everything finds the rest by relative paths, so the tree works under any
# prefix it is installed to.
include(GNUInstallDirs)
set(PV_INSTALL_COMPONENT_DIR ${CMAKE_INSTALL_LIBDIR}/plotvane)
set(PV_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/plotvane)
file(RELATIVE_PATH pv_lib_from_component /p/${PV_INSTALL_COMPONENT_DIR} /p/${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH pv_lib_from_bin /p/${CMAKE_INSTALL_BINDIR} /p/${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH PV_BIN_FROM_SCRIPTS /p/${PV_INSTALL_COMPONENT_DIR} /p/${CMAKE_INSTALL_BINDIR})

install(TARGETS pv_com LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

set_target_properties(Plotvane PROPERTIES INSTALL_RPATH "$ORIGIN/${pv_lib_from_component}")
install(TARGETS Plotvane LIBRARY DESTINATION ${PV_INSTALL_COMPONENT_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/platform/gdi/fonts.conf DESTINATION ${PV_INSTALL_COMPONENT_DIR})

set_target_properties(pv-regsvr PROPERTIES INSTALL_RPATH "$ORIGIN/${pv_lib_from_bin}")
install(TARGETS pv-regsvr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS pv-setup RUNTIME DESTINATION ${PV_INSTALL_COMPONENT_DIR})
foreach(script install.sh uninstall.sh)
  configure_file(${PROJECT_SOURCE_DIR}/setup/${script}.in ${PROJECT_BINARY_DIR}/setup/${script} @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/setup/${script} DESTINATION ${PV_INSTALL_COMPONENT_DIR})
endforeach()

# The headers a client of the component includes, and those they include.
set(pv_client_headers
  server/plotvane_interface.h server/plotvane_members.h server/component/member_macros.h
  platform/com/activation.h platform/com/automation.h platform/com/bstr.h platform/com/com_types.h
  platform/com/dispatch.h platform/com/error_info.h platform/com/guid.h platform/com/hresult.h
  platform/com/interface_ptr.h platform/com/registry.h platform/com/safearray.h platform/com/unknown.h
  platform/com/variant.h)
foreach(header IN LISTS pv_client_headers)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${PV_INSTALL_INCLUDE_DIR}/${folder})
endforeach()
