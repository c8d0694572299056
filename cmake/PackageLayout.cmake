# Run by CPack on the staged files before it packs them, to lay them out as Debian does.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

# The programs of games go in /usr/games. That folder is as deep as bin/, so the programs'
# relative ways to their assets and library still hold.
if(CPACK_LARKSPAN_BINDIR MATCHES "/")
  message(FATAL_ERROR "programs installed to ${CPACK_LARKSPAN_BINDIR}: a package needs them "
    "one folder below the prefix, to move them to games/")
endif()
file(RENAME ${root}/${CPACK_LARKSPAN_BINDIR} ${root}/games)

# Stripped as Debian strips: no compiler notes either.
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${root}/*)
foreach(file IN LISTS staged)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(unneeded)
  if(file MATCHES "\\.so$")
    set(unneeded --strip-unneeded)
  endif()
  execute_process(COMMAND ${CPACK_LARKSPAN_STRIP} --remove-section=.comment
    --remove-section=.note ${unneeded} ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The game's font is a copy of a font Debian packages: while it is the same file, the package
# points to Debian's instead of carrying a second copy.
set(font ${root}/${CPACK_LARKSPAN_FONT})
if(EXISTS ${font} AND EXISTS ${CPACK_LARKSPAN_SYSTEM_FONT})
  file(SHA256 ${font} ours)
  file(SHA256 ${CPACK_LARKSPAN_SYSTEM_FONT} debians)
  if(ours STREQUAL debians)
    get_filename_component(dir ${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_LARKSPAN_FONT} DIRECTORY)
    file(RELATIVE_PATH link ${dir} ${CPACK_LARKSPAN_SYSTEM_FONT})
    file(REMOVE ${font})
    file(CREATE_LINK ${link} ${font} SYMBOLIC)
  endif()
endif()
