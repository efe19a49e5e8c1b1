// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The session's exports: what a front end writes to a file for the values
// as edited.

#include "sorvane/analysis/Export.h"
#include "sorvane/session/Session.h"

namespace sorvane::session {

std::string Session::spiceNetlist() const {
    if (!design_) {
        return {};
    }
    if (!valuesEdited()) {
        return analysis::SpiceNetlist(edited_.network, choices_.conditions);
    }
    // Values typed or designed are no single-precision results: written to
    // the last digit, and named under the title line (which SPICE takes as
    // the title whatever it says).
    std::string netlist =
        analysis::SpiceNetlist(edited_.network, choices_.conditions,
                               analysis::kDefaultPointsPerDecade, analysis::NetlistValues::Exact);
    std::string notes;
    for (const std::string& line : editedValueLines()) {
        notes += "* " + line + "\n";
    }
    netlist.insert(netlist.find('\n') + 1, notes);
    return netlist;
}

std::string Session::partsListCsv() {
    const std::optional<analysis::StandardChoice>& standard = standardChoice();
    if (!standard) {
        return {};
    }
    return analysis::PartsListCsv(*standard, choices_.conditions, edited_.origins);
}

analysis::TitleBlock Session::titleBlock() const {
    analysis::TitleBlock title = analysis::TitleBlockOf(design_ ? design_->potKiloOhms : 0.0F,
                                                        choices_.conditions, separator_);
    title.relativeGain = choices_.relativeGain;
    title.editedValues = editedValueLines();
    if (choices_.showBand || choices_.showEnvelope) {
        title.tolerances = choices_.tolerance;
    }
    return title;
}

} // namespace sorvane::session
