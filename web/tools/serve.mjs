// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Serves the built site on the loopback address, for `./dev web` and the
// tests: node tools/serve.mjs --dir build-web/site [--port 8080]
// (port 0 picks a free one; the address is printed on the first line).
import { createReadStream, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kTypes = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.bmp': 'image/bmp',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

export function serve(directory, port = 8080) {
    const root = path.resolve(directory);
    const server = http.createServer((request, response) => {
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405).end();
            return;
        }
        let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (name.endsWith('/')) name += 'index.html';
        const file = path.resolve(root, '.' + name);
        let stat;
        try {
            stat = file.startsWith(root + path.sep) ? statSync(file) : undefined;
        } catch {
            stat = undefined;
        }
        if (!stat?.isFile()) {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        response.writeHead(200, {
            'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
            'Content-Length': stat.size,
            // The service worker keeps the files; the worker itself is
            // checked at every visit so that a new build takes over.
            'Cache-Control': 'no-cache',
        });
        if (request.method === 'HEAD') response.end();
        else createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => {
        server.listen(port, '127.0.0.1', () => resolve(server));
    });
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
    const args = process.argv.slice(2);
    const option = (name, fallback) => {
        const i = args.indexOf(`--${name}`);
        return i >= 0 ? args[i + 1] : fallback;
    };
    const server = await serve(option('dir', 'build-web/site'), Number(option('port', '8080')));
    console.log(`Serving ${option('dir', 'build-web/site')} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
