# SPDX-License-Identifier: MIT
# brevix_windows_resources(<target> <description>): gives a Windows program its resources
# (program.rc.in): the application manifest (program.manifest.in), the version information
# and, when the build has Qt to paint it with, the program icon of tools/icons.
set(BREVIX_WINDOWS_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(brevix_windows_resources target description)
  set(BREVIX_RC_DESCRIPTION "${description}")
  set(BREVIX_RC_INTERNAL_NAME ${target})
  set(BREVIX_RC_FILE_NAME ${target}.exe)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(BREVIX_RC_MANIFEST ${generated}/${target}.exe.manifest)
  configure_file(${BREVIX_WINDOWS_RESOURCES_DIR}/program.manifest.in ${BREVIX_RC_MANIFEST} @ONLY)
  set(depends ${BREVIX_RC_MANIFEST})
  set(BREVIX_RC_ICON_LINE "")
  if(BREVIX_QT)
    set(icon ${PROJECT_BINARY_DIR}/tools/icons/brevix.ico)
    set(BREVIX_RC_ICON_LINE "1 ICON \"${icon}\"")
    list(APPEND depends ${icon})
    add_dependencies(${target} brevix_windows_icon)
  endif()
  configure_file(${BREVIX_WINDOWS_RESOURCES_DIR}/program.rc.in ${generated}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${generated}/${target}.rc)
  set_source_files_properties(${generated}/${target}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
