# The release history, newest first, in Debian's changelog format (packaging/changelog): the
# Debian package ships it as it is, the AppStream metainfo lists its releases. A new version
# in project() needs its entry there first.
# Sets OSSIO_APPSTREAM_RELEASES: one <release> element per entry, newest first;
# OSSIO_RELEASE_SIGNOFF: who signed the newest entry, "NAME <ADDRESS>" (the package's maintainer);
# OSSIO_RELEASE_DATE: the newest entry's date, YYYY-MM-DD.
set(history_file ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${history_file})
file(READ ${history_file} history)
# Entries begin with "PACKAGE (VERSION) ..." and end with " -- NAME <ADDRESS>  DAY, D MON YYYY ...".
string(REGEX MATCHALL "(^|\n)[a-z0-9.+-]+ \\([^)]+\\)" heads "${history}")
string(REGEX MATCHALL "\n -- [^\n]*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9]"
       trailers "${history}")
list(LENGTH heads entries)
list(LENGTH trailers dated)
if(entries EQUAL 0 OR NOT entries EQUAL dated)
  message(FATAL_ERROR "${history_file}: ${entries} entries, ${dated} dated sign-off lines")
endif()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(OSSIO_APPSTREAM_RELEASES "")
math(EXPR last "${entries} - 1")
foreach(i RANGE ${last})
  list(GET heads ${i} head)
  list(GET trailers ${i} trailer)
  string(REGEX REPLACE ".*\\(([^)]+)\\)$" "\\1" version "${head}")
  string(REGEX REPLACE ".* ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)$" "\\3;\\2;\\1" date "${trailer}")
  list(GET date 0 year)
  list(GET date 1 month)
  list(GET date 2 day)
  list(FIND months ${month} month)
  math(EXPR month "${month} + 1")
  foreach(part month day)
    string(LENGTH "${${part}}" digits)
    if(digits EQUAL 1)
      set(${part} "0${${part}}")
    endif()
  endforeach()
  if(i EQUAL 0)
    if(NOT version STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "${history_file}: the newest entry is ${version}, the project is "
                          "${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
    endif()
    string(REGEX REPLACE "^\n -- (.*>)  .*$" "\\1" OSSIO_RELEASE_SIGNOFF "${trailer}")
    set(OSSIO_RELEASE_DATE "${year}-${month}-${day}")
  endif()
  string(APPEND OSSIO_APPSTREAM_RELEASES
         "    <release version=\"${version}\" date=\"${year}-${month}-${day}\"/>\n")
endforeach()
string(STRIP "${OSSIO_APPSTREAM_RELEASES}" OSSIO_APPSTREAM_RELEASES)
