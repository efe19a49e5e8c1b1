// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The Bode plot, drawn as SVG: magnitude above, phase below, frequency on a
// logarithmic axis from 20 Hz to 20 kHz. The same SVG is what the page
// shows and what it offers for download.
import type { Sweep } from './wasm';

export interface Curve {
    name: string;
    colour: string;
    current: boolean;
    sweep: Sweep;
}

const kWidth = 720;
const kPaneHeight = 230;
const kGap = 36;
const kLeft = 58;
const kRight = 16;
const kTop = 26;
const kLowHz = 20;
const kHighHz = 20000;

function niceRange(values: number[], step: number): [number, number] {
    let low = Math.min(...values);
    let high = Math.max(...values);
    if (!Number.isFinite(low) || !Number.isFinite(high)) return [-1, 1];
    low = Math.floor(low / step) * step;
    high = Math.ceil(high / step) * step;
    if (high - low < step) high = low + step;
    return [low, high];
}

function escapeXml(text: string): string {
    return text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
}

function hzLabel(hz: number): string {
    return hz >= 1000 ? `${hz / 1000}k` : String(hz);
}

const kPanes = [
    { top: kTop, pick: (s: Sweep) => s.db, step: 5, unit: 'dB', title: 'Magnitude (dB)' },
    { top: kTop + kPaneHeight + kGap, pick: (s: Sweep) => s.deg, step: 30, unit: '°', title: 'Phase (degrees)' },
];

function ranges(curves: Curve[]): [number, number][] {
    return kPanes.map((p) => {
        const all: number[] = [];
        for (const c of curves) all.push(...p.pick(c.sweep));
        return niceRange(all, p.step);
    });
}

const plotWidth = kWidth - kLeft - kRight;
const x = (hz: number) => kLeft + (Math.log10(hz / kLowHz) / Math.log10(kHighHz / kLowHz)) * plotWidth;

function pathData(sweep: Sweep, values: Float64Array, y: (v: number) => number): string {
    let d = '';
    for (let i = 0; i < values.length; ++i) {
        d += `${i === 0 ? 'M' : 'L'}${x(sweep.hz[i]).toFixed(1)},${y(values[i]).toFixed(1)}`;
    }
    return d;
}

function scale(top: number, [low, high]: [number, number]): (v: number) => number {
    return (v: number) => top + (1 - (v - low) / (high - low)) * kPaneHeight;
}

// What fixes the drawing apart from the curves' points: when it stays the
// same, a repaint only moves the curves (see curvePaths).
export function frameKey(curves: Curve[]): string {
    return JSON.stringify([ranges(curves), curves.map((c) => (c.current ? '' : c.name))]);
}

// The "d" of every curve's path, in the order plotSvg draws them.
export function curvePaths(curves: Curve[]): string[] {
    const r = ranges(curves);
    return kPanes.flatMap((p, i) => curves.map((c) => pathData(c.sweep, p.pick(c.sweep), scale(p.top, r[i]))));
}

function pane(curves: Curve[], top: number, pick: (s: Sweep) => Float64Array, step: number,
    unit: string, title: string, separator: string, range: [number, number]): string {
    const [low, high] = range;
    const y = scale(top, range);
    const parts: string[] = [];
    parts.push(`<text x="${kLeft}" y="${top - 8}" class="title">${escapeXml(title)}</text>`);
    for (let decade = 10; decade <= 10000; decade *= 10) {
        for (const m of [1, 2, 5]) {
            const hz = decade * m;
            if (hz < kLowHz || hz > kHighHz) continue;
            const label = hz === kHighHz ? `${hzLabel(hz)} Hz` : hzLabel(hz);
            const major = m === 1;
            parts.push(`<line x1="${x(hz).toFixed(1)}" x2="${x(hz).toFixed(1)}" y1="${top}" y2="${top + kPaneHeight}" class="${major ? 'grid major' : 'grid'}"/>`);
            parts.push(`<text x="${x(hz).toFixed(1)}" y="${top + kPaneHeight + 14}" class="tick" text-anchor="${hz === kHighHz ? 'end' : 'middle'}">${label}</text>`);
        }
    }
    const lines = Math.round((high - low) / step);
    const every = Math.max(1, Math.ceil(lines / 8));
    for (let k = 0; k <= lines; k += every) {
        const v = low + k * step;
        parts.push(`<line x1="${kLeft}" x2="${kWidth - kRight}" y1="${y(v).toFixed(1)}" y2="${y(v).toFixed(1)}" class="grid"/>`);
        parts.push(`<text x="${kLeft - 6}" y="${(y(v) + 4).toFixed(1)}" class="tick" text-anchor="end">${String(v).replace('.', separator)} ${unit}</text>`);
    }
    parts.push(`<rect x="${kLeft}" y="${top}" width="${plotWidth}" height="${kPaneHeight}" class="frame"/>`);
    for (const c of curves) {
        const d = pathData(c.sweep, pick(c.sweep), y);
        parts.push(`<path d="${d}" fill="none" stroke="${c.colour}" stroke-width="${c.current ? 2.5 : 1.3}"><title>${escapeXml(c.name)}</title></path>`);
    }
    return parts.join('');
}

// A whole SVG document: it stands alone when downloaded.
export function plotSvg(curves: Curve[], separator: string): string {
    const r = ranges(curves);
    const height = kTop + 2 * kPaneHeight + kGap + 60;
    const legend = curves.map((c, i) => {
        const lx = kLeft + (i % 4) * 165;
        const ly = kTop + 2 * kPaneHeight + kGap + 34 + Math.floor(i / 4) * 16;
        return `<line x1="${lx}" x2="${lx + 18}" y1="${ly - 4}" y2="${ly - 4}" stroke="${c.colour}" stroke-width="${c.current ? 2.5 : 1.3}"/>` +
            `<text x="${lx + 24}" y="${ly}" class="${c.current ? 'tick legend-current' : 'tick'}">${escapeXml(c.name)}</text>`;
    }).join('');
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${kWidth} ${height}" width="${kWidth}" height="${height}" role="img" aria-label="Bode plot of the network">` +
        '<style>.grid{stroke:#e3e3e3;stroke-width:1}.grid.major{stroke:#c8c8c8}.frame{fill:none;stroke:#777}' +
        '.tick{font:11px sans-serif;fill:#333}.title{font:bold 12px sans-serif;fill:#111}</style>' +
        `<rect width="${kWidth}" height="${height}" fill="#fff"/>` +
        kPanes.map((p, i) => pane(curves, p.top, p.pick, p.step, p.unit, p.title, separator, r[i])).join('') +
        legend + '</svg>';
}
