// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// A Web Worker holding its own copy of the engine, so that a sweep or the
// summary never blocks the page. Calls arriving before the module has
// compiled wait, in order.
import { Engine } from './wasm';
import { kRemoteMethods, type RemoteAnswer, type RemoteCall } from './remote';

interface WorkerScope {
    importScripts(...urls: string[]): void;
    postMessage(message: RemoteAnswer, transfer: Transferable[]): void;
    addEventListener(type: 'message', listener: (event: MessageEvent<RemoteCall>) => void): void;
}
const scope = self as unknown as WorkerScope;
scope.importScripts('sorvane-web.js');

// The arrays of a sweep move to the page instead of being copied.
function transferables(result: unknown): Transferable[] {
    if (result && typeof result === 'object' && 'hz' in result && 'db' in result && 'deg' in result) {
        const sweep = result as { hz: Float64Array; db: Float64Array; deg: Float64Array };
        return [sweep.hz.buffer, sweep.db.buffer, sweep.deg.buffer];
    }
    return [];
}

function answer(engine: Engine, call: RemoteCall): void {
    try {
        if (!kRemoteMethods.includes(call.method)) throw new Error(`no call ${String(call.method)}`);
        const method = engine[call.method] as (...args: unknown[]) => unknown;
        const result = method.apply(engine, call.args);
        scope.postMessage({ id: call.id, result }, transferables(result));
    } catch (error) {
        scope.postMessage({ id: call.id, error: String(error) }, []);
    }
}

const early: RemoteCall[] = [];
let engine: Engine | null = null;
scope.addEventListener('message', (event) => {
    if (engine) answer(engine, event.data);
    else early.push(event.data);
});
Engine.load().then((loaded) => {
    engine = loaded;
    for (const call of early.splice(0)) answer(loaded, call);
});
