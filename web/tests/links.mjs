// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Links and messages in headless Chromium: what a link carries, what the
// page says of a value it refuses, and text from outside kept in its place
// (isolated, wrapping). Expected error texts come from the native oracle.
//   node links.mjs --site DIR --oracle PROGRAM [--only NAME]
import assert from 'node:assert/strict';
import { calculateByButton, dialogText, nativeAnswer, results, runScenarios, settled, typeInto, withPage } from './harness.mjs';

const notes = (page) => page.$eval('#link-notice', (n) => (n.hidden ? [] : Array.from(n.querySelectorAll('li'), (li) => li.textContent)));
const pageWidth = (page) => page.evaluate(() => document.documentElement.scrollWidth);

const scenarios = {
    async 'link-refused'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47&treble=abc&bass=30&taper=__proto__&rseries=E12&cseries=constructor&family=bass&zoom=2');
            assert.deepEqual(await results(page), nativeAnswer('47', '.').results);
            // What could be used was; each refused value is named with why.
            assert.equal(await page.$eval('#treble', (e) => e.value), '50');
            assert.equal(await page.$eval('#bass', (e) => e.value), '30');
            for (const knob of ['treble', 'bass']) assert.equal(await page.$eval(`#${knob}-taper`, (e) => e.value), 'log');
            assert.equal(await page.$eval('#resistor-series', (e) => e.value), 'E12');
            assert.equal(await page.$eval('#capacitor-series', (e) => e.value), 'E12');
            const shown = await notes(page);
            assert.equal(shown.length, 4, shown.join('\n'));
            for (const [key, value, reason] of [['treble', 'abc', /0 to 100/], ['taper', '__proto__', /the tapers are log, lin, rlog/],
                ['cseries', 'constructor', /E6, E12/], ['zoom', '2', /no such setting/]]) {
                const line = shown.find((l) => l.startsWith(`The link's ${key}, “${value}”`));
                assert.ok(line, `${key} named in ${shown.join(' | ')}`);
                assert.match(line, reason);
            }
            // A design the calculator refuses is explained in the page, with
            // the words of the error box, and no dialog is opened unasked.
            await open('#r=4x7');
            const error = nativeAnswer('4x7', '.').error;
            assert.deepEqual(await notes(page), [`The link's design could not be calculated: ${error}`]);
            assert.equal(await dialogText(page), null);
            // A link with nothing to refuse shows no notice.
            await open('#r=47&treble=20');
            assert.deepEqual(await notes(page), []);
        });
    },
    async 'link-carries-settings'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47');
            await page.select('#resistor-series', 'E48');
            await page.select('#capacitor-series', 'E6');
            await page.focus('#bass');
            await page.keyboard.press('ArrowRight');
            await settled(page);
            const hash = await page.evaluate(() => location.hash);
            assert.match(hash, /&rseries=E48&cseries=E6&family=bass$/);
            // The same link in a new visit restores them.
            await open('#r=100');
            await open(hash);
            assert.equal(await page.$eval('#resistor-series', (e) => e.value), 'E48');
            assert.equal(await page.$eval('#capacitor-series', (e) => e.value), 'E6');
            assert.equal(await page.$eval('#bass', (e) => e.value), '51');
            assert.equal(await page.evaluate(() => location.hash), hash);
            assert.deepEqual(await notes(page), []);
        });
    },
    async 'settings-kept'() {
        await withPage({}, async ({ page, open }) => {
            await open('#r=47');
            await page.select('#resistor-series', 'E48');
            await page.select('#treble-taper', 'log20');
            await page.select('#bass-taper', 'log20');
            await page.focus('#bass');
            await page.keyboard.press('End');
            await settled(page);
            // A later visit without a link goes on from there.
            await open();
            assert.equal(await page.$eval('#Edit1', (e) => e.value), '47');
            assert.deepEqual(await results(page), nativeAnswer('47', '.').results);
            assert.equal(await page.$eval('#resistor-series', (e) => e.value), 'E48');
            for (const knob of ['treble', 'bass']) assert.equal(await page.$eval(`#${knob}-taper`, (e) => e.value), 'log20');
            assert.equal(await page.$eval('#bass', (e) => e.value), '100');
            // A visit with a link takes the link.
            await open('#r=100&bass=20&rtol=1&R2=10k&bt=10@100&ttaper=lin&btaper=20&worst=1');
            assert.equal(await page.$eval('#bass', (e) => e.value), '20');
            // Reset brings back a first visit's settings, and they are kept.
            await page.click('#reset-settings');
            await settled(page);
            assert.match(await page.evaluate(() => location.hash),
                /^#r=100&treble=50&bass=50&taper=log&rs=0&rl=open&cl=0&rseries=E24&cseries=E12&family=treble$/);
            await open();
            assert.equal(await page.$eval('#resistor-series', (e) => e.value), 'E24');
            assert.equal(await page.$eval('#bass', (e) => e.value), '50');
        });
    },
    async 'outside-text-isolated'() {
        await withPage({}, async ({ page, open }) => {
            await open();
            // A right-to-left override in the typed text stays inside the
            // quotes: the words around it are laid out as written.
            const typed = '\u202eabc 47';
            await calculateByButton(page, typed);
            assert.equal(await dialogText(page), nativeAnswer(typed, '.').error);
            const isolated = await page.$$eval('#error-text bdi', (b) => b.map((e) => e.textContent));
            assert.deepEqual(isolated, [typed]);
            await page.keyboard.press('Enter');
            await calculateByButton(page, '47');
            await typeInto(page, '#rs', '\u202e12 ohm');
            await page.keyboard.press('Tab');
            await settled(page);
            assert.deepEqual(await page.$$eval('#conditions-error bdi', (b) => b.map((e) => e.textContent)), ['\u202e12 ohm']);
        });
    },
    async 'long-value-wraps'() {
        await withPage({}, async ({ page, open }) => {
            const width = await page.evaluate(() => window.innerWidth);
            const long = 'x'.repeat(50000);
            await open(`#r=47&taper=${long}`);
            assert.equal((await notes(page)).length, 1);
            assert.ok(await pageWidth(page) <= width, `${await pageWidth(page)} px on ${width}`);
            await page.$eval('#rs', (field, text) => {
                field.value = text;
                field.dispatchEvent(new Event('change'));
            }, long);
            assert.match(await page.$eval('#conditions-error', (e) => e.textContent), /^Source resistance: /);
            assert.ok(await pageWidth(page) <= width, `${await pageWidth(page)} px on ${width}`);
        });
    },
};

await runScenarios(scenarios);
