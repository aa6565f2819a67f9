cmake_minimum_required(VERSION 3.25)
# Debian's formats want the home page, the maintainer, the summary and the licence written out
# in packaging/debian; this checks that they say what the project says, so that a value changed
# in one place (a placeholder given its real value) cannot be forgotten in another.
# cmake -DDEBIAN=packaging/debian -DLICENCE=LICENSE -DHOMEPAGE=... -DMAINTAINER="NAME <ADDRESS>"
#       -DSUMMARY=... -P check_debian_texts.cmake
set(failures)
function(expect_field file field expected)
  file(READ "${DEBIAN}/${file}" text)
  if(NOT text MATCHES "(^|\n)${field}: ([^\n]*)")
    list(APPEND failures "debian/${file} has no ${field} field")
  elseif(NOT CMAKE_MATCH_2 STREQUAL expected)
    list(APPEND failures "debian/${file}: ${field} is \"${CMAKE_MATCH_2}\", not \"${expected}\"")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect_field(control Homepage "${HOMEPAGE}")
expect_field(control Maintainer "${MAINTAINER}")
expect_field(control Description "${SUMMARY}")
expect_field(copyright Source "${HOMEPAGE}")
expect_field(copyright Upstream-Contact "${MAINTAINER}")

# The licence: its holder and its text as LICENSE has them, the text in the copyright file's
# form (each line indented by one space, a blank line as " .").
file(READ "${LICENCE}" licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "${LICENCE}: no copyright line")
endif()
expect_field(copyright Copyright "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
file(READ "${DEBIAN}/copyright" copyright)
string(FIND "${copyright}" "\nLicense: Expat\n${licence_text}\n" found)
if(found EQUAL -1)
  list(APPEND failures "debian/copyright: no stand-alone Expat paragraph with the text of ${LICENCE}")
endif()

if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "The Debian texts differ from the project's:\n  ${failures}")
endif()
