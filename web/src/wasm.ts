// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The core and the analysis, compiled to WebAssembly: thin typed calls over
// the C binding (web/binding). Texts go onto the module's heap, not its
// small stack, since a pasted text may be megabytes long.

interface RawModule {
    HEAPF64: Float64Array;
    _malloc(size: number): number;
    _free(pointer: number): void;
    UTF8ToString(pointer: number): string;
    stringToUTF8(text: string, pointer: number, size: number): void;
    lengthBytesUTF8(text: string): number;
    _sv_usable_separator(code: number): number;
    _sv_calculate(text: number, separator: number): number;
    _sv_set_conditions(treble: number, bass: number, trebleShare: number, bassShare: number, potEndOhms: number,
        sourceOhms: number, loadOhms: number, loadFarads: number): number;
    _sv_set_tolerance(resistors: number, capacitors: number, tracks: number, taperSpread: number, linearLaw: number): number;
    _sv_pot_end_limit(): number;
    _sv_parse_taper(text: number, separator: number): number;
    _sv_band(band: number, envelope: number, separator: number): number;
    _sv_parts_matter(separator: number): number;
    _sv_stereo(separator: number): number;
    _sv_set_value(element: number, value: number, designed: number): number;
    _sv_back_to_calculated(): void;
    _sv_values(): number;
    _sv_set_targets(bassDb: number, bassHz: number, trebleDb: number, trebleHz: number, flatWithinDb: number): number;
    _sv_design_to_targets(separator: number): number;
    _sv_sweep(treble: number, bass: number, pointsPerDecade: number): number;
    _sv_summary(separator: number): number;
    _sv_tapers(separator: number): number;
    _sv_standard_values(resistors: number, capacitors: number): number;
    _sv_netlist(): number;
    _sv_parts_csv(resistors: number, capacitors: number): number;
    _sv_parse_quantity(text: number, kind: number, separator: number): number;
    _sv_format_quantity(value: number, unit: number, digits: number, separator: number): number;
    _sv_title_lines(separator: number, bandShown: number): number;
    _sv_keep_current(): number;
    _sv_remove_kept(index: number): void;
    _sv_kept(): number;
    _sv_set_relative_gain(relative: number): void;
    _sv_reference_gain_db(): number;
}

declare const SorvaneModule: () => Promise<RawModule>;

export type Calculation =
    | { outcome: 'calculated'; results: string[] }
    | { outcome: 'outOfRange' }
    | { outcome: 'invalid' | 'overflow'; message: string };

export interface Conditions {
    treble: number;
    bass: number;
    trebleShare: number;
    bassShare: number;
    potEndOhms: number;
    sourceOhms: number;
    loadOhms: number | null; // null: open
    loadFarads: number;
}

// The parts' tolerances in percent, as the window's tolerance fields give them.
export interface Tolerance {
    resistors: number;
    capacitors: number;
    tracks: number;
    taperSpread: number;
    linearLaw: number;
}

// The band of builds (p5 to p95) and the worst case, each when asked for,
// at the sweep's frequencies, with the window's words on their widths.
export interface Band {
    hz: number[];
    p5?: number[];
    p95?: number[];
    min?: number[];
    max?: number[];
    bandText?: string;
    spreadText: string;
}

// A curve kept to compare against, named and coloured as the response
// window names and colours it; its colour stays while it is kept.
export interface KeptCurve {
    label: string;
    colour: string;
    hz: number[];
    db: number[];
    deg: number[];
}

// The curves kept, and the most that can be.
export interface Kept {
    most: number;
    curves: KeptCurve[];
}

export interface PartsMatter {
    shareHeader: string;
    rows: [string, string, string, string, number][];
    advice: string;
}

export interface Stereo {
    medianDb: number;
    p95Db: number;
    text: string;
}

// The values as the session holds them, with where each came from.
export interface ValuesAnswer {
    note: string;
    lines: string[];
    values: { name: string; value: number; origin: string }[];
    calculated: { name: string; value: number }[];
}

export interface TargetsAsked {
    bassDb: number;
    bassHz: number;
    trebleDb: number;
    trebleHz: number;
    flatWithinDb: number;
}

export interface TargetDesignAnswer {
    met: boolean;
    values: { name: string; value: number; origin: string }[];
    lines: string[];
    sweep: { hz: number[]; db: number[]; deg: number[] };
}

export interface Sweep {
    hz: Float64Array;
    db: Float64Array;
    deg: Float64Array;
}

// The summary as the command line's batch records carry it (snake_case, the
// same numbers), with its figures as the command line prints them.
export interface Summary {
    loss_at_1khz_db: number;
    bass_boost_db: number;
    bass_cut_db: number;
    treble_boost_db: number;
    treble_cut_db: number;
    centre_spread_db: number;
    [figure: string]: unknown;
    lines: { caption: string; text: string }[];
    warnings: string[];
    advice: string[];
}

export interface TaperName {
    share: number;
    letter: string;
    name: string;
}

export interface StandardPart {
    designator: string;
    capacitor: boolean;
    pot: boolean;
    calculated: number;
    standard: number;
    series: string;
}

export interface StandardChoice {
    worstChangeDb: number;
    parts: StandardPart[];
}

export class Engine {
    private constructor(private readonly m: RawModule) {}

    static async load(): Promise<Engine> {
        return new Engine(await SorvaneModule());
    }

    private withText<T>(text: string, use: (pointer: number) => T): T {
        const size = this.m.lengthBytesUTF8(text) + 1;
        const pointer = this.m._malloc(size);
        try {
            this.m.stringToUTF8(text, pointer, size);
            return use(pointer);
        } finally {
            this.m._free(pointer);
        }
    }

    private json<T>(pointer: number): T {
        const answer = JSON.parse(this.m.UTF8ToString(pointer));
        if (answer && typeof answer === 'object' && 'error' in answer) {
            throw new Error(String(answer.error));
        }
        return answer as T;
    }

    usableSeparator(separator: string): boolean {
        return separator.length === 1 && this.m._sv_usable_separator(separator.charCodeAt(0)) === 1;
    }

    calculate(text: string, separator: string): Calculation {
        return this.withText(text, (p) =>
            this.json<Calculation>(this.m._sv_calculate(p, separator.charCodeAt(0))));
    }

    setConditions(c: Conditions): boolean {
        return this.m._sv_set_conditions(c.treble, c.bass, c.trebleShare, c.bassShare, c.potEndOhms, c.sourceOhms,
            c.loadOhms ?? -1, c.loadFarads) === 1;
    }

    setTolerance(t: Tolerance): boolean {
        return this.m._sv_set_tolerance(t.resistors, t.capacitors, t.tracks, t.taperSpread, t.linearLaw) === 1;
    }

    // The largest pot end resistance the design holds with the tolerances
    // as set (exclusive); null without a design.
    potEndLimit(): number | null {
        const limit = this.m._sv_pot_end_limit();
        return Number.isNaN(limit) ? null : limit;
    }

    // A taper as a designer names it: its share at mid rotation, or null.
    parseTaper(text: string, separator: string): number | null {
        const share = this.withText(text, (p) => this.m._sv_parse_taper(p, separator.charCodeAt(0)));
        return Number.isNaN(share) ? null : share;
    }

    band(band: boolean, envelope: boolean, separator: string): Band {
        return this.json<Band>(this.m._sv_band(band ? 1 : 0, envelope ? 1 : 0, separator.charCodeAt(0)));
    }

    partsMatter(separator: string): PartsMatter {
        return this.json<PartsMatter>(this.m._sv_parts_matter(separator.charCodeAt(0)));
    }

    // The page's own values, replayed: [element, value, designed] each; false
    // when one was refused (those before it stay).
    setValues(values: [number, number, boolean][]): boolean {
        this.m._sv_back_to_calculated();
        return values.every(([element, value, designed]) => this.m._sv_set_value(element, value, designed ? 1 : 0) === 1);
    }

    values(): ValuesAnswer {
        return this.json<ValuesAnswer>(this.m._sv_values());
    }

    setTargets(t: TargetsAsked): boolean {
        return this.m._sv_set_targets(t.bassDb, t.bassHz, t.trebleDb, t.trebleHz, t.flatWithinDb) === 1;
    }

    designToTargets(separator: string): TargetDesignAnswer {
        return this.json<TargetDesignAnswer>(this.m._sv_design_to_targets(separator.charCodeAt(0)));
    }

    stereo(separator: string): Stereo {
        return this.json<Stereo>(this.m._sv_stereo(separator.charCodeAt(0)));
    }

    sweep(treble: number, bass: number, pointsPerDecade = 50): Sweep | null {
        const pointer = this.m._sv_sweep(treble, bass, pointsPerDecade);
        if (pointer === 0) return null;
        const heap = this.m.HEAPF64;
        const base = pointer / 8;
        const count = heap[base];
        const sweep = { hz: new Float64Array(count), db: new Float64Array(count), deg: new Float64Array(count) };
        for (let i = 0; i < count; ++i) {
            sweep.hz[i] = heap[base + 1 + 3 * i];
            sweep.db[i] = heap[base + 2 + 3 * i];
            sweep.deg[i] = heap[base + 3 + 3 * i];
        }
        return sweep;
    }

    summary(separator: string): Summary {
        return this.json<Summary>(this.m._sv_summary(separator.charCodeAt(0)));
    }

    tapers(separator: string): TaperName[] {
        return this.json<TaperName[]>(this.m._sv_tapers(separator.charCodeAt(0)));
    }

    standardValues(resistors: string, capacitors: string): StandardChoice {
        return this.withText(resistors, (r) => this.withText(capacitors, (c) =>
            this.json<StandardChoice>(this.m._sv_standard_values(r, c))));
    }

    netlist(): string {
        return this.json<{ text: string }>(this.m._sv_netlist()).text;
    }

    partsCsv(resistors: string, capacitors: string): string {
        return this.withText(resistors, (r) => this.withText(capacitors, (c) =>
            this.json<{ text: string }>(this.m._sv_parts_csv(r, c)).text));
    }

    // A source or load value as the command line reads it (kind 0: a
    // resistance, 1: a resistance or 0, 2: a capacitance); null for none or
    // out of the accepted range.
    parseQuantity(text: string, kind: number, separator: string): number | null {
        const value = this.withText(text, (p) => this.m._sv_parse_quantity(p, kind, separator.charCodeAt(0)));
        return Number.isNaN(value) ? null : value;
    }

    formatQuantity(value: number, unit: string, digits: number, separator: string): string {
        return this.withText(unit, (u) =>
            this.m.UTF8ToString(this.m._sv_format_quantity(value, u, digits, separator.charCodeAt(0))));
    }

    // The lines a saved plot carries, as the response window's exports
    // write them, for the design, values and conditions as set (with the
    // tolerances when the band or the worst case is drawn).
    titleLines(separator: string, bandShown: boolean): string[] {
        return this.json<string[]>(this.m._sv_title_lines(separator.charCodeAt(0), bandShown ? 1 : 0));
    }

    // Keeps the curve as set (false: no design, or 8 kept already).
    keepCurrent(): boolean {
        return this.m._sv_keep_current() === 1;
    }

    removeKept(index: number): void {
        this.m._sv_remove_kept(index);
    }

    setRelativeGain(relative: boolean): void {
        this.m._sv_set_relative_gain(relative ? 1 : 0);
    }

    // The curve as set's gain at 1 kHz, which relative gains start from.
    referenceGainDb(): number {
        return this.m._sv_reference_gain_db();
    }

    kept(): Kept {
        return this.json<Kept>(this.m._sv_kept());
    }
}
