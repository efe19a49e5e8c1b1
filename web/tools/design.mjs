// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Reads the window's stored design (resources/Sorvane.design), the one home
// of its layout, texts and colours, and writes the page's calculator from
// it when the site is built: the page and the window cannot drift apart.

// The design as a tree: { name, type, props: { key: value }, children }.
// Values: numbers, quoted strings (a quote written twice is one quote),
// identifiers, and sets such as [fsBold].
export function parseDesign(text) {
    const root = { children: [] };
    const stack = [root];
    const lines = text.split(/\r?\n/);
    lines.forEach((raw, index) => {
        const line = raw.trim();
        const where = `line ${index + 1}`;
        if (line === '' || line.startsWith('//')) return;
        let match;
        if ((match = /^object ([A-Za-z0-9_]+): (T[A-Za-z0-9_]+)$/.exec(line))) {
            const object = { name: match[1], type: match[2], props: {}, children: [] };
            stack[stack.length - 1].children.push(object);
            stack.push(object);
        } else if (line === 'end') {
            if (stack.length === 1) throw new Error(`${where}: "end" without an object`);
            stack.pop();
        } else if ((match = /^([A-Za-z][A-Za-z0-9_.]*) = (.*)$/.exec(line))) {
            if (stack.length === 1) throw new Error(`${where}: a property outside any object`);
            stack[stack.length - 1].props[match[1]] = parseValue(match[2], where);
        } else {
            throw new Error(`${where}: cannot read "${line}"`);
        }
    });
    if (stack.length !== 1) throw new Error('the design ends inside an object');
    if (root.children.length !== 1) throw new Error('the design must hold one form');
    return root.children[0];
}

function parseValue(text, where) {
    if (/^-?\d+$/.test(text)) return Number(text);
    if (text.startsWith("'")) {
        if (!/^'([^']|'')*'$/.test(text)) throw new Error(`${where}: not one quoted string: ${text}`);
        return text.slice(1, -1).replaceAll("''", "'");
    }
    if (/^\[[A-Za-z0-9_, ]*\]$/.test(text)) {
        return text.slice(1, -1).split(',').map((s) => s.trim()).filter((s) => s !== '');
    }
    if (/^[A-Za-z_][A-Za-z0-9_]*$/.test(text)) return text;
    throw new Error(`${where}: cannot read the value ${text}`);
}

export function findObject(object, name) {
    if (object.name === name) return object;
    for (const child of object.children) {
        const found = findObject(child, name);
        if (found) return found;
    }
    return undefined;
}

const kColours = {
    clNavy: '#000080', clLime: '#00ff00', clYellow: '#ffff00', clAqua: '#00ffff',
    clRed: '#ff0000', clWhite: '#ffffff', clWindowText: '#000000', clBtnFace: '#efefef',
    clBtnHighlight: '#ffffff', clBtnShadow: '#808080',
};
const kCursors = { crDefault: 'default', crCross: 'crosshair', crIBeam: 'text', crDrag: 'grab', crHelp: 'help' };
// No font is fetched from anywhere: the design's faces, then the metric
// twins Debian and most systems have, then the generic family.
const kFaces = {
    'Times New Roman': "'Times New Roman', 'Liberation Serif', Tinos, serif",
    'MS Sans Serif': "'MS Sans Serif', Arial, 'Liberation Sans', Arimo, sans-serif",
};

export function colour(name) {
    if (!(name in kColours)) throw new Error(`unknown colour ${name}`);
    return kColours[name];
}

function escapeHtml(text) {
    return String(text).replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
        .replaceAll('"', '&quot;');
}

// A picture's resource path (":/images/x.bmp") as a file of the site.
export function pictureFile(resource) {
    const match = /^:\/(images\/[A-Za-z0-9_.-]+)$/.exec(resource);
    if (!match) throw new Error(`not a picture resource: ${resource}`);
    return match[1];
}

function fontStyle(object, form) {
    const own = object.props.ParentFont === 'False';
    const source = own ? object.props : form.props;
    const face = source['Font.Name'];
    const style = source['Font.Style'] ?? [];
    return [
        `font-family:${kFaces[face] ?? `'${face}', serif`}`,
        `font-size:${-source['Font.Height']}px`,
        `color:${colour(source['Font.Color'])}`,
        style.includes('fsBold') ? 'font-weight:bold' : '',
    ].filter(Boolean).join(';');
}

function box(object) {
    const p = object.props;
    return `left:${p.Left}px;top:${p.Top}px`;
}

// The calculator's form as HTML, controls in the design's order (a later
// one drawn over an earlier one), each with the design's name as its id.
export function formHtml(form) {
    const parts = [];
    for (const object of form.children) {
        const p = object.props;
        const cursor = p.Cursor ? `;cursor:${kCursors[p.Cursor] ?? 'default'}` : '';
        const hint = p.Hint ? ` title="${escapeHtml(p.Hint)}"` : '';
        switch (object.type) {
        case 'TImage':
            // Drawn at its own size from the top left, cut off at the
            // control's bounds (no Stretch, no Center), as the window does.
            parts.push(`<span class="image" style="${box(object)};width:${p.Width}px;height:${p.Height}px;` +
                `overflow:hidden${cursor}"${hint}><img id="${object.name}" src="${pictureFile(p.Picture)}" ` +
                `alt="${escapeHtml(p.Hint ?? '')}"></span>`);
            break;
        case 'TLabel': {
            const hidden = p.Visible === 'False' ? ' hidden' : '';
            parts.push(`<span id="${object.name}" class="label"${hidden} style="${box(object)};` +
                `min-width:${p.Width}px;height:${p.Height}px;line-height:${p.Height}px;` +
                `background:${colour(p.Color)};${fontStyle(object, form)}${cursor}"${hint}>` +
                `${escapeHtml(p.Caption ?? '')}</span>`);
            break;
        }
        case 'TBevel':
            parts.push(`<span id="${object.name}" class="bevel ${p.Style === 'bsRaised' ? 'raised' : 'lowered'}" ` +
                `aria-hidden="true" style="${box(object)};width:${p.Width}px;height:${p.Height}px${cursor}"${hint}></span>`);
            break;
        case 'TEdit':
            parts.push(`<input id="${object.name}" class="edit" type="text" inputmode="decimal" ` +
                `autocomplete="off" spellcheck="false" value="${escapeHtml(p.Text ?? '')}" ` +
                `style="${box(object)};width:${p.Width}px;height:${p.Height}px;` +
                `background:${colour(p.Color)};${fontStyle(object, form)}${cursor}"${hint}>`);
            break;
        case 'TMainMenu':
            break;
        default:
            throw new Error(`the page cannot draw a ${object.type} (${object.name})`);
        }
    }
    return parts.join('\n');
}

// The menu's keyboard letters, by the window's rule: the first letter or
// digit of each caption that no earlier caption has taken.
export function acceleratorIndices(captions) {
    const taken = new Set();
    return captions.map((caption) => {
        for (let i = 0; i < caption.length; ++i) {
            const key = caption[i].toUpperCase();
            if (/^[A-Z0-9]$/.test(key) && !taken.has(key)) {
                taken.add(key);
                return i;
            }
        }
        return -1;
    });
}

// What the page's script needs of the design besides the drawn form.
export function designFacts(form) {
    const caption = (name) => {
        const object = findObject(form, name);
        if (!object || typeof object.props.Caption !== 'string') throw new Error(`no caption for ${name}`);
        return object.props.Caption;
    };
    const about = findObject(form, 'N3');
    const menu = findObject(form, 'MainMenu1').children;
    const accelerators = acceleratorIndices(menu.map((item) => item.props.Caption));
    const accelerator = (name) => {
        const i = menu.findIndex((item) => item.name === name);
        return { index: accelerators[i], key: accelerators[i] < 0 ? '' : menu[i].props.Caption[accelerators[i]].toUpperCase() };
    };
    return {
        title: form.props.Caption,
        width: form.props.ClientWidth,
        height: form.props.ClientHeight,
        background: colour(form.props.Color),
        inputCaption: caption('Label1'),
        resultCaptions: [2, 3, 4, 5, 6, 7, 8].map((i) => caption(`Label${i}`)),
        resultLabels: [9, 10, 11, 12, 13, 14, 15].map((i) => `Label${i}`),
        warning: caption('Label16'),
        calculate: { caption: caption('N1'), picture: pictureFile(findObject(form, 'N1').props.Bitmap), accelerator: accelerator('N1') },
        about: {
            caption: caption('N3'),
            accelerator: accelerator('N3'),
            picture: pictureFile(about.props.Bitmap),
            lines: about.children.map((item) => item.props.Caption),
        },
        icon: pictureFile(form.props.Icon),
        schematic: pictureFile(findObject(form, 'Image1').props.Picture),
    };
}
