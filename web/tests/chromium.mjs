// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Debian's Chromium, headless, driven by puppeteer-core (which downloads no
// browser): the flags keep it from reaching for any network of its own.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// Chromium's own address bar: each new browser context (a window, to the
// headless browser) loads its suggestion popup in a renderer of its own,
// some 50 to 160 ms of processor time in the trace of a visit, taken from
// the two cores the page shares while it loads. No page needs it.
const kBrowserChrome = ['PreloadTopChromeWebUI', 'PreloadTopChromeWebUILessNavigations', 'WebUIOmniboxPopup',
    'WebUIOmniboxFullPopup', 'WebUIOmniboxAimPopup'];

export async function launchChromium(options = {}) {
    const profile = mkdtempSync(path.join(os.tmpdir(), 'sorvane-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-dev-shm-usage', `--disable-features=${kBrowserChrome.join(',')}`, `--lang=${options.lang ?? 'en-US'}`, `--accept-lang=${options.lang ?? 'en-US'}`],
        env: { ...process.env, LANGUAGE: (options.lang ?? 'en-US').replace('-', '_') },
    });
    const close = async () => {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
    };
    return { browser, close };
}
