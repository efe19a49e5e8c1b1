# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
cmake_minimum_required(VERSION 3.25)

# cmake -DPROGRAM=<program file> -DVERSION=<project version> -P CheckVersionInfo.cmake
#
# Reads the version table out of a program file with readelf, as anyone
# inspecting the file would, and checks every field.

find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} --wide -p .sorvane.version ${PROGRAM}
    OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT dump MATCHES "String dump of section")
    message(FATAL_ERROR "No version table.\n${PROGRAM} has no section .sorvane.version.\n${errors}")
endif()

# readelf prints one line per string: "  [    1a]  Key=value".
string(REPLACE "\n" ";" lines "${dump}")
set(keys)
foreach(line IN LISTS lines)
    if(line MATCHES "^ *\\[ *[0-9a-f]+\\]  ([A-Za-z]+)=(.*)$")
        set(key ${CMAKE_MATCH_1})
        if(DEFINED field_${key})
            message(FATAL_ERROR "${key} appears twice")
        endif()
        set(field_${key} "${CMAKE_MATCH_2}")
        list(APPEND keys ${key})
    endif()
endforeach()

string(REPLACE "." "," numbers "${VERSION}")
set(expected
    "FILEVERSION=${numbers}"
    "PRODUCTVERSION=${numbers}"
    "FILEFLAGS=VS_FF_DEBUG"
    "FILEOS=VOS__WINDOWS32"
    "FILETYPE=VFT_APP"
    "ResourceLanguage=0419"
    "Translation=0409,1252"
    "Comments="
    "CompanyName=The Sorvane authors"
    "FileDescription=Sorvane"
    "FileVersion=${VERSION}."
    "InternalName=Sorvane"
    "LegalCopyright=Copyright (C) 2026 The Sorvane authors"
    "LegalTrademarks=Sorvane"
    "OriginalFilename=Sorvane"
    "ProductName=Sorvane"
    "ProductVersion=${VERSION}.")

set(failures "")
set(expected_keys)
foreach(entry IN LISTS expected)
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} key)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${entry}" ${from} -1 value)
    list(APPEND expected_keys ${key})
    if(NOT DEFINED field_${key})
        string(APPEND failures "\n  ${key}: missing")
    elseif(NOT field_${key} STREQUAL value)
        string(APPEND failures "\n  ${key}: \"${field_${key}}\", expected \"${value}\"")
    endif()
endforeach()
foreach(key IN LISTS keys)
    if(NOT key IN_LIST expected_keys)
        string(APPEND failures "\n  ${key}: unexpected field")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "version table of ${PROGRAM}:${failures}")
endif()
list(LENGTH keys count)
message(STATUS "${PROGRAM}: ${count} version fields as expected")
