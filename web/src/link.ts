// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// A design in the page's address:
// #r=47&treble=70&bass=50&taper=log&rs=600&rl=1M&rseries=E24&cseries=E12&family=bass,
// with a taper for each pot when they differ (ttaper, btaper), and the parts
// as bought where they differ from a first visit's: pot ends (pend), the
// tolerances in percent (rtol, ctol, ttol, spread, law: a linear pot's) and whether the band and
// the worst case are drawn (band, worst: 1 or 0), and gains relative to 1 kHz (rel=1).
// Numbers in it always use "."; the page shows them with the reader's own
// separator. The two are swapped both ways, so that even a text that is not
// a number travels unchanged. A value the page cannot take is refused with
// its reason, never silently replaced.
import type { MessagePart } from './messages';

export type Knob = 'treble' | 'bass';

export interface LinkState {
    r?: string;
    treble?: number;
    bass?: number;
    taper?: string;
    ttaper?: string;
    btaper?: string;
    rs?: string;
    rl?: string;
    cl?: string;
    rseries?: string;
    cseries?: string;
    family?: Knob;
    pend?: string;
    rtol?: string;
    ctol?: string;
    ttol?: string;
    spread?: string;
    law?: string;
    band?: boolean;
    worst?: boolean;
    rel?: boolean;
    // Values of one's own, in ohms and farads, and those of them a design
    // to targets found ("R2,R4"); the targets as "DB@HZ" and the flatness.
    R1?: string; R2?: string; R3?: string; R4?: string; R5?: string;
    C1?: string; C2?: string; C3?: string; C4?: string;
    designed?: string;
    bt?: string;
    tt?: string;
    flat?: string;
}

// A value of a link that was not used, and why.
export interface Refusal {
    key: string;
    value: string;
    reason: string;
}

// A first visit's settings, which "Reset" brings back.
export const kDefaultSettings: Readonly<LinkState> = {
    treble: 50, bass: 50, taper: 'log', rs: '0', rl: 'open', cl: '0', rseries: 'E24', cseries: 'E12', family: 'treble',
    pend: '0', rtol: '5', ctol: '10', ttol: '20', spread: '30', law: '8', band: true, worst: false, rel: false,
};
// The keys a link leaves out while they are as on a first visit.
export const kOptionalKeys = ['ttaper', 'btaper', 'pend', 'rtol', 'ctol', 'ttol', 'spread', 'law', 'band', 'worst', 'rel'] as const;

export const kTapers: Readonly<Record<string, number>> = { log: 0.1, lin: 0.5, rlog: 0.9, log15: 0.15, log20: 0.2, log30: 0.3 };
export const kSeries: readonly string[] = ['E6', 'E12', 'E24', 'E48', 'E96', 'E192'];
const kKnobs: readonly Knob[] = ['treble', 'bass'];

// The link's keys, in the order a link is written; any other key is refused.
const kKeys = ['r', 'treble', 'bass', 'taper', 'ttaper', 'btaper', 'rs', 'rl', 'cl', 'rseries', 'cseries', 'family',
    'pend', 'rtol', 'ctol', 'ttol', 'spread', 'law', 'band', 'worst', 'rel', 'R1', 'R2', 'R3', 'R4', 'R5', 'C1', 'C2', 'C3', 'C4',
    'designed', 'bt', 'tt', 'flat'] as const;
const kElements = ['R1', 'R2', 'R3', 'R4', 'R5', 'C1', 'C2', 'C3', 'C4'] as const;

export function swapSeparator(text: string, from: string, to: string): string {
    if (from === to) return text;
    return Array.from(text, (c) => (c === from ? to : c === to ? from : c)).join('');
}

// One of the names listed, by the list's own entries only: "__proto__" or
// "constructor" name nothing here.
function oneOf<T extends string>(names: readonly T[], text: string): T | undefined {
    return names.find((name) => name === text);
}

function knob(text: string): number | undefined {
    if (!/^\d{1,3}$/.test(text)) return undefined;
    const value = Number(text);
    return value <= 100 ? value : undefined;
}

// A taper by the link's name for it, or its share at centre in percent
// from 1 to 99 ("12.5").
function taper(text: string): string | undefined {
    if (oneOf(Object.keys(kTapers), text) !== undefined) return text;
    if (!/^\d{1,2}(\.\d{1,6})?$/.test(text)) return undefined;
    const percent = Number(text);
    return percent >= 1 && percent <= 99 ? text : undefined;
}

// A tolerance in percent, from 0 to 90 (every part keeps a tenth of its
// value), or to 50 for a linear pot's law.
function tolerance(text: string, largest = 90): string | undefined {
    if (!/^\d{1,2}(\.\d{1,6})?$/.test(text)) return undefined;
    return Number(text) <= largest ? text : undefined;
}

// A number of decibels above 0 and at most the largest a design takes.
function decibels(text: string, most: number): boolean {
    return /^\d{1,2}(\.\d{1,6})?$/.test(text) && Number(text) > 0 && Number(text) <= most;
}

// "12@100": full boost and cut at a frequency from 10 Hz to 40 kHz.
function shelf(text: string): boolean {
    const [db, hz, rest] = text.split('@');
    return rest === undefined && hz !== undefined && decibels(db, 60) && /^\d{2,5}(\.\d{1,6})?$/.test(hz) &&
        Number(hz) >= 10 && Number(hz) <= 40000;
}

export function readLink(hash: string): { state: LinkState; refused: Refusal[] } {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    const state: LinkState = {};
    const refused: Refusal[] = [];
    const refuse = (key: string, value: string, reason: string) => refused.push({ key, value, reason });
    for (const [key, value] of params) {
        switch (oneOf(kKeys, key)) {
        case 'r': case 'rs': case 'rl': case 'cl':
            // Read by the calculator and the fields, which say what is wrong.
            state[key as 'r' | 'rs' | 'rl' | 'cl'] = value;
            break;
        case 'treble': case 'bass': {
            const percent = knob(value);
            if (percent === undefined) refuse(key, value, 'a knob is a whole number of percent from 0 to 100');
            else state[key as Knob] = percent;
            break;
        }
        case 'taper': case 'ttaper': case 'btaper':
            if (taper(value) === undefined) {
                refuse(key, value, `the tapers are ${Object.keys(kTapers).join(', ')} or a share at centre from 1 to 99 %`);
            } else {
                state[key as 'taper' | 'ttaper' | 'btaper'] = value;
            }
            break;
        case 'pend':
            // Read by its field, which says what is wrong.
            state.pend = value;
            break;
        case 'rtol': case 'ctol': case 'ttol': case 'spread':
            if (tolerance(value) === undefined) refuse(key, value, 'a tolerance is a percentage from 0 to 90');
            else state[key as 'rtol' | 'ctol' | 'ttol' | 'spread'] = value;
            break;
        case 'law':
            if (tolerance(value, 50) === undefined) refuse(key, value, "a linear pot's law tolerance is a percentage from 0 to 50");
            else state.law = value;
            break;
        case 'R1': case 'R2': case 'R3': case 'R4': case 'R5': case 'C1': case 'C2': case 'C3': case 'C4':
            // Read by the values panel, which says what is wrong.
            state[key as (typeof kElements)[number]] = value;
            break;
        case 'designed':
            if (!value.split(',').every((name) => oneOf(kElements, name) !== undefined)) {
                refuse(key, value, 'it lists elements R1 to C4, separated by commas');
            } else {
                state.designed = value;
            }
            break;
        case 'bt': case 'tt':
            if (!shelf(value)) refuse(key, value, 'a target is DB@HZ, above 0 and at most 60 dB, at 10 to 40000 Hz');
            else state[key as 'bt' | 'tt'] = value;
            break;
        case 'flat':
            if (!decibels(value, 40)) refuse(key, value, 'the centre is flat within more than 0 and at most 40 dB');
            else state.flat = value;
            break;
        case 'band': case 'worst': case 'rel':
            if (value !== '0' && value !== '1') refuse(key, value, 'it is drawn with 1 and left out with 0');
            else state[key as 'band' | 'worst' | 'rel'] = value === '1';
            break;
        case 'rseries': case 'cseries':
            if (oneOf(kSeries, value) === undefined) refuse(key, value, `the series are ${kSeries.join(', ')}`);
            else state[key as 'rseries' | 'cseries'] = value;
            break;
        case 'family': {
            const drawn = oneOf(kKnobs, value);
            if (drawn === undefined) refuse(key, value, 'the family drawn is of treble or bass');
            else state.family = drawn;
            break;
        }
        default:
            refuse(key, value, 'the page has no such setting');
        }
    }
    return { state, refused };
}

export function writeLink(state: LinkState): string {
    const params = new URLSearchParams();
    for (const key of kKeys) {
        const value = state[key];
        if (typeof value === 'boolean') params.set(key, value ? '1' : '0');
        else if (value !== undefined) params.set(key, String(value));
    }
    // Keep the address readable: URLSearchParams writes spaces as "+".
    return '#' + params.toString().replaceAll('%2C', ',').replaceAll('%40', '@');
}

// "The link's treble, "abc", was not used: a knob is ..." as message parts.
export function refusalMessage(refusal: Refusal): MessagePart[] {
    return [`The link's ${refusal.key}, “`, { quoted: refusal.value }, `”, was not used: ${refusal.reason}.`];
}
