# One precompiled header for the files that use the toolkit, made once: the standard, Boost,
# wxWidgets and test headers are otherwise parsed again for each of some 500 files. Clang reads a
# precompiled header lazily, so a file that uses little of it pays little; GCC loads the whole of it
# for every file, and there it costs more than it saves.
# A file reuses the header only when it is compiled alike. Such files all have the toolkit's
# definitions and threads; position-independent code is made one way for all (libraries' -fPIC,
# which serves executables as well). The header is not given to files without the toolkit's
# definitions: what it declares under them (64-bit file offsets) would reach those files too.

function(lumora_prepare_shared_pch)
  set(CMAKE_CXX_COMPILE_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIC} PARENT_SCOPE)
endfunction()

# The targets defined in the folder and below it.
function(lumora_targets_below folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    lumora_targets_below(${below} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Whether the target is compiled with the toolkit's definitions, its own or a linked library's.
function(lumora_uses_toolkit target result)
  get_property(known GLOBAL PROPERTY lumora_toolkit_${target} SET)
  if(NOT known)
    set(uses OFF)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(type ${target} TYPE)
    set(properties INTERFACE_COMPILE_DEFINITIONS INTERFACE_LINK_LIBRARIES)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND properties COMPILE_DEFINITIONS LINK_LIBRARIES)
    endif()
    foreach(property IN LISTS properties)
      get_target_property(values ${target} ${property})
      foreach(value IN LISTS values)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" value "${value}")
        if(value STREQUAL "__WXGTK__")
          set(uses ON)
        elseif(property MATCHES "LINK_LIBRARIES" AND TARGET "${value}")
          lumora_uses_toolkit(${value} linked)
          if(linked)
            set(uses ON)
          endif()
        endif()
      endforeach()
    endforeach()
    set_property(GLOBAL PROPERTY lumora_toolkit_${target} ${uses})
  endif()
  get_property(uses GLOBAL PROPERTY lumora_toolkit_${target})
  set(${result} ${uses} PARENT_SCOPE)
endfunction()

function(lumora_share_pch)
  find_package(wxWidgets REQUIRED COMPONENTS core base)
  file(WRITE ${CMAKE_BINARY_DIR}/shared_pch.cpp "")
  add_library(shared_pch OBJECT ${CMAKE_BINARY_DIR}/shared_pch.cpp)
  target_include_directories(shared_pch SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(shared_pch PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(shared_pch PRIVATE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(shared_pch PRIVATE GTest::gtest Boost::boost)
  target_precompile_headers(shared_pch PRIVATE
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <mutex> <optional> <sstream> <string> <string_view> <thread>
    <vector> <boost/shared_ptr.hpp> <boost/make_shared.hpp> <boost/function.hpp>
    <wx/wx.h> <wx/config.h> <wx/fileconf.h> <gtest/gtest.h>)
  lumora_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      lumora_uses_toolkit(${target} uses)
      if(uses)
        target_precompile_headers(${target} REUSE_FROM shared_pch)
      endif()
    endif()
  endforeach()
endfunction()
