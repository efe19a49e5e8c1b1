// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The agreement units as exports of the WebAssembly test module.
#include "Agreement.h"

#include "Binding.h"

#include <string>

namespace {
const char* Kept(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}
} // namespace

extern "C" {
SV_EXPORT const char* sv_check_exhaustive_block(int index) {
    return Kept(sorvane::web::check::ExhaustiveBlock(index));
}
SV_EXPORT const char* sv_check_sample_stratum(int index, int perStratum) {
    return Kept(sorvane::web::check::SampleStratum(index, perStratum));
}
SV_EXPORT const char* sv_check_typed_text(const char* text) {
    return Kept(sorvane::web::check::TypedText(text));
}
SV_EXPORT const char* sv_check_analysis_case(int index) {
    return Kept(sorvane::web::check::AnalysisCase(index));
}
SV_EXPORT const char* sv_check_design_case(int index) {
    return Kept(sorvane::web::check::DesignCase(index));
}
}
