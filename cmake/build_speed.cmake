# What keeps a build of this project quick: precompiled headers, a fast linker, and a build type for
# working and testing that skips what only a debugger or a release needs.

option(CORVANTA_PRECOMPILED_HEADERS "Precompile the common Qt and standard headers per target" ON)

# corvanta_precompile_headers(<target> [TEST]): the target's files start from cmake/precompiled.h,
# precompiled once in corvanta_pch for every library and tool; with TEST, from
# cmake/precompiled_tests.h, precompiled for that test program alone.
function(corvanta_precompile_headers target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(NOT CORVANTA_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARG_TEST)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled_tests.h)
    return()
  endif()
  if(NOT TARGET corvanta_pch)
    # GCC takes a precompiled header only where every macro it was made with is defined alike, so
    # it is made with what every target has (Qt Core and QCoro) and only the include folders of the
    # other modules, not their QT_<module>_LIB macros (which Qt's headers, but Qt Test's, ignore).
    add_library(corvanta_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    target_link_libraries(corvanta_pch PRIVATE Qt6::Core QCoro6::Core)
    foreach(module Network WebSockets Gui Qml Quick)
      if(TARGET Qt6::${module})
        target_include_directories(corvanta_pch SYSTEM PRIVATE
          $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
      endif()
    endforeach()
    target_precompile_headers(corvanta_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM corvanta_pch)
endfunction()

# "Develop", the build type of scripts/build.sh and the test suite: optimised enough that the tests
# run at a realistic speed, without debug information, which made every object, link and cache entry
# several times larger. RelWithDebInfo remains for debugging, Release for the package.
set(CMAKE_CXX_FLAGS_DEVELOP "-O1 -DNDEBUG" CACHE STRING "Compiler flags of the Develop build type")
set(CMAKE_C_FLAGS_DEVELOP "-O1 -DNDEBUG" CACHE STRING "C compiler flags of the Develop build type")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_DEVELOP "" CACHE STRING "Linker flags of the Develop build type")
endforeach()
mark_as_advanced(CMAKE_CXX_FLAGS_DEVELOP CMAKE_C_FLAGS_DEVELOP CMAKE_EXE_LINKER_FLAGS_DEVELOP
                 CMAKE_SHARED_LINKER_FLAGS_DEVELOP CMAKE_MODULE_LINKER_FLAGS_DEVELOP)

# Linking the test programs and tools against the large static libraries is several times faster with
# mold or lld than with the default linker; use the first one the machine has.
option(CORVANTA_FAST_LINKER "Link with mold or lld where installed" ON)
if(CORVANTA_FAST_LINKER AND NOT WIN32 AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" CORVANTA_HAS_LINKER_${linker})
    if(CORVANTA_HAS_LINKER_${linker})
      add_link_options("-fuse-ld=${linker}")
      break()
    endif()
  endforeach()
endif()
