// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Kept curves in headless Chromium: each drawn where the command line's
// sweep (sorvane-calc --response) at its knobs puts it, named as the
// response window names it, and keeping its colour when another goes; gains
// relative to the curve as set at 1 kHz, against the command line's sweeps;
// the readout of the curve as set, by keyboard and by pointer.
//   node kept.mjs --site DIR --calc SORVANE-CALC [--only NAME]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { calculateByButton, option, runScenarios, settled, withPage } from './harness.mjs';

const calc = option('calc');

// The command line's sweep: [hz, dB] rows.
function response(args) {
    return execFileSync(calc, [...args, '--response'], { encoding: 'utf8', maxBuffer: 1 << 26, env: { ...process.env, LC_ALL: 'C' } })
        .trim().split('\n').filter((line) => /^\d/.test(line)).map((line) => line.split(',').map(Number));
}

async function setKnobs(page, treble, bass) {
    await page.$eval('#treble', (slider, v) => {
        slider.value = String(v);
        slider.dispatchEvent(new Event('input', { bubbles: true }));
    }, treble);
    await page.$eval('#bass', (slider, v) => {
        slider.value = String(v);
        slider.dispatchEvent(new Event('input', { bubbles: true }));
    }, bass);
    await settled(page);
}

async function keep(page) {
    await page.click('#keep-curve');
    await settled(page);
}

// The magnitude curve named `label` read back off the plot in Hz and dB,
// through the axes' own numbers (the 100 Hz and 10 kHz ticks, two dB ticks).
async function drawnMagnitude(page, label) {
    return page.$eval('#plot svg', (svg, label) => {
        const texts = [...svg.querySelectorAll('text.tick')];
        const at = (text) => texts.find((t) => t.textContent === text);
        const x100 = Number(at('100').getAttribute('x'));
        const x10k = Number(at('10k').getAttribute('x'));
        const db = texts.filter((t) => / dB$/.test(t.textContent)).slice(0, 2)
            .map((t) => [Number(t.textContent.replace(' dB', '')), Number(t.getAttribute('y')) - 4]);
        const path = [...svg.querySelectorAll(':scope > path')].find((p) => p.querySelector('title')?.textContent === label);
        if (!path) return null;
        const points = path.getAttribute('d').slice(1).split('L').map((p) => p.split(',').map(Number));
        return {
            colour: path.getAttribute('stroke'),
            points: points.map(([x, y]) => [100 * 100 ** ((x - x100) / (x10k - x100)),
                db[0][0] + (y - db[0][1]) * (db[1][0] - db[0][0]) / (db[1][1] - db[0][1])]),
        };
    }, label);
}

// The drawn curve is the command line's at a few frequencies (the sweeps
// share their points: 20 Hz times 10 to the k/50), within what a tenth of
// a pixel holds.
function assertAgrees(drawn, cli, what) {
    assert.equal(drawn.points.length, cli.length, `${what}: points`);
    for (const hz of [20, 200, 632.4555, 2000, 20000]) {
        const i = cli.findIndex(([f]) => Math.abs(f / hz - 1) < 1e-5);
        assert.ok(i >= 0, `${what}: ${hz} Hz swept`);
        assert.ok(Math.abs(drawn.points[i][0] / hz - 1) < 0.01, `${what}: ${drawn.points[i][0]} Hz drawn at ${hz} Hz`);
        assert.ok(Math.abs(drawn.points[i][1] - cli[i][1]) < 0.05, `${what} at ${hz} Hz: ${drawn.points[i][1]} dB, the command line ${cli[i][1]} dB`);
    }
}

const kept = (page) => page.$$eval('#kept-list li span', (spans) => spans.map((s) => s.textContent));

const scenarios = {
    async 'kept-curves'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&rs=600');
            await settled(page);
            const knobs = [[70, 50], [20, 80], [95, 10]];
            for (const [treble, bass] of knobs) {
                await setKnobs(page, treble, bass);
                await keep(page);
            }
            const labels = knobs.map(([t, b]) => `47k, treble ${t} %, bass ${b} %, log 10 % (A)`);
            assert.deepEqual(await kept(page), labels);
            const colours = [];
            for (const [i, [treble, bass]] of knobs.entries()) {
                const drawn = await drawnMagnitude(page, labels[i]);
                assert.ok(drawn, `${labels[i]} drawn`);
                colours.push(drawn.colour);
                assertAgrees(drawn, response(['47', '--treble', String(treble), '--bass', String(bass), '--source-ohms', '600']), labels[i]);
            }
            assert.equal(new Set(colours).size, 3, `three colours: ${colours}`);
            // The middle one goes; the others keep their colours, and the
            // next kept takes the colour it freed.
            await page.click('#kept-list li:nth-child(2) button');
            await settled(page);
            assert.deepEqual(await kept(page), [labels[0], labels[2]]);
            assert.equal(await drawnMagnitude(page, labels[1]), null, 'the removed curve is gone');
            assert.equal((await drawnMagnitude(page, labels[0])).colour, colours[0]);
            assert.equal((await drawnMagnitude(page, labels[2])).colour, colours[2]);
            await setKnobs(page, 40, 60);
            await keep(page);
            assert.equal((await drawnMagnitude(page, '47k, treble 40 %, bass 60 %, log 10 % (A)')).colour, colours[1]);
            // A new design keeps them, as the window does: the next one kept
            // joins the three.
            await calculateByButton(page, '100');
            await keep(page);
            assert.equal((await kept(page)).length, 4);
            assert.match((await kept(page))[3], /^100k, /);
            // Up to 8, and the button says why no more.
            for (let i = 0; i < 4; ++i) {
                await setKnobs(page, 10 * i, 50);
                await keep(page);
            }
            assert.equal((await kept(page)).length, 8);
            assert.equal(await page.$eval('#keep-curve', (b) => b.disabled), true);
            assert.match(await page.$eval('#keep-reason', (e) => e.textContent), /8 curves are kept/);
            // Saved plots carry them.
            const svg = await page.evaluate(() => document.querySelector('#plot').innerHTML);
            for (const label of [labels[0], labels[2]]) assert.ok(svg.includes(label), `${label} in the plot`);
        });
    },
    async 'relative-gain'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&treble=70&bass=30&rs=600&rel=1');
            await settled(page);
            await keep(page);
            await setKnobs(page, 20, 30);
            // The command line's gain at 1 kHz, by log interpolation of a
            // sweep dense enough (10,000 points a decade) to make it exact.
            const conditions = (t) => ['47', '--treble', String(t), '--bass', '30', '--source-ohms', '600'];
            const dense = response([...conditions(20), '--points-per-decade', '10000']);
            const above = dense.findIndex(([f]) => f >= 1000);
            const [[f0, g0], [f1, g1]] = [dense[above - 1], dense[above]];
            const at1k = g0 + (g1 - g0) * Math.log(1000 / f0) / Math.log(f1 / f0);
            const lower = (rows) => rows.map(([f, g]) => [f, g - at1k]);
            // The curve as set is 0 dB at 1 kHz, between its two points there.
            const current = await drawnMagnitude(page, 'Set: treble 20 %, bass 30 %');
            const i = current.points.findIndex(([f]) => f >= 1000);
            const [[h0, d0], [h1, d1]] = [current.points[i - 1], current.points[i]];
            assert.ok(Math.abs(d0 + (d1 - d0) * Math.log(1000 / h0) / Math.log(h1 / h0)) < 0.05, 'the curve as set at 1 kHz');
            assertAgrees(current, lower(response(conditions(20))), 'relative, as set');
            // A kept curve is drawn against the same reference: the curve as set's.
            assertAgrees(await drawnMagnitude(page, '47k, treble 70 %, bass 30 %, log 10 % (A)'),
                lower(response(conditions(70))), 'relative, kept');
            await settled(page); // the address follows once the page rests
            assert.match(await page.evaluate(() => location.hash), /rel=1/);
        });
    },
    // Each point the readout gives is the command line's sweep point of the
    // same place (both sweep 50 points a decade from 20 Hz), in the page's
    // separator: by Home, Right, Page Up and End, and under the pointer at
    // the axis' own 1 kHz tick.
    async 'readout'() {
        const rows = response(['47', '--treble', '70', '--bass', '30']);
        for (const lang of [undefined, 'de-DE']) {
            await withPage({ lang }, async ({ page, open }) => {
                await open('#r=47&treble=70&bass=30');
                await settled(page);
                const separator = lang ? ',' : '.';
                const reads = async ([hz, db, deg], what) => {
                    const text = await page.$eval('#readout', (e) => e.textContent);
                    const m = /^([\d.,]+) (k?)Hz: (-?[\d.,]+) dB, (-?[\d.,]+)°$/.exec(text);
                    assert.ok(m, `${what}: "${text}"`);
                    assert.ok(m[3].includes(separator) && m[4].includes(separator), `${what}: "${text}" is written with "${separator}"`);
                    const number = (s) => Number(s.replace(',', '.'));
                    const shownHz = number(m[1]) * (m[2] ? 1000 : 1);
                    assert.ok(Math.abs(shownHz / hz - 1) < 0.005, `${what}: ${shownHz} Hz against ${hz}`);
                    assert.ok(Math.abs(number(m[3]) - db) <= 0.0051, `${what}: ${m[3]} dB against ${db}`);
                    assert.ok(Math.abs(number(m[4]) - deg) <= 0.051, `${what}: ${m[4]}° against ${deg}`);
                };
                await page.focus('#plot');
                await page.keyboard.press('Home');
                await reads(rows[0], 'Home');
                for (let i = 0; i < 10; ++i) await page.keyboard.press('ArrowRight');
                await reads(rows[10], 'ten times Right');
                await page.keyboard.press('PageUp');
                await reads(rows[20], 'Page Up');
                await page.keyboard.press('End');
                await page.keyboard.press('ArrowRight');
                await reads(rows[rows.length - 1], 'End, then Right');
                await page.keyboard.press('Home');
                // A knob moved: the same point of the new curve (20 Hz, where
                // the bass knob moves it by several dB).
                await page.$eval('#bass', (slider) => {
                    slider.value = '80';
                    slider.dispatchEvent(new Event('input', { bubbles: true }));
                });
                await settled(page);
                const moved = response(['47', '--treble', '70', '--bass', '80']);
                await reads(moved[0], 'after the bass knob moved');
                const at = await page.$eval('#plot svg', (svg) => {
                    const tick = Array.from(svg.querySelectorAll('text.tick')).find((t) => t.textContent === '1k');
                    const box = svg.getBoundingClientRect();
                    const scale = box.width / svg.viewBox.baseVal.width;
                    return { x: box.left + Number(tick.getAttribute('x')) * scale, y: box.top + box.height / 3 };
                });
                await page.mouse.move(at.x, at.y);
                const nearest = moved.reduce((best, row) =>
                    (Math.abs(Math.log(row[0] / 1000)) < Math.abs(Math.log(best[0] / 1000)) ? row : best));
                await reads(nearest, 'the pointer at 1 kHz');
            });
        }
    },
};

if (!calc) {
    console.error('kept.mjs needs --calc SORVANE-CALC');
    process.exit(2);
}
await runScenarios(scenarios);
