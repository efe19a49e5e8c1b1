// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page in headless Chromium, used as a reader uses it: typing, keys,
// clicks, downloads, a shared link, a reload without the network.
// Expected numbers and error texts come from the native build of the core
// (the oracle program), not from the page.
//   node browser.mjs --site DIR --oracle PROGRAM [--only NAME]
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
    calculateByButton, designed, dialogText, downloads, facts, nativeAnswer, oracle, results, runScenarios, settled,
    typeInto, warningShown, withPage,
} from './harness.mjs';

function runNgspice(netlist) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'sorvane-spice-'));
    try {
        writeFileSync(path.join(dir, 'n.cir'), netlist);
        const run = spawnSync('ngspice', ['-b', '-r', 'n.raw', 'n.cir'],
            { cwd: dir, encoding: 'utf8', env: { ...process.env, SPICE_ASCIIRAWFILE: '1' } });
        const raw = existsSync(path.join(dir, 'n.raw')) ? readFileSync(path.join(dir, 'n.raw'), 'utf8') : '';
        return { status: run.status, messages: run.stdout + run.stderr, raw };
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// One complex value of an ASCII raw file: point k, the named variable.
function rawValue(raw, k, name) {
    const variables = Number(/No\. Variables:\s*(\d+)/.exec(raw)[1]);
    const names = raw.slice(raw.indexOf('\nVariables:') + 1, raw.indexOf('\nValues:')).split('\n')
        .slice(1, 1 + variables).map((line) => line.trim().split(/\s+/)[1]);
    const tokens = raw.slice(raw.indexOf('\nValues:') + 1).split(/\s+/).slice(1).filter((t) => t !== '');
    return tokens[k * (variables + 1) + 1 + names.indexOf(name)].split(',').map(Number);
}

function listed(page, id) {
    return page.$$eval(`#${id} li`, (items) => items.map((li) => li.textContent));
}

const scenarios = {
    async 'valid-input'() {
        await withPage({}, async ({ page, open }) => {
            await open();
            await calculateByButton(page, '47');
            assert.deepEqual(await results(page), nativeAnswer('47', '.').results);
            assert.equal(await warningShown(page), false);
            assert.equal(await dialogText(page), null);
            // A value with an exponent and spaces, as the window takes it.
            await calculateByButton(page, ' 2.2e3 ');
            assert.deepEqual(await results(page), nativeAnswer(' 2.2e3 ', '.').results);
        });
    },
    async 'out-of-range'() {
        await withPage({}, async ({ page, open }) => {
            await open();
            await calculateByButton(page, '47');
            for (const text of ['15000', '0.05', '-3']) {
                assert.equal(nativeAnswer(text, '.').outOfRange, true);
                await calculateByButton(page, text);
                assert.equal(await warningShown(page), true, `warning for ${text}`);
                assert.deepEqual(await results(page), facts.resultLabels.map(() => ''));
                assert.equal(await page.$eval('#Label16', (e) => e.textContent), facts.warning);
            }
            await calculateByButton(page, '100');
            assert.equal(await warningShown(page), false);
        });
    },
    async 'invalid-input'() {
        await withPage({}, async ({ page, open }) => {
            await open();
            await calculateByButton(page, '47');
            const before = await results(page);
            for (const text of ['abc', '4,7', '1.5.']) {
                await calculateByButton(page, text);
                assert.equal(await dialogText(page), nativeAnswer(text, '.').error);
                assert.equal(await page.$eval('#error-box', (d) => d.getAttribute('role')), 'alertdialog');
                await page.keyboard.press('Enter'); // OK has the focus
                assert.equal(await dialogText(page), null);
                assert.equal(await page.evaluate(() => document.activeElement.id), 'N1');
                assert.deepEqual(await results(page), before, 'results stay as they were');
            }
        });
    },
    async overflow() {
        await withPage({}, async ({ page, open }) => {
            await open();
            await calculateByButton(page, '15000');
            await calculateByButton(page, '1e39');
            assert.equal(await dialogText(page), nativeAnswer('1e39', '.').error);
            // The number was read, so the warning of the earlier input goes.
            assert.equal(await warningShown(page), false);
            await page.click('#error-ok');
            assert.equal(await dialogText(page), null);
        });
    },
    async 'german-separator'() {
        await withPage({ lang: 'de-DE' }, async ({ page, open }) => {
            await open();
            assert.equal(await page.evaluate(() => navigator.language), 'de-DE');
            await calculateByButton(page, '4,7');
            assert.deepEqual(await results(page), nativeAnswer('4,7', ',').results);
            assert.ok((await results(page))[0].includes(','));
            await calculateByButton(page, '4.7');
            assert.equal(await dialogText(page), nativeAnswer('4.7', ',').error);
            await page.keyboard.press('Escape');
            // The analysis fields take "." always, and the separator too.
            await calculateByButton(page, '47');
            await typeInto(page, '#rs', '2,2k');
            await page.keyboard.press('Tab');
            assert.equal(await page.$eval('#rs', (e) => e.getAttribute('aria-invalid')), 'false');
            await typeInto(page, '#rs', '2.2k');
            await page.keyboard.press('Tab');
            assert.equal(await page.$eval('#rs', (e) => e.getAttribute('aria-invalid')), 'false');
            await settled(page); // the address follows once the page rests
            assert.match(await page.evaluate(() => location.hash), /rs=2\.2k/);
        });
    },
    async 'calculate-keys'() {
        await withPage({}, async ({ page, open }) => {
            await open();
            await typeInto(page, '#Edit1', '100');
            await page.keyboard.press('Enter');
            assert.deepEqual(await results(page), nativeAnswer('100', '.').results);
            await typeInto(page, '#Edit1', '1');
            await page.keyboard.down('Alt');
            await page.keyboard.press(`Key${facts.calculate.accelerator.key}`);
            await page.keyboard.up('Alt');
            assert.deepEqual(await results(page), nativeAnswer('1', '.').results);
            // The menu item is reached with Tab and pressed with the space bar.
            await typeInto(page, '#Edit1', '47');
            await page.focus('#N1');
            await page.keyboard.press('Space');
            assert.deepEqual(await results(page), nativeAnswer('47', '.').results);
        });
    },
    async about() {
        await withPage({}, async ({ page, open }) => {
            await open();
            assert.equal(await page.$('#N2'), null, 'nothing to quit');
            await page.click('#N3');
            const lines = await page.$$eval('#about-lines li', (items) => items.map((i) => i.textContent));
            assert.deepEqual(lines, facts.about.lines);
            assert.equal(await page.$eval('#about-lines', (e) => e.hidden), false);
            assert.equal(await page.evaluate(() => document.activeElement.textContent), facts.about.lines[0]);
            await page.keyboard.press('ArrowDown');
            assert.equal(await page.evaluate(() => document.activeElement.textContent), facts.about.lines[1]);
            await page.keyboard.press('Escape');
            assert.equal(await page.$eval('#about-lines', (e) => e.hidden), true);
            assert.equal(await page.evaluate(() => document.activeElement.id), 'N3');
            // Its keyboard letter opens it too.
            await page.keyboard.down('Alt');
            await page.keyboard.press(`Key${facts.about.accelerator.key}`);
            await page.keyboard.up('Alt');
            assert.equal(await page.$eval('#about-lines', (e) => e.hidden), false);
        });
    },
    async 'knob-moves-plot'() {
        await withPage({}, async ({ page, open }) => {
            await designed(page, open);
            const current = () => page.$eval('#plot svg path:last-of-type', (p) => p.getAttribute('d'));
            const before = await current();
            await page.focus('#treble');
            for (let i = 0; i < 10; ++i) await page.keyboard.press('ArrowRight');
            await settled(page);
            assert.equal(await page.$eval('#treble', (e) => e.value), '60');
            assert.notEqual(await current(), before, 'the curve as set moved');
            await settled(page); // the address follows once the page rests
            assert.match(await page.evaluate(() => location.hash), /treble=60/);
            // A burst of steps faster than the workers answer: the last one
            // is what the plot shows once it settles.
            await page.$eval('#treble', (slider) => {
                for (const value of [0, 13, 99, 4, 71, 37]) {
                    slider.value = String(value);
                    slider.dispatchEvent(new Event('input', { bubbles: true }));
                }
            });
            await settled(page);
            assert.equal(await page.$eval('#plot', (e) => e.dataset.treble), '37');
            assert.equal(await page.$eval('#plot svg text.legend-current', (e) => e.textContent), 'Set: treble 37 %, bass 50 %');
            await page.focus('#bass');
            await page.keyboard.press('Home');
            await settled(page);
            assert.match(await page.evaluate(() => location.hash), /bass=0/);
            assert.match(await page.$eval('#plot svg', (s) => s.textContent), /Bass 100 %/);
        });
    },
    async 'analysis-fields'() {
        await withPage({}, async ({ page, open }) => {
            await designed(page, open);
            const figures = () => page.$eval('#figures', (e) => e.textContent);
            const before = await figures();
            await typeInto(page, '#rl', '4k7');
            await page.keyboard.press('Tab');
            await settled(page);
            assert.notEqual(await figures(), before);
            assert.match(await page.$eval('#advice', (e) => e.textContent), /load/i);
            await typeInto(page, '#rs', 'ten ohm');
            await page.keyboard.press('Tab');
            assert.equal(await page.$eval('#rs', (e) => e.getAttribute('aria-invalid')), 'true');
            assert.match(await page.$eval('#conditions-error', (e) => e.textContent), /ten ohm/);
            await page.select('#bass-taper', 'lin');
            await settled(page);
            assert.match(await page.evaluate(() => location.hash), /ttaper=log&btaper=lin/);
            const rows = await page.$$eval('#standard tbody tr', (r) => r.map((row) => row.firstElementChild.textContent));
            assert.deepEqual(rows, ['R1 (pot)', 'R2', 'R3 (pot)', 'R4', 'R5', 'C1', 'C2', 'C3', 'C4']);
        });
    },
    async 'export-netlist'() {
        await withPage({}, async ({ page, browser, open }) => {
            await designed(page, open);
            const files = await downloads(browser);
            try {
                await page.click('#export-netlist');
                const netlist = (await files.wait('sorvane.cir')).toString('utf8');
                const asGiven = runNgspice(netlist);
                assert.equal(asGiven.status, 0, asGiven.messages);
                assert.doesNotMatch(asGiven.messages.toLowerCase(), /error|warning/);
                assert.equal(Number(/No\. Points:\s*(\d+)/.exec(asGiven.raw)[1]), 151);
                // The same network at exactly 1 kHz: the knobs are centred, so
                // ngspice's gain there is the loss the page shows.
                const at1k = runNgspice(netlist.replace(/^\.ac .*$/m, '.ac lin 1 1000 1000'));
                const [re, im] = rawValue(at1k.raw, 0, 'v(out)');
                const db = 20 * Math.log10(Math.hypot(re, im));
                const shown = await page.$$eval('#figures dd', (d) => d[0].textContent);
                assert.ok(Math.abs(-db - parseFloat(shown)) <= 0.05 + 1e-9, `ngspice ${db} dB, page ${shown}`);
            } finally {
                files.remove();
            }
        });
    },
    async 'export-csv'() {
        await withPage({}, async ({ page, browser, open }) => {
            await designed(page, open);
            const files = await downloads(browser);
            try {
                await page.select('#resistor-series', 'E12');
                await page.click('#export-csv');
                const csv = await files.wait('sorvane-parts.csv');
                // Python's csv module, an independent reader of RFC 4180.
                const read = execFileSync('python3', ['-c',
                    'import csv,sys,json;print(json.dumps(list(csv.reader(open(sys.argv[1],newline="")))))', path.join(files.dir, 'sorvane-parts.csv')], { encoding: 'utf8' });
                const rows = JSON.parse(read);
                assert.ok(csv.includes(Buffer.from('\r\n')));
                assert.equal(rows.length, 10);
                assert.deepEqual(rows.slice(1).map((r) => r[0]), ['R1', 'R2', 'R3', 'R4', 'R5', 'C1', 'C2', 'C3', 'C4']);
                assert.ok(rows.slice(1).every((r) => r.length === rows[0].length));
                assert.ok(rows.some((r) => r.includes('E12')), 'the chosen series is in the list');
            } finally {
                files.remove();
            }
        });
    },
    async 'export-svg'() {
        await withPage({ lang: 'de-DE' }, async ({ page, browser, open }) => {
            await open('#r=4.7&treble=70&bass=50&taper=lin&rs=600&rl=100k&cl=2.2n');
            const files = await downloads(browser);
            try {
                await page.click('#export-svg');
                await files.wait('sorvane-response.svg');
                const parsed = JSON.parse(execFileSync('python3', ['-c',
                    'import sys,json,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();n="{http://www.w3.org/2000/svg}";' +
                    'p=r.findall(".//"+n+"path");print(json.dumps([r.tag,sum(1 for x in p if x.get("class") is None),' +
                    '[t.text for t in r.findall(".//"+n+"text")],[x.get("class") for x in p if x.get("class")]]))',
                    path.join(files.dir, 'sorvane-response.svg')], { encoding: 'utf8' }));
                // Six curves (five of the family, the setting) in each of the two panes.
                assert.deepEqual(parsed.slice(0, 2), ['{http://www.w3.org/2000/svg}svg', 12]);
                // The band of builds shaded, as shown (the worst case is not asked for).
                assert.deepEqual(parsed[3], ['band']);
                // The title block the response window's exports carry, with
                // the page's separator: the design and what it was drawn under.
                assert.deepEqual(parsed[2].slice(0, 4), ['Tone control R1 = R3 = 4,7 kΩ', 'Taper linear (B)',
                    'Knobs treble 70 %, bass 50 %', 'Source 600 Ω, load 100 kΩ with 2,2 nF']);
                // The band drawn: the tolerances behind it, as the window writes
                // them; linear pots spread by their law's own tolerance.
                assert.equal(parsed[2][4], 'Parts R ±5 %, C ±10 %, pot tracks ±20 %, linear law ±8 %');
            } finally {
                files.remove();
            }
        });
    },
    async 'export-png'() {
        await withPage({}, async ({ page, browser, open }) => {
            await designed(page, open);
            const files = await downloads(browser);
            try {
                await page.select('#png-width', '2160');
                await page.click('#export-png');
                const png = await files.wait('sorvane-response.png');
                assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
                assert.equal(png.subarray(12, 16).toString('latin1'), 'IHDR');
                // The width chosen; the drawing's proportions kept.
                assert.equal(png.readUInt32BE(16), 2160);
                assert.ok(png.readUInt32BE(20) >= 1000, `${png.readUInt32BE(20)} px high`);
                // Not a blank picture: a blank one of this size compresses far smaller.
                assert.ok(png.length > 20000, `${png.length} bytes`);
            } finally {
                files.remove();
            }
        });
    },
    async 'shared-link'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&treble=70&bass=50&taper=log&rs=600&rl=1M');
            assert.equal(await page.$eval('#Edit1', (e) => e.value), '47');
            assert.deepEqual(await results(page), nativeAnswer('47', '.').results);
            assert.equal(await page.$eval('#treble', (e) => e.value), '70');
            for (const knob of ['treble', 'bass']) assert.equal(await page.$eval(`#${knob}-taper`, (e) => e.value), 'log');
            assert.equal(await page.$eval('#rl', (e) => e.value), '1M');
            assert.equal(await page.$eval('#plot', (e) => e.dataset.treble), '70');
            // Typing changes the address without a reload.
            await page.evaluate(() => { window.notReloaded = true; });
            await calculateByButton(page, '100');
            await settled(page); // the address follows once the page rests
            assert.match(await page.evaluate(() => location.hash), /^#r=100&/);
            assert.equal(await page.evaluate(() => window.notReloaded), true);
        });
        await withPage({ lang: 'de-DE' }, async ({ page, open }) => {
            await open('#r=4.7');
            assert.equal(await page.$eval('#Edit1', (e) => e.value), '4,7');
            assert.deepEqual(await results(page), nativeAnswer('4,7', ',').results);
        });
    },
    // Every figure the command line's summary prints, and its build warnings,
    // on the page as the command line writes them (the oracle prints the same
    // lines from the native build); the C taper named alike; the figures the
    // numbers the batch records carry.
    async 'summary-figures'() {
        const cases = [
            { hash: '#r=47&taper=rlog', args: ['47', '50', '50', '0.9', '0', '-1', '0', '.'] },
            { hash: '#r=22&treble=80&bass=20&taper=lin&rs=600&rl=100k&cl=1n',
                args: ['22', '80', '20', '0.5', '600', '100000', '1e-9', '.'] },
            // C1 below 50 pF: a build warning.
            { hash: '#r=2200&rl=10k', args: ['2200', '50', '50', '0.1', '0', '10000', '0', '.'] },
            // Under German the figures, the warnings and the advice write ",".
            { hash: '#r=4.7&rs=600&cl=2.2n', lang: 'de-DE', args: ['4.7', '50', '50', '0.1', '600', '-1', '2.2e-9', ','] },
        ];
        for (const c of cases) {
            await withPage({ lang: c.lang }, async ({ page, open }) => {
                await open(c.hash);
                await page.waitForSelector('#figures dd');
                const native = execFileSync(oracle, ['summary', ...c.args], { encoding: 'utf8' })
                    .split('\n').filter((line) => line !== '');
                const json = JSON.parse(native.pop().slice('json '.length));
                // The stereo figure of a real build is checked against the
                // command line in parts.mjs.
                await page.waitForSelector('#stereo-figure');
                const shown = await page.$$eval('#figures dt', (dts) => dts.filter((dt) => dt.nextElementSibling.id !== 'stereo-figure')
                    .map((dt) => `${dt.textContent}: ${dt.nextElementSibling.textContent}`));
                for (const [id, word] of [['warnings', 'warning'], ['advice', 'advice']]) {
                    shown.push(...(await listed(page, id)).map((text) => `${word}: ${text}`));
                }
                assert.deepEqual(shown, native, c.hash);
                assert.ok(c.hash !== cases[2].hash || json.warnings.length > 0, 'a case with a build warning');
                const loss = parseFloat(shown[0].split(': ')[1].replace(',', '.'));
                if (c.lang) {
                    assert.doesNotMatch(shown.join('\n'), /\d\.\d/, 'no "." between digits under German');
                    assert.ok((await listed(page, 'advice')).some((text) => /\d,\d/.test(text)), 'advice with a ","');
                }
                assert.ok(Math.abs(loss - json.loss_at_1khz_db) <= 0.005, `${loss} against ${json.loss_at_1khz_db}`);
                if (c.hash.includes('rlog')) {
                    for (const knob of ['treble', 'bass']) {
                        assert.equal(await page.$eval(`#${knob}-taper`, (e) => e.selectedOptions[0].textContent),
                            'reverse log 90 % (C)');
                    }
                }
            });
        }
    },
    async 'offline-reload'() {
        await withPage({}, async ({ page, open, server }) => {
            await open();
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.reload();
            await page.waitForSelector('html[data-ready="true"]');
            assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true);
            // The network is cut: the server is gone.
            server.closeAllConnections();
            await new Promise((resolve) => server.close(resolve));
            await page.reload();
            await page.waitForSelector('html[data-ready="true"]');
            await calculateByButton(page, '47');
            assert.deepEqual(await results(page), nativeAnswer('47', '.').results);
            assert.ok(await page.$('#plot svg'));
        });
    },
    async accessibility() {
        await withPage({}, async ({ page, open }) => {
            await designed(page, open);
            const tree = await page.accessibility.snapshot({ interestingOnly: false });
            const nodes = [];
            const walk = (node) => {
                nodes.push(node);
                for (const child of node.children ?? []) walk(child);
            };
            walk(tree);
            const named = (role, name) => nodes.some((n) => n.role === role && n.name === name);
            assert.ok(named('textbox', facts.inputCaption), 'the input field by its caption');
            assert.ok(named('button', facts.calculate.caption));
            assert.ok(nodes.some((n) => n.role === 'button' && n.name === facts.about.caption));
            for (const name of ['Treble', 'Bass']) assert.ok(nodes.some((n) => n.role === 'slider' && n.name.startsWith(name)), name);
            for (const name of ['Treble pot taper', 'Bass pot taper']) assert.ok(nodes.some((n) => n.role === 'combobox' && n.name === name), name);
            for (const name of ['Source resistance', 'Load resistance', 'Load capacitance', 'Pot ends (Ω)', 'Fixed resistors', 'Capacitors',
                'Pot tracks', 'Taper spread']) assert.ok(named('textbox', name), name);
            for (const name of ['Show the middle 90 % of builds', 'Show worst case']) assert.ok(named('checkbox', name), name);
            for (const name of ['SPICE netlist', 'Parts list (CSV)', 'Plot (SVG)', 'Plot (PNG)']) assert.ok(named('button', name), name);
            const expected = nativeAnswer('47', '.').results;
            facts.resultCaptions.forEach((caption, i) => {
                assert.ok(nodes.some((n) => n.role === 'status' && n.name === `${caption} ${expected[i]}`), caption);
            });
            // Every control has a name.
            const controls = nodes.filter((n) => ['textbox', 'button', 'slider', 'combobox'].includes(n.role));
            assert.deepEqual(controls.filter((n) => !n.name), []);
            assert.equal(await page.$eval('#Label16', (e) => e.getAttribute('role')), 'alert');
            assert.equal(await page.$eval('#announce', (e) => e.getAttribute('aria-live')), 'polite');
        });
    },
};

await runScenarios(scenarios);
