# Puts the web page together as one file that needs nothing else, so that it opens from
# any static host and straight from disk (browsers fetch no side files on file://): the
# styles, the scripts, joined in the order given inside one function so that none of their
# names leaks out, the program's first prompt (cmake/first_prompt.mjs) and the WebAssembly
# module, compressed, in base64 (cmake/module_text.mjs), go inside the HTML. Its Content
# Security Policy allows exactly that script and those styles, by their SHA-256 digests.
# Beside it go the files that make it an installable app when it is served: the manifest
# and the service worker, whose cache is named after the page's digest.
#
#   cmake -DMODULE_TEXT=module.txt -DFIRST_PROMPT=first_prompt.html -DSOURCE_DIR=web "-DSTYLES=a.css;b.css"
#         "-DSTANDALONE_STYLES=a.css" "-DSCRIPTS=contract.js;program.js;..." -DOUTPUT_DIR=build/web
#         -DNODE=/usr/bin/node -DTERSER=node_modules/.bin/terser
#         -P cmake/web_page.cmake

function(read_joined files result)
  set(joined "")
  foreach(file IN LISTS files)
    file(READ ${file} text)
    string(APPEND joined "${text}")
  endforeach()
  set(${result} "${joined}" PARENT_SCOPE)
endfunction()

# The base64 form of a hexadecimal string, as a CSP source wants a digest.
function(hex_to_base64 hex result)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(encoded "")
  set(position 0)
  while(position LESS length)
    # Three bytes (six hexadecimal digits, fewer at the end) make four characters.
    math(EXPR left "${length} - ${position}")
    if(left GREATER 6)
      set(left 6)
    endif()
    string(SUBSTRING "${hex}" ${position} ${left} group)
    math(EXPR missing "6 - ${left}")
    string(REPEAT "0" ${missing} zeros)
    math(EXPR value "0x${group}${zeros}" OUTPUT_FORMAT DECIMAL)
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 character)
      string(APPEND encoded "${character}")
    endforeach()
    math(EXPR position "${position} + 6")
  endwhile()
  # One byte short of a whole group: one '='; two short: two.
  math(EXPR bytes "${length} / 2")
  math(EXPR rest "${bytes} % 3")
  if(rest EQUAL 1)
    string(REGEX REPLACE "..$" "==" encoded "${encoded}")
  elseif(rest EQUAL 2)
    string(REGEX REPLACE ".$" "=" encoded "${encoded}")
  endif()
  set(${result} "${encoded}" PARENT_SCOPE)
endfunction()

function(csp_digest text result)
  string(SHA256 hex "${text}")
  hex_to_base64(${hex} base64)
  set(${result} "sha256-${base64}" PARENT_SCOPE)
endfunction()

# The styles go into the page without their comments and indentation, which are for the
# sources' readers.
function(read_style files result)
  read_joined("${files}" style)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" style "${style}")
  string(REGEX REPLACE "\n[ ]+" "\n" style "${style}")
  set(${result} "${style}" PARENT_SCOPE)
endfunction()

read_style("${STYLES}" RETTA_PAGE_STYLE)
# The picture's style in the light colours, for a picture saved as a file of its own, as a
# string of the script. The colours are written out in it, not as the variables that the
# page's style defines: many programs that draw SVG (librsvg, and with it document editors,
# Inkscape's import and file thumbnails) know no CSS variables, and draw nothing they colour.
read_style("${STANDALONE_STYLES}" standalone)
# (No semicolon in the matches: it would split the list.)
string(REGEX MATCHALL "--[a-z-]+: *#[0-9a-fA-F]+" colours "${standalone}")
foreach(colour IN LISTS colours)
  string(REGEX REPLACE "^(--[a-z-]+): *(#[0-9a-fA-F]+)$" "\\1" name "${colour}")
  string(REGEX REPLACE "^(--[a-z-]+): *(#[0-9a-fA-F]+)$" "\\2" value "${colour}")
  string(REPLACE "var(${name})" "${value}" standalone "${standalone}")
endforeach()
# The definitions themselves, now unused.
string(REGEX REPLACE ":root *{[^}]*}\n?" "" standalone "${standalone}")
if(standalone MATCHES "var\\(")
  message(FATAL_ERROR "The saved picture's style uses a variable with no colour: ${standalone}")
endif()
string(REPLACE "\\" "\\\\" standalone "${standalone}")
string(REPLACE "'" "\\'" standalone "${standalone}")
string(REPLACE "\n" "\\n" standalone "${standalone}")
read_joined("${SCRIPTS}" scripts)
file(WRITE ${OUTPUT_DIR}/page_script.js "'use strict';\n(() => {\nconst standaloneSvgStyle = '${standalone}';\n${scripts}})();\n")
# Minified: the comments and the long names are for the sources' readers. The names that
# cross to the module are strings, and properties keep theirs, so nothing else changes.
# Its characters beyond ASCII are written as escapes: Chromium decodes the bytes it has at
# hand two bytes a character from the first character beyond Latin-1 on, and a page that
# arrives at once (from disk, or a fast server) then took it several times as long, the
# module's text after the script being most of it.
execute_process(
  COMMAND ${NODE} ${TERSER} ${OUTPUT_DIR}/page_script.js --compress --mangle --format ascii_only=true
          --output ${OUTPUT_DIR}/page_script.min.js
  RESULT_VARIABLE minified)
if(NOT minified EQUAL 0)
  message(FATAL_ERROR "terser could not minify the page's script")
endif()
file(READ ${OUTPUT_DIR}/page_script.min.js RETTA_PAGE_SCRIPT)
set(RETTA_PAGE_SCRIPT "\n${RETTA_PAGE_SCRIPT}\n")
csp_digest("${RETTA_PAGE_SCRIPT}" RETTA_SCRIPT_HASH)
csp_digest("${RETTA_PAGE_STYLE}" RETTA_STYLE_HASH)
# The style that applies only where scripts do not run.
file(READ ${SOURCE_DIR}/noscript.css RETTA_NOSCRIPT_STYLE)
csp_digest("${RETTA_NOSCRIPT_STYLE}" RETTA_NOSCRIPT_STYLE_HASH)
file(READ ${MODULE_TEXT} RETTA_PAGE_MODULE)
file(READ ${FIRST_PROMPT} RETTA_FIRST_PROMPT)
configure_file(${SOURCE_DIR}/index.html.in ${OUTPUT_DIR}/index.html @ONLY NEWLINE_STYLE UNIX)

file(SHA256 ${OUTPUT_DIR}/index.html digest)
string(SUBSTRING "${digest}" 0 16 RETTA_PAGE_DIGEST)
configure_file(${SOURCE_DIR}/sw.js ${OUTPUT_DIR}/sw.js @ONLY NEWLINE_STYLE UNIX)
configure_file(${SOURCE_DIR}/manifest.webmanifest ${OUTPUT_DIR}/manifest.webmanifest COPYONLY)
