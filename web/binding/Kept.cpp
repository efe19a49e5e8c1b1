// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The curves kept to compare against, held by the session as the response
// window holds them: the page asks the worker that draws the plot, whose
// session carries them from one design to the next.
#include "Binding.h"
#include "BindingState.h"

#include "sorvane/analysis/JsonString.h"

#include <cstddef>
#include <string>

using namespace sorvane;

extern "C" {

int sv_keep_current(void) {
    return web::Current().session.keepCurrent() ? 1 : 0;
}

void sv_remove_kept(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < web::Current().session.kept().size()) {
        web::Current().session.removeKept(static_cast<std::size_t>(index));
    }
}

const char* sv_kept(void) {
    std::string list;
    for (const session::KeptCurve& kept : web::Current().session.kept()) {
        const std::string sweep = web::SweepJson(kept.points);
        list += std::string(list.empty() ? "" : ",") + "{\"label\":" + web::Quoted(kept.label) +
                ",\"colour\":" + web::Quoted(std::string(session::KeptColour(kept.colourSlot))) +
                "," + sweep.substr(1);
    }
    return web::Answer("{\"most\":" + std::to_string(session::Session::kMaxKeptCurves) +
                       ",\"curves\":[" + list + "]}");
}

} // extern "C"
