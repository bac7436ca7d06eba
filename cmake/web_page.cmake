# Puts the web page together as one file that needs nothing else, so that it opens from
# any static host and straight from disk (browsers fetch no side files on file://): the
# style, the script and the WebAssembly module go inside the HTML.
#
#   cmake -DMODULE=retta_page.wasm -DSOURCE_DIR=web -DOUTPUT=index.html -P cmake/web_page.cmake
file(READ ${SOURCE_DIR}/page.css RETTA_PAGE_STYLE)
file(READ ${SOURCE_DIR}/page.js RETTA_PAGE_SCRIPT)
# The module goes in gzip-compressed, as hexadecimal text: half the text of the plain
# module for the browser to read, which it unpacks with its own DecompressionStream.
set(packed ${MODULE}.gz)
file(ARCHIVE_CREATE OUTPUT ${packed} PATHS ${MODULE} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
file(READ ${packed} RETTA_PAGE_MODULE HEX)
# No time stamp in the gzip header (bytes 4 to 7), so that the page is the same whenever
# it is built.
string(SUBSTRING "${RETTA_PAGE_MODULE}" 0 8 head)
string(SUBSTRING "${RETTA_PAGE_MODULE}" 16 -1 tail)
set(RETTA_PAGE_MODULE "${head}00000000${tail}")
configure_file(${SOURCE_DIR}/index.html.in ${OUTPUT} @ONLY NEWLINE_STYLE UNIX)
