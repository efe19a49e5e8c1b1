// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// What the browser scenarios share: the page served from the built site in
// a fresh headless Chromium, the native oracle's answers, typing and
// downloads, and the runner. Every scenario also fails on a console error or
// on a request to another origin.
//   node SCENARIOS.mjs --site DIR --oracle PROGRAM [--only NAME]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseDesign, designFacts } from '../tools/design.mjs';
import { serve } from '../tools/serve.mjs';
import { launchChromium } from './chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
export const option = (name) => {
    const i = args.indexOf(`--${name}`);
    return i >= 0 ? args[i + 1] : undefined;
};
export const site = path.resolve(option('site') ?? path.join(here, '../../build-web/site'));
export const oracle = option('oracle');
export const facts = designFacts(parseDesign(readFileSync(path.join(here, '../../resources/Sorvane.design'), 'utf8')));

// The native core's answer for a typed text: { results } or { outOfRange } or { error }.
export function nativeAnswer(text, separator) {
    const lines = execFileSync(oracle, ['texts'], { input: text + '\n', encoding: 'utf8' }).split('\n');
    const line = lines.find((l) => l.startsWith(separator + ' '));
    const rest = line.slice(2);
    if (rest === 'out of range') return { outOfRange: true };
    const error = /^(invalid|overflow): (.*)$/.exec(rest);
    if (error) return { error: error[2] };
    return { results: rest.split(' ') };
}

// Waits until the page's workers have answered every request made so far.
export async function settled(page) {
    await page.waitForFunction(() => !document.documentElement.dataset.busy, { polling: 'mutation' });
}

export async function withPage(options, body) {
    const server = await serve(options.site ?? site, 0);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const { browser, close } = await launchChromium(options);
    const problems = [];
    try {
        const page = await browser.newPage();
        await page.setViewport(options.viewport ?? { width: 1100, height: 1000 });
        // Only for tests that inject a checker of their own into the page.
        if (options.bypassCsp) await page.setBypassCSP(true);
        if (options.colorScheme) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: options.colorScheme }]);
        page.on('console', (message) => {
            if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
        });
        page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
        browser.on('targetcreated', () => {});
        page.on('request', (request) => {
            const url = request.url();
            if (!url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:')) {
                problems.push(`request to another origin: ${url}`);
            }
        });
        const open = async (hash = '') => {
            await page.goto(`${origin}/${hash}`);
            await page.waitForSelector('html[data-ready="true"]');
            await settled(page);
        };
        await body({ page, browser, open, server, origin });
        assert.deepEqual(problems, [], 'no console error and no foreign request');
    } finally {
        await close();
        server.closeAllConnections?.();
        server.close();
    }
}

export async function typeInto(page, selector, text) {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.$eval(selector, (el) => { el.value = ''; });
    if (text !== '') await page.type(selector, text);
}

// Replaces the text of the focused field by keyboard alone.
export async function retype(page, text) {
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type(text);
}

export const results = (page) => page.$$eval(facts.resultLabels.map((id) => `#${id}`).join(','), (els) => els.map((e) => e.textContent));
export const warningShown = (page) => page.$eval('#Label16', (e) => !e.hidden && getComputedStyle(e).display !== 'none');
export const dialogText = (page) => page.$eval('#error-box', (d) => (d.open ? document.getElementById('error-text').textContent : null));

export async function calculateByButton(page, text) {
    await typeInto(page, '#Edit1', text);
    await page.click('#N1');
    await settled(page);
}

export async function downloads(browser) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'sorvane-downloads-'));
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    return {
        dir,
        async wait(name) {
            for (let i = 0; i < 200; ++i) {
                const files = readdirSync(dir);
                if (files.includes(name)) return readFileSync(path.join(dir, name));
                await new Promise((r) => setTimeout(r, 50));
            }
            throw new Error(`no download ${name}; have ${readdirSync(dir).join(', ')}`);
        },
        remove: () => rmSync(dir, { recursive: true, force: true }),
    };
}

export async function designed(page, open) {
    await open();
    await calculateByButton(page, '47');
    await page.waitForSelector('#plot svg');
}

export async function runScenarios(scenarios) {
    const only = option('only');
    const names = only ? [only] : Object.keys(scenarios);
    let failed = 0;
    for (const name of names) {
        if (!scenarios[name]) {
            console.error(`no scenario ${name}`);
            process.exit(2);
        }
        try {
            await scenarios[name]();
            console.log(`ok   ${name}`);
        } catch (error) {
            failed += 1;
            console.log(`FAIL ${name}\n${error.stack ?? error}`);
        }
    }
    process.exit(failed === 0 ? 0 : 1);
}
