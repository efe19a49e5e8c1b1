// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The analysis below the calculator: the Bode plot with the family of the
// knob last moved, the knobs, each pot's taper and its ends, source and load,
// the figures and the advice, the parts as bought (parts.ts), the standard
// values and the downloads. The sweeps and the figures
// are computed by two workers (remote.ts), so that a drag never waits for
// the figures and the page never waits for either; the newest request wins.
import { kDefaultSettings, kTapers, type Knob, type LinkState } from './link';
import { markInvalid, showMessage, type MessagePart } from './messages';
import { KeptCurves } from './kept';
import { RealParts } from './parts';
import {
    bandShapes, curvePaths, frameKey, kWidth, lastCurvePaths, plotSvg, relativeBand, relativeCurves, type Curve,
} from './plot';
import { Readout } from './readout';
import { Latest, RemoteEngine } from './remote';
import { Values } from './values';
import type { Band, Conditions, Engine, StandardChoice, Sweep, TargetDesignAnswer, Tolerance } from './wasm';

// The select's value for a share typed in its own field.
const kOwnShare = 'own';

const kFamilyPercents = [0, 25, 50, 75, 100];
// Cool for the knob turned down, warm for turned up; the setting in
// near-black over them all (the response window's colours).
const kFamilyColours = ['#4575b4', '#91bfdb', '#9a9a9a', '#fc8d59', '#d73027'];
const kCurrentColour = '#101010';
// The design to targets, drawn beside the curve as set.
const kDesignColour = '#1b7837';

function element<T extends HTMLElement>(id: string): T {
    const found = document.getElementById(id);
    if (!found) throw new Error(`the page has no #${id}`);
    return found as T;
}

function download(name: string, type: string, data: BlobPart): void {
    const url = URL.createObjectURL(new Blob([data], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export class Analysis {
    private readonly treble = element<HTMLInputElement>('treble');
    private readonly bass = element<HTMLInputElement>('bass');
    private readonly tapers = {
        treble: element<HTMLSelectElement>('treble-taper'), bass: element<HTMLSelectElement>('bass-taper'),
    };
    private readonly shares = {
        treble: element<HTMLInputElement>('treble-share'), bass: element<HTMLInputElement>('bass-share'),
    };
    private readonly potEnd = element<HTMLInputElement>('pot-end');
    private readonly parts: RealParts;
    private band: Band | null = null;
    private readonly values: Values;
    // The last design to targets, for the settings it was worked out under.
    private design: { key: string; answer: TargetDesignAnswer } | null = null;
    private readonly fields = {
        rs: element<HTMLInputElement>('rs'),
        rl: element<HTMLInputElement>('rl'),
        cl: element<HTMLInputElement>('cl'),
    };
    private readonly plot = element<HTMLElement>('plot');
    private designed = false;
    private lastMoved: Knob = 'treble';
    private family: { key: string; sweeps: Sweep[] } | null = null;
    private curves: Curve[] = [];
    // The family whose curves the plot shows now.
    private drawnFamily: { key: string; sweeps: Sweep[] } | null = null;
    private readonly plotEngine = new RemoteEngine();
    private readonly figuresEngine = new RemoteEngine();
    private readonly plotRuns = new Latest();
    private readonly figureRuns = new Latest();
    private readonly kept = new KeptCurves(this.plotEngine, () => this.sendSettings(),
        () => this.update({ figures: false }));
    // Counts the designs, so that an answer for an older one is dropped.
    private designVersion = 0;
    private frame = '';
    // What the curves on the plot are drawn relative to (0: absolute), and
    // what the drawn ones were.
    private referenceDb = 0;
    private drawnReferenceDb = 0;

    private readonly readout: Readout;

    constructor(private readonly engine: Engine, private readonly separator: string,
        private readonly changed: () => void) {
        this.readout = new Readout(this.plot, element('readout'), separator,
            (hz) => engine.formatQuantity(hz, 'Hz', 3, separator),
            () => (this.designed ? this.curves.find((c) => c.current)?.sweep ?? null : null));
        for (const knob of ['treble', 'bass'] as const) {
            this[knob].addEventListener('input', () => {
                this.lastMoved = knob;
                this.update();
                this.changed();
            });
        }
        this.nameTapers();
        for (const knob of ['treble', 'bass'] as const) {
            this.tapers[knob].addEventListener('change', () => {
                this.showShareField(knob);
                this.update();
                this.changed();
            });
        }
        this.parts = new RealParts(separator, () => {
            this.update();
            this.changed();
        });
        this.values = new Values(engine, separator, () => {
            this.update();
            this.changed();
        });
        element('design-targets').addEventListener('click', () => void this.designToTargets());
        element('use-design').addEventListener('click', () => this.useDesign());
        for (const field of [...Object.values(this.fields), ...Object.values(this.shares), this.potEnd]) {
            field.addEventListener('change', () => {
                this.update();
                this.changed();
            });
        }
        for (const id of ['resistor-series', 'capacitor-series']) {
            element<HTMLSelectElement>(id).addEventListener('change', () => {
                this.update();
                this.changed();
            });
        }
        element('export-netlist').addEventListener('click', () => void this.downloadText('sorvane.cir', 'text/plain',
            () => this.figuresEngine.call('netlist')));
        element('export-csv').addEventListener('click', () => void this.downloadText('sorvane-parts.csv', 'text/csv',
            () => this.figuresEngine.call('partsCsv', ...this.series())));
        element('export-svg').addEventListener('click', () => void this.savedPlot().then((svg) =>
            svg !== null && download('sorvane-response.svg', 'image/svg+xml', svg)));
        element('export-png').addEventListener('click', () => this.designed && void this.downloadPng());
        this.setEnabled();
        // Drawn anew when its place changes width, so that its text keeps
        // its size (see plot.ts).
        new ResizeObserver(() => {
            if (this.designed && this.curves.length > 0 && frameKey(this.curves, this.plot.clientWidth) !== this.frame) {
                this.update({ figures: false });
            }
        }).observe(this.plot);
    }

    // The tapers offered, named as the command line and the response window
    // name them (with their catalogue letters); each keeps the key the page's
    // address gives it. The last choice is a share typed in a field.
    private nameTapers(): void {
        const keys = Object.entries(kTapers);
        const offered = this.engine.tapers(this.separator);
        for (const select of Object.values(this.tapers)) {
            const chosen = select.value;
            const options = offered.flatMap(({ share, name }) => {
                const key = keys.find(([, s]) => s === share)?.[0];
                if (key === undefined) return [];
                const option = document.createElement('option');
                option.value = key;
                option.textContent = name;
                return [option];
            });
            const own = document.createElement('option');
            own.value = kOwnShare;
            own.textContent = 'Own share at centre';
            select.replaceChildren(...options, own);
            select.value = chosen;
        }
    }

    private showShareField(knob: Knob): void {
        const hidden = this.tapers[knob].value !== kOwnShare;
        this.shares[knob].hidden = hidden;
        (this.shares[knob].labels?.[0] as HTMLElement | undefined)?.toggleAttribute('hidden', hidden);
    }

    // A pot's taper as its share at mid rotation; undefined for a share
    // typed that is not one.
    private share(knob: Knob): number | undefined {
        const key = this.tapers[knob].value;
        if (key !== kOwnShare) return kTapers[key] ?? kTapers.log;
        const text = this.shares[knob].value.trim();
        // A plain number is a share in percent, as the command line reads it.
        return this.engine.parseTaper(text, this.separator) ?? undefined;
    }

    private series(): [string, string] {
        return [element<HTMLSelectElement>('resistor-series').value, element<HTMLSelectElement>('capacitor-series').value];
    }

    // A field's value in SI units; "open" (or empty) for no load resistance.
    private quantity(field: HTMLInputElement, openAllowed: boolean, kind: number): number | null | undefined {
        const text = field.value.trim();
        if (openAllowed && (text === '' || text.toLowerCase() === 'open')) return null;
        const value = this.engine.parseQuantity(text, kind, this.separator);
        return value === null ? undefined : value;
    }

    // The conditions as the fields give them; null, with the fields marked,
    // when one of them is not a value.
    private conditions(): Conditions | null {
        const rs = this.quantity(this.fields.rs, false, 1);
        const rl = this.quantity(this.fields.rl, true, 0);
        const cl = this.quantity(this.fields.cl, false, 2);
        const ends = this.quantity(this.potEnd, false, 1);
        const trebleShare = this.share('treble');
        const bassShare = this.share('bass');
        const errors: MessagePart[] = [];
        const mark = (field: HTMLInputElement, bad: boolean, what: string) => {
            markInvalid(field, bad);
            if (bad) errors.push(`${errors.length > 0 ? ' ' : ''}${what}: “`, { quoted: field.value }, '” is not a value.');
        };
        mark(this.fields.rs, rs === undefined || rs === null, 'Source resistance');
        mark(this.fields.rl, rl === undefined || rl === 0, 'Load resistance');
        mark(this.fields.cl, cl === undefined || cl === null, 'Load capacitance');
        mark(this.shares.treble, trebleShare === undefined, 'Treble pot share');
        mark(this.shares.bass, bassShare === undefined, 'Bass pot share');
        mark(this.potEnd, ends === undefined || ends === null, 'Pot ends');
        showMessage(element('conditions-error'), errors);
        if (errors.length > 0) return null;
        return {
            treble: Number(this.treble.value), bass: Number(this.bass.value),
            trebleShare: trebleShare as number, bassShare: bassShare as number, potEndOhms: ends as number,
            sourceOhms: rs as number,
            loadOhms: rl as number | null, loadFarads: cl as number,
        };
    }

    // The design the calculator holds (text, as typed), or none.
    designChanged(calculated: boolean, text: string): void {
        this.designed = calculated;
        this.family = null;
        ++this.designVersion;
        if (calculated) {
            for (const engine of [this.plotEngine, this.figuresEngine]) void engine.call('calculate', text, this.separator);
        }
        this.setEnabled();
        this.update();
    }

    private setEnabled(): void {
        this.kept.enable(this.designed);
        for (const id of ['export-netlist', 'export-csv', 'export-svg', 'export-png']) {
            element<HTMLButtonElement>(id).disabled = !this.designed;
        }
        element('analysis-state').textContent = this.designed
            ? ''
            : 'Calculate a design to see its response.';
        if (!this.designed) {
            this.plot.replaceChildren();
            this.readout.refresh();
            this.frame = '';
            element('figures').replaceChildren();
            element('warnings').replaceChildren();
            element('advice').replaceChildren();
            element('standard').querySelector('tbody')?.replaceChildren();
            element('worst-change').textContent = '';
            this.parts.clear();
            this.band = null;
        }
    }

    update(options = { figures: true }): void {
        element('treble-value').textContent = `${this.treble.value} %`;
        element('bass-value').textContent = `${this.bass.value} %`;
        const conditions = this.designed ? this.conditions() : null;
        if (conditions === null) return;
        // Tolerances that are not percentages leave the parts as bought
        // unshown; the curves are drawn all the same.
        const tolerance = this.parts.tolerance();
        const version = this.designVersion;
        const knob = this.lastMoved;
        if (this.design && this.design.key !== this.designKey(conditions)) this.showDesign(null);
        this.plotRuns.run(() => this.drawPlot(conditions, tolerance, knob, version));
        // The figures take far longer than a step of a drag; they follow
        // while the plot keeps up.
        const series = this.series();
        if (options.figures) this.figureRuns.run(() => this.showFigures(conditions, tolerance, series, version));
    }

    private current(version: number): boolean {
        return this.designed && version === this.designVersion;
    }

    private async drawPlot(c: Conditions, tolerance: Tolerance | null, knob: Knob, version: number): Promise<void> {
        const { treble, bass } = c;
        const engine = this.plotEngine;
        const key = JSON.stringify([version, knob, knob === 'treble' ? bass : treble, c.trebleShare, c.bassShare,
            c.potEndOhms, c.sourceOhms, c.loadOhms, c.loadFarads, this.values.replay()]);
        const accepted = this.sendSettings(c, tolerance);
        // The family sweeps its own knob over fixed positions, so a drag of
        // that knob sweeps only the curve as set.
        const family = this.family?.key === key ? null : Promise.all(kFamilyPercents.map((p) =>
            (knob === 'treble' ? engine.call('sweep', p, bass) : engine.call('sweep', treble, p))));
        const relative = this.parts.relativeGain.checked;
        void engine.call('setRelativeGain', relative);
        const [ok, swept, sweep, reference] = await Promise.all([accepted, family, engine.call('sweep', treble, bass),
            relative ? engine.call('referenceGainDb') : 0]);
        if (!ok && this.current(version)) await this.refusePotEnds(c);
        if (!ok || sweep === null || !this.current(version)) return;
        if (swept !== null) this.family = { key, sweeps: swept as Sweep[] };
        if (!this.family) return;
        const start = performance.now();
        this.referenceDb = reference;
        this.showCurves(sweep, knob, treble, bass);
        // The page's own share of a knob step, for the benchmark.
        performance.measure('sorvane-plot-drawn', { start });
    }

    // The plot's worker is given the settings as they are now (the
    // tolerances decide which pot ends the design holds); whether it took
    // the conditions.
    private sendSettings(c = this.conditions(), tolerance = this.parts.tolerance()): Promise<boolean> {
        if (c === null) return Promise.resolve(false);
        const engine = this.plotEngine;
        if (tolerance !== null) void engine.call('setTolerance', tolerance);
        const accepted = engine.call('setConditions', c);
        void engine.call('setValues', this.values.replay());
        return accepted;
    }

    // What a design to targets depends on: the conditions, the values and the targets.
    private designKey(c: Conditions): string {
        return JSON.stringify([this.designVersion, c, this.values.replay(), this.values.targets(), this.series()]);
    }

    private showDesign(design: { key: string; answer: TargetDesignAnswer } | null): void {
        this.design = design;
        element<HTMLButtonElement>('use-design').disabled = design === null;
        element('target-result').replaceChildren(...(design?.answer.lines ?? []).map((line) => {
            const p = document.createElement('p');
            p.textContent = line;
            return p;
        }));
        this.family = null;
    }

    // The design to the targets, in the figures' worker from the values as
    // set; drawn beside the curve as set.
    private async designToTargets(): Promise<void> {
        const conditions = this.designed ? this.conditions() : null;
        const targets = this.values.targets();
        const tolerance = this.parts.tolerance();
        if (conditions === null || targets === null) return;
        const key = this.designKey(conditions);
        const engine = this.figuresEngine;
        element('target-result').textContent = 'Designing…';
        this.figureRuns.run(async () => {
            if (tolerance !== null) void engine.call('setTolerance', tolerance);
            void engine.call('setConditions', conditions);
            void engine.call('setValues', this.values.replay());
            void engine.call('standardValues', ...this.series());
            if (!(await engine.call('setTargets', targets))) {
                element('target-result').textContent = '';
                this.values.refuseTargets();
                return;
            }
            const answer = await engine.call('designToTargets', this.separator);
            if (!this.designed || key !== this.designKey(conditions)) return;
            this.showDesign({ key, answer });
            this.update({ figures: false });
        });
    }

    // The design's values become the page's: those it found marked as designed.
    private useDesign(): void {
        const answer = this.design?.answer;
        if (!answer) return;
        answer.values.forEach(({ value, origin }, i) => {
            if (origin === 'designed to targets') this.values.edits.set(i, { value, designed: true });
        });
        this.showDesign(null);
        this.update();
        this.changed();
    }

    // Conditions are refused for pot ends the tracks cannot hold (the fields
    // already say what else is wrong): the field says below what they must stay.
    private async refusePotEnds(c: Conditions): Promise<void> {
        const limit = await this.plotEngine.call('potEndLimit');
        if (limit === null || c.potEndOhms < limit) return;
        this.potEnd.setAttribute('aria-invalid', 'true');
        showMessage(element('conditions-error'), ['Pot ends: “', { quoted: this.potEnd.value },
            `” must stay below ${this.engine.formatQuantity(limit, 'Ω', 3, this.separator)}, half the shortest track the pot tolerance allows.`]);
    }

    private showCurves(sweep: Sweep, knob: Knob, treble: number, bass: number): void {
        const knobName = knob === 'treble' ? 'Treble' : 'Bass';
        const curves: Curve[] = kFamilyPercents.map((p, i) => ({
            name: `${knobName} ${p} %`, colour: kFamilyColours[i], current: false, sweep: this.family!.sweeps[i],
        }));
        curves.push(...this.kept.curves());
        const designed = this.design?.answer.sweep;
        if (designed) {
            curves.push({
                name: 'Designed to targets', colour: kDesignColour, current: false,
                sweep: { hz: Float64Array.from(designed.hz), db: Float64Array.from(designed.db), deg: Float64Array.from(designed.deg) },
            });
        }
        curves.push({
            name: `Set: treble ${treble} %, bass ${bass} %`, colour: kCurrentColour, current: true, sweep,
        });
        this.curves = relativeCurves(curves, this.referenceDb);
        // While the axes and the legend stay, only the curves move: a drag
        // then rewrites a dozen path attributes instead of the whole plot.
        const width = this.plot.clientWidth;
        const frame = frameKey(this.curves, width);
        const paths = this.plot.querySelectorAll('svg > path');
        const last = [curves.length - 1, 2 * curves.length - 1];
        if (frame === this.frame && paths.length === curves.length * 2) {
            if (this.drawnFamily === this.family && this.drawnReferenceDb === this.referenceDb) {
                lastCurvePaths(this.curves, width).forEach((d, i) => paths[last[i]].setAttribute('d', d));
            } else {
                curvePaths(this.curves, width).forEach((d, i) => paths[i].setAttribute('d', d));
            }
            const name = curves[curves.length - 1].name;
            for (const i of last) {
                const title = paths[i].querySelector('title');
                if (title) title.textContent = name;
            }
            const legend = this.plot.querySelector('svg > text.legend-current');
            if (legend) legend.textContent = name;
        } else {
            this.plot.innerHTML = plotSvg(this.curves, this.separator, width, [], relativeBand(this.band, this.referenceDb));
            this.frame = frame;
        }
        this.drawnFamily = this.family;
        this.drawnReferenceDb = this.referenceDb;
        this.plot.dataset.treble = String(treble);
        this.plot.dataset.bass = String(bass);
        this.readout.refresh();
    }

    private number(value: number, digits: number): string {
        return value.toFixed(digits).replace('.', this.separator);
    }

    // The figures as the command line prints them, from the same serialised
    // summary: each caption beside its text, then the build warnings and the advice.
    private async showFigures(c: Conditions, tolerance: Tolerance | null, series: [string, string],
        version: number): Promise<void> {
        const engine = this.figuresEngine;
        if (tolerance !== null) void engine.call('setTolerance', tolerance);
        const [ok, valuesTaken, values, s, choice] = await Promise.all([engine.call('setConditions', c),
            engine.call('setValues', this.values.replay()), engine.call('values'), engine.call('summary', this.separator),
            engine.call('standardValues', ...series)]);
        if (!ok || !this.current(version)) return;
        this.values.show(values, !valuesTaken);
        if (!valuesTaken) {
            // The last value typed is the one the network cannot take.
            this.values.edits.delete([...this.values.edits.keys()].pop()!);
            this.update();
            this.changed();
            return;
        }
        element('figures').replaceChildren(...s.lines.flatMap(({ caption, text }) => {
            const dt = document.createElement('dt');
            dt.textContent = caption;
            const dd = document.createElement('dd');
            dd.textContent = text;
            return [dt, dd];
        }));
        const items = (texts: string[]) => texts.map((text) => {
            const li = document.createElement('li');
            li.textContent = text;
            return li;
        });
        element('warnings').replaceChildren(...items(s.warnings));
        element('advice').replaceChildren(...items(s.advice));
        this.showStandardValues(choice);
        if (tolerance === null) {
            this.parts.clear();
            this.showBand(null);
            return;
        }
        await this.showRealParts(version);
    }

    // The band first (it is drawn), then the parts that matter and the
    // stereo figure, each as the worker answers.
    private async showRealParts(version: number): Promise<void> {
        const engine = this.figuresEngine;
        const showBand = this.parts.showBand.checked;
        const showEnvelope = this.parts.showEnvelope.checked;
        const band = showBand || showEnvelope ? engine.call('band', showBand, showEnvelope, this.separator) : null;
        const matter = engine.call('partsMatter', this.separator);
        const stereo = engine.call('stereo', this.separator);
        const shown = await band;
        if (!this.current(version)) return;
        this.showBand(shown);
        this.parts.showWidths(shown);
        const parts = await matter;
        if (!this.current(version)) return;
        this.parts.showPartsMatter(parts);
        const { text } = await stereo;
        if (!this.current(version)) return;
        const dt = document.createElement('dt');
        dt.textContent = 'Left-right difference of a real build';
        const dd = document.createElement('dd');
        dd.id = 'stereo-figure';
        dd.textContent = text;
        element('figures').append(dt, dd);
    }

    private showBand(band: Band | null): void {
        this.band = band;
        const layer = this.plot.querySelector('g.bands');
        if (!layer || this.curves.length === 0) return;
        const start = performance.now();
        layer.innerHTML = bandShapes(this.curves, relativeBand(band, this.referenceDb), this.plot.clientWidth);
        // The page's share of drawing the band a knob step asked for, for the benchmark.
        performance.measure('sorvane-band-drawn', { start });
    }

    private showStandardValues(choice: StandardChoice): void {
        const body = element('standard').querySelector('tbody')!;
        body.replaceChildren(...choice.parts.map((part) => {
            const unit = part.capacitor ? 'F' : 'Ω';
            const row = document.createElement('tr');
            const cells = [part.designator + (part.pot ? ' (pot)' : ''),
                this.engine.formatQuantity(part.calculated, unit, 4, this.separator),
                this.engine.formatQuantity(part.standard, unit, 3, this.separator), part.series];
            row.replaceChildren(...cells.map((text, i) => {
                const cell = document.createElement(i === 0 ? 'th' : 'td');
                if (i === 0) cell.setAttribute('scope', 'row');
                cell.textContent = text;
                return cell;
            }));
            return row;
        }));
        element('worst-change').textContent =
            `With the standard values the response moves by up to ${this.number(choice.worstChangeDb, 2)} dB.`;
    }

    // A text computed by the figures' worker, for the design and the
    // conditions as they are now.
    private async downloadText(name: string, type: string, text: () => Promise<string>): Promise<void> {
        const conditions = this.designed ? this.conditions() : null;
        if (conditions === null) return;
        await this.figuresEngine.call('setConditions', conditions);
        download(name, type, await text());
    }

    // The plot as it is saved: desktop width, with the title block the
    // response window's exports carry, for the design and conditions as set.
    private async savedPlot(): Promise<string | null> {
        const conditions = this.designed ? this.conditions() : null;
        if (conditions === null || this.curves.length === 0) return null;
        await this.figuresEngine.call('setConditions', conditions);
        void this.figuresEngine.call('setRelativeGain', this.parts.relativeGain.checked);
        const title = await this.figuresEngine.call('titleLines', this.separator, this.band !== null);
        return plotSvg(this.curves, this.separator, kWidth, title, relativeBand(this.band, this.referenceDb));
    }

    private async downloadPng(): Promise<void> {
        const svg = await this.savedPlot();
        if (svg === null) return;
        const image = new Image();
        const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
        try {
            image.src = url;
            await image.decode();
            // The drawing scaled to the width chosen: its text and lines stay
            // sharp at any size, since the SVG is drawn anew at that scale.
            const zoom = Number(element<HTMLSelectElement>('png-width').value) / image.naturalWidth;
            const canvas = document.createElement('canvas');
            canvas.width = Math.round(image.naturalWidth * zoom);
            canvas.height = Math.round(image.naturalHeight * zoom);
            const context = canvas.getContext('2d')!;
            context.scale(zoom, zoom);
            context.drawImage(image, 0, 0);
            const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
            if (png) download('sorvane-response.png', 'image/png', png);
        } finally {
            URL.revokeObjectURL(url);
        }
    }

    linkState(): LinkState {
        // These fields read "." always, so it stays; the separator becomes ".".
        const text = (field: HTMLInputElement) => field.value.trim().replaceAll(this.separator, '.');
        const taper = (knob: Knob) => (this.tapers[knob].value === kOwnShare ? text(this.shares[knob]) : this.tapers[knob].value);
        const [treble, bass] = [taper('treble'), taper('bass')];
        const ends = text(this.potEnd);
        return {
            treble: Number(this.treble.value), bass: Number(this.bass.value),
            ...(treble === bass ? { taper: treble } : { ttaper: treble, btaper: bass }),
            rs: text(this.fields.rs), rl: text(this.fields.rl), cl: text(this.fields.cl),
            rseries: this.series()[0], cseries: this.series()[1], family: this.lastMoved,
            ...(ends === kDefaultSettings.pend ? {} : { pend: ends }),
            ...this.parts.linkState(kDefaultSettings),
            ...this.values.linkState(),
        };
    }

    private setTaper(knob: Knob, value: string): void {
        const offered = Object.hasOwn(kTapers, value);
        this.tapers[knob].value = offered ? value : kOwnShare;
        if (!offered) this.shares[knob].value = value.replaceAll('.', this.separator);
        this.showShareField(knob);
    }

    // What the link carried that could not be read is returned, to be said.
    applyLink(state: LinkState): MessagePart[][] {
        if (state.treble !== undefined) this.treble.value = String(state.treble);
        if (state.bass !== undefined) this.bass.value = String(state.bass);
        const trebleTaper = state.ttaper ?? state.taper;
        const bassTaper = state.btaper ?? state.taper;
        if (trebleTaper !== undefined) this.setTaper('treble', trebleTaper);
        if (bassTaper !== undefined) this.setTaper('bass', bassTaper);
        // Left out of a link while as on a first visit.
        this.potEnd.value = (state.pend ?? kDefaultSettings.pend ?? '0').replaceAll('.', this.separator);
        this.parts.applyLink(state, kDefaultSettings);
        const notes = this.values.applyLink(state);
        if (state.rseries !== undefined) element<HTMLSelectElement>('resistor-series').value = state.rseries;
        if (state.cseries !== undefined) element<HTMLSelectElement>('capacitor-series').value = state.cseries;
        if (state.family !== undefined) this.lastMoved = state.family;
        for (const key of ['rs', 'rl', 'cl'] as const) {
            const value = state[key];
            if (value !== undefined) this.fields[key].value = value.replaceAll('.', this.separator);
        }
        this.family = null;
        this.showDesign(null);
        this.update();
        return notes;
    }
}
