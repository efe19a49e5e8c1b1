// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Elements.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {

namespace {

constexpr std::array<std::string_view, kElementCount> kNames = {"R1", "R2", "R3", "R4", "R5",
                                                                "C1", "C2", "C3", "C4"};

std::size_t IndexOf(Element element) {
    return static_cast<std::size_t>(element);
}

} // namespace

std::string_view ElementName(Element element) {
    return kNames.at(IndexOf(element));
}

std::optional<Element> ElementFromName(std::string_view name) {
    for (Element element : kElements) {
        const std::string_view known = ElementName(element);
        if (name.size() == known.size() &&
            (name[0] == known[0] || name[0] == known[0] - 'A' + 'a') && name[1] == known[1]) {
            return element;
        }
    }
    return std::nullopt;
}

bool IsCapacitor(Element element) {
    return IndexOf(element) >= IndexOf(Element::C1);
}

bool IsPot(Element element) {
    return element == Element::R1 || element == Element::R3;
}

double ValueOf(const Network& network, Element element) {
    Network copy = network;
    return ValueOf(copy, element);
}

double& ValueOf(Network& network, Element element) {
    switch (element) {
    case Element::R1:
        return network.R1;
    case Element::R2:
        return network.R2;
    case Element::R3:
        return network.R3;
    case Element::R4:
        return network.R4;
    case Element::R5:
        return network.R5;
    case Element::C1:
        return network.C1;
    case Element::C2:
        return network.C2;
    case Element::C3:
        return network.C3;
    case Element::C4:
        return network.C4;
    }
    throw std::invalid_argument("unknown element");
}

std::string_view OriginName(ValueOrigin origin) {
    switch (origin) {
    case ValueOrigin::Calculated:
        return "calculated";
    case ValueOrigin::SetByHand:
        return "set by hand";
    case ValueOrigin::Designed:
        return "designed to targets";
    }
    throw std::invalid_argument("unknown origin");
}

bool EditedNetwork::anySetByHand() const {
    return std::find(origins.begin(), origins.end(), ValueOrigin::SetByHand) != origins.end();
}

EditedNetwork WithHandValues(const Network& calculated, std::span<const HandValue> values) {
    EditedNetwork edited{calculated, {}};
    for (const HandValue& hand : values) {
        const bool accepted = IsCapacitor(hand.element)
                                  ? hand.value != 0.0 && IsAcceptedFarads(hand.value)
                                  : IsAcceptedOhms(hand.value);
        if (!accepted) {
            throw std::invalid_argument(std::string(ElementName(hand.element)) + " must be " +
                                        (IsCapacitor(hand.element)
                                             ? "from 1 femtofarad to 1 farad"
                                             : "from 1 milliohm to 1 teraohm"));
        }
        ValueOf(edited.network, hand.element) = hand.value;
        edited.origins[IndexOf(hand.element)] = ValueOrigin::SetByHand;
    }
    return edited;
}

} // namespace sorvane::analysis
