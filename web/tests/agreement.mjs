// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Compares the WebAssembly build with the native one, unit by unit: the
// native oracle program prints its lines while the module computes the same
// units under Node (both run at once, on two cores). Prints the figures;
// exits non-zero at the first difference.
//   node agreement.mjs --oracle PROGRAM --wasm DIR --edges FILE MODE [ARG]
//   MODE: exhaustive | sample PER_STRATUM | typed | analysis | designs
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import readline from 'node:readline';
import { loadCheckModule } from './wasm.mjs';

const options = {};
const rest = [];
for (let i = 2; i < process.argv.length; ++i) {
    const arg = process.argv[i];
    if (arg.startsWith('--')) options[arg.slice(2)] = process.argv[++i];
    else rest.push(arg);
}
const [mode, modeArgument] = rest;

// The oracle's output, as an async iterator of lines (one unit may span
// several lines; units are separated by the oracle's empty line for the
// multi-line modes).
function runOracle(args, input) {
    const child = spawn(options.oracle, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    if (input !== undefined) child.stdin.end(input);
    else child.stdin.end();
    const exited = new Promise((resolve) => child.on('close', resolve));
    return { lines: readline.createInterface({ input: child.stdout })[Symbol.asyncIterator](), exited };
}

function fail(message) {
    console.error(`DIFFERENCE: ${message}`);
    process.exit(1);
}

async function compareLineUnits(args, wasmUnit) {
    const started = Date.now();
    const oracle = runOracle(args);
    let inputs = 0;
    let inRange = 0;
    let units = 0;
    for (let i = 0; ; ++i) {
        const ours = wasmUnit(i);
        const next = await oracle.lines.next();
        const theirs = next.done ? '' : next.value;
        if (ours !== theirs) fail(`unit ${i}: WebAssembly "${ours}", native "${theirs}"`);
        if (ours === '') break;
        const fields = ours.split(' ');
        inputs += Number(fields[2]);
        inRange += Number(fields[3]);
        units += 1;
    }
    await oracle.exited;
    const seconds = (Date.now() - started) / 1000;
    console.log(`agreement: ${inputs} inputs (${inRange} in range) in ${units} units, ` +
        `same bits and texts, ${seconds.toFixed(1)} s`);
    if (units === 0) fail('no unit compared');
    return { inputs, inRange };
}

async function compareTyped(wasm) {
    const texts = readFileSync(options.edges, 'utf8').split('\n').filter((line) => !line.startsWith('#'));
    // The file's last line ends with a newline; the empty text after it is
    // one more typed input (an empty field).
    const oracle = runOracle(['texts'], texts.join('\n') + '\n');
    let compared = 0;
    for (const text of texts) {
        const ours = wasm.typedText(text);
        const theirs = [(await oracle.lines.next()).value, (await oracle.lines.next()).value].join('\n');
        if (ours !== theirs) fail(`typed "${text}": WebAssembly\n${ours}\nnative\n${theirs}`);
        compared += 1;
    }
    await oracle.exited;
    const outcomeOf = (line) => {
        const word = line.split(' ')[1];
        return word === 'out' || word.endsWith(':') ? word.replace(':', '') : 'calculated';
    };
    const outcomes = new Set(texts.flatMap((t) => wasm.typedText(t).split('\n').map(outcomeOf)));
    console.log(`agreement: ${compared} typed texts, read with "." and ",", same outcomes and texts ` +
        `(outcomes seen: ${[...outcomes].sort().join(', ')})`);
    for (const needed of ['calculated', 'invalid', 'overflow', 'out']) {
        if (![...outcomes].some((o) => o.startsWith(needed))) fail(`the table has no ${needed} input`);
    }
}

async function compareAnalysis(wasm) {
    const oracle = runOracle(['analysis']);
    let worstDb = 0;
    let worstDeg = 0;
    let worstSummary = 0;
    let points = 0;
    let cases = 0;
    let texts = 0;
    const next = async () => (await oracle.lines.next()).value;
    for (let i = 0; ; ++i) {
        const ours = wasm.analysisCase(i);
        if (ours === '') break;
        const lines = ours.split('\n').filter((l) => l !== '');
        const header = await next();
        if (header !== lines[0]) fail(`case ${i}: "${lines[0]}" against "${header}"`);
        for (const line of lines.slice(1)) {
            const theirLine = await next();
            if (line.startsWith('text ')) {
                if (line !== theirLine) fail(`case ${i}: "${line}" against "${theirLine}"`);
                texts += 1;
                continue;
            }
            const theirs = theirLine.split(' ');
            const mine = line.split(' ');
            if (mine[0] === 'summary') {
                if (theirs[0] !== 'summary') fail(`case ${i}: summary out of step`);
                for (let k = 1; k < mine.length; ++k) {
                    worstSummary = Math.max(worstSummary, Math.abs(Number(mine[k]) - Number(theirs[k])));
                }
                continue;
            }
            if (Number(mine[0]) !== Number(theirs[0])) fail(`case ${i}: frequency ${mine[0]} against ${theirs[0]}`);
            worstDb = Math.max(worstDb, Math.abs(Number(mine[1]) - Number(theirs[1])));
            worstDeg = Math.max(worstDeg, Math.abs(Number(mine[2]) - Number(theirs[2])));
            points += 1;
        }
        await next(); // the oracle's empty line after each case
        cases += 1;
    }
    await oracle.exited;
    console.log(`agreement: ${cases} ngspice cases, ${points} points; largest difference ` +
        `${worstDb.toExponential(3)} dB, ${worstDeg.toExponential(3)} degrees; summary figures ` +
        `${worstSummary.toExponential(3)} dB; ${texts} lines of exports and engineering values the same`);
    if (cases === 0) fail('no case compared');
    if (!(worstDb <= 1e-9) || !(worstDeg <= 1e-9) || !(worstSummary <= 1e-9)) fail('beyond 1e-9');
}

// The designs to targets of the table: the same values to the figures shown
// and the same standard set, line for line.
async function compareDesigns(wasm) {
    const oracle = runOracle(['designs']);
    let cases = 0;
    for (let i = 0; ; ++i) {
        const ours = wasm.designCase(i);
        const next = await oracle.lines.next();
        const theirs = next.done ? '' : next.value;
        if (ours !== theirs) fail(`design ${i}: WebAssembly "${ours}", native "${theirs}"`);
        if (ours === '') break;
        cases += 1;
    }
    await oracle.exited;
    console.log(`agreement: ${cases} designs to targets, the same values and standard sets`);
    if (cases === 0) fail('no design compared');
}

const wasm = await loadCheckModule(options.wasm);
if (mode === 'exhaustive') {
    const { inRange } = await compareLineUnits(['exhaustive'], (i) => wasm.exhaustiveBlock(i));
    // Every single-precision value in (0.1, 15000).
    const expected = 0x466a6000 - 0x3dcccccd;
    if (inRange !== expected) fail(`${inRange} inputs in range, not ${expected}`);
} else if (mode === 'sample') {
    const per = Number(modeArgument);
    const { inputs } = await compareLineUnits(['sample', String(per)], (i) => wasm.sampleStratum(i, per));
    if (inputs < 10_000_000 && per >= 560000) fail(`only ${inputs} inputs`);
} else if (mode === 'typed') {
    await compareTyped(wasm);
} else if (mode === 'analysis') {
    await compareAnalysis(wasm);
} else if (mode === 'designs') {
    await compareDesigns(wasm);
} else {
    fail(`unknown mode ${mode}`);
}
