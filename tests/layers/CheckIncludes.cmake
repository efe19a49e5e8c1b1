# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# Fails when a source or header of the core, the analysis or the session
# includes anything but the standard library (and Eigen, for the analysis),
# its own public headers and those of the layers below it, or its own private
# headers by bare name; or when an include path climbs out of its root with "..". The
# compiler alone does not catch all of it: the system include path holds Qt,
# <eigen3/...> and more, and a relative path reaches any file of the tree.
#
#   cmake -DSOURCE_DIR=<source root> -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckIncludes.cmake: SOURCE_DIR is not set")
endif()

# The C++20 standard library, with the C headers in their <cxxx> form.
set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
    cwctype deque exception execution filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version)

# layer -> the other layers whose public headers it may include; the angle
# brackets it may use beyond the standard library (a regular expression).
set(core_below "")
set(core_angle "^$")
set(analysis_below core)
set(analysis_angle "^Eigen/[A-Za-z]+$")
set(session_below core analysis)
set(session_angle "^$")

set(faults "")
foreach(layer core analysis session)
    set(root ${SOURCE_DIR}/${layer})
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/*.h ${root}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include")
        # A public header is included by other layers, which do not see this
        # layer's private folder.
        string(REGEX MATCH "^include/" public "${file}")
        foreach(line IN LISTS lines)
            set(fault "")
            if(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
                set(name ${CMAKE_MATCH_1})
                if(NOT name IN_LIST standard_headers AND NOT name MATCHES "${${layer}_angle}")
                    set(fault "outside the standard library")
                endif()
            elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
                set(name ${CMAKE_MATCH_1})
                if(name MATCHES "(^|/)\\.\\.?(/|$)" OR name MATCHES "^/")
                    set(fault "climbs out of its include root")
                elseif(name MATCHES "^sorvane/([a-z]+)/[A-Za-z0-9_]+\\.h$")
                    set(owner ${CMAKE_MATCH_1})
                    if(NOT owner STREQUAL layer AND NOT owner IN_LIST "${layer}_below")
                        set(fault "another layer's header")
                    elseif(NOT EXISTS ${SOURCE_DIR}/${owner}/include/${name})
                        set(fault "no such public header")
                    endif()
                elseif(name MATCHES "^[A-Za-z0-9_]+\\.h$")
                    if(public)
                        set(fault "a private header in a public one")
                    elseif(NOT EXISTS ${root}/${name})
                        set(fault "no such private header")
                    endif()
                else()
                    set(fault "neither \"sorvane/<layer>/X.h\" nor a private header by bare name")
                endif()
            else()
                set(fault "an include this check cannot read")
            endif()
            if(fault)
                string(STRIP "${line}" line)
                list(APPEND faults "${layer}/${file}: ${line}: ${fault}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Includes outside the layers:\n${text}")
endif()
message(STATUS "The core, the analysis and the session include only what their layers allow.")
