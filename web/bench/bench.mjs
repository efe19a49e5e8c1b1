// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The web edition's size and speed, printed (not asserted): what the first
// paint needs, gzipped; the first paint in headless Chromium from the local
// server; a visit's blocking time and layout shift; Enter to the results; a
// knob step to the repainted plot; one calculation.
//   node bench/bench.mjs --site build-web/site [--runs 7]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../tools/serve.mjs';
import { launchChromium } from '../tests/chromium.mjs';
import { freshContext, tracedVisit } from './tasks.mjs';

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

// Everything the first view loads: the page (its style within), its script, the
// WebAssembly module and its loader, and the pictures of the form.
const html = readFileSync(path.join(site, 'index.html'), 'utf8');
const pictures = [...new Set([...html.matchAll(/src="(images\/[^"]+)"/g)].map((m) => m[1]))];
const firstPaintFiles = ['index.html', 'app.js', 'separator-worker.js', 'sorvane-web.js', 'sorvane-web.wasm', ...pictures];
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
    // The floor this machine sets: a page of one paragraph from a server of
    // its own, loaded in turn with the site's so that both see the same load.
    const floorDir = mkdtempSync(path.join(os.tmpdir(), 'sorvane-floor-'));
    writeFileSync(path.join(floorDir, 'index.html'), '<!DOCTYPE html><html lang="en"><title>Floor</title><p>A paragraph.</p></html>');
    const floorServer = await serve(floorDir, 0);
    const firstPaint = async (url, loaded) => {
        // A fresh context each time: no cache, no service worker.
        const context = await freshContext(browser);
        const page = await context.newPage();
        await page.goto(url);
        await loaded(page);
        const [paint, now] = await page.evaluate(() => {
            const fcp = performance.getEntriesByName('first-contentful-paint')[0];
            return [fcp ? fcp.startTime : NaN, performance.now()];
        });
        await context.close();
        return [paint, now];
    };
    const paints = [];
    const ready = [];
    const floor = [];
    for (let i = 0; i < runs; ++i) {
        const [paint, start] = await firstPaint(`${origin}/`, (page) => page.waitForSelector('html[data-ready="true"]'));
        paints.push(paint);
        ready.push(start);
        floor.push((await firstPaint(`http://127.0.0.1:${floorServer.address().port}/`,
            (page) => page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0)))[0]);
    }
    floorServer.close();
    rmSync(floorDir, { recursive: true, force: true });
    console.log(`First contentful paint, cold: median ${median(paints).toFixed(1)} ms over ${runs} loads ` +
        `(target: under 300 ms); calculator ready at about ${median(ready).toFixed(1)} ms; ` +
        `a page of one paragraph, the machine's floor: ${median(floor).toFixed(1)} ms`);

    // A visit from a link, as a designer opens one: the tasks that block the
    // page (long tasks, over 50 ms) and the layout's shifts until the figures
    // are shown. Total blocking time counts each long task's time past 50 ms.
    const loads = [];
    for (let i = 0; i < runs; ++i) {
        const context = await freshContext(browser);
        const visit = await context.newPage();
        await visit.setViewport({ width: 1366, height: 768 });
        await visit.evaluateOnNewDocument(() => {
            window.observed = { long: [], shift: 0 };
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) window.observed.long.push(entry.duration);
            }).observe({ type: 'longtask', buffered: true });
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.observed.shift += entry.value;
            }).observe({ type: 'layout-shift', buffered: true });
        });
        await visit.goto(`${origin}/#r=47&treble=50&bass=50&taper=log&rs=600&rl=1M`);
        await visit.waitForSelector('#figures dd');
        await visit.waitForFunction(() => !document.documentElement.dataset.busy);
        loads.push(await visit.evaluate(() => window.observed));
        await context.close();
    }
    const blocking = loads.map((l) => l.long.reduce((sum, d) => sum + Math.max(0, d - 50), 0));
    const longest = loads.map((l) => Math.max(0, ...l.long));
    console.log(`A visit from a link (1366x768, to the figures shown): total blocking time median ${median(blocking).toFixed(0)} ms ` +
        `(target: under 200 ms); longest task median ${median(longest).toFixed(0)} ms; layout shift median ` +
        `${median(loads.map((l) => l.shift)).toFixed(3)} (target: under 0.1)`);

    // The same visit under a trace: the longest task with the module's
    // compile taken out, which is the page's own work.
    const traced = [];
    for (let i = 0; i < runs; ++i) {
        traced.push(await tracedVisit(browser, `${origin}/#r=47&treble=50&bass=50&taper=log&rs=600&rl=1M`, async (visit) => {
            await visit.waitForSelector('#figures dd');
            await visit.waitForFunction(() => !document.documentElement.dataset.busy);
        }));
    }
    const longestOf = (tasks, measure) => Math.max(0, ...tasks.map(measure));
    console.log('The same visit traced, the longest task beyond the module\'s compile: median ' +
        `${median(traced.map((t) => longestOf(t, (x) => x.wallMs - x.compileMs))).toFixed(0)} ms wall, ` +
        `${median(traced.map((t) => longestOf(t, (x) => x.threadMs - x.compileMs))).toFixed(0)} ms of thread time ` +
        `(target: under 50 ms); with the compile: ${median(traced.map((t) => longestOf(t, (x) => x.wallMs))).toFixed(0)} ms wall`);

    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    await page.goto(`${origin}/#r=47&treble=50&bass=50&taper=log&rs=600&rl=1M`);
    await page.waitForSelector('#plot svg');
    await page.waitForFunction(() => !document.documentElement.dataset.busy);
    // Enter in the field to the seven results painted; the analysis follows
    // in the workers.
    const enter = await page.evaluate(async (rounds) => {
        const field = document.getElementById('Edit1');
        const times = [];
        for (let i = 0; i < rounds; ++i) {
            field.value = String(40 + (i % 20));
            const t0 = performance.now();
            field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
            times.push(performance.now() - t0);
            while (document.documentElement.dataset.busy) await new Promise((resolve) => setTimeout(resolve, 5));
        }
        return times;
    }, 20);
    console.log(`Enter to the results painted: median ${median(enter).toFixed(1)} ms over 20 (frames of 16.7 ms)`);

    // A knob step with the band of builds and the worst case shown: the
    // page's own work (the input event, drawing the worker's answers, which
    // the page measures as "sorvane-plot-drawn" and "sorvane-band-drawn", and
    // the layout of each) and the time until the curve as set is the new one
    // on the page.
    await page.goto(`${origin}/#r=47&treble=50&bass=50&taper=log&rs=600&rl=1M&band=1&worst=1`);
    await page.waitForSelector('#plot svg .band');
    await page.waitForFunction(() => !document.documentElement.dataset.busy);
    const knob = await page.evaluate(async (steps) => {
        const slider = document.getElementById('treble');
        const plot = document.getElementById('plot');
        const work = [];
        const drawn = [];
        for (let i = 0; i < steps; ++i) {
            const value = String((i * 7) % 101);
            performance.clearMeasures('sorvane-plot-drawn');
            performance.clearMeasures('sorvane-band-drawn');
            slider.value = value;
            const t0 = performance.now();
            slider.dispatchEvent(new Event('input', { bubbles: true }));
            const input = performance.now() - t0;
            while (plot.dataset.treble !== value) await new Promise((resolve) => setTimeout(resolve, 0));
            const t1 = performance.now();
            plot.getBoundingClientRect(); // style and layout of the new curve
            const layout = performance.now() - t1;
            drawn.push(performance.now() - t0);
            while (document.documentElement.dataset.busy) await new Promise((resolve) => setTimeout(resolve, 5));
            const t2 = performance.now();
            plot.getBoundingClientRect(); // style and layout of the new band
            const bandLayout = performance.now() - t2;
            const draw = ['sorvane-plot-drawn', 'sorvane-band-drawn'].reduce((sum, name) =>
                sum + performance.getEntriesByName(name).reduce((s, e) => s + e.duration, 0), 0);
            work.push(input + draw + layout + bandLayout);
        }
        return { work, drawn };
    }, 60);
    console.log(`Knob step (treble, 60 steps, band and worst case shown): the page's own work median ${median(knob.work).toFixed(2)} ms ` +
        `(max ${Math.max(...knob.work).toFixed(2)}; target: under 16 ms); the new curve on the page after ` +
        `${median(knob.drawn).toFixed(2)} ms median (max ${Math.max(...knob.drawn).toFixed(2)})`);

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
