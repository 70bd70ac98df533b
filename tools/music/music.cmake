# The background music track, generated at build time from tools/music/make_music.py with
# Debian's sox and lame; never committed. Include this file once, from the folder whose target
# embeds the track, and depend on caelora_music:
#   include(${CMAKE_SOURCE_DIR}/tools/music/music.cmake)
#   add_dependencies(<target> caelora_music)     # then embed ${CAELORA_MUSIC_MP3}
# It also keeps the 16-bit PCM the MP3 was encoded from (${CAELORA_MUSIC_WAV}), which loops
# sample-exactly, for the tests.
include_guard(GLOBAL)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(CAELORA_SOX sox)
find_program(CAELORA_LAME lame)
if(NOT CAELORA_SOX OR NOT CAELORA_LAME)
    message(FATAL_ERROR "The music track needs sox and lame (Debian packages sox, lame)")
endif()

set(CAELORA_MUSIC_MP3 ${CMAKE_BINARY_DIR}/generated/music.mp3 CACHE INTERNAL "The generated music track")
set(CAELORA_MUSIC_WAV ${CMAKE_BINARY_DIR}/generated/music-loop.wav CACHE INTERNAL "The PCM the track was encoded from")

add_custom_command(
    OUTPUT ${CAELORA_MUSIC_MP3}
    BYPRODUCTS ${CAELORA_MUSIC_WAV}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_music.py
            --out ${CAELORA_MUSIC_MP3} --wav ${CAELORA_MUSIC_WAV}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_music.py
    COMMENT "Generating the music track (sox, lame)"
    VERBATIM)
add_custom_target(caelora_music DEPENDS ${CAELORA_MUSIC_MP3})
