# Fails when a file that must stay plain C++ includes a Qt header. Qt belongs to src/app/ and
# tests/app/, and to the form/ folders of the features (their window handlers and window tests);
# everything else under src/ and tests/ also builds for Windows without Qt. The benchmarks of the
# window's own paths (bench/) are not part of either build for Windows.
#   cmake -DROOT=<source dir> -P CheckQtBoundary.cmake
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp")
set(offenders "")
foreach(path IN LISTS sources)
  if(path MATCHES "^(src|tests)/app/" OR path MATCHES "/form/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${path}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*<(Q[A-Za-z]|qt|Qt)")
  if(hits)
    list(APPEND offenders "${path}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "Qt headers outside src/app/ and the form/ folders:\n  ${listed}")
endif()
