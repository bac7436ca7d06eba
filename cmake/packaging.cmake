# Packages made by CPack from a build tree: `cpack -G TGZ` (Linux, the static program),
# `cpack -G DEB` (a tree configured with RETTA_DEBIAN_PACKAGE), `cpack -G ZIP` (Windows).
# packaging/release makes them all. Time stamps in the archives come from
# SOURCE_DATE_EPOCH when it is set.
set(CPACK_PACKAGE_NAME retta)
set(CPACK_PACKAGE_VENDOR "the retta authors")
set(CPACK_PACKAGE_CONTACT "${RETTA_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)

# The processor as packages name it.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" RETTA_PROCESSOR)
if(RETTA_PROCESSOR MATCHES "^(x86_64|amd64)$")
  set(RETTA_PROCESSOR x86_64)
  set(RETTA_DEBIAN_ARCHITECTURE amd64)
elseif(RETTA_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(RETTA_PROCESSOR aarch64)
  set(RETTA_DEBIAN_ARCHITECTURE arm64)
elseif(RETTA_PROCESSOR MATCHES "^i.86$")
  set(RETTA_PROCESSOR i686)
  set(RETTA_DEBIAN_ARCHITECTURE i386)
else()
  set(RETTA_DEBIAN_ARCHITECTURE ${RETTA_PROCESSOR})
endif()
# The system as archives name it, and the kind of package its users expect.
if(WIN32)
  set(RETTA_SYSTEM windows)
  set(CPACK_GENERATOR ZIP)
elseif(WASI)
  set(RETTA_SYSTEM web)
  set(CPACK_GENERATOR ZIP)
elseif(APPLE)
  set(RETTA_SYSTEM macos)
  set(CPACK_GENERATOR TGZ)
else()
  set(RETTA_SYSTEM linux)
  if(RETTA_DEBIAN_PACKAGE)
    set(CPACK_GENERATOR DEB)
  else()
    set(CPACK_GENERATOR TGZ)
  endif()
endif()

# Archives: retta-1.0.0-linux-x86_64.tar.gz, retta-1.0.0-windows-x86_64.zip, and the web
# page, which runs on any processor: retta-1.0.0-web.zip.
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${RETTA_SYSTEM}-${RETTA_PROCESSOR})
if(WASI)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-web)
endif()

# Debian: retta_1.0.0_amd64.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${RETTA_DEBIAN_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis comes from CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "retta asks, in Italian, for two points of the plane and prints the equation
of the straight line through them in one of three forms: y = q for a
horizontal line, x = a for a vertical one and y = m * x + q for any other.
Then it waits for a key, so that a console window opened just for it stays
on the screen.
.
Numbers are read and written by fixed rules (17 significant digits in, six
out) and the line is computed with a 64-bit significand and rounded once to
single precision, so the answer is the same on every system.")

include(CPack)
