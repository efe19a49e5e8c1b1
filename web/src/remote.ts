// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The analysis off the page's thread: the same WebAssembly engine in a Web
// Worker (engine-worker.ts), called by name. A worker answers its calls in
// the order they were made, so a design, then conditions, then a sweep may
// be sent without waiting in between.
import type { Engine } from './wasm';

// What a worker may be asked: the engine's calls that read the design and
// the conditions it holds.
export const kRemoteMethods = ['calculate', 'setConditions', 'setTolerance', 'potEndLimit', 'sweep', 'summary',
    'standardValues', 'netlist', 'partsCsv', 'titleLines', 'band', 'partsMatter', 'stereo', 'setValues', 'values',
    'setTargets', 'designToTargets', 'keepCurrent', 'removeKept', 'kept', 'setRelativeGain',
    'referenceGainDb'] as const;
export type RemoteMethod = (typeof kRemoteMethods)[number];

export interface RemoteCall {
    id: number;
    method: RemoteMethod;
    args: unknown[];
}

export type RemoteAnswer = { id: number; result: unknown } | { id: number; error: string };

type Waiting = { resolve: (value: unknown) => void; reject: (error: Error) => void };

export class RemoteEngine {
    private readonly worker = new Worker('engine-worker.js');
    private next = 1;
    private readonly waiting = new Map<number, Waiting>();

    constructor() {
        this.worker.addEventListener('message', (event: MessageEvent<RemoteAnswer>) => {
            const answer = event.data;
            const waiting = this.waiting.get(answer.id);
            this.waiting.delete(answer.id);
            if ('error' in answer) waiting?.reject(new Error(answer.error));
            else waiting?.resolve(answer.result);
        });
        this.worker.addEventListener('error', (event) => {
            for (const waiting of this.waiting.values()) waiting.reject(new Error(event.message));
            this.waiting.clear();
        });
    }

    call<M extends RemoteMethod>(method: M, ...args: Parameters<Engine[M]>): Promise<ReturnType<Engine[M]>> {
        const id = this.next++;
        const call: RemoteCall = { id, method, args };
        return new Promise((resolve, reject) => {
            this.waiting.set(id, { resolve: resolve as (value: unknown) => void, reject });
            this.worker.postMessage(call);
        });
    }
}

// Runs one task at a time; a task asked for while one runs waits, and a
// newer one replaces it: the newest request wins and none piles up behind
// a slow one. The page is marked busy (data-busy) while any runs or waits,
// for the tests and the benchmark to know when it has settled.
export class Latest {
    private running = false;
    private pending: (() => Promise<void>) | null = null;

    run(task: () => Promise<void>): void {
        if (this.running) {
            if (this.pending === null) Latest.mark(+1);
            this.pending = task;
            return;
        }
        this.running = true;
        Latest.mark(+1);
        task().catch((error: unknown) => {
            console.error(error);
        }).finally(() => {
            this.running = false;
            Latest.mark(-1);
            const next = this.pending;
            this.pending = null;
            if (next !== null) {
                Latest.mark(-1);
                this.run(next);
            }
        });
    }

    private static mark(change: number): void {
        markBusy(change);
    }
}

let busy = 0;

// The page is busy while this counts above 0 (data-busy).
export function markBusy(change: number): void {
    busy += change;
    if (busy > 0) document.documentElement.dataset.busy = String(busy);
    else delete document.documentElement.dataset.busy;
}
