// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The parts as bought in headless Chromium: the band of builds and the worst
// case drawn, "Which part matters" with its advice and the stereo figure for
// a link, each against the command line (sorvane-calc) for the same
// settings; refused values explained; the new controls by keyboard alone.
//   node parts.mjs --site DIR --oracle PROGRAM --calc SORVANE-CALC [--only NAME]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { option, retype, runScenarios, settled, withPage } from './harness.mjs';

const calc = option('calc');
const run = (args) => execFileSync(calc, args, { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } });
const text = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);
const notes = (page) => page.$eval('#link-notice', (n) => (n.hidden ? [] : Array.from(n.querySelectorAll('li'), (li) => li.textContent)));

// "3.76 dB ± 0.04 dB" and the like, in the order written.
const widths = (line) => [...line.matchAll(/(-?[\d.,]+) dB ± ([\d.,]+) dB/g)].map((m) => `${m[1]} dB ± ${m[2]} dB`);
const number = (s) => Number(s.replace(',', '.'));

// The command line's summary lines by their opening words.
function summaryLine(lines, start) {
    const line = lines.find((l) => l.startsWith(start));
    assert.ok(line, `the command line prints "${start}"`);
    return line;
}

// The sensitivity table of the command line: part -> { tolerance, largest dB per %, at Hz }.
function sensitivities(args) {
    const [head, ...rows] = run([...args, '--sensitivity']).trim().split('\n');
    const columns = head.split(',');
    return new Map(rows.map((row) => {
        const cells = row.split(',');
        const cell = (name) => Number(cells[columns.indexOf(name)]);
        return [cells[0], { tolerance: cell('tolerance_percent'), dbPerPercent: cell('largest_db_per_percent'), hz: cell('largest_at_hz') }];
    }));
}

const scenarios = {
    // A taper per pot (a free share, the C law), pot ends, a source and a
    // load, tolerances of one's own, under both separators.
    async 'band-and-parts-from-link'() {
        const cases = [
            { hash: '#r=47&ttaper=lin&btaper=15&pend=100&law=6&worst=1',
                args: ['47', '--treble-taper', 'B', '--bass-taper', '15', '--pot-end-ohms', '100', '--linear-law', '6'] },
            { hash: '#r=22&treble=70&bass=30&taper=rlog&rs=600&rl=100k&rtol=1&ctol=5&ttol=10&spread=20&worst=1', lang: 'de-DE',
                args: ['22', '--treble', '70', '--bass', '30', '--taper', 'C', '--source-ohms', '600', '--load-ohms', '100k',
                    '--resistor-tolerance', '1', '--capacitor-tolerance', '5', '--pot-tolerance', '10', '--taper-spread', '20'] },
        ];
        for (const c of cases) {
            await withPage({ lang: c.lang }, async ({ page, open }) => {
                await open(c.hash);
                await page.waitForSelector('#stereo-figure');
                const separator = c.lang ? ',' : '.';
                const lines = run([...c.args, '--separator', separator, '--summary']).split('\n');
                // The band's width and the one without the taper spread, to
                // the places their standard errors support.
                assert.deepEqual(widths(await text(page, 'band-widths')), [
                    ...widths(summaryLine(lines, '90 % band of the samples')),
                    ...widths(summaryLine(lines, 'Without the taper spread'))], c.hash);
                const worst = number(/widest: ([\d.,]+) dB/.exec(summaryLine(lines, 'Worst case over every build'))[1]);
                const spread = /worst case by up to ([\d.,]+) dB/.exec(await text(page, 'spread-widths'));
                assert.ok(spread && Math.abs(number(spread[1]) - worst) <= 0.006, `${spread?.[1]} against ${worst}`);
                assert.equal(await text(page, 'tighter-advice'), summaryLine(lines, 'Part that matters most: ') + '.');
                // The stereo figure: both percentiles and the tracking assumed.
                const stereo = /tolerances, (.*): the channels differ by up to ([\d.,]+) dB \(median\), ([\d.,]+) dB \(95th percentile\)$/
                    .exec(summaryLine(lines, 'Stereo, two channels'));
                assert.equal(await text(page, 'stereo-figure'), `${stereo[2]} dB median, ${stereo[3]} dB at the 95th percentile, ${stereo[1]}`);
                // Every part in the table with its tolerance and largest
                // sensitivity, as the command line's sensitivity report has them.
                const rows = await page.$$eval('#parts-matter tbody tr', (trs) => trs.map((tr) => Array.from(tr.cells, (td) => td.textContent)));
                const expected = sensitivities(c.args);
                assert.equal(rows.length, expected.size);
                for (const [part, tolerance, , most] of rows) {
                    const want = expected.get(part.replace(/ \([ABC]\)$/, ''));
                    assert.ok(want, `${part} in the command line's report`);
                    assert.equal(number(tolerance.replace(/[±%\s]/g, '')), want.tolerance, part);
                    const dbPerPercent = number(most.split(' dB at ')[0]);
                    // Two significant digits: within half of the second.
                    const half = want.dbPerPercent === 0 ? 0 : 0.5 * 10 ** (Math.floor(Math.log10(Math.abs(want.dbPerPercent))) - 1);
                    assert.ok(Math.abs(dbPerPercent - want.dbPerPercent) <= half * 1.000001,
                        `${part}: ${most} against ${want.dbPerPercent}`);
                }
                // The first row is the part the advice names.
                assert.ok((await text(page, 'tighter-advice')).startsWith(`Part that matters most: ${rows[0][0].replace(/ \([ABC]\)$/, '')} `));
                // The band and the worst case drawn on the magnitude pane.
                assert.deepEqual(await page.$$eval('#plot g.bands path', (ps) => ps.map((p) => p.getAttribute('class')).sort()), ['band', 'envelope']);
            });
        }
    },
    async 'parts-link-refused'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&rtol=95&ttaper=100&band=yes&spread=-3&law=60&ctol=2');
            const shown = await notes(page);
            assert.equal(shown.length, 5, shown.join('\n'));
            for (const [key, value, reason] of [['rtol', '95', /percentage from 0 to 90/], ['ttaper', '100', /share at centre from 1 to 99 %/],
                ['band', 'yes', /drawn with 1/], ['spread', '-3', /percentage from 0 to 90/], ['law', '60', /percentage from 0 to 50/]]) {
                const line = shown.find((l) => l.startsWith(`The link's ${key}, “${value}”`));
                assert.ok(line, `${key} named in ${shown.join(' | ')}`);
                assert.match(line, reason);
            }
            // What could be used was.
            assert.equal(await page.$eval('#capacitor-tolerance', (e) => e.value), '2');
            assert.equal(await page.$eval('#resistor-tolerance', (e) => e.value), '5');
            // Pot ends a 47 kΩ pot 20 % short cannot hold: below half of
            // 47 kΩ × 0.8, 18.8 kΩ, by hand.
            await open('#r=47&pend=20k');
            assert.equal(await page.$eval('#pot-end', (e) => e.getAttribute('aria-invalid')), 'true');
            assert.equal(await text(page, 'conditions-error'),
                'Pot ends: “20k” must stay below 18.8 kΩ, half the shortest track the pot tolerance allows.');
            // With tracks within 10 % the same ends fit (47 kΩ × 0.9 / 2 = 21.15 kΩ).
            await open('#r=47&pend=20k&ttol=10');
            assert.equal(await text(page, 'conditions-error'), '');
            await page.waitForSelector('#plot svg');
        });
    },
    async 'parts-keyboard'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47');
            await page.waitForSelector('#tighter-advice:not(:empty)');
            const before = await text(page, 'band-widths');
            const focused = () => page.evaluate(() => document.activeElement.id);
            await page.focus('#bass');
            // Each new control in order, by Tab, large enough to touch.
            await page.keyboard.press('Tab');
            assert.equal(await focused(), 'treble-taper');
            await page.keyboard.press('End');
            await page.keyboard.press('Tab');
            assert.equal(await focused(), 'treble-share');
            await retype(page, '15');
            await page.keyboard.press('Tab');
            assert.equal(await focused(), 'bass-taper');
            await page.keyboard.press('Tab');
            assert.equal(await focused(), 'pot-end');
            await page.keyboard.press('Tab');
            assert.equal(await focused(), 'keep-curve');
            await page.keyboard.press('Tab');
            assert.equal(await focused(), 'show-band');
            await page.keyboard.press('Tab');
            assert.equal(await focused(), 'show-envelope');
            await page.keyboard.press('Space');
            await settled(page);
            const hash = await page.evaluate(() => location.hash);
            assert.match(hash, /ttaper=15&btaper=log/);
            assert.match(hash, /worst=1/);
            assert.deepEqual(await page.$$eval('#plot g.bands path', (ps) => ps.map((p) => p.getAttribute('class')).sort()), ['band', 'envelope']);
            assert.notEqual(await text(page, 'band-widths'), before);
            // A tolerance typed, then Tab: a narrower band.
            await page.focus('#resistor-tolerance');
            await retype(page, '0');
            await page.keyboard.press('Tab');
            await settled(page);
            assert.match(await page.evaluate(() => location.hash), /rtol=0/);
            const small = await page.$$eval('#treble-taper, #treble-share, #bass-taper, #pot-end, #show-band, #show-envelope, #resistor-tolerance',
                (els) => els.map((e) => [e.id, e.getBoundingClientRect()]).filter(([, r]) => r.width < 24 || r.height < 24).map(([id, r]) => `${id} ${r.width}x${r.height}`));
            assert.deepEqual(small, []);
        });
    },
};

if (!calc) {
    console.error('parts.mjs needs --calc SORVANE-CALC');
    process.exit(2);
}
await runScenarios(scenarios);
