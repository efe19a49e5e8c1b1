// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Values set by hand and a design to targets in headless Chromium, each
// from a link and each against the command line (sorvane-calc --set,
// --bass-target, --treble-target) for the same settings; the panels by
// keyboard alone; refused values and targets explained.
//   node values.mjs --site DIR --oracle PROGRAM --calc SORVANE-CALC [--only NAME]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { option, retype, runScenarios, settled, withPage } from './harness.mjs';

const calc = option('calc');
const summary = (args) => execFileSync(calc, [...args, '--summary'], { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } })
    .split('\n');
const notes = (page) => page.$eval('#link-notice', (n) => (n.hidden ? [] : Array.from(n.querySelectorAll('li'), (li) => li.textContent)));

// The page's figures as "caption: text", the stereo figure (of real parts,
// checked in parts.mjs) left out, once the workers have answered.
async function figures(page) {
    await settled(page);
    await page.waitForSelector('#stereo-figure');
    return page.$$eval('#figures dt', (dts) => dts.filter((dt) => dt.nextElementSibling.id !== 'stereo-figure')
        .map((dt) => `${dt.textContent}: ${dt.nextElementSibling.textContent}`));
}

// Every figure of the page is a line of the command line's summary.
function assertFiguresIn(shown, lines, what) {
    assert.ok(shown.length >= 20, `${shown.length} figures`);
    for (const line of shown) assert.ok(lines.includes(line), `${what}: "${line}" in the command line's summary`);
}

const valueRows = (page) => page.$$eval('#values tbody tr', (rows) => rows.map((row) => ({
    name: row.cells[0].textContent, value: row.querySelector('input').value, from: row.cells[3].textContent,
    edited: row.classList.contains('edited'),
})));

const scenarios = {
    async 'values-from-link'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&R2=10k&C3=47n&rs=600&rl=100k');
            const hand = ['47', '--set', 'R2=10k', '--set', 'C3=47n', '--source-ohms', '600', '--load-ohms', '100k'];
            assertFiguresIn(await figures(page), summary(hand), 'set by hand');
            const rows = await valueRows(page);
            assert.deepEqual(rows.filter((r) => r.edited).map((r) => [r.name, r.value, r.from]),
                [['R2', '10 kΩ', 'set by hand'], ['C3', '47 nF', 'set by hand']]);
            assert.equal(await page.$eval('#values-note', (e) => e.textContent), 'Values set by hand.');
            // The saved plot's title block names them, as the command line's summary opens.
            // A value typed by keyboard, with units: R4 of 1.5 kΩ.
            await page.focus('#value-R4');
            await retype(page, '1.5 kΩ');
            await page.keyboard.press('Tab');
            assertFiguresIn(await figures(page), summary([...hand, '--set', 'R4=1k5']), 'typed');
            await settled(page); // the address follows once the page rests
            assert.match(await page.evaluate(() => location.hash), /R2=10000&R4=1500&C3=4\.7e-8/);
            // Back to the calculated values, by keyboard.
            await page.focus('#back-to-calculated');
            await page.keyboard.press('Enter');
            assertFiguresIn(await figures(page), summary(['47', '--source-ohms', '600', '--load-ohms', '100k']), 'calculated');
            assert.doesNotMatch(await page.evaluate(() => location.hash), /R2=|C3=/);
            assert.deepEqual((await valueRows(page)).filter((r) => r.edited), []);
        });
    },
    async 'design-from-link'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&bt=12@100&tt=12@10000&rs=600&rl=100k');
            const conditions = ['--source-ohms', '600', '--load-ohms', '100k'];
            const lines = summary(['47', '--bass-target', '12@100', '--treble-target', '12@10k', ...conditions]);
            await page.focus('#design-targets');
            await page.keyboard.press('Enter');
            await page.waitForSelector('#use-design:not([disabled])');
            const result = await page.$$eval('#target-result p', (ps) => ps.map((p) => p.textContent));
            const line = (all, start) => all.find((l) => l.startsWith(start));
            assert.equal(line(result, 'Fixed proportions: '), line(lines, 'Fixed proportions: '));
            assert.equal(result[0].startsWith('The targets are met'), lines.some((l) => l.startsWith('The targets are met')));
            // One design for one link, whichever build computes it: the
            // page's WebAssembly finds the command line's design and
            // standard set, to the figures both show.
            assert.equal(line(result, 'Designed: '), line(lines, 'Designed: '));
            const reachOf = (l) => l.slice(l.indexOf('): ') + 3);
            assert.equal(reachOf(line(result, 'In standard values (')), reachOf(line(lines, 'Designed in standard values (')));
            const reach = (l) => l.match(/[-+]?\d+\.\d+/g).map(Number);
            // Drawn beside the curve as set (the plot's worker redraws it).
            await page.waitForFunction(() => [...document.querySelectorAll('#plot path title')]
                .some((t) => t.textContent === 'Designed to targets'), { timeout: 10000 });
            // "Use these values": the designed values in the panel, marked,
            // and every figure that of the command line given those values.
            await page.focus('#use-design');
            await page.keyboard.press('Enter');
            const shownFigures = await figures(page);
            const hash = await page.evaluate(() => location.hash);
            assert.match(hash, /designed=R2,R4,R5,C1,C2,C3,C4/);
            const values = ['R2', 'R4', 'R5', 'C1', 'C2', 'C3', 'C4'].map((name) => `${name}=${new URLSearchParams(hash.slice(1)).get(name)}`);
            const set = summary(['47', ...values.flatMap((v) => ['--set', v]), ...conditions]);
            assertFiguresIn(shownFigures, set, 'designed');
            const reached = reach(line(set, 'Bass at 100 Hz, boost and cut: ')).concat(reach(line(set, 'Treble at 10 kHz, boost and cut: ')));
            for (const db of reached) assert.ok(Math.abs(Math.abs(db) - 12) <= 0.05, `${reached} against ±12 dB`);
            const rows = (await valueRows(page)).filter((r) => r.edited);
            assert.deepEqual(rows.map((r) => r.name), ['R2', 'R4', 'R5', 'C1', 'C2', 'C3', 'C4']);
            const designedValues = (prefix) => line(lines, prefix).slice(prefix.length).split(', ').map((v) => v.split(' = ')[1]);
            assert.deepEqual(rows.map((r) => r.value), designedValues('Designed values: '));
            assert.ok(rows.every((r) => r.from === 'designed to targets'));
            assert.equal(await page.$eval('#values-note', (e) => e.textContent), 'Values designed to targets.');
            // The link carries them: a new visit shows the same figures.
            await open('#r=100');
            await open(hash);
            assert.deepEqual(await figures(page), shownFigures);
        });
    },
    async 'values-link-refused'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&R2=abc&C1=4k7&bt=70@100&tt=12@5&flat=0&designed=R9&R4=1k5');
            const shown = await notes(page);
            for (const [key, value, reason] of [['R2', 'abc', /not a value in ohms/], ['C1', '4k7', /not a value in farads/],
                ['bt', '70@100', /at most 60 dB/], ['tt', '12@5', /10 to 40000 Hz/], ['flat', '0', /more than 0/],
                ['designed', 'R9', /elements R1 to C4/]]) {
                const line = shown.find((l) => l.startsWith(`The link's ${key}, “${value}”`));
                assert.ok(line, `${key} named in ${shown.join(' | ')}`);
                assert.match(line, reason);
            }
            assert.equal(shown.length, 6, shown.join('\n'));
            // What could be used was.
            await settled(page);
            assert.deepEqual((await valueRows(page)).filter((r) => r.edited).map((r) => r.name), ['R4']);
        });
    },
};

if (!calc) {
    console.error('values.mjs needs --calc SORVANE-CALC');
    process.exit(2);
}
await runScenarios(scenarios);
