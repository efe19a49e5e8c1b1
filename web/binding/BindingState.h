// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// What the binding's calls share: the session they read and edit, and the
// last answer, which stays valid until the next call.
#pragma once

#include "sorvane/analysis/JsonString.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/session/Session.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::web {

struct State {
    // The page's separator is given with each input calculated; a new
    // session takes it and the choices of the one it replaces.
    session::Session session{'.'};
    std::string text;            // the last text answer
    std::vector<double> numbers; // the last sweep
};

State& Current();
const char* Answer(std::string text);
char Separator(int code);

inline std::string Quoted(std::string_view text) {
    return analysis::JsonString::quote(text);
}

std::string JsonStrings(const std::vector<std::string>& texts);

// A sweep as {"hz": [...], "db": [...], "deg": [...]}.
std::string SweepJson(const std::vector<analysis::ResponsePoint>& points);

// Runs an analysis call on the session's design; the page gets an error
// object rather than an exception it cannot read.
template <class Call> const char* Guarded(Call call) {
    if (!Current().session.design()) {
        return Answer("{\"error\":\"no design\"}");
    }
    try {
        return Answer(call(Current().session));
    } catch (const std::exception& error) {
        return Answer("{\"error\":" + Quoted(error.what()) + "}");
    }
}

} // namespace sorvane::web
