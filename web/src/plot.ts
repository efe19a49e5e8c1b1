// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The Bode plot, drawn as SVG: magnitude above, phase below, frequency on a
// logarithmic axis from 20 Hz to 20 kHz. The same SVG is what the page
// shows and what it offers for download.
import type { Band, Sweep } from './wasm';

export interface Curve {
    name: string;
    colour: string;
    current: boolean;
    sweep: Sweep;
}

// The curves and the band drawn referenceDb lower: gains relative to the
// curve as set at 1 kHz, whose gain the engine gives (0: as they are).
export function relativeCurves(curves: Curve[], referenceDb: number): Curve[] {
    if (referenceDb === 0) return curves;
    return curves.map((c) => ({ ...c, sweep: { ...c.sweep, db: c.sweep.db.map((v) => v - referenceDb) } }));
}

export function relativeBand(band: Band | null, referenceDb: number): Band | null {
    if (band === null || referenceDb === 0) return band;
    const lower = (values?: number[]) => values?.map((v) => v - referenceDb);
    return { ...band, p5: lower(band.p5), p95: lower(band.p95), min: lower(band.min), max: lower(band.max) };
}

// The drawing is as wide as the place it is shown in, so that its text is
// always at its own size (12 px and more) on a phone as on a desktop;
// downloads are drawn kWidth wide.
export const kWidth = 720;
const kMinWidth = 300;
// Below this width of the panes, only the decades are numbered: the 2 and
// 5 numbers would run into each other.
const kNarrowPlot = 450;
const kLegendColumn = 165;
const kLegendRow = 16;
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

interface Geometry {
    width: number;
    paneHeight: number;
    plotWidth: number;
    x: (hz: number) => number;
}

function geometry(requested: number): Geometry {
    const width = Math.round(Math.max(kMinWidth, Math.min(kWidth, requested)));
    const plotWidth = width - kLeft - kRight;
    return {
        width, plotWidth, paneHeight: width >= 560 ? 230 : 180,
        x: (hz: number) => kLeft + (Math.log10(hz / kLowHz) / Math.log10(kHighHz / kLowHz)) * plotWidth,
    };
}

// The frequency at a horizontal position of a drawing `requested` wide,
// as its axis places it (beyond the axis: its nearer end).
export function frequencyAt(x: number, requested: number): number {
    const g = geometry(requested);
    const share = Math.min(1, Math.max(0, (x - kLeft) / g.plotWidth));
    return kLowHz * Math.pow(kHighHz / kLowHz, share);
}

const kPanes = [
    { pick: (s: Sweep) => s.db, step: 5, unit: 'dB', title: 'Magnitude (dB)' },
    { pick: (s: Sweep) => s.deg, step: 30, unit: '°', title: 'Phase (degrees)' },
];
const paneTop = (g: Geometry, i: number) => kTop + i * (g.paneHeight + kGap);

function ranges(curves: Curve[]): [number, number][] {
    return kPanes.map((p) => {
        const all: number[] = [];
        for (const c of curves) all.push(...p.pick(c.sweep));
        return niceRange(all, p.step);
    });
}

function pathData(g: Geometry, sweep: Sweep, values: Float64Array, y: (v: number) => number): string {
    let d = '';
    for (let i = 0; i < values.length; ++i) {
        d += `${i === 0 ? 'M' : 'L'}${g.x(sweep.hz[i]).toFixed(1)},${y(values[i]).toFixed(1)}`;
    }
    return d;
}

function scale(g: Geometry, top: number, [low, high]: [number, number]): (v: number) => number {
    return (v: number) => top + (1 - (v - low) / (high - low)) * g.paneHeight;
}

// What fixes the drawing apart from the curves' points: when it stays the
// same, a repaint only moves the curves (see curvePaths).
export function frameKey(curves: Curve[], width = kWidth): string {
    return JSON.stringify([geometry(width).width, ranges(curves), curves.map((c) => (c.current ? '' : c.name + c.colour))]);
}

// The "d" of every curve's path, in the order plotSvg draws them.
export function curvePaths(curves: Curve[], width = kWidth): string[] {
    const g = geometry(width);
    const r = ranges(curves);
    return kPanes.flatMap((p, i) => curves.map((c) => pathData(g, c.sweep, p.pick(c.sweep), scale(g, paneTop(g, i), r[i]))));
}

// The "d" of the last curve (the one as set) in each pane: all a step of a
// drag changes while the family and the frame stay.
export function lastCurvePaths(curves: Curve[], width = kWidth): string[] {
    const g = geometry(width);
    const r = ranges(curves);
    const last = curves[curves.length - 1];
    return kPanes.map((p, i) => pathData(g, last.sweep, p.pick(last.sweep), scale(g, paneTop(g, i), r[i])));
}

// The frequencies numbered on the axis, and whether each is a decade.
function frequencyTicks(g: Geometry): { hz: number; label: string | null; major: boolean }[] {
    const narrow = g.plotWidth < kNarrowPlot;
    const ticks = [];
    for (let decade = 10; decade <= 10000; decade *= 10) {
        for (const m of [1, 2, 5]) {
            const hz = decade * m;
            if (hz < kLowHz || hz > kHighHz) continue;
            const numbered = !narrow || m === 1 || hz === kLowHz;
            const last = narrow ? hz === 10000 : hz === kHighHz;
            ticks.push({ hz, major: m === 1, label: numbered ? (last ? `${hzLabel(hz)} Hz` : hzLabel(hz)) : null });
        }
    }
    return ticks;
}

// The area between two bounds of the band, as the "d" of a closed path.
function areaData(g: Geometry, hz: number[], low: number[], high: number[], y: (v: number) => number): string {
    const point = (i: number, v: number) => `${g.x(hz[i]).toFixed(1)},${y(v).toFixed(1)}`;
    let d = '';
    for (let i = 0; i < hz.length; ++i) d += `${i === 0 ? 'M' : 'L'}${point(i, high[i])}`;
    for (let i = hz.length - 1; i >= 0; --i) d += `L${point(i, low[i])}`;
    return d + 'Z';
}

// The band of builds shaded and the worst case outlined, in the magnitude
// pane of a drawing of these curves at this width (clipped to the pane).
export function bandShapes(curves: Curve[], band: Band | null, width = kWidth): string {
    if (band === null) return '';
    const g = geometry(width);
    const y = scale(g, paneTop(g, 0), ranges(curves)[0]);
    let shapes = '';
    if (band.min && band.max) {
        shapes += `<path d="${areaData(g, band.hz, band.min, band.max, y)}" class="envelope"><title>Worst case</title></path>`;
    }
    if (band.p5 && band.p95) {
        shapes += `<path d="${areaData(g, band.hz, band.p5, band.p95, y)}" class="band"><title>Middle 90 % of builds</title></path>`;
    }
    return shapes;
}

function pane(g: Geometry, curves: Curve[], top: number, pick: (s: Sweep) => Float64Array, step: number,
    unit: string, title: string, separator: string, range: [number, number], shapes = ''): string {
    const [low, high] = range;
    const y = scale(g, top, range);
    const parts: string[] = [];
    parts.push(`<text x="${kLeft}" y="${top - 8}" class="title">${escapeXml(title)}</text>`);
    for (const tick of frequencyTicks(g)) {
        const at = g.x(tick.hz).toFixed(1);
        parts.push(`<line x1="${at}" x2="${at}" y1="${top}" y2="${top + g.paneHeight}" class="${tick.major ? 'grid major' : 'grid'}"/>`);
        if (tick.label !== null) {
            parts.push(`<text x="${at}" y="${top + g.paneHeight + 15}" class="tick" text-anchor="${tick.hz === kHighHz ? 'end' : 'middle'}">${tick.label}</text>`);
        }
    }
    const lines = Math.round((high - low) / step);
    const every = Math.max(1, Math.ceil(lines / 8));
    for (let k = 0; k <= lines; k += every) {
        const v = low + k * step;
        parts.push(`<line x1="${kLeft}" x2="${g.width - kRight}" y1="${y(v).toFixed(1)}" y2="${y(v).toFixed(1)}" class="grid"/>`);
        parts.push(`<text x="${kLeft - 6}" y="${(y(v) + 4).toFixed(1)}" class="tick" text-anchor="end">${String(v).replace('.', separator)} ${unit}</text>`);
    }
    parts.push(`<rect x="${kLeft}" y="${top}" width="${g.plotWidth}" height="${g.paneHeight}" class="frame"/>`);
    if (top === paneTop(g, 0)) {
        parts.push(`<clipPath id="magnitude-pane"><rect x="${kLeft}" y="${top}" width="${g.plotWidth}" height="${g.paneHeight}"/></clipPath>` +
            `<g class="bands" clip-path="url(#magnitude-pane)">${shapes}</g>`);
    }
    for (const c of curves) {
        const d = pathData(g, c.sweep, pick(c.sweep), y);
        parts.push(`<path d="${d}" fill="none" stroke="${c.colour}" stroke-width="${c.current ? 2.5 : 1.3}"><title>${escapeXml(c.name)}</title></path>`);
    }
    return parts.join('');
}

const kTitleLine = 17;

// A whole SVG document, width wide (as far as kMinWidth .. kWidth allow): it
// stands alone when downloaded, and then carries the title block's lines
// above the plot (the design and the conditions it was drawn under).
export function plotSvg(curves: Curve[], separator: string, width = kWidth, title: string[] = [],
    band: Band | null = null): string {
    const g = geometry(width);
    const r = ranges(curves);
    const columns = Math.max(1, Math.min(4, Math.floor((g.width - kLeft) / kLegendColumn)));
    const legendTop = kTop + 2 * g.paneHeight + kGap + 38;
    const height = legendTop + Math.ceil(curves.length / columns) * kLegendRow + 8;
    const legend = curves.map((c, i) => {
        const lx = kLeft + (i % columns) * kLegendColumn;
        const ly = legendTop + Math.floor(i / columns) * kLegendRow;
        return `<line x1="${lx}" x2="${lx + 18}" y1="${ly - 4}" y2="${ly - 4}" stroke="${c.colour}" stroke-width="${c.current ? 2.5 : 1.3}"/>` +
            `<text x="${lx + 24}" y="${ly}" class="${c.current ? 'tick legend-current' : 'tick'}">${escapeXml(c.name)}</text>`;
    }).join('');
    const body = kPanes.map((p, i) => pane(g, curves, paneTop(g, i), p.pick, p.step, p.unit, p.title, separator, r[i],
        bandShapes(curves, band, width))).join('') +
        legend;
    const above = title.length === 0 ? 0 : title.length * kTitleLine + 12;
    const block = title.map((line, i) =>
        `<text x="${kLeft}" y="${18 + i * kTitleLine}" class="${i === 0 ? 'title' : 'tick'}">${escapeXml(line)}</text>`).join('');
    const total = height + above;
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${g.width} ${total}" width="${g.width}" height="${total}" role="img" aria-label="Bode plot of the network">` +
        '<style>.grid{stroke:#e3e3e3;stroke-width:1}.grid.major{stroke:#c8c8c8}.frame{fill:none;stroke:#777}' +
        '.tick{font:12px sans-serif;fill:#333}.title{font:bold 13px sans-serif;fill:#111}' +
        '.band{fill:#101010;fill-opacity:0.18;stroke:none}.envelope{fill:none;stroke:#b00;stroke-dasharray:4 3;stroke-width:1}</style>' +
        `<rect width="${g.width}" height="${total}" fill="#fff"/>` + block +
        (above === 0 ? body : `<g transform="translate(0 ${above})">${body}</g>`) + '</svg>';
}
