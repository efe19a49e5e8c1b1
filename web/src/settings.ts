// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page's settings kept in the browser between visits, in the link's own
// form (link.ts), so that one reading rules both. A visit with a link takes
// the link; one without takes what was kept. A browser that keeps nothing
// (private windows, storage turned off) simply starts afresh.
const kKey = 'sorvane-settings';

export function keptSettings(): string | null {
    try {
        return localStorage.getItem(kKey);
    } catch {
        return null;
    }
}

export function keepSettings(hash: string): void {
    try {
        localStorage.setItem(kKey, hash);
    } catch {
        // Full or refused: the settings are simply not kept.
    }
}
