// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace sorvane::analysis {

// The nine elements of the network, in the order of the parts list.
enum class Element { R1, R2, R3, R4, R5, C1, C2, C3, C4 };
inline constexpr std::size_t kElementCount = 9;
inline constexpr std::array<Element, kElementCount> kElements = {
    Element::R1, Element::R2, Element::R3, Element::R4, Element::R5,
    Element::C1, Element::C2, Element::C3, Element::C4};

std::string_view ElementName(Element element);                 // "R1" .. "C4"
std::optional<Element> ElementFromName(std::string_view name); // "R1" or "r1"
bool IsCapacitor(Element element);
bool IsPot(Element element); // R1 and R3
double ValueOf(const Network& network, Element element);
double& ValueOf(Network& network, Element element);

// One element's value as the designer sets it (ohms or farads).
struct HandValue {
    Element element = Element::R1;
    double value = 0;
    bool operator==(const HandValue&) const = default;
};

// Where an element's value comes from, as the parts list and the summary
// name it: "calculated", "set by hand", "designed to targets".
enum class ValueOrigin { Calculated, SetByHand, Designed };
std::string_view OriginName(ValueOrigin origin);

// The network a designer works on: the calculated one with some values set
// by hand or designed to targets, and which. The window and the command
// line both keep one.
struct EditedNetwork {
    Network network;
    std::array<ValueOrigin, kElementCount> origins{}; // all Calculated

    ValueOrigin originOf(Element element) const {
        return origins[static_cast<std::size_t>(element)];
    }
    bool isSetByHand(Element element) const { return originOf(element) == ValueOrigin::SetByHand; }
    bool anySetByHand() const;
    bool operator==(const EditedNetwork&) const = default;
};

// The calculated network with the values put in (a later value of the same
// element wins). Throws std::invalid_argument, naming the element, for a
// value Validate would refuse (a capacitor may not be 0 here: a designer who
// removes one means a short or an open, which the network cannot take).
EditedNetwork WithHandValues(const Network& calculated, std::span<const HandValue> values);

} // namespace sorvane::analysis
