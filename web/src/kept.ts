// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The curves kept to compare against: the session in the plot's worker
// keeps them (up to 8, through every design), names them and gives each
// the colour it keeps for its life; the page lists them, each with its
// Remove button, and draws them under the curve as set.
import type { Curve } from './plot';
import { markBusy, type RemoteEngine } from './remote';
import type { Kept, KeptCurve } from './wasm';

export class KeptCurves {
    private kept: KeptCurve[] = [];
    // The most the session keeps, from its first answer; nothing is kept
    // before it, so the page cannot be full.
    private most = Number.POSITIVE_INFINITY;
    private readonly button: HTMLButtonElement;
    private readonly reason: HTMLElement;
    private readonly list: HTMLElement;

    // sendSettings gives the worker the settings as they are now, so that a
    // curve kept in the middle of a drag is the one shown.
    constructor(private readonly engine: RemoteEngine, private readonly sendSettings: () => Promise<boolean>,
        private readonly changed: () => void) {
        this.button = document.getElementById('keep-curve') as HTMLButtonElement;
        this.reason = document.getElementById('keep-reason') as HTMLElement;
        this.list = document.getElementById('kept-list') as HTMLElement;
        this.button.addEventListener('click', () => void this.keep());
        this.enable(false);
    }

    // The worker answers its calls in order: the settings, then the keeping.
    private async keep(): Promise<void> {
        await this.busy(async () => {
            if (await this.sendSettings()) await this.engine.call('keepCurrent');
        });
    }

    private async remove(index: number): Promise<void> {
        await this.busy(() => this.engine.call('removeKept', index));
    }

    // The page is marked busy until the list and the plot show the change.
    private async busy(change: () => Promise<void>): Promise<void> {
        markBusy(+1);
        try {
            await change();
            this.show(await this.engine.call('kept'));
        } finally {
            markBusy(-1);
        }
    }

    private show(kept: Kept): void {
        this.kept = kept.curves;
        this.most = kept.most;
        this.list.replaceChildren(...this.kept.map((curve, i) => {
            const item = document.createElement('li');
            item.style.setProperty('--kept-colour', curve.colour);
            const label = document.createElement('span');
            label.textContent = curve.label;
            const remove = document.createElement('button');
            remove.type = 'button';
            remove.textContent = 'Remove';
            remove.setAttribute('aria-label', `Remove ${curve.label}`);
            remove.addEventListener('click', () => void this.remove(i));
            item.append(label, remove);
            return item;
        }));
        this.enable(true);
        this.changed();
    }

    // Keeping needs a design, and stops at 8 curves, which the page says.
    enable(designed: boolean): void {
        const full = this.kept.length >= this.most;
        this.button.disabled = !designed || full;
        this.reason.textContent = full ? `${this.most} curves are kept, the most the plot shows: remove one to keep another.` : '';
    }

    curves(): Curve[] {
        return this.kept.map((curve) => ({
            name: curve.label, colour: curve.colour, current: false,
            sweep: { hz: Float64Array.from(curve.hz), db: Float64Array.from(curve.db), deg: Float64Array.from(curve.deg) },
        }));
    }
}
