# zelvo_host_links(TEST): before the Windows test program TEST runs under Wine, a host-side step
# lays out the folders with symbolic links that its link tests use (Wine shows host links as
# reparse points but cannot make them), and the test finds them through $ZELVO_HOST_LINKS.
function(zelvo_host_links test)
  set(folder ${CMAKE_BINARY_DIR}/host-links/${test})
  add_test(NAME ${test}_host_links
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/make-host-links.sh ${folder})
  set_tests_properties(${test}_host_links PROPERTIES FIXTURES_SETUP ${test}_links)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${test}_links
                                          ENVIRONMENT "ZELVO_HOST_LINKS=${folder}")
endfunction()
