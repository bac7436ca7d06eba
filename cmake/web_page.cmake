# Puts the web page together as one file that needs nothing else, so that it opens from
# any static host and straight from disk (browsers fetch no side files on file://): the
# style, the scripts, joined in the order given inside one function so that none of their
# names leaks out, and the WebAssembly module go inside the HTML.
#
#   cmake -DMODULE=retta_page.wasm -DSOURCE_DIR=web "-DSCRIPTS=contract.js;program.js;..." \
#         -DOUTPUT=index.html -P cmake/web_page.cmake
file(READ ${SOURCE_DIR}/page.css RETTA_PAGE_STYLE)
set(RETTA_PAGE_SCRIPT "")
foreach(script IN LISTS SCRIPTS)
  file(READ ${script} text)
  string(APPEND RETTA_PAGE_SCRIPT "${text}\n")
endforeach()
# Hexadecimal: the module's bytes as text, which compresses better than base64 does.
file(READ ${MODULE} RETTA_PAGE_MODULE HEX)
configure_file(${SOURCE_DIR}/index.html.in ${OUTPUT} @ONLY NEWLINE_STYLE UNIX)
