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
import { kDefaultSettings, readLink, refusalMessage, swapSeparator, writeLink } from './link';
import { keepSettings, keptSettings } from './settings';
import { markBusy } from './remote';
import { decimalSeparatorOf } from './separator';
import { coreMessageParts, messageNodes, type MessagePart } from './messages';

// The browser's decimal separator for its language, asked of a worker while
// the module compiles (see separator-worker.ts); worked out here if no
// worker can start.
function askSeparator(): Promise<string> {
    return new Promise((resolve) => {
        const fallback = () => resolve(decimalSeparatorOf(navigator.language));
        try {
            const worker = new Worker('separator-worker.js');
            worker.addEventListener('message', (event: MessageEvent<string>) => {
                resolve(event.data);
                worker.terminate();
            });
            worker.addEventListener('error', fallback);
        } catch {
            fallback();
        }
    });
}

// The rest of the work after this in a task of its own, so that the
// start-up holds the page in short pieces (the longest takes some 35 ms of
// the main thread's processor time, measured by web/bench/tasks.mjs).
function nextTask(): Promise<void> {
    return new Promise((resolve) => setTimeout(resolve, 0));
}

// What a link carried that the page did not use, at the top of the page,
// where it is seen on arrival; gone at the next link without such values.
function showLinkNotes(notes: MessagePart[][]): void {
    const notice = document.getElementById('link-notice');
    if (!notice) return;
    const list = notice.querySelector('ul');
    list?.replaceChildren(...notes.map((parts) => {
        const item = document.createElement('li');
        item.replaceChildren(...messageNodes(parts));
        return item;
    }));
    notice.hidden = notes.length === 0;
}

async function start(): Promise<void> {
    const asked = askSeparator();
    const engine = await Engine.load();
    // One the core cannot read with falls back to ".".
    const local = await asked;
    const separator = engine.usableSeparator(local) ? local : '.';
    document.documentElement.dataset.separator = separator;
    await nextTask();
    const analysis = new Analysis(engine, separator, () => updateLink());
    await nextTask();
    const calculator = new Calculator(engine, separator, facts, (calculated) => {
        analysis.designChanged(calculated, calculator.text());
        updateLink();
    });

    // The address follows once a drag rests: replacing it costs the page
    // some 5 ms a time (measured in Chromium), a third of a frame's work.
    let linkTimer = 0;
    function updateLink(): void {
        if (linkTimer !== 0) return;
        markBusy(+1);
        linkTimer = window.setTimeout(() => {
            linkTimer = 0;
            markBusy(-1);
            const state = { r: swapSeparator(calculator.text(), separator, '.'), ...analysis.linkState() };
            const hash = writeLink(state);
            if (hash !== location.hash) history.replaceState(null, '', hash);
            keepSettings(hash);
        }, 150);
    }

    function applyLink(): void {
        const { state, refused } = readLink(location.hash);
        const notes: MessagePart[][] = refused.map(refusalMessage);
        notes.push(...analysis.applyLink(state));
        if (state.r !== undefined) {
            calculator.setText(swapSeparator(state.r, '.', separator));
            const answer = calculator.calculate({ quiet: true });
            if (answer.outcome === 'invalid' || answer.outcome === 'overflow') {
                notes.unshift(["The link's design could not be calculated: ", ...coreMessageParts(answer.message)]);
            }
        }
        showLinkNotes(notes);
    }

    document.getElementById('reset-settings')?.addEventListener('click', () => {
        analysis.applyLink(kDefaultSettings);
        updateLink();
    });
    window.addEventListener('hashchange', applyLink);
    // A visit without a link goes on where the last one stopped.
    const kept = location.hash.replace(/^#/, '') === '' ? keptSettings() : null;
    if (kept !== null) history.replaceState(null, '', kept);
    applyLink();
    document.documentElement.dataset.ready = 'true';

    await nextTask();
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
        // A new build's worker takes over at once; the page still runs the
        // old script until it is reloaded, so it says so.
        const hadWorker = Boolean(navigator.serviceWorker.controller);
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            if (hadWorker) document.getElementById('update-notice')?.removeAttribute('hidden');
        });
        document.getElementById('update-reload')?.addEventListener('click', () => location.reload());
        navigator.serviceWorker.register('sw.js').catch(() => {
            // Without it the page still works; only offline use is lost.
        });
    }
}

start().catch((error: unknown) => {
    const state = document.getElementById('analysis-state');
    if (state) state.textContent = `The calculation engine could not start: ${String(error)}`;
});
