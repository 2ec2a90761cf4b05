# SPDX-License-Identifier: MIT
# Each library keeps its headers under include/<its folder>/, and that include folder is the
# only one it gives to those that link it. A library sees the headers of the libraries it
# links and no others, so an #include that runs up the layers does not build.

# brevix_library_headers(<target> <folder> <header>...): the headers of <target>, named
# relative to include/<folder>/, with include/ as the target's public include folder.
function(brevix_library_headers target folder)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/include/${folder}/ OUTPUT_VARIABLE headers)
  target_sources(${target} PRIVATE ${headers})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
endfunction()
