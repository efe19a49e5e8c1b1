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

// What a host of the site should send with every answer (docs/web.md says
// so for publishing): the page's own policy, which a <meta> cannot give for
// framing; no guessing of types; no address of the page sent elsewhere.
export const kSecurityHeaders = {
    'Content-Security-Policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
        "style-src 'self' 'unsafe-inline'; img-src 'self' blob: data:; connect-src 'self'; " +
        "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'",
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'no-referrer',
    'Cross-Origin-Opener-Policy': 'same-origin',
};

// The file a request's path names, or undefined for one that is not a
// path at all ("/%" cannot be decoded) or leaves the folder.
function requestedName(url) {
    try {
        const name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
        if (name.includes('\0')) return undefined;
        return name.endsWith('/') ? name + 'index.html' : name;
    } catch {
        return undefined;
    }
}

export function serve(directory, port = 8080) {
    const root = path.resolve(directory);
    const server = http.createServer((request, response) => {
        for (const [name, value] of Object.entries(kSecurityHeaders)) response.setHeader(name, value);
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        const name = requestedName(request.url);
        if (name === undefined) {
            response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request');
            return;
        }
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
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        // A file removed while it is sent ends the answer, not the server.
        createReadStream(file).on('error', () => response.destroy()).pipe(response);
    });
    // A client that sends no HTTP at all is refused; the server goes on.
    server.on('clientError', (_error, socket) => {
        if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
        else socket.destroy();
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
