// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The values as set by hand or designed to targets, through the session as
// the response window edits them. The page keeps its values and targets
// and replays them to each worker with each request.
#include "Binding.h"
#include "BindingState.h"

#include "sorvane/analysis/Elements.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/TargetDesign.h"
#include "sorvane/analysis/Words.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace {

using namespace sorvane;
using analysis::JsonNumber;
using web::Answer;
using web::Current;
using web::Guarded;
using web::JsonStrings;
using web::Quoted;
using web::Separator;

// Writes one object per element in the order of kElements, the same order by which sv_set_value
// takes its index. The text being empty marks the first element, which opens the array. With a
// null edited network the objects carry no origin, as for the calculated values.
std::string Elements(const analysis::Network& values, const analysis::EditedNetwork* edited) {
    std::string out;
    for (const analysis::Element e : analysis::kElements) {
        out += std::string(out.empty() ? "[" : ",") +
               "{\"name\":" + Quoted(analysis::ElementName(e)) +
               ",\"value\":" + JsonNumber(analysis::ValueOf(values, e));
        if (edited != nullptr) {
            out += ",\"origin\":" + Quoted(analysis::OriginName(edited->originOf(e)));
        }
        out += "}";
    }
    return out + "]";
}

// A figure that is not finite comes out as null through JsonNumber, so the object keeps all six
// members whatever the reach holds.
std::string Reach(const analysis::TargetReach& r) {
    return "{\"bassBoostDb\":" + JsonNumber(r.bassBoostDb) +
           ",\"bassCutDb\":" + JsonNumber(r.bassCutDb) +
           ",\"trebleBoostDb\":" + JsonNumber(r.trebleBoostDb) +
           ",\"trebleCutDb\":" + JsonNumber(r.trebleCutDb) +
           ",\"centreSpreadDb\":" + JsonNumber(r.centreSpreadDb) +
           ",\"largestMissDb\":" + JsonNumber(r.largestMissDb) + "}";
}

} // namespace

// Fills the three lists in one pass, so the same index in each belongs to the same point. A number
// writes at least one character, even as null, so an empty list text marks the first point.
// sv_kept cuts off the first character to splice these members into its own object: the text has
// to start with the brace and go straight on to a member.
std::string sorvane::web::SweepJson(const std::vector<analysis::ResponsePoint>& points) {
    std::string hz;
    std::string db;
    std::string deg;
    for (const analysis::ResponsePoint& p : points) {
        hz += (hz.empty() ? "" : ",") + JsonNumber(p.frequencyHz);
        db += (db.empty() ? "" : ",") + JsonNumber(p.magnitudeDb);
        deg += (deg.empty() ? "" : ",") + JsonNumber(p.phaseDeg);
    }
    return "{\"hz\":[" + hz + "],\"db\":[" + db + "],\"deg\":[" + deg + "]}";
}

extern "C" {

int sv_set_value(int element, double value, int designed) {
    // The index is checked before it is cast and used on kElements; a negative one would turn into
    // a huge size. NaN and infinities are refused here too, before the session is touched.
    if (element < 0 || element >= static_cast<int>(analysis::kElementCount) ||
        !std::isfinite(value)) {
        return 0;
    }
    // An exception must not leave a function the page calls, so a refusal by the session is
    // answered with 0.
    try {
        const auto e = analysis::kElements[static_cast<std::size_t>(element)];
        session::Session& session = Current().session;
        if (designed != 0) {
            session.setDesignedValue(e, value);
        } else {
            session.setValue(e, value);
        }
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

void sv_back_to_calculated(void) {
    Current().session.backToCalculated();
}

const char* sv_values(void) {
    return Guarded([](const session::Session& session) {
        return "{\"note\":" + Quoted(session.valuesNote()) +
               ",\"lines\":" + JsonStrings(session.editedValueLines()) +
               ",\"values\":" + Elements(session.network(), &session.edited()) +
               ",\"calculated\":" + Elements(session.calculatedNetwork(), nullptr) + "}";
    });
}

// The five numbers go to the session unchecked by this function; an exception from setTargets is
// answered with 0.
int sv_set_targets(double bassDb, double bassHz, double trebleDb, double trebleHz,
                   double flatWithinDb) {
    try {
        Current().session.setTargets({{bassDb, bassHz}, {trebleDb, trebleHz}, flatWithinDb});
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

const char* sv_design_to_targets(int separator) {
    const char shown = Separator(separator);
    return Guarded([=](session::Session& session) {
        // The design has to run before targetDesign() is asked for, since the answer below is read
        // from what the session then holds.
        session.designToTargets();
        const analysis::TargetDesign* d = session.targetDesign();
        if (d == nullptr) {
            // The explicit std::string gives both returns of the lambda one type, without which
            // its return type could not be deduced. The object has the same shape as the errors
            // Guarded writes.
            return std::string("{\"error\":\"no design to targets\"}");
        }
        return "{\"met\":" + std::string(d->met ? "true" : "false") +
               ",\"values\":" + Elements(d->continuous.network, &d->continuous) +
               ",\"startReach\":" + Reach(d->startReach) +
               ",\"reach\":" + Reach(d->continuousReach) +
               ",\"standardReach\":" + Reach(d->standardReach) + ",\"lines\":" +
               JsonStrings(analysis::TargetDesignLines(*d, session.choices().resistorSeries,
                                                       session.choices().capacitorSeries, shown)) +
               ",\"sweep\":" + web::SweepJson(session.targetDesignSweep()) + "}";
    });
}

} // extern "C"
