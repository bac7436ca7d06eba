# Writes contract.js, the codes of the page's contract for its script, from the one place
# they are declared, src/page/page_contract.h: each `enum class Name : std::int32_t { ... };`
# there becomes
#
#   const Name = Object.freeze({ Enumerator: value, ... });
#   const NameNames = Object.freeze({ value: 'enumerator-in-kebab-case', ... });
#
# and each `inline constexpr std::int32_t kSomeNumber = value;` becomes
#
#   const someNumber = value;
#
#   cmake -DHEADER=src/page/page_contract.h -DOUTPUT=contract.js -P cmake/page_contract.cmake
file(READ ${HEADER} header)
string(REGEX MATCHALL "enum class [A-Za-z]+ : std::int32_t {[^}]*}" enums "${header}")
if(NOT enums)
  message(FATAL_ERROR "${HEADER} declares no enum class of the expected form")
endif()
set(script "// Generated from src/page/page_contract.h by cmake/page_contract.cmake: the codes that cross\n")
string(APPEND script "// between the program and the page. Edit the header, not this file.\n")
foreach(enum IN LISTS enums)
  string(REGEX REPLACE "^enum class ([A-Za-z]+) .*" "\\1" name "${enum}")
  string(REGEX MATCHALL "\n *[A-Za-z][A-Za-z0-9]* = -?[0-9]+," members "${enum}")
  set(values "")
  set(names "")
  foreach(member IN LISTS members)
    string(REGEX REPLACE "^\n *([A-Za-z][A-Za-z0-9]*) = (-?[0-9]+),$" "\\1" enumerator "${member}")
    string(REGEX REPLACE "^\n *([A-Za-z][A-Za-z0-9]*) = (-?[0-9]+),$" "\\2" value "${member}")
    # A word of one capital before another word counts as a word too: YCrossing is y-crossing.
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1-\\2" kebab "${enumerator}")
    string(REGEX REPLACE "^([A-Z])([A-Z][a-z])" "\\1-\\2" kebab "${kebab}")
    string(TOLOWER "${kebab}" kebab)
    list(APPEND values "${enumerator}: ${value}")
    list(APPEND names "${value}: '${kebab}'")
  endforeach()
  # Every line of the body that starts with a name must have been one of those.
  string(REGEX MATCHALL "\n *[A-Za-z]" starts "${enum}")
  list(LENGTH starts started)
  list(LENGTH values matched)
  if(NOT values OR NOT started EQUAL matched)
    message(FATAL_ERROR "${HEADER}: enum class ${name}: write each enumerator as `Name = value,` on a line of its own")
  endif()
  list(JOIN values ", " values)
  list(JOIN names ", " names)
  string(APPEND script "const ${name} = Object.freeze({ ${values} });\n")
  string(APPEND script "const ${name}Names = Object.freeze({ ${names} });\n")
endforeach()
# (Matched without the semicolon, which would split the list.)
string(REGEX MATCHALL "\ninline constexpr std::int32_t k[A-Za-z0-9]+ = -?[0-9]+" constants "${header}")
foreach(constant IN LISTS constants)
  string(REGEX REPLACE "^\ninline constexpr std::int32_t k([A-Za-z0-9])([A-Za-z0-9]*) = (-?[0-9]+)$" "\\1" first "${constant}")
  string(REGEX REPLACE "^\ninline constexpr std::int32_t k([A-Za-z0-9])([A-Za-z0-9]*) = (-?[0-9]+)$" "\\2" rest "${constant}")
  string(REGEX REPLACE "^\ninline constexpr std::int32_t k([A-Za-z0-9])([A-Za-z0-9]*) = (-?[0-9]+)$" "\\3" value "${constant}")
  string(TOLOWER "${first}" first)
  string(APPEND script "const ${first}${rest} = ${value};\n")
endforeach()
file(WRITE ${OUTPUT}.new "${script}")
# Only a real change rebuilds the page.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
