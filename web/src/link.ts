// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// A design in the page's address: #r=47&treble=70&bass=50&taper=log&rs=600&rl=1M.
// Numbers in it always use "."; the page shows them with the reader's own
// separator. The two are swapped both ways, so that even a text that is not
// a number travels unchanged.

export interface LinkState {
    r?: string;
    treble?: number;
    bass?: number;
    taper?: string;
    rs?: string;
    rl?: string;
    cl?: string;
}

export const kTapers: Record<string, number> = { log: 0.1, lin: 0.5, rlog: 0.9, log15: 0.15, log20: 0.2, log30: 0.3 };

export function swapSeparator(text: string, from: string, to: string): string {
    if (from === to) return text;
    return Array.from(text, (c) => (c === from ? to : c === to ? from : c)).join('');
}

function knob(text: string | null): number | undefined {
    if (text === null || !/^\d+(\.\d+)?$/.test(text)) return undefined;
    const value = Number(text);
    return value >= 0 && value <= 100 ? value : undefined;
}

export function readLink(hash: string): LinkState {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    const state: LinkState = {};
    const r = params.get('r');
    if (r !== null) state.r = r;
    const treble = knob(params.get('treble'));
    if (treble !== undefined) state.treble = treble;
    const bass = knob(params.get('bass'));
    if (bass !== undefined) state.bass = bass;
    const taper = params.get('taper');
    if (taper !== null && taper in kTapers) state.taper = taper;
    for (const key of ['rs', 'rl', 'cl'] as const) {
        const value = params.get(key);
        if (value !== null) state[key] = value;
    }
    return state;
}

export function writeLink(state: LinkState): string {
    const params = new URLSearchParams();
    for (const [key, value] of Object.entries(state)) {
        if (value !== undefined) params.set(key, String(value));
    }
    // Keep the address readable: URLSearchParams writes spaces as "+".
    return '#' + params.toString().replaceAll('%2C', ',');
}
