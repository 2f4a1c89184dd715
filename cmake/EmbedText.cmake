# lumora_embed_text(<target> <file> <header> <function>)
# Compiles <file> into <target> as the text returned by `const char* <function>()`, declared in
# <header>. The text is regenerated whenever the file changes; it is written as bytes, so its
# contents need no escaping.
#
# Run as a script (cmake -P) with INPUT, OUTPUT, HEADER and FUNCTION, it writes the source.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  file(WRITE "${OUTPUT}.new"
       "// Generated from ${INPUT}; edit that file instead.\n"
       "#include \"${HEADER}\"\n\n"
       "namespace\n{\nconstexpr char kText[] = {\n    ${bytes}'\\0'};\n} // namespace\n\n"
       "const char* ${FUNCTION}()\n{\n    return kText;\n}\n")
  file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.new")
  return()
endif()

set(LUMORA_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(lumora_embed_text target file header function)
  set(input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DHEADER=${header} -DFUNCTION=${function}
            -P ${LUMORA_EMBED_TEXT_SCRIPT}
    DEPENDS ${input} ${LUMORA_EMBED_TEXT_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
