// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/WindowSettings.h"

#include <cmath>
#include <functional>
#include <string>

namespace sorvane::response {

namespace {

// The stored number under `key`, if it is one and `accepted` takes it.
std::optional<double> Number(const QSettings& settings, const QString& key,
                             const std::function<bool(double)>& accepted) {
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(value) || !accepted(value)) {
        return std::nullopt;
    }
    return value;
}

analysis::Series SeriesOr(const QSettings& settings, const QString& key,
                          analysis::Series fallback) {
    return analysis::SeriesFromName(settings.value(key).toString().toStdString())
        .value_or(fallback);
}

QString SeriesText(analysis::Series series) {
    const std::string_view name = analysis::SeriesName(series);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

bool IsKnob(double percent) {
    return percent >= 0.0 && percent <= 100.0;
}

} // namespace

WindowSettings::WindowSettings()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvane"),
                QStringLiteral("response-window")) {}

session::SessionChoices WindowSettings::Choices() const {
    session::SessionChoices c = session::Session::Defaults();
    analysis::Conditions& k = c.conditions;
    k.treblePercent = Number(settings_, QStringLiteral("treble"), IsKnob).value_or(k.treblePercent);
    k.bassPercent = Number(settings_, QStringLiteral("bass"), IsKnob).value_or(k.bassPercent);
    const auto isShare = [](double m) {
        return m >= analysis::Taper::kMinMidShare && m <= analysis::Taper::kMaxMidShare;
    };
    if (const auto share = Number(settings_, QStringLiteral("trebleTaper"), isShare)) {
        k.trebleTaper = analysis::Taper(*share);
    }
    if (const auto share = Number(settings_, QStringLiteral("bassTaper"), isShare)) {
        k.bassTaper = analysis::Taper(*share);
    }
    // Checked against the design when it comes: a pot holds only so much.
    k.potEndOhms = Number(settings_, QStringLiteral("potEndOhms"), [](double r) {
                       return r == 0.0 || analysis::IsAcceptedOhms(r);
                   }).value_or(k.potEndOhms);
    ReadTolerance(c.tolerance);
    c.showBand = settings_.value(QStringLiteral("showBand"), c.showBand).toBool();
    c.showEnvelope = settings_.value(QStringLiteral("showEnvelope"), c.showEnvelope).toBool();
    c.relativeGain = settings_.value(QStringLiteral("relativeGain"), c.relativeGain).toBool();
    k.sourceOhms = Number(settings_, QStringLiteral("sourceOhms"), [](double r) {
                       return r == 0.0 || analysis::IsAcceptedOhms(r);
                   }).value_or(k.sourceOhms);
    if (settings_.contains(QStringLiteral("loadOhms"))) {
        // Stored empty: an open load.
        k.loadOhms = Number(settings_, QStringLiteral("loadOhms"), analysis::IsAcceptedOhms);
    }
    k.loadFarads = Number(settings_, QStringLiteral("loadFarads"), analysis::IsAcceptedFarads)
                       .value_or(k.loadFarads);
    c.resistorSeries = SeriesOr(settings_, QStringLiteral("resistorSeries"), c.resistorSeries);
    c.capacitorSeries = SeriesOr(settings_, QStringLiteral("capacitorSeries"), c.capacitorSeries);
    c.drawStandard = settings_.value(QStringLiteral("drawStandard"), c.drawStandard).toBool();
    return c;
}

void WindowSettings::SetChoices(const session::SessionChoices& c) {
    const analysis::Conditions& k = c.conditions;
    settings_.setValue(QStringLiteral("treble"), k.treblePercent);
    settings_.setValue(QStringLiteral("bass"), k.bassPercent);
    settings_.setValue(QStringLiteral("trebleTaper"), k.trebleTaper.midShare());
    settings_.setValue(QStringLiteral("bassTaper"), k.bassTaper.midShare());
    settings_.setValue(QStringLiteral("potEndOhms"), k.potEndOhms);
    settings_.setValue(QStringLiteral("resistorTolerance"), c.tolerance.resistorPercent);
    settings_.setValue(QStringLiteral("capacitorTolerance"), c.tolerance.capacitorPercent);
    settings_.setValue(QStringLiteral("trackTolerance"), c.tolerance.potTrackPercent);
    settings_.setValue(QStringLiteral("taperSpread"), c.tolerance.taperSpreadPercent);
    settings_.setValue(QStringLiteral("showBand"), c.showBand);
    settings_.setValue(QStringLiteral("showEnvelope"), c.showEnvelope);
    settings_.setValue(QStringLiteral("relativeGain"), c.relativeGain);
    settings_.setValue(QStringLiteral("sourceOhms"), k.sourceOhms);
    settings_.setValue(QStringLiteral("loadOhms"), k.loadOhms ? QVariant(*k.loadOhms) : QString());
    settings_.setValue(QStringLiteral("loadFarads"), k.loadFarads);
    settings_.setValue(QStringLiteral("resistorSeries"), SeriesText(c.resistorSeries));
    settings_.setValue(QStringLiteral("capacitorSeries"), SeriesText(c.capacitorSeries));
    settings_.setValue(QStringLiteral("drawStandard"), c.drawStandard);
}

void WindowSettings::ReadTolerance(analysis::PartTolerances& t) const {
    const auto isPercent = [](double p) {
        return p >= 0.0 && p <= analysis::PartTolerances::kMaxPercent;
    };
    t.resistorPercent = Number(settings_, QStringLiteral("resistorTolerance"), isPercent)
                            .value_or(t.resistorPercent);
    t.capacitorPercent = Number(settings_, QStringLiteral("capacitorTolerance"), isPercent)
                             .value_or(t.capacitorPercent);
    t.potTrackPercent =
        Number(settings_, QStringLiteral("trackTolerance"), isPercent).value_or(t.potTrackPercent);
    t.taperSpreadPercent =
        Number(settings_, QStringLiteral("taperSpread"), isPercent).value_or(t.taperSpreadPercent);
}

QByteArray WindowSettings::Geometry() const {
    return settings_.value(QStringLiteral("geometry")).toByteArray();
}

QByteArray WindowSettings::Splitter() const {
    return settings_.value(QStringLiteral("splitter")).toByteArray();
}

void WindowSettings::SetLayout(const QByteArray& geometry, const QByteArray& splitter) {
    settings_.setValue(QStringLiteral("geometry"), geometry);
    settings_.setValue(QStringLiteral("splitter"), splitter);
}

void WindowSettings::Clear() {
    settings_.clear();
}

} // namespace sorvane::response
