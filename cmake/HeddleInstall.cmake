# Where cmake --install puts a plug-in's bundles, decided when it runs: with a prefix given
# (-DCMAKE_INSTALL_PREFIX, cmake --install --prefix) or HEDDLE_SYSTEM_INSTALL, the system
# layout under the prefix; otherwise the user's own folders, where every host looks: the first
# folder of VST3_PATH or LV2_PATH when set, else ~/.vst3 and ~/.lv2. DESTDIR stages either.
option(HEDDLE_SYSTEM_INSTALL "Install into the system layout under CMAKE_INSTALL_PREFIX" OFF)
if(NOT DEFINED HEDDLE_DEFAULT_PREFIX)
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(HEDDLE_DEFAULT_PREFIX ${CMAKE_INSTALL_PREFIX} CACHE INTERNAL "")
  else()
    set(HEDDLE_DEFAULT_PREFIX "" CACHE INTERNAL "")
  endif()
endif()

# heddle_install_bundle(PATH FORMAT): FORMAT is VST3 or LV2.
function(heddle_install_bundle path format)
  if(format STREQUAL "VST3")
    set(system lib/vst3)
    set(user_variable VST3_PATH)
    set(user_folder .vst3)
  else()
    set(system lib/lv2)
    set(user_variable LV2_PATH)
    set(user_folder .lv2)
  endif()
  install(CODE "
    set(system \"${HEDDLE_SYSTEM_INSTALL}\")
    if(NOT system AND NOT \"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${HEDDLE_DEFAULT_PREFIX}\")
      set(system ON)
    endif()
    if(system)
      set(into \"\${CMAKE_INSTALL_PREFIX}/${system}\")
    elseif(NOT \"\$ENV{${user_variable}}\" STREQUAL \"\")
      string(REPLACE \":\" \";\" folders \"\$ENV{${user_variable}}\")
      list(GET folders 0 into)
    else()
      set(into \"\$ENV{HOME}/${user_folder}\")
    endif()
    file(INSTALL \"${path}\" DESTINATION \"\${into}\" USE_SOURCE_PERMISSIONS)
    message(STATUS \"${format}: \${into}\")")
endfunction()

# heddle_install_program(PATH [DESKTOP_FILE FILE] [ICON PNG]): a program into bin/, its menu
# entry into share/applications/ and its icon into the icon theme, under the prefix in the
# system layout and in ~/.local otherwise, decided as for the bundles.
function(heddle_install_program path)
  cmake_parse_arguments(I "" "DESKTOP_FILE;ICON" "" ${ARGN})
  install(CODE "
    if(\"${HEDDLE_SYSTEM_INSTALL}\" OR NOT \"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${HEDDLE_DEFAULT_PREFIX}\")
      set(root \"\${CMAKE_INSTALL_PREFIX}\")
    else()
      set(root \"\$ENV{HOME}/.local\")
    endif()
    file(INSTALL \"${path}\" DESTINATION \"\${root}/bin\" USE_SOURCE_PERMISSIONS)
    if(NOT \"${I_DESKTOP_FILE}\" STREQUAL \"\")
      file(INSTALL \"${I_DESKTOP_FILE}\" DESTINATION \"\${root}/share/applications\")
    endif()
    if(NOT \"${I_ICON}\" STREQUAL \"\")
      file(INSTALL \"${I_ICON}\" DESTINATION \"\${root}/share/icons/hicolor/256x256/apps\")
    endif()
    message(STATUS \"program: \${root}/bin\")")
endfunction()
