# Sound conversion for the card page: MIDI through FluidSynth, WMA through FFmpeg, MP3 through
# LAME. A build without those libraries (the Windows build) leaves such sounds unconverted.
set(VELLUMIO_SOUND_CONVERSION OFF)
if(NOT WIN32)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(SOUND_CONVERTERS QUIET IMPORTED_TARGET
                      fluidsynth libavformat libavcodec libavutil)
  endif()
  find_library(LAME_LIBRARY mp3lame)
  find_path(LAME_INCLUDE lame/lame.h)
  if(SOUND_CONVERTERS_FOUND AND LAME_LIBRARY AND LAME_INCLUDE)
    set(VELLUMIO_SOUND_CONVERSION ON)
  endif()
endif()
set(VELLUMIO_SOUND_CONVERSION ${VELLUMIO_SOUND_CONVERSION} PARENT_SCOPE)

add_library(vellumio_sound_conversion STATIC sound_conversion.cpp)
target_link_libraries(vellumio_sound_conversion PUBLIC vellumio_document)
if(VELLUMIO_SOUND_CONVERSION)
  target_sources(vellumio_sound_conversion PRIVATE
    convert_sound.cpp midi_file.cpp midi_renderer.cpp mp3_encoder.cpp wma_decoder.cpp)
  target_include_directories(vellumio_sound_conversion PRIVATE ${LAME_INCLUDE})
  target_link_libraries(vellumio_sound_conversion PRIVATE PkgConfig::SOUND_CONVERTERS
                                                          ${LAME_LIBRARY})
else()
  message(STATUS "FluidSynth, FFmpeg or LAME not found: MIDI and WMA sounds are not converted")
  target_sources(vellumio_sound_conversion PRIVATE convert_sound_unavailable.cpp)
endif()
target_link_libraries(vellumio_card_tool PUBLIC vellumio_sound_conversion)

if(NOT WIN32)
  # Tunes for the demo card, the tests and the benchmarks.
  add_library(vellumio_midi_writer STATIC midi_writer.cpp)
  target_link_libraries(vellumio_midi_writer PUBLIC vellumio_document)
endif()
