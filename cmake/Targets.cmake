# Sets `out` to the sources under the given folders. New files are found without editing any list.
function(talvo_sources out)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Precompiles the library headers that nearly every file of `target` includes: cmake/pch/<name>.h.
function(talvo_precompile target name)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${name}.h)
endfunction()

# talvo_library(NAME PCH name [USES lib...] [HIDES lib...]): the folder NAME as a static library.
# Its users see what it USES, but not what it HIDES.
function(talvo_library name)
    cmake_parse_arguments(arg "" PCH "USES;HIDES" ${ARGN})
    talvo_sources(sources ${name})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_USES})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_HIDES})
    talvo_precompile(${name} ${arg_PCH})
endfunction()
