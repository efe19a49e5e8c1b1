// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The analysis below the calculator: the Bode plot with the family of the
// knob last moved, the knobs, taper, source and load, the figures and the
// advice, the standard values and the downloads.
import { kTapers, type LinkState } from './link';
import { curvePaths, frameKey, plotSvg, type Curve } from './plot';
import type { Engine, Sweep } from './wasm';

const kFamilyPercents = [0, 25, 50, 75, 100];
// Cool for the knob turned down, warm for turned up; the setting in
// near-black over them all (the response window's colours).
const kFamilyColours = ['#4575b4', '#91bfdb', '#9a9a9a', '#fc8d59', '#d73027'];
const kCurrentColour = '#101010';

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
    private readonly taper = element<HTMLSelectElement>('taper');
    private readonly fields = {
        rs: element<HTMLInputElement>('rs'),
        rl: element<HTMLInputElement>('rl'),
        cl: element<HTMLInputElement>('cl'),
    };
    private readonly plot = element<HTMLElement>('plot');
    private designed = false;
    private lastMoved: 'treble' | 'bass' = 'treble';
    private family: { key: string; sweeps: Sweep[] } | null = null;
    private figuresTimer = 0;
    private curves: Curve[] = [];
    private frame = '';

    constructor(private readonly engine: Engine, private readonly separator: string,
        private readonly changed: () => void) {
        for (const knob of ['treble', 'bass'] as const) {
            this[knob].addEventListener('input', () => {
                this.lastMoved = knob;
                this.update({ figures: 'later' });
                this.changed();
            });
        }
        this.nameTapers();
        this.taper.addEventListener('change', () => {
            this.update({ figures: 'now' });
            this.changed();
        });
        for (const field of Object.values(this.fields)) {
            field.addEventListener('change', () => {
                this.update({ figures: 'now' });
                this.changed();
            });
        }
        for (const id of ['resistor-series', 'capacitor-series']) {
            element<HTMLSelectElement>(id).addEventListener('change', () => this.showStandardValues());
        }
        element('export-netlist').addEventListener('click', () =>
            this.designed && download('sorvane.cir', 'text/plain', this.engine.netlist()));
        element('export-csv').addEventListener('click', () =>
            this.designed && download('sorvane-parts.csv', 'text/csv', this.engine.partsCsv(...this.series())));
        element('export-svg').addEventListener('click', () =>
            this.designed && download('sorvane-response.svg', 'image/svg+xml', plotSvg(this.curves, this.separator)));
        element('export-png').addEventListener('click', () => this.designed && void this.downloadPng());
        this.setEnabled();
    }

    // The tapers offered, named as the command line and the response window
    // name them; each keeps the key the page's address gives it.
    private nameTapers(): void {
        const chosen = this.taper.value;
        const keys = Object.entries(kTapers);
        this.taper.replaceChildren(...this.engine.tapers(this.separator).flatMap(({ share, name }) => {
            const key = keys.find(([, s]) => s === share)?.[0];
            if (key === undefined) return [];
            const option = document.createElement('option');
            option.value = key;
            option.textContent = name;
            return [option];
        }));
        this.taper.value = chosen;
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

    private applyConditions(): boolean {
        const rs = this.quantity(this.fields.rs, false, 1);
        const rl = this.quantity(this.fields.rl, true, 0);
        const cl = this.quantity(this.fields.cl, false, 2);
        const errors: string[] = [];
        const mark = (field: HTMLInputElement, bad: boolean, what: string) => {
            field.setAttribute('aria-invalid', String(bad));
            if (bad) errors.push(`${what}: "${field.value}" is not a value.`);
        };
        mark(this.fields.rs, rs === undefined || rs === null, 'Source resistance');
        mark(this.fields.rl, rl === undefined || rl === 0, 'Load resistance');
        mark(this.fields.cl, cl === undefined || cl === null, 'Load capacitance');
        element('conditions-error').textContent = errors.join(' ');
        if (errors.length > 0) return false;
        return this.engine.setConditions({
            treble: Number(this.treble.value), bass: Number(this.bass.value),
            midShare: kTapers[this.taper.value] ?? 0.1, sourceOhms: rs as number,
            loadOhms: rl as number | null, loadFarads: cl as number,
        });
    }

    designChanged(calculated: boolean): void {
        this.designed = calculated;
        this.family = null;
        this.setEnabled();
        this.update({ figures: 'now' });
    }

    private setEnabled(): void {
        for (const id of ['export-netlist', 'export-csv', 'export-svg', 'export-png']) {
            element<HTMLButtonElement>(id).disabled = !this.designed;
        }
        element('analysis-state').textContent = this.designed
            ? ''
            : 'Calculate a design to see its response.';
        if (!this.designed) {
            this.plot.replaceChildren();
            this.frame = '';
            element('figures').replaceChildren();
            element('warnings').replaceChildren();
            element('advice').replaceChildren();
            element('standard').querySelector('tbody')?.replaceChildren();
            element('worst-change').textContent = '';
        }
    }

    update(options: { figures: 'now' | 'later' }): void {
        element('treble-value').textContent = `${this.treble.value} %`;
        element('bass-value').textContent = `${this.bass.value} %`;
        if (!this.designed || !this.applyConditions()) return;
        this.drawPlot();
        window.clearTimeout(this.figuresTimer);
        if (options.figures === 'now') {
            this.showFigures();
            this.showStandardValues();
        } else {
            // A drag asks for a plot at every step; the figures follow when it rests.
            this.figuresTimer = window.setTimeout(() => this.showFigures(), 120);
        }
    }

    private drawPlot(): void {
        const treble = Number(this.treble.value);
        const bass = Number(this.bass.value);
        const key = `${this.lastMoved}:${this.lastMoved === 'treble' ? bass : treble}:${this.taper.value}:` +
            `${this.fields.rs.value}:${this.fields.rl.value}:${this.fields.cl.value}`;
        if (!this.family || this.family.key !== key) {
            // The family sweeps its own knob over fixed positions, so a drag
            // of that knob sweeps only the curve as set.
            const sweeps = kFamilyPercents.map((p) =>
                (this.lastMoved === 'treble' ? this.engine.sweep(p, bass) : this.engine.sweep(treble, p)) as Sweep);
            this.family = { key, sweeps };
        }
        const knobName = this.lastMoved === 'treble' ? 'Treble' : 'Bass';
        const curves: Curve[] = kFamilyPercents.map((p, i) => ({
            name: `${knobName} ${p} %`, colour: kFamilyColours[i], current: false, sweep: this.family!.sweeps[i],
        }));
        curves.push({
            name: `Set: treble ${treble} %, bass ${bass} %`, colour: kCurrentColour, current: true,
            sweep: this.engine.sweep(treble, bass) as Sweep,
        });
        this.curves = curves;
        // While the axes and the legend stay, only the curves move: a drag
        // then rewrites a dozen path attributes instead of the whole plot.
        const frame = frameKey(curves);
        const paths = this.plot.querySelectorAll('svg > path');
        if (frame === this.frame && paths.length === curves.length * 2) {
            curvePaths(curves).forEach((d, i) => paths[i].setAttribute('d', d));
            const name = curves[curves.length - 1].name;
            for (const i of [curves.length - 1, 2 * curves.length - 1]) {
                const title = paths[i].querySelector('title');
                if (title) title.textContent = name;
            }
            const legend = this.plot.querySelector('svg > text.legend-current');
            if (legend) legend.textContent = name;
        } else {
            this.plot.innerHTML = plotSvg(curves, this.separator);
            this.frame = frame;
        }
        this.plot.dataset.treble = String(treble);
        this.plot.dataset.bass = String(bass);
    }

    private number(value: number, digits: number): string {
        return value.toFixed(digits).replace('.', this.separator);
    }

    // The figures as the command line prints them, from the same serialised
    // summary: each caption beside its text, then the build warnings and the advice.
    private showFigures(): void {
        const s = this.engine.summary(this.separator);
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
    }

    private showStandardValues(): void {
        if (!this.designed) return;
        const choice = this.engine.standardValues(...this.series());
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

    private async downloadPng(): Promise<void> {
        const image = new Image();
        const url = URL.createObjectURL(new Blob([plotSvg(this.curves, this.separator)], { type: 'image/svg+xml' }));
        try {
            image.src = url;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.naturalWidth * 2;
            canvas.height = image.naturalHeight * 2;
            const context = canvas.getContext('2d')!;
            context.scale(2, 2);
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
        return {
            treble: Number(this.treble.value), bass: Number(this.bass.value), taper: this.taper.value,
            rs: text(this.fields.rs), rl: text(this.fields.rl), cl: text(this.fields.cl),
        };
    }

    applyLink(state: LinkState): void {
        if (state.treble !== undefined) this.treble.value = String(state.treble);
        if (state.bass !== undefined) this.bass.value = String(state.bass);
        if (state.taper !== undefined) this.taper.value = state.taper;
        for (const key of ['rs', 'rl', 'cl'] as const) {
            const value = state[key];
            if (value !== undefined) this.fields[key].value = value.replaceAll('.', this.separator);
        }
        this.family = null;
        this.update({ figures: 'now' });
    }
}
