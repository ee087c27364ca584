# Where cmake --install puts a plug-in's products, decided when it runs, not when the build is
# configured: a normal user gets the folders of their own that every host searches (~/.vst3,
# ~/.lv2, ~/.clap, or the first folder of VST3_PATH, LV2_PATH, CLAP_PATH when set; programs,
# manuals, menu entries and icons under ~/.local), and root, a prefix given
# (-DCMAKE_INSTALL_PREFIX or cmake --install --prefix) or -D<PROJECT>_SYSTEM_INSTALL=ON the
# system layout under the prefix (lib/vst3, lib/lv2, lib/clap, bin, share/...). DESTDIR stages
# either. What is installed is stripped of its debug information unless
# <PROJECT>_INSTALL_STRIP is off; the uninstall target removes what the last install put there.
string(TOUPPER "${PROJECT_NAME}" project)
option(${project}_SYSTEM_INSTALL "Install into the system layout under CMAKE_INSTALL_PREFIX" OFF)
option(${project}_INSTALL_STRIP "Strip the debug information from what is installed" ON)
set(HEDDLE_SYSTEM_INSTALL ${${project}_SYSTEM_INSTALL})
set(HEDDLE_INSTALL_STRIP ${${project}_INSTALL_STRIP})
if(NOT DEFINED HEDDLE_DEFAULT_PREFIX)
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(HEDDLE_DEFAULT_PREFIX ${CMAKE_INSTALL_PREFIX} CACHE INTERNAL "")
  else()
    set(HEDDLE_DEFAULT_PREFIX "" CACHE INTERNAL "")
  endif()
endif()
set(HEDDLE_INSTALL_ONE ${CMAKE_CURRENT_LIST_DIR}/HeddleInstallOne.cmake)
string(TOLOWER "${PROJECT_NAME}" HEDDLE_DOC_FOLDER)

# heddle_install(KIND PATH COMPONENT NAME): KIND is VST3, LV2 or CLAP (a bundle or plug-in
# file), PROGRAM, MANUAL (a man page of section 1), DESKTOP (a menu entry), ICON (a 256-pixel
# PNG) or DOC (a document of the project's, into share/doc/ and the project's name in lower
# case). cmake --install --component NAME installs one plug-in's products alone; where
# HEDDLE_INSTALL_EXCLUDE_FROM_ALL is on (the examples), only that installs them.
function(heddle_install kind path)
  cmake_parse_arguments(I "" "COMPONENT" "" ${ARGN})
  set(exclude)
  if(HEDDLE_INSTALL_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  install(CODE "
    set(heddle_kind ${kind})
    set(heddle_path \"${path}\")
    set(heddle_system_option \"${HEDDLE_SYSTEM_INSTALL}\")
    set(heddle_default_prefix \"${HEDDLE_DEFAULT_PREFIX}\")
    set(heddle_strip \"${HEDDLE_INSTALL_STRIP}\")
    set(heddle_strip_program \"${CMAKE_STRIP}\")
    set(heddle_doc_folder \"${HEDDLE_DOC_FOLDER}\")
    include(\"${HEDDLE_INSTALL_ONE}\")" COMPONENT ${I_COMPONENT} ${exclude})
endfunction()

if(NOT TARGET uninstall)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/HeddleUninstall.cmake
    COMMENT "Removing what cmake --install put there")
endif()
