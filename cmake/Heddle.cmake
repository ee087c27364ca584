# heddle_add_plugin: one plug-in, every format, from one description.
#
#   heddle_add_plugin(NAME
#     SOURCES ... [LIBRARIES ...]                 the processor and HEDDLE_EXPORT_PLUGIN
#     [EDITOR_SOURCES ... [EDITOR_LIBRARIES ...]] the editor and HEDDLE_EXPORT_EDITOR
#     FORMATS VST3 LV2 CLAP STANDALONE
#     [VERSION X.Y.Z]                             default: the project's
#     [OUTPUT_DIRECTORY DIR]                      default: the current binary folder
#     [DESKTOP_FILE FILE ICON PNG])               the standalone program's menu entry
#
# Builds NAME.vst3/, NAME.lv2/ and NAME.clap in the output folder, each library exporting only
# its format's entry points, with the C++ runtime linked in; checks at build time that the
# description has what each format needs; writes the LV2 Turtle. STANDALONE builds the JACK
# program, named as NAME in lower case. The target NAME builds them all and carries their paths
# as HEDDLE_VST3_BUNDLE, HEDDLE_LV2_BUNDLE, HEDDLE_CLAP_FILE and HEDDLE_STANDALONE_PROGRAM and
# its version as HEDDLE_VERSION for tests. The plug-in's sources see HEDDLE_PLUGIN_VERSION, the
# version as a string literal. cmake --install installs the products as the component NAME
# (HeddleInstall.cmake says where).
set(HEDDLE_FORMATS_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/formats)
include(${CMAKE_CURRENT_LIST_DIR}/HeddleInstall.cmake)

function(heddle_add_plugin name)
  cmake_parse_arguments(P "" "VERSION;OUTPUT_DIRECTORY;DESKTOP_FILE;ICON"
    "SOURCES;LIBRARIES;EDITOR_SOURCES;EDITOR_LIBRARIES;FORMATS" ${ARGN})
  if(NOT P_SOURCES)
    message(FATAL_ERROR "heddle_add_plugin(${name}): SOURCES holds the plug-in's description")
  endif()
  if(NOT P_FORMATS)
    message(FATAL_ERROR "heddle_add_plugin(${name}): no FORMATS")
  endif()
  if(NOT P_VERSION)
    set(P_VERSION ${PROJECT_VERSION})
  endif()
  if(NOT P_OUTPUT_DIRECTORY)
    set(P_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()

  # The plug-in's own code, compiled once for every format.
  add_library(${name}_plugin STATIC ${P_SOURCES})
  target_link_libraries(${name}_plugin PUBLIC heddle ${P_LIBRARIES})
  target_compile_definitions(${name}_plugin PRIVATE HEDDLE_PLUGIN_VERSION="${P_VERSION}")
  if(P_EDITOR_SOURCES)
    add_library(${name}_editor STATIC ${P_EDITOR_SOURCES})
    target_link_libraries(${name}_editor PUBLIC heddle ${P_EDITOR_LIBRARIES})
  else()
    add_library(${name}_editor INTERFACE)
    target_link_libraries(${name}_editor INTERFACE heddle_no_editor)
  endif()

  # Checks the description for every format built, and writes what LV2 reads.
  add_executable(${name}-describe)
  target_link_libraries(${name}-describe PRIVATE heddle_describe_main ${name}_plugin
    ${name}_editor)
  set(checked ${CMAKE_CURRENT_BINARY_DIR}/${name}-described)
  add_custom_command(OUTPUT ${checked}
    COMMAND ${name}-describe check ${P_FORMATS}
    COMMAND ${CMAKE_COMMAND} -E touch ${checked}
    DEPENDS ${name}-describe
    COMMENT "Checking ${name}'s description for ${P_FORMATS}")
  add_custom_target(${name} ALL DEPENDS ${checked})
  set_target_properties(${name} PROPERTIES HEDDLE_VERSION ${P_VERSION})

  foreach(format ${P_FORMATS})
    if(format STREQUAL "VST3")
      _heddle_vst3(${name} ${P_OUTPUT_DIRECTORY})
    elseif(format STREQUAL "LV2")
      _heddle_lv2(${name} ${P_OUTPUT_DIRECTORY} "${P_EDITOR_SOURCES}")
    elseif(format STREQUAL "CLAP")
      _heddle_clap(${name} ${P_OUTPUT_DIRECTORY})
    elseif(format STREQUAL "STANDALONE")
      _heddle_standalone(${name} ${P_OUTPUT_DIRECTORY} "${P_DESKTOP_FILE}" "${P_ICON}")
    else()
      message(FATAL_ERROR "heddle_add_plugin(${name}): unknown format ${format}")
    endif()
  endforeach()
endfunction()

# A library of a format: its entry objects first, exporting only what the map names, with the
# C++ runtime linked in so that a host's own cannot clash with it.
function(_heddle_module target output_name directory map)
  add_library(${target} MODULE)
  target_link_libraries(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output_name}
    LIBRARY_OUTPUT_DIRECTORY ${directory} LINK_DEPENDS ${map})
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc
    -Wl,--version-script=${map} -Wl,--no-undefined
    # The linked-in runtime's thread-local destructors may run after a host unloads us.
    -Wl,-z,nodelete)
endfunction()

function(_heddle_vst3 name out)
  set(bundle ${out}/${name}.vst3)
  _heddle_module(${name}_vst3 ${name} ${bundle}/Contents/x86_64-linux
    ${HEDDLE_FORMATS_DIR}/vst3/exports.map
    heddle_vst3_entry heddle_vst3 ${name}_editor ${name}_plugin)
  add_dependencies(${name} ${name}_vst3)
  set_target_properties(${name} PROPERTIES HEDDLE_VST3_BUNDLE ${bundle})
  heddle_install(VST3 ${bundle} COMPONENT ${name})
endfunction()

function(_heddle_lv2 name out editor)
  set(bundle ${out}/${name}.lv2)
  _heddle_module(${name}_lv2 ${name} ${bundle} ${HEDDLE_FORMATS_DIR}/lv2/exports.map
    heddle_lv2_entry heddle_lv2 ${name}_plugin)
  set(binaries $<TARGET_FILE_NAME:${name}_lv2>)
  set(libraries ${name}_lv2)
  if(editor)
    _heddle_module(${name}_lv2_ui ${name}_ui ${bundle} ${HEDDLE_FORMATS_DIR}/lv2/ui/exports.map
      heddle_lv2_ui_entry heddle_lv2_ui ${name}_editor ${name}_plugin)
    list(APPEND binaries $<TARGET_FILE_NAME:${name}_lv2_ui>)
    list(APPEND libraries ${name}_lv2_ui)
  endif()
  # The Turtle files depend on what the plug-in declares, so the describe step writes them
  # whenever it is rebuilt; the stamp stands for all of them.
  set(described ${CMAKE_CURRENT_BINARY_DIR}/${name}-lv2-described)
  add_custom_command(OUTPUT ${described}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}
    COMMAND ${name}-describe lv2 ${bundle} ${binaries}
    COMMAND ${CMAKE_COMMAND} -E touch ${described}
    DEPENDS ${name}-describe
    COMMENT "Describing ${name}.lv2")
  add_custom_target(${name}_lv2_turtle DEPENDS ${described})
  add_dependencies(${name} ${libraries} ${name}_lv2_turtle)
  set_target_properties(${name} PROPERTIES HEDDLE_LV2_BUNDLE ${bundle})
  heddle_install(LV2 ${bundle} COMPONENT ${name})
endfunction()

# One file, editor included: a CLAP host loads nothing else.
function(_heddle_clap name out)
  _heddle_module(${name}_clap ${name} ${out} ${HEDDLE_FORMATS_DIR}/clap/exports.map
    heddle_clap_entry heddle_clap ${name}_editor ${name}_plugin)
  set_target_properties(${name}_clap PROPERTIES SUFFIX ".clap")
  add_dependencies(${name} ${name}_clap)
  set_target_properties(${name} PROPERTIES HEDDLE_CLAP_FILE ${out}/${name}.clap)
  heddle_install(CLAP ${out}/${name}.clap COMPONENT ${name})
endfunction()

function(_heddle_standalone name out desktop icon)
  string(TOLOWER ${name} program)
  add_executable(${name}_standalone)
  target_link_libraries(${name}_standalone PRIVATE heddle_standalone_main heddle_standalone
    ${name}_editor ${name}_plugin)
  set_target_properties(${name}_standalone PROPERTIES OUTPUT_NAME ${program}
    RUNTIME_OUTPUT_DIRECTORY ${out})
  add_dependencies(${name} ${name}_standalone)
  set_target_properties(${name} PROPERTIES HEDDLE_STANDALONE_PROGRAM ${out}/${program})
  heddle_install(PROGRAM ${out}/${program} COMPONENT ${name})
  if(desktop)
    heddle_install(DESKTOP ${desktop} COMPONENT ${name})
  endif()
  if(icon)
    heddle_install(ICON ${icon} COMPONENT ${name})
  endif()
endfunction()
