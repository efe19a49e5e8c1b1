# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# The window's stored design is the one home of its texts. The command line
# repeats some of them; rather than keep copies, it takes them from the design
# when the project is configured, and configuring again follows any edit.

# Sets OUT_VAR to the Caption of the component NAME in the design file
# DESIGN: the first "Caption = " line after the line "object NAME: T...".
# Only a plain quoted string is taken (a quote inside is written twice); any
# other form stops the configuration, so that a text is never half read.
function(sorvane_design_caption DESIGN NAME OUT_VAR)
    file(STRINGS "${DESIGN}" lines)
    set(inside FALSE)
    set(value "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *object ([A-Za-z0-9_]+): T[A-Za-z]+$")
            if(CMAKE_MATCH_1 STREQUAL NAME)
                set(inside TRUE)
            else()
                set(inside FALSE)
            endif()
        elseif(inside AND line MATCHES "^ *Caption = (.*)$")
            set(value "${CMAKE_MATCH_1}")
            break()
        endif()
    endforeach()
    if(value STREQUAL "")
        message(FATAL_ERROR "The window design ${DESIGN} has no Caption for ${NAME}")
    endif()
    if(NOT value MATCHES "^'([^'\\]|'')*'$")
        message(FATAL_ERROR
            "The Caption of ${NAME} in the window design is not one plain quoted string: ${value}")
    endif()
    string(REGEX REPLACE "^'(.*)'$" "\\1" value "${value}")
    string(REPLACE "''" "'" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${OUT_VAR} "${value}" PARENT_SCOPE)
endfunction()

# Writes a header with the window texts the command line repeats, as
# constants in namespace sorvane::cli::window, into OUTPUT.
function(sorvane_write_window_texts DESIGN OUTPUT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DESIGN}")
    sorvane_design_caption("${DESIGN}" Label1 input)
    sorvane_design_caption("${DESIGN}" Label16 warning)
    set(results "")
    foreach(index RANGE 2 8)
        sorvane_design_caption("${DESIGN}" Label${index} caption)
        string(APPEND results "    \"${caption}\",\n")
    endforeach()
    file(CONFIGURE OUTPUT "${OUTPUT}" @ONLY CONTENT
"// Generated from the window's stored design when the project is configured;
// edit the design, not this file.
#pragma once

#include <array>
#include <string_view>

namespace sorvane::cli::window {

// The caption of the input field (Label1).
inline constexpr std::string_view kInputCaption = \"${input}\";
// The captions beside the seven results (Label2 to Label8), units included.
inline constexpr std::array<std::string_view, 7> kResultCaptions = {
${results}};
// The range warning (Label16).
inline constexpr std::string_view kRangeWarning = \"${warning}\";

} // namespace sorvane::cli::window
")
endfunction()
