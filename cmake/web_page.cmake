# Puts the web page together as one file that needs nothing else, so that it opens from
# any static host and straight from disk (browsers fetch no side files on file://): the
# style, the script and the WebAssembly module go inside the HTML.
#
#   cmake -DMODULE=retta_page.wasm -DSOURCE_DIR=web -DOUTPUT=index.html -P cmake/web_page.cmake
file(READ ${SOURCE_DIR}/page.css RETTA_PAGE_STYLE)
file(READ ${SOURCE_DIR}/page.js RETTA_PAGE_SCRIPT)
# Hexadecimal: the module's bytes as text, which compresses better than base64 does.
file(READ ${MODULE} RETTA_PAGE_MODULE HEX)
configure_file(${SOURCE_DIR}/index.html.in ${OUTPUT} @ONLY NEWLINE_STYLE UNIX)
