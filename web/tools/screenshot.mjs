// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The README's picture of the page, taken in headless Chromium:
//   node tools/screenshot.mjs --site build-web/site --out docs/web.png
import path from 'node:path';
import { serve } from './serve.mjs';
import { launchChromium } from '../tests/chromium.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(`--${name}`);
    return i >= 0 ? args[i + 1] : fallback;
};
const server = await serve(path.resolve(option('site', 'build-web/site')), 0);
const { browser, close } = await launchChromium();
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 1180 });
    await page.goto(`http://127.0.0.1:${server.address().port}/#r=47&treble=70&bass=50&taper=log&rs=600&rl=1M`);
    await page.waitForSelector('#plot svg');
    await page.screenshot({ path: path.resolve(option('out', 'docs/web.png')) });
} finally {
    await close();
    server.close();
}
