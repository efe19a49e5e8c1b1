// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Lighthouse's performance audit of the page, desktop settings, in Debian's
// headless Chromium, from the local server; its figures printed, not
// asserted. Lighthouse is pinned in bench/package.json (./dev web-bench
// installs it; the page's build and tests do not need it).
//   node bench/lighthouse.mjs --site build-web/site [--runs 3]
import path from 'node:path';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { serve } from '../tools/serve.mjs';
import { launchChromium } from '../tests/chromium.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(`--${name}`);
    return i >= 0 ? args[i + 1] : fallback;
};
const site = path.resolve(option('site', 'build-web/site'));
const runs = Number(option('runs', '3'));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/#r=47&treble=70&bass=50&taper=log&rs=600&rl=1M`;
const results = [];
try {
    for (let i = 0; i < runs; ++i) {
        const { browser, close } = await launchChromium();
        try {
            const port = Number(new URL(browser.wsEndpoint()).port);
            const { lhr } = await lighthouse(url, { port, output: 'json', logLevel: 'error', onlyCategories: ['performance'] },
                desktopConfig);
            const audit = (id) => lhr.audits[id].numericValue;
            results.push({
                score: lhr.categories.performance.score,
                fcp: audit('first-contentful-paint'), lcp: audit('largest-contentful-paint'),
                tbt: audit('total-blocking-time'), cls: audit('cumulative-layout-shift'), si: audit('speed-index'),
            });
        } finally {
            await close();
        }
    }
} finally {
    server.close();
}
const pick = (key) => median(results.map((r) => r[key]));
console.log(`Lighthouse ${runs} runs, desktop, median: performance ${pick('score').toFixed(2)} (target: at least 0.9); ` +
    `total blocking time ${pick('tbt').toFixed(0)} ms (target: under 200); layout shift ${pick('cls').toFixed(3)} ` +
    `(target: under 0.1); first contentful paint ${pick('fcp').toFixed(0)} ms; largest ${pick('lcp').toFixed(0)} ms; ` +
    `speed index ${pick('si').toFixed(0)} ms`);
