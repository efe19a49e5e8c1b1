// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page on the screens designers use, in headless Chromium: a phone, a
// laptop, a dark scheme.
//   node layout.mjs --site DIR --oracle PROGRAM [--only NAME]
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { runScenarios, settled, withPage } from './harness.mjs';

const kPhone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const kLaptop = { width: 1366, height: 768 };

// Whether an element's box lies wholly inside the viewport.
const inView = (page, selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return r.top >= 0 && r.left >= 0 && r.bottom <= window.innerHeight && r.right <= window.innerWidth;
});

// The plot's texts as drawn: their size in CSS pixels, and whether two
// numbers of one axis overlap.
const plotTexts = (page) => page.$eval('#plot svg', (svg) => {
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const texts = Array.from(svg.querySelectorAll('text'));
    const smallest = Math.min(...texts.map((t) => parseFloat(getComputedStyle(t).fontSize) * scale));
    const ticks = texts.filter((t) => t.classList.contains('tick')).map((t) => ({ text: t.textContent, box: t.getBoundingClientRect() }));
    const overlapping = [];
    for (const a of ticks) {
        for (const b of ticks) {
            if (a !== b && a.box.left < b.box.left && Math.abs(a.box.top - b.box.top) < 1 && a.box.right > b.box.left) {
                overlapping.push(`${a.text} / ${b.text}`);
            }
        }
    }
    return { smallest, overlapping };
});

// axe-core, pinned in package.json: the rules of WCAG 2.x A and AA and its
// best practices, run in the page as it is shown.
const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
async function axeViolations(page) {
    await page.addScriptTag({ path: axeScript });
    return page.evaluate(async () => {
        const result = await window.axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
        });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
}

const scenarios = {
    async 'axe-finds-nothing'() {
        for (const [viewport, colorScheme] of [[{ width: 1366, height: 768 }, 'light'], [kPhone, 'dark']]) {
            await withPage({ viewport, colorScheme, bypassCsp: true }, async ({ page, open }) => {
                await open('#r=47&treble=abc');
                await page.waitForSelector('#figures dd');
                assert.deepEqual(await axeViolations(page), [], `${viewport.width} px, ${colorScheme}`);
            });
        }
    },
    async 'phone-layout'() {
        await withPage({ viewport: kPhone }, async ({ page, open }) => {
            await open('#r=47');
            await page.waitForSelector('#plot svg');
            // The field is in view on arrival, and nothing needs a sideways scroll.
            assert.ok(await inView(page, '#Edit1'), 'the input field is in view');
            assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), kPhone.width);
            const texts = await plotTexts(page);
            assert.ok(texts.smallest >= 12 - 1e-6, `plot text at ${texts.smallest} px`);
            assert.deepEqual(texts.overlapping, []);
            // Every control a finger reaches, the menu's included, is at least 24 px.
            const small = await page.$$eval('.menuitem, .analysis input, .analysis select, .analysis button', (els) =>
                els.filter((e) => e.offsetParent !== null).map((e) => ({ id: e.id, r: e.getBoundingClientRect() }))
                    .filter(({ r }) => r.width < 24 || r.height < 24).map(({ id, r }) => `${id} ${r.width}x${r.height}`));
            assert.deepEqual(small, []);
        });
    },
    async 'laptop-layout'() {
        await withPage({ viewport: kLaptop }, async ({ page, open }) => {
            await open('#r=47');
            await page.waitForSelector('#plot svg');
            // The reader moves to a knob and turns it: the knob and the
            // magnitude pane are both in view.
            await page.focus('#treble');
            for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
            await settled(page);
            assert.equal(await page.$eval('#plot', (e) => e.dataset.treble), '55');
            assert.ok(await inView(page, '#treble'), 'the knob is in view');
            assert.ok(await inView(page, '#plot svg rect.frame'), 'the magnitude pane is in view');
            const texts = await plotTexts(page);
            assert.ok(texts.smallest >= 12 - 1e-6, `plot text at ${texts.smallest} px`);
            assert.deepEqual(texts.overlapping, []);
        });
    },
    async 'dark-scheme'() {
        await withPage({ colorScheme: 'dark' }, async ({ page, open }) => {
            await open('#r=47&treble=abc');
            await page.waitForSelector('#plot svg');
            // WCAG's contrast ratio of each text against the page behind it.
            const ratios = await page.evaluate(() => {
                const rgb = (c) => c.match(/[\d.]+/g).slice(0, 3).map(Number);
                const luminance = (c) => {
                    const [r, g, b] = rgb(c).map((v) => {
                        const s = v / 255;
                        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
                    });
                    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
                };
                const background = (e) => {
                    for (let n = e; n; n = n.parentElement) {
                        const c = getComputedStyle(n).backgroundColor;
                        if (!/rgba\(.*, 0\)$/.test(c) && c !== 'transparent') return c;
                    }
                    return 'rgb(255, 255, 255)';
                };
                return ['#analysis-heading', '.controls label', '#quantity-help', '#figures dt', '#link-notice li', 'footer p']
                    .map((selector) => {
                        const e = document.querySelector(selector);
                        const [a, b] = [luminance(getComputedStyle(e).color), luminance(background(e))];
                        return [selector, (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
                    });
            });
            for (const [selector, ratio] of ratios) assert.ok(ratio >= 4.5, `${selector}: ${ratio.toFixed(2)}`);
            assert.equal(await page.evaluate(() => getComputedStyle(document.body).colorScheme), 'light dark');
        });
    },
};

await runScenarios(scenarios);
