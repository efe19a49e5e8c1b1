// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The values panel and the targets panel, as the response window's pages
// have them: each element's value, editable with the reader's separator and
// units and marked where it is one's own, "Back to the calculated values";
// the four targets and the flatness. The page keeps the values set here and
// replays them to each worker with each request (remote.ts), so a worker
// holds no state of its own that the page could lose.
import type { LinkState } from './link';
import { markInvalid, showMessage, type MessagePart } from './messages';
import type { Engine, TargetsAsked, ValuesAnswer } from './wasm';

export const kElementNames = ['R1', 'R2', 'R3', 'R4', 'R5', 'C1', 'C2', 'C3', 'C4'] as const;
export type ElementName = (typeof kElementNames)[number];
const isCapacitor = (i: number) => kElementNames[i].startsWith('C');

// An element's own value, in ohms or farads, and whether a design to targets found it.
export interface Edit {
    value: number;
    designed: boolean;
}

function element<T extends HTMLElement>(id: string): T {
    const found = document.getElementById(id);
    if (!found) throw new Error(`the page has no #${id}`);
    return found as T;
}

// The targets' fields by the link's keys: "DB@HZ" for each shelf.
const kTargetFields = {
    bass: ['bass-target-db', 'bass-target-hz'], treble: ['treble-target-db', 'treble-target-hz'],
} as const;
export const kDefaultTargets = { bt: '12@100', tt: '12@10000', flat: '1' } as const;

export class Values {
    readonly edits = new Map<number, Edit>();
    private readonly inputs: HTMLInputElement[] = [];
    private readonly body = element('values').querySelector('tbody')!;

    constructor(private readonly engine: Engine, private readonly separator: string, private readonly changed: () => void) {
        this.body.replaceChildren(...kElementNames.map((name, i) => {
            const row = document.createElement('tr');
            const head = document.createElement('th');
            head.scope = 'row';
            const label = document.createElement('label');
            label.htmlFor = `value-${name}`;
            label.textContent = name;
            head.append(label);
            const input = document.createElement('input');
            input.id = `value-${name}`;
            input.type = 'text';
            input.autocomplete = 'off';
            input.spellcheck = false;
            input.setAttribute('aria-describedby', `from-${name}`);
            input.addEventListener('change', () => this.typed(i));
            this.inputs.push(input);
            const field = document.createElement('td');
            field.append(input);
            const calculated = document.createElement('td');
            const from = document.createElement('td');
            from.id = `from-${name}`;
            row.append(head, field, calculated, from);
            return row;
        }));
        element('back-to-calculated').addEventListener('click', () => {
            this.edits.clear();
            showMessage(element('values-error'), []);
            this.changed();
        });
        for (const id of [...Object.values(kTargetFields).flat(), 'flat-within']) {
            element<HTMLInputElement>(id).addEventListener('change', () => this.changed());
        }
    }

    private unit(i: number): string {
        return isCapacitor(i) ? 'F' : 'Ω';
    }

    private typed(i: number): void {
        const input = this.inputs[i];
        const value = this.engine.parseQuantity(input.value.trim(), isCapacitor(i) ? 2 : 0, this.separator);
        markInvalid(input, value === null);
        if (value === null) {
            showMessage(element('values-error'), [`${kElementNames[i]}: “`, { quoted: input.value },
                `” is not a value in ${isCapacitor(i) ? 'farads' : 'ohms'}.`]);
            return;
        }
        showMessage(element('values-error'), []);
        this.edits.set(i, { value, designed: false });
        this.changed();
    }

    // The values to replay: [element, value, designed] for each of one's own.
    replay(): [number, number, boolean][] {
        return [...this.edits].map(([i, edit]) => [i, edit.value, edit.designed]);
    }

    // The values as the session took them; one refused is said and dropped.
    show(answer: ValuesAnswer | null, refused: boolean): void {
        if (refused) {
            showMessage(element('values-error'), ['These values cannot all be taken: a pot must stay longer than twice its ends, and every value within what can be built. The last one was not used.']);
        }
        element('values-note').textContent = answer && answer.note !== '' ? `Values ${answer.note.replace(/^values /, '')}.` : '';
        element<HTMLButtonElement>('back-to-calculated').disabled = !answer || answer.note === '';
        if (!answer) return;
        answer.values.forEach(({ value, origin }, i) => {
            const row = this.body.rows[i];
            const edited = origin !== 'calculated';
            row.classList.toggle('edited', edited);
            if (document.activeElement !== this.inputs[i]) {
                this.inputs[i].value = this.engine.formatQuantity(value, this.unit(i), 4, this.separator);
                this.inputs[i].removeAttribute('aria-invalid');
            }
            row.cells[2].textContent = this.engine.formatQuantity(answer.calculated[i].value, this.unit(i), 4, this.separator);
            row.cells[3].textContent = origin;
        });
    }

    // The targets as the fields give them; null, with the reason said, for
    // a field that is not a number.
    targets(): TargetsAsked | null {
        const errors: MessagePart[] = [];
        const read = (id: string, what: string, hertz: boolean): number => {
            const field = element<HTMLInputElement>(id);
            const text = field.value.trim();
            const value = hertz ? this.engine.parseQuantity(text, 0, this.separator)
                : (/^\d+([.,]\d+)?$/.test(text) ? Number(text.replace(this.separator, '.')) : null);
            markInvalid(field, value === null);
            if (value === null) errors.push(`${errors.length > 0 ? ' ' : ''}${what}: “`, { quoted: field.value }, '” is not a number.');
            return value ?? NaN;
        };
        const asked = {
            bassDb: read('bass-target-db', 'Bass boost and cut', false), bassHz: read('bass-target-hz', 'Bass frequency', true),
            trebleDb: read('treble-target-db', 'Treble boost and cut', false),
            trebleHz: read('treble-target-hz', 'Treble frequency', true), flatWithinDb: read('flat-within', 'Centre flat within', false),
        };
        showMessage(element('targets-error'), errors);
        return errors.length > 0 ? null : asked;
    }

    refuseTargets(): void {
        showMessage(element('targets-error'), ['These targets cannot be asked for: a boost and cut above 0 and at most 60 dB, ' +
            'at 10 Hz to 40 kHz, and a centre flat within more than 0 and at most 40 dB.']);
    }

    linkState(): LinkState {
        const state: LinkState = {};
        const designed: string[] = [];
        for (const [i, edit] of this.edits) {
            state[kElementNames[i]] = String(edit.value);
            if (edit.designed) designed.push(kElementNames[i]);
        }
        if (designed.length > 0) state.designed = designed.join(',');
        const text = (id: string) => element<HTMLInputElement>(id).value.trim().replaceAll(this.separator, '.');
        for (const [key, [db, hz]] of [['bt', kTargetFields.bass], ['tt', kTargetFields.treble]] as const) {
            const hertz = this.engine.parseQuantity(text(hz), 0, '.');
            const shelf = `${text(db)}@${hertz ?? text(hz)}`;
            if (shelf !== kDefaultTargets[key]) state[key] = shelf;
        }
        if (text('flat-within') !== kDefaultTargets.flat) state.flat = text('flat-within');
        return state;
    }

    // A link's values (left out: the calculated ones) and targets (left
    // out: a first visit's); what cannot be read is said.
    applyLink(state: LinkState): MessagePart[][] {
        const notes: MessagePart[][] = [];
        this.edits.clear();
        const designed = (state.designed ?? '').split(',');
        kElementNames.forEach((name, i) => {
            const text = state[name];
            if (text === undefined) return;
            const value = this.engine.parseQuantity(text, isCapacitor(i) ? 2 : 0, '.');
            if (value === null) {
                notes.push([`The link's ${name}, “`, { quoted: text }, `”, was not used: it is not a value in ${isCapacitor(i) ? 'farads' : 'ohms'}.`]);
            } else {
                this.edits.set(i, { value, designed: designed.includes(name) });
            }
        });
        const show = (id: string, text: string) => {
            element<HTMLInputElement>(id).value = text.replaceAll('.', this.separator);
        };
        for (const [key, [db, hz]] of [['bt', kTargetFields.bass], ['tt', kTargetFields.treble]] as const) {
            const [dbText, hzText] = (state[key] ?? kDefaultTargets[key]).split('@');
            show(db, dbText);
            show(hz, hzText);
        }
        show('flat-within', state.flat ?? kDefaultTargets.flat);
        return notes;
    }
}
