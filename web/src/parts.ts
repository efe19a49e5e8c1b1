// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The parts as bought: the tolerance fields, the switches of the band and
// the worst case, and "Which part matters" with its advice, as the response
// window's page shows them. The figures worker computes them; this only
// reads the fields and lays the answers out.
import type { LinkState } from './link';
import { markInvalid, showMessage, type MessagePart } from './messages';
import type { Band, PartsMatter, Tolerance } from './wasm';

function element<T extends HTMLElement>(id: string): T {
    const found = document.getElementById(id);
    if (!found) throw new Error(`the page has no #${id}`);
    return found as T;
}

// The fields by the link's keys.
const kFields = {
    rtol: 'resistor-tolerance', ctol: 'capacitor-tolerance', ttol: 'track-tolerance', spread: 'taper-spread', law: 'linear-law',
} as const;
type ToleranceKey = keyof typeof kFields;
const kNames: Record<ToleranceKey, string> = {
    rtol: 'Fixed resistors', ctol: 'Capacitors', ttol: 'Pot tracks', spread: 'Taper spread', law: 'Linear law',
};

// Every part keeps a tenth of its value; a linear pot's share at mid
// rotation stays below three quarters of its track.
function largestTolerance(key: ToleranceKey): number {
    return key === 'law' ? 50 : 90;
}

export class RealParts {
    private readonly fields = Object.fromEntries(Object.entries(kFields).map(([key, id]) =>
        [key, element<HTMLInputElement>(id)])) as Record<ToleranceKey, HTMLInputElement>;
    readonly showBand = element<HTMLInputElement>('show-band');
    readonly showEnvelope = element<HTMLInputElement>('show-envelope');
    readonly relativeGain = element<HTMLInputElement>('relative-gain');

    constructor(private readonly separator: string, changed: () => void) {
        for (const field of Object.values(this.fields)) field.addEventListener('change', changed);
        for (const box of [this.showBand, this.showEnvelope, this.relativeGain]) box.addEventListener('change', changed);
    }

    // A field's percentage as the link writes it ("." for the separator), or
    // undefined when it is not a number from 0 to its largest.
    private percent(key: ToleranceKey): string | undefined {
        const text = this.fields[key].value.trim().replaceAll(this.separator, '.');
        return /^\d{1,2}(\.\d{1,6})?$/.test(text) && Number(text) <= largestTolerance(key) ? text : undefined;
    }

    // The tolerances as the fields give them; null, with the fields marked
    // and the reason said, when one of them is not a percentage.
    tolerance(): Tolerance | null {
        const errors: MessagePart[] = [];
        const value = (key: ToleranceKey): number => {
            const text = this.percent(key);
            markInvalid(this.fields[key], text === undefined);
            if (text === undefined) {
                errors.push(`${errors.length > 0 ? ' ' : ''}${kNames[key]}: “`, { quoted: this.fields[key].value },
                    `” is not a tolerance from 0 to ${largestTolerance(key)} %.`);
            }
            return Number(text);
        };
        const tolerance = {
            resistors: value('rtol'), capacitors: value('ctol'), tracks: value('ttol'), taperSpread: value('spread'),
            linearLaw: value('law'),
        };
        showMessage(element('tolerance-error'), errors);
        return errors.length > 0 ? null : tolerance;
    }

    clear(): void {
        element('parts-matter').querySelector('tbody')?.replaceChildren();
        for (const id of ['band-widths', 'spread-widths', 'tighter-advice']) element(id).textContent = '';
    }

    showWidths(band: Band | null): void {
        element('band-widths').textContent = band?.bandText ?? '';
        element('spread-widths').textContent = band?.spreadText ?? '';
    }

    showPartsMatter(matter: PartsMatter): void {
        element('share-header').textContent = matter.shareHeader;
        element('parts-matter').querySelector('tbody')!.replaceChildren(...matter.rows.map((cells) => {
            const row = document.createElement('tr');
            row.replaceChildren(...cells.slice(0, 4).map((text, i) => {
                const cell = document.createElement(i === 0 ? 'th' : 'td');
                if (i === 0) cell.setAttribute('scope', 'row');
                cell.textContent = String(text);
                return cell;
            }));
            return row;
        }));
        element('tighter-advice').textContent = matter.advice;
    }

    // The link's values, left out while they are as on a first visit.
    linkState(defaults: Readonly<LinkState>): LinkState {
        const state: LinkState = {};
        for (const key of Object.keys(kFields) as ToleranceKey[]) {
            const text = this.fields[key].value.trim().replaceAll(this.separator, '.');
            if (text !== defaults[key]) state[key] = text;
        }
        if (this.showBand.checked !== defaults.band) state.band = this.showBand.checked;
        if (this.showEnvelope.checked !== defaults.worst) state.worst = this.showEnvelope.checked;
        if (this.relativeGain.checked !== defaults.rel) state.rel = this.relativeGain.checked;
        return state;
    }

    applyLink(state: LinkState, defaults: Readonly<LinkState>): void {
        for (const key of Object.keys(kFields) as ToleranceKey[]) {
            const value = state[key] ?? defaults[key];
            if (value !== undefined) this.fields[key].value = value.replaceAll('.', this.separator);
        }
        this.showBand.checked = state.band ?? defaults.band ?? true;
        this.showEnvelope.checked = state.worst ?? defaults.worst ?? false;
        this.relativeGain.checked = state.rel ?? defaults.rel ?? false;
    }
}
