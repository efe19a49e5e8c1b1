// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "NetworkAlgebra.h"

namespace sorvane::analysis::algebra {

// The four pot sections are still 0 in the result; SetTrebleSections and SetBassSections must fill
// them before the gain is computed.
Elements FixedElementsOf(const Network& n, const Conditions& c) {
    Validate(n, c);
    Elements e;
    // R1 and R3 are not copied, as the pots enter only through their sections.
    e = WithParts(e, n);
    e.loadSiemens = LoadSiemens(c);
    e.loadFarads = c.loadFarads;
    e.sourceOhms = c.sourceOhms;
    return e;
}

namespace {

// Gives ohms: share 0 with 1000 end ohms on a 100000 ohm track is 1000.
double Section(double share, double endOhms, double trackOhms) {
    return SectionShare(share, endOhms, trackOhms) * trackOhms;
}

} // namespace

// Does not validate. Call it again whenever R1, the treble taper or position, or the end
// resistance changes.
void SetTrebleSections(Elements& e, const Network& n, const Conditions& c) {
    e.trebleAbove = Section(c.trebleTaper.trackShareAbove(c.treblePercent), c.potEndOhms, n.R1);
    e.trebleBelow = Section(c.trebleTaper.trackShare(c.treblePercent), c.potEndOhms, n.R1);
}

void SetBassSections(Elements& e, const Network& n, const Conditions& c) {
    e.bassAbove = Section(c.bassTaper.trackShareAbove(c.bassPercent), c.potEndOhms, n.R3);
    e.bassBelow = Section(c.bassTaper.trackShare(c.bassPercent), c.potEndOhms, n.R3);
}

Elements ElementsOf(const Network& n, const Conditions& c) {
    Elements e = FixedElementsOf(n, c);
    SetTrebleSections(e, n, c);
    SetBassSections(e, n, c);
    return e;
}

} // namespace sorvane::analysis::algebra
