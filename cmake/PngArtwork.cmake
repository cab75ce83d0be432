# zelvo_png_artwork(TARGET QRC TOOL): for a Qt without its SVG module (the build for Windows),
# draws every SVG picture that the resource file QRC lists as PNG pictures at the sizes the window
# shows it (tool-button glyphs 21 and 42 px, list and tree icons 16 and 32 px; see
# src/app/Icons.cpp), with TOOL (zelvo_svg2png, built natively), and compiles them into TARGET as a
# generated resource of the same name under the same aliases: icons/list/5.svg at 16 px becomes
# icons/list/5-16.png. The SVG files stay the one source of the artwork.
function(zelvo_png_artwork target qrc tool)
  get_filename_component(qrc_dir ${qrc} DIRECTORY)
  get_filename_component(qrc_name ${qrc} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/png-artwork)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
  file(STRINGS ${qrc} entries REGEX "<file")
  set(pictures "")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "<file( alias=\"([^\"]+)\")?>([^<]+\\.svg)</file>")
      message(FATAL_ERROR "${qrc}: not an SVG picture entry: ${entry}")
    endif()
    set(source ${CMAKE_MATCH_3})
    set(alias ${CMAKE_MATCH_2})
    if(NOT alias)
      set(alias ${source})
    endif()
    if(source MATCHES "^icons/glyphs/")
      set(sizes 21 42)
    else()
      set(sizes 16 32)
    endif()
    string(REGEX REPLACE "\\.svg$" "" stem ${alias})
    foreach(size IN LISTS sizes)
      # One file per name in the resource (a picture shown under two names is drawn twice).
      set(picture ${out_dir}/${stem}-${size}.png)
      get_filename_component(picture_dir ${picture} DIRECTORY)
      add_custom_command(OUTPUT ${picture}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${picture_dir}
        COMMAND ${tool} ${picture} ${size} ${qrc_dir}/${source}
        DEPENDS ${qrc_dir}/${source} ${tool}
        COMMENT "Drawing ${source} at ${size} px" VERBATIM)
      set_source_files_properties(${picture} PROPERTIES GENERATED ON QT_RESOURCE_ALIAS ${stem}-${size}.png)
      list(APPEND pictures ${picture})
    endforeach()
  endforeach()
  qt_add_resources(${target} ${qrc_name} PREFIX / FILES ${pictures})
  target_compile_definitions(${target} PRIVATE ZELVO_PNG_ARTWORK)
endfunction()
