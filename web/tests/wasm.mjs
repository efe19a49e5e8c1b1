// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Loads the single-file test module under Node and calls its C exports with
// texts copied onto the module's heap (not its small stack: a pasted text
// may be megabytes long).
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);

export async function loadCheckModule(buildDir) {
    const factory = require(path.resolve(buildDir, 'sorvane-check.js'));
    const m = await factory();
    const withText = (text, use) => {
        const size = m.lengthBytesUTF8(text) + 1;
        const pointer = m._malloc(size);
        try {
            m.stringToUTF8(text, pointer, size);
            return use(pointer);
        } finally {
            m._free(pointer);
        }
    };
    return {
        module: m,
        exhaustiveBlock: (i) => m.UTF8ToString(m._sv_check_exhaustive_block(i)),
        sampleStratum: (i, per) => m.UTF8ToString(m._sv_check_sample_stratum(i, per)),
        typedText: (text) => withText(text, (p) => m.UTF8ToString(m._sv_check_typed_text(p))),
        analysisCase: (i) => m.UTF8ToString(m._sv_check_analysis_case(i)),
        designCase: (i) => m.UTF8ToString(m._sv_check_design_case(i)),
        calculate: (text, sep) =>
            JSON.parse(withText(text, (p) => m.UTF8ToString(m._sv_calculate(p, sep.charCodeAt(0))))),
    };
}
