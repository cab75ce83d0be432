# zelvo_windows_runtime(PROGRAM): puts beside PROGRAM (the Windows build's bin/ folder) what a Qt
# program built with MinGW-w64 needs to start: the Qt DLLs, the Windows platform plugin, the
# Windows styles, MinGW's C++ runtime DLLs, and Qt's Chinese translation of its standard dialog
# buttons (translations/qtbase_zh_CN.qm, where the program looks for it). scripts/package-windows
# takes the same files from there.
function(zelvo_windows_runtime program)
  if(TARGET zelvo_windows_runtime)
    add_dependencies(${program} zelvo_windows_runtime)
    return()
  endif()
  set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

  # MinGW's runtime: the compiler names its own libstdc++ and libgcc; winpthread lies in the
  # target's library folder.
  set(runtime "")
  foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      find_file(ZELVO_MINGW_${name} ${name} PATHS /usr/x86_64-w64-mingw32/lib PATH_SUFFIXES bin
                NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      set(path ${ZELVO_MINGW_${name}})
    endif()
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "MinGW runtime DLL ${name} not found")
    endif()
    list(APPEND runtime ${path})
  endforeach()

  # Qt's translation comes from the host's Qt (Debian's qt6-translations-l10n): the .qm files are
  # the same for every platform.
  find_file(ZELVO_QTBASE_ZH_CN qtbase_zh_CN.qm
            PATHS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ZELVO_QTBASE_ZH_CN)
    message(FATAL_ERROR "qtbase_zh_CN.qm not found: install qt6-translations-l10n (scripts/deps)")
  endif()

  add_custom_target(zelvo_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles ${bin}/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
            $<TARGET_FILE:Qt6::Test> ${runtime} ${bin}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${bin}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${bin}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZELVO_QTBASE_ZH_CN} ${bin}/translations
    COMMENT "Copying the Qt and MinGW DLLs, plugins and translation into ${bin}" VERBATIM)
  add_dependencies(${program} zelvo_windows_runtime)
endfunction()
