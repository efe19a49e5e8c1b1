// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Summary.h"

#include <string>

namespace sorvane::analysis {

// The summary's figures as the members of a JSON object, without its braces:
// "loss_at_1khz_db":21.73,"bass_boost_db":...,"warnings":[...],"advice":[...].
// The names are the batch records' (scripts rely on them); every number
// reads back as the same double, null where it is not finite.
std::string SummaryJsonMembers(const Summary& summary);

// The stage after the network, as members to follow those above, each with
// its leading comma: ,"make_up_gain_db":21.73,"stage_noise_uv":...
std::string StageJsonMembers(const StageFigures& stage);

} // namespace sorvane::analysis
