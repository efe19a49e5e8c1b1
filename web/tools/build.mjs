// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Builds the static site: node tools/build.mjs --wasm DIR --out DIR [--readable 1]
// (--readable 1 leaves the scripts unminified, for a profile with names.)
// The calculator's HTML, texts and colours come from the window's design,
// its pictures from resources/images; the script is bundled by esbuild; the
// service worker keeps every file of the site for offline use.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { designFacts, formHtml, parseDesign } from './design.mjs';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const root = path.resolve(web, '..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) =>
    arg.startsWith('--') ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs, []));
const wasmDir = path.resolve(args.wasm ?? path.join(root, 'build-web/wasm'));
const out = path.resolve(args.out ?? path.join(root, 'build-web/site'));
const minify = args.readable !== '1';

const form = parseDesign(readFileSync(path.join(root, 'resources/Sorvane.design'), 'utf8'));
const facts = designFacts(form);
const version = readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8').match(/project\(Sorvane VERSION ([\d.]+)/)[1];

rmSync(out, { recursive: true, force: true });
mkdirSync(path.join(out, 'images'), { recursive: true });

// The calculator keeps the window's size where it fits; on a narrower
// screen (a phone) its form is drawn smaller, in steps of 20 px of screen
// width, each small enough for the narrowest screen of its step, so that the
// field is in view on arrival without a script and without a layout shift.
// The page's margins and the window's border take 26 px.
function fitRules(formWidth) {
    const rules = [];
    for (let screen = Math.ceil((formWidth + 26) / 20) * 20; screen >= 320; screen -= 20) {
        const zoom = Math.min(1, (screen - 20 - 26) / formWidth);
        rules.push(`@media (max-width: ${screen}px) { .form { zoom: ${zoom.toFixed(4)}; } }`);
    }
    return rules.join('\n');
}

const escape = (text) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;').replaceAll('"', '&quot;');
// A menu caption with its keyboard letter underlined, as the window shows it.
const underlined = ({ caption, accelerator }) => accelerator.index < 0 ? escape(caption)
    : escape(caption.slice(0, accelerator.index)) + '<u>' + escape(caption[accelerator.index]) + '</u>' +
      escape(caption.slice(accelerator.index + 1));
// The style is in the page itself: a stylesheet of its own blocks the first
// paint for one more request, some 40 ms of a cold visit's 340 ms first
// contentful paint (measured in headless Chromium from the local server).
const style = readFileSync(path.join(web, 'static/style.css'), 'utf8');
if (style.includes('</')) throw new Error('style.css cannot be put in the page: it holds "</"');
const html = readFileSync(path.join(web, 'static/index.html'), 'utf8')
    .replace('{{STYLE}}', () => style)
    .replaceAll('{{TITLE}}', escape(facts.title))
    .replaceAll('{{ICON}}', facts.icon)
    .replaceAll('{{CALCULATE}}', underlined(facts.calculate))
    .replaceAll('{{CALCULATE_KEY}}', facts.calculate.accelerator.key)
    .replaceAll('{{CALCULATE_PICTURE}}', facts.calculate.picture)
    .replaceAll('{{ABOUT}}', underlined(facts.about))
    .replaceAll('{{ABOUT_KEY}}', facts.about.accelerator.key)
    .replaceAll('{{ABOUT_TEXT}}', escape(facts.about.caption))
    .replaceAll('{{ABOUT_PICTURE}}', facts.about.picture)
    .replaceAll('{{ABOUT_LINES}}', facts.about.lines.map((line) =>
        `        <li role="menuitem" tabindex="-1">${escape(line)}</li>`).join('\n'))
    .replaceAll('{{FIT_RULES}}', fitRules(facts.width))
    .replaceAll('{{WIDTH}}', String(facts.width))
    .replaceAll('{{HEIGHT}}', String(facts.height))
    .replaceAll('{{BACKGROUND}}', facts.background)
    .replaceAll('{{VERSION}}', version)
    .replace('{{FORM}}', formHtml(form));
if (/\{\{[A-Z_]+\}\}/.test(html)) throw new Error('a placeholder of index.html was not filled');
writeFileSync(path.join(out, 'index.html'), html);

const designPlugin = {
    name: 'sorvane-design',
    setup(build) {
        build.onResolve({ filter: /^sorvane:design$/ }, () => ({ path: 'design', namespace: 'sorvane' }));
        build.onLoad({ filter: /.*/, namespace: 'sorvane' }, () => ({ contents: JSON.stringify(facts), loader: 'json' }));
    },
};
await esbuild.build({
    entryPoints: [path.join(web, 'src/main.ts')],
    bundle: true,
    minify,
    format: 'iife',
    target: ['es2022'],
    outfile: path.join(out, 'app.js'),
    plugins: [designPlugin],
    logLevel: 'warning',
});
// The workers: the engine of the page in a thread of its own (the
// analysis), and the one that finds the browser's decimal separator.
for (const worker of ['engine-worker', 'separator-worker']) {
    await esbuild.build({
        entryPoints: [path.join(web, `src/${worker}.ts`)],
        bundle: true,
        minify,
        format: 'iife',
        target: ['es2022'],
        outfile: path.join(out, `${worker}.js`),
        logLevel: 'warning',
    });
}

copyFileSync(path.join(wasmDir, 'sorvane-web.js'), path.join(out, 'sorvane-web.js'));
copyFileSync(path.join(wasmDir, 'sorvane-web.wasm'), path.join(out, 'sorvane-web.wasm'));
const pictures = new Set([facts.icon, facts.schematic, facts.calculate.picture, facts.about.picture,
    'images/sorvane-64.png', 'images/sorvane-128.png', 'images/sorvane-192.png', 'images/sorvane-512.png',
    'images/sorvane-maskable-512.png']);
for (const picture of pictures) copyFileSync(path.join(root, 'resources', picture), path.join(out, picture));

writeFileSync(path.join(out, 'manifest.webmanifest'), JSON.stringify({
    name: facts.title,
    short_name: facts.title,
    description: 'The elements of a passive tone-control network and its frequency response',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: '#f4f4f4',
    theme_color: facts.background,
    icons: [
        { src: 'images/sorvane-64.png', sizes: '64x64', type: 'image/png' },
        { src: 'images/sorvane-128.png', sizes: '128x128', type: 'image/png' },
        { src: 'images/sorvane-192.png', sizes: '192x192', type: 'image/png' },
        { src: 'images/sorvane-512.png', sizes: '512x512', type: 'image/png' },
        { src: 'images/sorvane-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
    ],
}, null, 2));

// The worker's cache name carries a digest of every file, so a new build
// replaces the old files at the next visit.
const files = ['./', 'index.html', 'app.js', 'engine-worker.js', 'separator-worker.js', 'sorvane-web.js', 'sorvane-web.wasm',
    'manifest.webmanifest', ...pictures];
const digest = createHash('sha256');
for (const file of files.slice(1)) digest.update(readFileSync(path.join(out, file)));
const worker = readFileSync(path.join(web, 'static/sw.js'), 'utf8')
    .replace('__CACHE__', JSON.stringify(`sorvane-${digest.digest('hex').slice(0, 16)}`))
    .replace('__FILES__', JSON.stringify(files));
writeFileSync(path.join(out, 'sw.js'), worker);
console.log(`site built in ${path.relative(process.cwd(), out) || out}`);
