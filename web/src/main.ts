// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page: the calculator drawn from the window's design (already in the
// HTML when it arrives), and the analysis below it. Every number comes from
// the WebAssembly build of the core and the analysis.
import facts from 'sorvane:design';
import { Calculator } from './calculator';
import { Analysis } from './analysis';
import { Engine } from './wasm';
import { readLink, swapSeparator, writeLink } from './link';

// The reader's decimal separator, from the browser's language as the window
// takes it from the regional settings; one the core cannot read with falls
// back to ".".
function browserSeparator(engine: Engine): string {
    const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal');
    const separator = part?.value ?? '.';
    return engine.usableSeparator(separator) ? separator : '.';
}

async function start(): Promise<void> {
    const engine = await Engine.load();
    const separator = browserSeparator(engine);
    document.documentElement.dataset.separator = separator;
    const analysis = new Analysis(engine, separator, () => updateLink());
    const calculator = new Calculator(engine, separator, facts, (calculated) => {
        analysis.designChanged(calculated);
        updateLink();
    });

    function updateLink(): void {
        const state = { r: swapSeparator(calculator.text(), separator, '.'), ...analysis.linkState() };
        const hash = writeLink(state);
        if (hash !== location.hash) history.replaceState(null, '', hash);
    }

    function applyLink(): void {
        const state = readLink(location.hash);
        analysis.applyLink(state);
        if (state.r !== undefined) {
            calculator.setText(swapSeparator(state.r, '.', separator));
            calculator.calculate({ quiet: true });
        }
    }

    window.addEventListener('hashchange', applyLink);
    applyLink();
    document.documentElement.dataset.ready = 'true';

    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
        navigator.serviceWorker.register('sw.js').catch(() => {
            // Without it the page still works; only offline use is lost.
        });
    }
}

start().catch((error: unknown) => {
    const state = document.getElementById('analysis-state');
    if (state) state.textContent = `The calculation engine could not start: ${String(error)}`;
});
