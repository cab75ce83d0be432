# zelvo_windows_resources(TARGET DESCRIPTION_ZH DESCRIPTION_EN [UTF8_CODE_PAGE]): compiles into the
# Windows program TARGET its resources (resources/windows/zelvo.rc.in): the program's icon, its
# version information in Chinese (PRC) and English, and its manifest (resources/windows/
# zelvo.manifest.in: common controls 6, per-monitor DPI awareness v2, long paths, asInvoker; with
# UTF8_CODE_PAGE also UTF-8 as the process's ANSI code page, for a console program).
#
# The icon is the artwork's computer picture (resources/icons/tree/0.svg) drawn at 16 to 256
# pixels by the native zelvo_svg2png (ZELVO_SVG2PNG) and packed into one .ico by
# resources/windows/png2ico.sh. Without that tool the program gets no icon and a message says so.

set(ZELVO_PRODUCT_NAME_ZH "Zelvo电脑文件管理辅助")
set(ZELVO_PRODUCT_NAME_EN "Zelvo File Helper")
set(ZELVO_PUBLISHER "Zelvo")
set(ZELVO_COPYRIGHT_ZH "版权所有 © 2026 Zelvo")
set(ZELVO_COPYRIGHT_EN "Copyright © 2026 Zelvo")

# The icon, made once for every program of the build.
function(zelvo_windows_icon out_var)
  set(ico ${CMAKE_BINARY_DIR}/windows-resources/zelvo.ico)
  set(${out_var} ${ico} PARENT_SCOPE)
  if(TARGET zelvo_windows_icon)
    return()
  endif()
  set(svg ${CMAKE_SOURCE_DIR}/resources/icons/tree/0.svg)
  set(pngs "")
  set(commands "")
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/windows-resources/icon-${size}.png)
    list(APPEND pngs ${png})
    list(APPEND commands COMMAND ${ZELVO_SVG2PNG} ${png} ${size} ${svg})
  endforeach()
  add_custom_command(OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows-resources
    ${commands}
    COMMAND sh ${CMAKE_SOURCE_DIR}/resources/windows/png2ico.sh ${ico} ${pngs}
    DEPENDS ${svg} ${ZELVO_SVG2PNG} ${CMAKE_SOURCE_DIR}/resources/windows/png2ico.sh
    COMMENT "Drawing the program's icon at 16 to 256 px" VERBATIM)
  add_custom_target(zelvo_windows_icon DEPENDS ${ico})
endfunction()

function(zelvo_windows_resources target description_zh description_en)
  cmake_parse_arguments(PARSE_ARGV 3 arg "UTF8_CODE_PAGE" "" "")
  get_target_property(ZELVO_RC_PROGRAM ${target} OUTPUT_NAME)
  if(NOT ZELVO_RC_PROGRAM)
    set(ZELVO_RC_PROGRAM ${target})
  endif()
  set(ZELVO_RC_DESCRIPTION_ZH "${description_zh}")
  set(ZELVO_RC_DESCRIPTION_EN "${description_en}")
  set(version ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} 0 0)
  if(PROJECT_VERSION_PATCH)
    list(SET version 2 ${PROJECT_VERSION_PATCH})
  endif()
  list(JOIN version "," ZELVO_RC_VERSION_COMMAS)
  list(JOIN version "." ZELVO_RC_VERSION_DOTS)
  if(arg_UTF8_CODE_PAGE)
    set(ZELVO_RC_CODE_PAGE "      <ws2019:activeCodePage>UTF-8</ws2019:activeCodePage>\n")
  else()
    set(ZELVO_RC_CODE_PAGE "")
  endif()

  set(dir ${CMAKE_BINARY_DIR}/windows-resources)
  set(ZELVO_RC_MANIFEST ${dir}/${ZELVO_RC_PROGRAM}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/resources/windows/zelvo.manifest.in ${ZELVO_RC_MANIFEST} @ONLY)

  if(EXISTS "${ZELVO_SVG2PNG}")
    zelvo_windows_icon(ZELVO_RC_ICON)
    add_dependencies(${target} zelvo_windows_icon)
    set(ZELVO_RC_HAS_ICON 1)
  else()
    message(STATUS "${target}: no icon (ZELVO_SVG2PNG, the native zelvo_svg2png, is not given)")
    set(ZELVO_RC_HAS_ICON 0)
  endif()
  set(rc ${dir}/${ZELVO_RC_PROGRAM}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/resources/windows/zelvo.rc.in ${rc} @ONLY)
  # Recompiled when the manifest or the icon changes (windres reads them by name).
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ZELVO_RC_MANIFEST};${ZELVO_RC_ICON}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
