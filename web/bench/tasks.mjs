// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// What the page's main thread does in its long tasks (over 50 ms), read from
// a Chromium trace: each task's wall time, its thread (CPU) time, and the
// part of that spent compiling and instantiating the WebAssembly module,
// which a page cannot split and which the budget for long tasks leaves
// aside. The thread time is what the page asks of the processor; on a busy
// machine the wall time grows with the load, the thread time much less.
import { readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const kLongTaskMs = 50;
// The trace's names for compiling and instantiating a module, lazily
// compiled functions included (Liftoff compiles each on its first call).
const isModuleCompile = (name) => /^(v8\.wasm\.|wasm\.)/.test(name);

function pageMainThread(events, origin) {
    const threadNames = new Map();
    for (const e of events) {
        if (e.ph === 'M' && e.name === 'thread_name') threadNames.set(`${e.pid}:${e.tid}`, e.args.name);
    }
    const pids = new Set(events.filter((e) => JSON.stringify(e.args ?? {}).includes(origin)).map((e) => e.pid));
    for (const [key, name] of threadNames) {
        if (name === 'CrRendererMain' && pids.has(Number(key.split(':')[0]))) return key;
    }
    throw new Error('no renderer main thread for the page in the trace');
}

// The long tasks of `events` on the page's main thread, in ms.
export function longTasks(events, origin) {
    const main = pageMainThread(events, origin);
    const own = events.filter((e) => e.ph === 'X' && `${e.pid}:${e.tid}` === main);
    const tasks = own.filter((e) => e.name === 'RunTask' && e.dur > kLongTaskMs * 1000);
    return tasks.map((task) => {
        const end = task.ts + task.dur;
        // Only the outermost compile events, so that nested ones count once.
        let compileEnd = -Infinity;
        let compile = 0;
        for (const e of own.filter((x) => x.ts >= task.ts && x.ts < end && isModuleCompile(x.name))
            .sort((a, b) => a.ts - b.ts)) {
            if (e.ts < compileEnd) continue;
            compile += e.dur;
            compileEnd = e.ts + e.dur;
        }
        return { wallMs: task.dur / 1000, threadMs: (task.tdur ?? task.dur) / 1000, compileMs: compile / 1000 };
    });
}

// A new browser context. Right after the launch Chromium 156 sometimes
// answers the first request for one with "Session with given id not
// found"; a second request a moment later is answered.
export async function freshContext(browser) {
    try {
        return await browser.createBrowserContext();
    } catch {
        await new Promise((resolve) => setTimeout(resolve, 500));
        return browser.createBrowserContext();
    }
}

// Opens `url` in a fresh context of `browser` under a trace and returns its
// long tasks once `ready(page)` resolves.
export async function tracedVisit(browser, url, ready, viewport = { width: 1366, height: 768 }) {
    const context = await freshContext(browser);
    const page = await context.newPage();
    await page.setViewport(viewport);
    const file = path.join(os.tmpdir(), `sorvane-trace-${process.pid}.json`);
    await page.tracing.start({
        path: file,
        categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.wasm'],
    });
    await page.goto(url);
    await ready(page);
    await page.tracing.stop();
    await context.close();
    const trace = JSON.parse(readFileSync(file, 'utf8'));
    rmSync(file, { force: true });
    return longTasks(trace.traceEvents ?? trace, new URL(url).origin);
}
