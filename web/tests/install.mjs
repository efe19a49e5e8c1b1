// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page as an installed app, in headless Chromium: its icons, and a new
// build arriving while it is open.
//   node install.mjs --site DIR --oracle PROGRAM [--only NAME]
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { runScenarios, site, withPage } from './harness.mjs';

// A PNG's width and height, from its header.
function pngSize(bytes) {
    assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
    return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const scenarios = {
    async 'app-icons'() {
        const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
        const sized = (size, purpose) => manifest.icons.find((i) => i.sizes === `${size}x${size}` && (i.purpose ?? 'any') === purpose);
        for (const [size, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
            const icon = sized(size, purpose);
            assert.ok(icon, `a ${size} px ${purpose} icon`);
            assert.deepEqual(pngSize(readFileSync(path.join(site, icon.src))), [size, size], icon.src);
        }
        // The maskable icon's drawing stays inside the circle of 40 % of its
        // width that a launcher keeps: its border is one colour.
        await withPage({}, async ({ page, open }) => {
            await open();
            const outside = await page.evaluate(async (src) => {
                const image = new Image();
                image.src = src;
                await image.decode();
                const canvas = document.createElement('canvas');
                canvas.width = canvas.height = 512;
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                const data = context.getImageData(0, 0, 512, 512).data;
                const corner = data.slice(0, 3).join();
                let count = 0;
                for (let y = 0; y < 512; ++y) {
                    for (let x = 0; x < 512; ++x) {
                        const inside = Math.hypot(x + 0.5 - 256, y + 0.5 - 256) <= 0.4 * 512;
                        const i = 4 * (y * 512 + x);
                        if (!inside && data.slice(i, i + 3).join() !== corner) ++count;
                    }
                }
                return count;
            }, sized(512, 'maskable').src);
            assert.equal(outside, 0, 'pixels of the drawing outside the safe circle');
        });
    },
    async 'new-version-notice'() {
        const copy = mkdtempSync(path.join(os.tmpdir(), 'sorvane-site-'));
        try {
            cpSync(site, copy, { recursive: true });
            await withPage({ site: copy }, async ({ page, open }) => {
                await open('#r=47&treble=70');
                await page.evaluate(() => navigator.serviceWorker.ready);
                await page.reload();
                await page.waitForSelector('html[data-ready="true"]');
                assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true);
                assert.equal(await page.$eval('#update-notice', (n) => n.hidden), true, 'no notice without a new build');
                // A new build: another style and so another cache name.
                const page_ = path.join(copy, 'index.html');
                writeFileSync(page_, readFileSync(page_, 'utf8').replace('</style>', '#update-notice { outline-offset: 3px; }\n</style>'));
                const worker = path.join(copy, 'sw.js');
                writeFileSync(worker, readFileSync(worker, 'utf8').replace(/"sorvane-[0-9a-f]+"/, '"sorvane-newbuild"'));
                await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
                await page.waitForSelector('#update-notice:not([hidden])', { timeout: 20000 });
                // Reloading keeps the design and runs the new build.
                await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
                await page.waitForSelector('html[data-ready="true"]');
                assert.equal(await page.evaluate(() => location.hash), '#r=47&treble=70&bass=50&taper=log&rs=0&rl=open&cl=0&rseries=E24&cseries=E12&family=treble');
                assert.equal(await page.$eval('#update-notice', (n) => [n.hidden, getComputedStyle(n).outlineOffset].join()), 'true,3px');
            });
        } finally {
            rmSync(copy, { recursive: true, force: true });
        }
    },
};

await runScenarios(scenarios);
