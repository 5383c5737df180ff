# Fails unless CHANGELOG.md's newest entry, the first "## [x.y.z]" heading, is the version that the
# build makes: a release is never built without its entry, nor an entry left without a release.
#
#   cmake -DCHANGELOG=<CHANGELOG.md> -DVERSION=<project version> -P <this>
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${CHANGELOG} headings REGEX "^## \\[")
if(NOT headings)
    message(FATAL_ERROR "${CHANGELOG} has no version heading (## [x.y.z] - date)")
endif()
list(GET headings 0 newest)
if(NOT newest MATCHES "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "${CHANGELOG}'s newest heading \"${newest}\" is not \"## [x.y.z] - YYYY-MM-DD\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${CHANGELOG}'s newest entry is ${CMAKE_MATCH_1}, but the build makes "
                        "${VERSION}: add its entry, or set the version in CMakeLists.txt's project()")
endif()
