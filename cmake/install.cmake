# What `cmake --install` puts where, and so what every package holds.
include(GNUInstallDirs)

set(RETTA_PACKAGE_CONTACT "the retta authors <retta@example.org>"
    CACHE STRING "Who answers for the packages: a name and a mail address, as Debian's Maintainer field wants")

if(WASI)
  # The web page as people unpack it: one folder with the page, the files that make it an
  # installable app when it is served (its manifest, its service worker and its icons), the
  # README and the licence.
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/web/manifest.webmanifest
                ${CMAKE_CURRENT_BINARY_DIR}/web/sw.js ${CMAKE_CURRENT_BINARY_DIR}/web/icon-192.png
                ${CMAKE_CURRENT_BINARY_DIR}/web/icon-512.png README.md LICENSE
          DESTINATION .)
  return()
endif()

if(WIN32)
  # One folder, as a Windows user unpacks it: the program, the README and the licence.
  install(TARGETS retta RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  return()
endif()

install(TARGETS retta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The release date of package texts: SOURCE_DATE_EPOCH when it is set (string(TIMESTAMP)
# reads it), so that a rebuild writes the same bytes.
string(TIMESTAMP RETTA_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# Manual pages, English and the Italian translation for the Italian locale; compressed
# without a name or time stamp, as Debian wants them, where gzip is at hand.
find_program(RETTA_GZIP gzip)

# Compresses `input` into compressed/<name>.gz in the build tree; the file made, or
# `input` itself when there is no gzip, goes into the variable `result`.
function(retta_compressed input name result)
  if(NOT RETTA_GZIP)
    set(${result} ${input} PARENT_SCOPE)
    return()
  endif()
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${input} ${copy}
                     COMMAND ${RETTA_GZIP} -9nf ${copy}
                     DEPENDS ${input} VERBATIM)
  set(${result} ${copy}.gz PARENT_SCOPE)
endfunction()

set(RETTA_MANUALS)
foreach(language en it)
  if(language STREQUAL en)
    set(page retta.1)
    set(folder man1)
  else()
    set(page retta.${language}.1)
    set(folder ${language}/man1)
  endif()
  configure_file(doc/${page}.in doc/${page} @ONLY)
  retta_compressed(${CMAKE_CURRENT_BINARY_DIR}/doc/${page} ${language}/retta.1 installed)
  if(RETTA_GZIP)
    install(FILES ${installed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder} RENAME retta.1.gz)
  else()
    install(FILES ${installed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder} RENAME retta.1)
  endif()
  list(APPEND RETTA_MANUALS ${installed})
endforeach()
add_custom_target(manuals ALL DEPENDS ${RETTA_MANUALS})

if(RETTA_DEBIAN_PACKAGE)
  # Debian's own documentation files: the licence in its machine-readable copyright
  # format, and a changelog, which every package must carry.
  file(READ LICENSE licence)
  string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" licence "${licence}")
  string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REGEX REPLACE "\n([^\n])" "\n \\1" licence " ${licence}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: retta\n"
       "Upstream-Contact: ${RETTA_PACKAGE_CONTACT}\n"
       "\n"
       "Files: *\n"
       "Copyright: 2026 the retta authors\n"
       "License: Expat\n"
       "${licence}")
  configure_file(packaging/debian/changelog.in debian/changelog @ONLY)
  retta_compressed(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog changelog changelog)
  add_custom_target(debian_changelog ALL DEPENDS ${changelog})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright ${changelog} README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
