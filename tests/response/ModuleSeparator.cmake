# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# The response module links its own copy of the core and takes the decimal
# separator from its host: its copy must hold no current separator of its
# own, which would stay "." under a German locale while the window writes
# ",". Fails when the module defines the core's current separator.
#   cmake -DMODULE=libsorvane-response.so -DNM=nm -P ModuleSeparator.cmake
execute_process(COMMAND ${NM} -C --defined-only ${MODULE}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REGEX MATCHALL "sorvane::core::(Set)?DecimalSeparator\\(" found "${symbols}")
if(found)
    message(FATAL_ERROR "the module holds a second decimal separator: ${found}")
endif()
string(REGEX MATCH "sorvane::core::IsUsableDecimalSeparator" used "${symbols}")
if(NOT used)
    # The module checks separators with the core's rule; without it the
    # test would pass on a module that links no core at all.
    message(FATAL_ERROR "the module links no core: nothing shown")
endif()
message(STATUS "the module takes its separator from its host")
