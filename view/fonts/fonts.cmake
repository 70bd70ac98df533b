# The three typefaces, built at build time into the build folder and compiled into
# caelora_view as resources under :/fonts. See build_fonts.py for what is fixed and why.
find_program(CAELORA_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT CAELORA_FONT_PYTHON)
  find_program(CAELORA_FONT_PYTHON NAMES python3 REQUIRED)
endif()
find_program(CAELORA_NPM npm REQUIRED)
set(CAELORA_INTER_DIR /usr/share/fonts/opentype/inter CACHE PATH "Folder of the fonts-inter OTF files")

set(_fonts_out ${CMAKE_BINARY_DIR}/fonts)
set(_font_files
    SpaceGrotesk-Regular.woff2 SpaceGrotesk-Medium.woff2 SpaceGrotesk-SemiBold.woff2
    SpaceGrotesk-Bold.woff2 Inter-Regular.woff2 Inter-Medium.woff2 Inter-SemiBold.woff2
    Inter-Italic.woff2 IBMPlexMono-Regular.woff2)
list(TRANSFORM _font_files PREPEND ${_fonts_out}/ OUTPUT_VARIABLE _font_paths)

add_custom_command(
  OUTPUT ${_font_paths}
  COMMAND ${CAELORA_FONT_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/build_fonts.py
          --npm-prefix ${CMAKE_BINARY_DIR}/npm --inter-dir ${CAELORA_INTER_DIR} --out ${_fonts_out}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_fonts.py
  COMMENT "Building the Space Grotesk, Inter and IBM Plex Mono faces"
  VERBATIM)

qt_add_resources(caelora_view caelora_fonts
  PREFIX /fonts
  BASE ${_fonts_out}
  FILES ${_font_paths})
target_compile_definitions(caelora_view PRIVATE CAELORA_HAS_FONTS=1)
