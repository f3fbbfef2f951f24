# Helpers that keep the per-folder CMake files short: a folder's sources are globbed, so adding a
# file needs no CMake edit.

# qm_glob_sources(VAR DIR): every .cpp below DIR.
function(qm_glob_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# qm_test_folder(NAME DIR LIBS...): one GoogleTest executable from the .cpp files of DIR, each test
# registered with ctest. Tests run from the build tree with their own data folder.
function(qm_test_folder name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  # Each test program's temporary files (::testing::TempDir()) go to a folder of its own in this
  # build tree, so two checkouts testing at once never share a file name under /tmp.
  set(test_tmp "${CMAKE_BINARY_DIR}/test-tmp/${name}")
  file(MAKE_DIRECTORY "${test_tmp}")
  set(test_env "QUILLMERE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name};SDL_AUDIODRIVER=dummy;TEST_TMPDIR=${test_tmp}")
  # The soaks (suites named *SoakTest) carry the label "soak": `ctest -L soak` runs them alone,
  # `ctest -LE soak` leaves them out.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60 TEST_FILTER "-*SoakTest.*"
    PROPERTIES ENVIRONMENT "${test_env}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60 TEST_FILTER "*SoakTest.*"
    PROPERTIES ENVIRONMENT "${test_env}" LABELS soak)
endfunction()
