# The web page's CJK font, cut at build time from the desktop's system font to the characters
# of the game's texts (tools/fontsubset/fontsubset.py, Debian's fontTools).
# larkspan_font_subset(TARGET OUT) makes OUT (a .ttf) and a target TARGET that builds it.
function(larkspan_font_subset target out)
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
    ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h
    ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h)
  set(script ${PROJECT_SOURCE_DIR}/tools/fontsubset/fontsubset.py)
  add_custom_command(OUTPUT ${out}
    COMMAND ${script} ${PROJECT_SOURCE_DIR} ${out}
    DEPENDS ${script} ${PROJECT_SOURCE_DIR}/web/host-texts.js ${text_sources}
    COMMENT "Cutting the CJK font to the game's texts"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out})
endfunction()
