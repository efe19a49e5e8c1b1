# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# A Qt Test program of one area (platform, ui), run on the offscreen platform
# so that no display is needed:
#   sorvane_qt_test(NAME tst_x AREA ui LINK sorvane_ui TIMEOUT 180
#                   ENVIRONMENT "LC_ALL=C.UTF-8")
function(sorvane_qt_test)
    cmake_parse_arguments(ARG "" "NAME;AREA;TIMEOUT" "LINK;ENVIRONMENT" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_NAME}.cpp)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINK} sorvane_resources Qt6::Test)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
    sorvane_target_defaults(${ARG_NAME})
    add_test(NAME ${ARG_AREA}.${ARG_NAME} COMMAND ${ARG_NAME})
    set_tests_properties(${ARG_AREA}.${ARG_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}"
        LABELS gui
        TIMEOUT ${ARG_TIMEOUT})
endfunction()
