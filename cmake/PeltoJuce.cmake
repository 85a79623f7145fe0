# JUCE is compiled once, into pelto_juce, with one set of config defines that the
# app, the tests and the benchmarks all inherit. The modules are linked PRIVATE
# (linking them PUBLIC would compile their sources again into every dependent
# target: silent ODR violations); their include paths and module-availability
# defines are re-exported below.
add_library(pelto_juce STATIC)

target_link_libraries(pelto_juce
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_utils
  PUBLIC
    juce::juce_recommended_config_flags
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    juce::pkgconfig_JUCE_CURL_LINUX_DEPS)

# Modal loops stay permitted only so tests can pump the message loop
# (MessageManager::runDispatchLoopUntil); the program itself uses async dialogs.
target_compile_definitions(pelto_juce PUBLIC
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=1
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_STANDALONE_APPLICATION=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
  JUCE_APPLICATION_NAME_STRING="PeltoApp"
  JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")

target_include_directories(pelto_juce INTERFACE
  $<TARGET_PROPERTY:pelto_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(pelto_juce INTERFACE
  $<TARGET_PROPERTY:pelto_juce,COMPILE_DEFINITIONS>)

# Embedded resources. JUCE 7.0.5 does not notice a changed input file, so the
# generated source is made to depend on every resource explicitly.
set(PELTO_RESOURCES
  resources/factorySynthPatches.xml
  resources/neuropol_x_free.ttf
  resources/peltoIcon.png
  resources/peltoIconLow.png
  resources/keyboard.png
  resources/keyb.png
  resources/setup.png
  resources/synth.png
  resources/pw.png
  resources/tri.png
  resources/sine.png
  resources/saw.png
  resources/noise.png
  resources/wave1dial.png
  resources/wave2dial.png
  resources/spreaddial.png
  resources/detunedial.png
  resources/lfodial.png
  resources/standarddial.png
  resources/destdial.png
  resources/mixdial.png
  resources/param.png)
list(TRANSFORM PELTO_RESOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
juce_add_binary_data(pelto_resources NAMESPACE BinaryData HEADER_NAME BinaryData.h
  SOURCES ${PELTO_RESOURCES})
set(_pelto_res_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_pelto_resources/JuceLibraryCode")
add_custom_command(OUTPUT "${_pelto_res_dir}/BinaryData1.cpp" APPEND DEPENDS ${PELTO_RESOURCES})
target_link_libraries(pelto_juce PUBLIC pelto_resources)

# What the core sees of JUCE: the same definitions, but an include path that
# reaches only the non-GUI modules, so a GUI header in core code fails to
# compile. JUCE itself is still the one compiled pelto_juce.
set(_pelto_core_modules "${CMAKE_CURRENT_BINARY_DIR}/juce-core-modules")
file(MAKE_DIRECTORY "${_pelto_core_modules}")
foreach(_module juce_core juce_events juce_data_structures juce_audio_basics juce_audio_devices)
  file(CREATE_LINK "${JUCE_MODULES_DIR}/${_module}" "${_pelto_core_modules}/${_module}" SYMBOLIC)
endforeach()
add_library(pelto_juce_core INTERFACE)
target_include_directories(pelto_juce_core INTERFACE
  "${_pelto_core_modules}"
  "${_pelto_res_dir}")
# The GUI modules are not available to the core (juce_audio_devices.h would
# include juce_graphics otherwise); they change no class layout of these modules.
target_compile_definitions(pelto_juce_core INTERFACE
  "$<FILTER:$<TARGET_PROPERTY:pelto_juce,COMPILE_DEFINITIONS>,EXCLUDE,^JUCE_MODULE_AVAILABLE_juce_g>"
  JUCE_TARGET_HAS_BINARY_DATA=1)
target_compile_options(pelto_juce_core INTERFACE
  $<TARGET_PROPERTY:juce::juce_recommended_config_flags,INTERFACE_COMPILE_OPTIONS>)
target_link_libraries(pelto_juce_core INTERFACE $<LINK_ONLY:pelto_juce> $<LINK_ONLY:pelto_resources>)
