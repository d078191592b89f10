# qm_embed_text(<output header> <input file> <C++ name>): the file's text as a
# std::string_view constant, regenerated when the file changes.
function(qm_embed_text output input name)
  file(READ ${input} content)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  file(WRITE ${output}.tmp
    "#pragma once\n// Generated from ${input}; do not edit.\n#include <string_view>\n"
    "inline constexpr std::string_view ${name} = R\"qm_embed(${content})qm_embed\";\n")
  file(COPY_FILE ${output}.tmp ${output} ONLY_IF_DIFFERENT)
endfunction()
