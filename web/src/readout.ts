// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The readout of the curve as set: its frequency, magnitude and phase at a
// point of the sweep, chosen by the pointer over the plot or by the keys
// (Left and Right a point, Page Up and Page Down a tenth of a decade's
// points times ten, Home and End the ends) while the plot has the focus.
// The numbers are the engine's sweep as drawn; the readout only picks one
// and writes it with the page's separator.
import { frequencyAt } from './plot';
import type { Sweep } from './wasm';

const kPageStep = 10;

export class Readout {
    private index: number | null = null;

    constructor(private readonly plot: HTMLElement, private readonly output: HTMLElement,
        private readonly separator: string, private readonly hertz: (hz: number) => string,
        private readonly sweep: () => Sweep | null) {
        plot.tabIndex = 0;
        plot.addEventListener('keydown', (event) => this.key(event));
        plot.addEventListener('pointermove', (event) => this.point(event));
    }

    // The curve was drawn again (a knob moved, a new design): the same point
    // of the new sweep, if one is read.
    refresh(): void {
        if (this.index !== null) this.show(this.index);
    }

    private key(event: KeyboardEvent): void {
        const points = this.sweep()?.hz.length ?? 0;
        if (points === 0) return;
        const at = this.index ?? Math.floor(points / 2);
        const moves: Record<string, number> = {
            ArrowLeft: at - 1, ArrowRight: at + 1, PageDown: at - kPageStep, PageUp: at + kPageStep, Home: 0, End: points - 1,
        };
        if (!Object.hasOwn(moves, event.key)) return;
        event.preventDefault();
        this.show(Math.min(points - 1, Math.max(0, moves[event.key])));
    }

    private point(event: PointerEvent): void {
        const svg = this.plot.querySelector('svg');
        const sweep = this.sweep();
        if (!svg || !sweep || sweep.hz.length === 0) return;
        const box = svg.getBoundingClientRect();
        const width = svg.viewBox.baseVal.width;
        if (box.width === 0 || width === 0) return;
        const hz = frequencyAt((event.clientX - box.left) * (width / box.width), width);
        let nearest = 0;
        for (let i = 1; i < sweep.hz.length; ++i) {
            if (Math.abs(Math.log(sweep.hz[i] / hz)) < Math.abs(Math.log(sweep.hz[nearest] / hz))) nearest = i;
        }
        this.show(nearest);
    }

    private show(index: number): void {
        const sweep = this.sweep();
        if (!sweep || sweep.hz.length === 0) {
            this.index = null;
            this.output.textContent = '';
            return;
        }
        this.index = Math.min(index, sweep.hz.length - 1);
        const i = this.index;
        const fixed = (value: number, places: number) => value.toFixed(places).replace('.', this.separator).replace(/^-(0[.,]?0*)$/, '$1');
        this.output.textContent =
            `${this.hertz(sweep.hz[i])}: ${fixed(sweep.db[i], 2)} dB, ${fixed(sweep.deg[i], 1)}°`;
    }
}
