# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# Every target of the project compiles as standard C++20 with the same warning set; CI turns
# them into errors so that a warning never lands. Sanitizer builds instrument
# every target the same way.
option(SORVANE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(SORVANE_SANITIZE "Instrument with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

function(sorvane_target_defaults target)
    # Standard C++20, without compiler extensions, on every target.
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${SORVANE_WARNINGS_AS_ERRORS}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
            -Wconversion -Wsign-conversion -Wshadow
            $<$<BOOL:${SORVANE_WARNINGS_AS_ERRORS}>:-Werror>)
    endif()
    if(SORVANE_SANITIZE)
        set(flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_compile_options(${target} PRIVATE ${flags})
        target_link_options(${target} PRIVATE ${flags})
    endif()
endfunction()
