// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The web edition's size and speed, printed (not asserted): what the first
// paint needs, gzipped; the first paint in headless Chromium from the local
// server; a knob step to the repainted plot; one calculation.
//   node bench/bench.mjs --site build-web/site [--runs 7]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../tools/serve.mjs';
import { launchChromium } from '../tests/chromium.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(`--${name}`);
    return i >= 0 ? args[i + 1] : fallback;
};
const site = path.resolve(option('site', 'build-web/site'));
const runs = Number(option('runs', '7'));
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

// Everything the first view loads: the page, its style and script, the
// WebAssembly module and its loader, and the pictures of the form.
const html = readFileSync(path.join(site, 'index.html'), 'utf8');
const pictures = [...new Set([...html.matchAll(/src="(images\/[^"]+)"/g)].map((m) => m[1]))];
const firstPaintFiles = ['index.html', 'style.css', 'app.js', 'sorvane-web.js', 'sorvane-web.wasm', ...pictures];
let raw = 0;
let gzipped = 0;
console.log('First paint files (bytes, gzipped -9):');
for (const file of firstPaintFiles) {
    const bytes = readFileSync(path.join(site, file));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`  ${file.padEnd(26)} ${String(bytes.length).padStart(8)} ${String(packed).padStart(8)}`);
}
console.log(`  ${'total'.padEnd(26)} ${String(raw).padStart(8)} ${String(gzipped).padStart(8)}  (target: at most 300 KB = 307200 bytes gzipped)`);

const server = await serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const { browser, close } = await launchChromium();
try {
    const paints = [];
    const ready = [];
    for (let i = 0; i < runs; ++i) {
        // A fresh context each time: no cache, no service worker.
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(`${origin}/`);
        await page.waitForSelector('html[data-ready="true"]');
        const [paint, start] = await page.evaluate(() => {
            const fcp = performance.getEntriesByName('first-contentful-paint')[0];
            return [fcp ? fcp.startTime : NaN, performance.now()];
        });
        paints.push(paint);
        ready.push(start);
        await context.close();
    }
    console.log(`First contentful paint, cold: median ${median(paints).toFixed(1)} ms over ${runs} loads ` +
        `(target: under 300 ms); calculator ready at about ${median(ready).toFixed(1)} ms`);

    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 1000 });
    await page.goto(`${origin}/#r=47&treble=50&bass=50&taper=log&rs=600&rl=1M`);
    await page.waitForSelector('#plot svg');
    const knob = await page.evaluate(async (steps) => {
        const slider = document.getElementById('treble');
        const update = [];
        const frame = [];
        for (let i = 0; i < steps; ++i) {
            slider.value = String(i % 100);
            const t0 = performance.now();
            slider.dispatchEvent(new Event('input', { bubbles: true }));
            document.getElementById('plot').getBoundingClientRect(); // style and layout done
            update.push(performance.now() - t0);
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
            frame.push(performance.now() - t0);
        }
        return { update, frame };
    }, 100);
    console.log(`Knob step (treble, 100 steps): sweep, SVG and layout median ${median(knob.update).toFixed(2)} ms ` +
        `(max ${Math.max(...knob.update).toFixed(2)}); to the next painted frame median ${median(knob.frame).toFixed(2)} ms ` +
        '(target: under 16 ms)');

    const calculation = await page.evaluate(async (count) => {
        // A module of its own, so that the page's state is left alone.
        const m = await SorvaneModule();
        const text = m._malloc(16);
        m.stringToUTF8('47', text, 16);
        const times = [];
        for (let round = 0; round < 5; ++round) {
            const t0 = performance.now();
            for (let i = 0; i < count; ++i) m._sv_calculate(text, 46);
            times.push((performance.now() - t0) / count);
        }
        return times;
    }, 20000);
    console.log(`One calculation (read, calculate, format, answer as JSON): median ${(median(calculation) * 1000).toFixed(2)} µs ` +
        '(target: under 1 ms)');
} finally {
    await close();
    server.close();
}
