// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The window's design facts, made from resources/Sorvane.design when the
// site is built (web/tools/design.mjs).
declare module 'sorvane:design' {
    import type { DesignFacts } from './calculator';
    const facts: DesignFacts;
    export default facts;
}
