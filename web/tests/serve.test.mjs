// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The development server: what it answers to requests a browser would not
// send, and the headers every answer carries.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { serve } from '../tools/serve.mjs';

// A raw request, so that malformed paths reach the server as sent.
function rawRequest(port, text) {
    return new Promise((resolve, reject) => {
        const socket = net.connect(port, '127.0.0.1', () => socket.write(text));
        let answer = '';
        socket.setEncoding('latin1');
        socket.on('data', (chunk) => { answer += chunk; });
        socket.on('end', () => resolve(answer));
        socket.on('error', reject);
    });
}

const statusOf = (answer) => Number(/^HTTP\/1\.1 (\d+)/.exec(answer)?.[1]);
const get = (port, target) => rawRequest(port, `GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);

test('the server answers malformed requests and keeps serving', async () => {
    const site = mkdtempSync(path.join(os.tmpdir(), 'sorvane-serve-'));
    mkdirSync(path.join(site, 'inner'));
    writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html><title>t</title>');
    writeFileSync(path.join(os.tmpdir(), 'sorvane-serve-outside.txt'), 'secret');
    const server = await serve(site, 0);
    const { port } = server.address();
    try {
        const cases = [
            ['/%', 400],
            ['/%E0%A4%A', 400],
            ['/index.html%00', 400],
            ['/../sorvane-serve-outside.txt', 404],
            ['/%2e%2e/sorvane-serve-outside.txt', 404],
            ['/inner', 404],
            ['/missing.js', 404],
            ['/', 200],
        ];
        for (const [target, status] of cases) {
            assert.equal(statusOf(await get(port, target)), status, target);
        }
        assert.equal(statusOf(await rawRequest(port, 'NOT HTTP AT ALL\r\n\r\n')), 400);
        assert.equal(statusOf(await rawRequest(port, 'POST / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n')), 405);
        assert.equal(statusOf(await get(port, '/index.html')), 200, 'still serving after all of them');
    } finally {
        server.close();
        rmSync(site, { recursive: true, force: true });
        rmSync(path.join(os.tmpdir(), 'sorvane-serve-outside.txt'), { force: true });
    }
});

test('every answer carries the headers a host of the site should send', async () => {
    const site = mkdtempSync(path.join(os.tmpdir(), 'sorvane-serve-'));
    writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html><title>t</title>');
    const server = await serve(site, 0);
    const { port } = server.address();
    try {
        for (const target of ['/', '/missing', '/%']) {
            const headers = (await get(port, target)).split('\r\n\r\n')[0].toLowerCase();
            assert.match(headers, /\r\ncontent-security-policy: [^\r]*frame-ancestors 'none'/, target);
            assert.match(headers, /\r\nx-content-type-options: nosniff\r\n/, target);
            assert.match(headers, /\r\nreferrer-policy: no-referrer\r\n/, target);
        }
    } finally {
        server.close();
        rmSync(site, { recursive: true, force: true });
    }
});
