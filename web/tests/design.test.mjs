// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The reading of the window's design that the page is built from.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import { acceleratorIndices, designFacts, formHtml, parseDesign } from '../tools/design.mjs';

const design = readFileSync(new URL('../../resources/Sorvane.design', import.meta.url), 'utf8');

test('values of every kind are read as the design writes them', () => {
    const form = parseDesign(`object F: TForm
  Left = -3
  Caption = 'It''s ''quoted'''
  Font.Style = [fsBold, fsItalic]
  Color = clNavy
  object L: TLabel
    Caption = ''
  end
end`);
    assert.equal(form.props.Left, -3);
    assert.equal(form.props.Caption, "It's 'quoted'");
    assert.deepEqual(form.props['Font.Style'], ['fsBold', 'fsItalic']);
    assert.equal(form.props.Color, 'clNavy');
    assert.equal(form.children[0].props.Caption, '');
});

test('a design that cannot be read stops the build', () => {
    for (const [text, why] of [
        ['object F: TForm\n  Caption = \'open\n end', 'an unclosed string'],
        ['object F: TForm\n  Caption = \'a\' + \'b\'\nend', 'a string expression'],
        ['object F: TForm\n  Left = 1\n', 'a missing end'],
        ['object F: TForm\nend\nend', 'an extra end'],
        ['object F: TForm\n  what is this\nend', 'a line of no known form'],
    ]) {
        assert.throws(() => parseDesign(text), Error, why);
    }
});

test("the page's texts are the window's", () => {
    const facts = designFacts(parseDesign(design));
    // Each caption must appear in the design file as its own quoted line.
    for (const caption of [facts.inputCaption, ...facts.resultCaptions, facts.warning,
        facts.calculate.caption, facts.about.caption, ...facts.about.lines]) {
        assert.ok(design.includes(`Caption = '${caption.replaceAll("'", "''")}'`), caption);
    }
    assert.equal(facts.resultCaptions.length, 7);
    assert.equal(facts.about.lines.length, 5);
    assert.equal(facts.background, '#000080');
});

test("the menu's keyboard letters follow the window's rule", () => {
    assert.deepEqual(acceleratorIndices(['Calculate!', 'Output from program', 'About program']), [0, 0, 0]);
    // A letter taken by an earlier caption passes to the next free one.
    assert.deepEqual(acceleratorIndices(['Calculate!', 'Copy', '&1', '!!']), [0, 1, 1, -1]);
    const facts = designFacts(parseDesign(design));
    assert.equal(facts.calculate.accelerator.key, 'C');
    assert.equal(facts.about.accelerator.key, 'A');
});

test('the form places every control where the design does', () => {
    const form = parseDesign(design);
    const html = formHtml(form);
    for (const object of form.children.filter((o) => o.type !== 'TMainMenu')) {
        const place = `style="left:${object.props.Left}px;top:${object.props.Top}px`;
        const tag = object.type === 'TImage'
            ? new RegExp(`${place}[^>]*><img id="${object.name}"`)
            : new RegExp(`id="${object.name}"[^>]*${place}`);
        assert.match(html, tag, object.name);
    }
    // The warning starts hidden, as in the design.
    assert.match(html, /id="Label16" class="label" hidden/);
    assert.throws(() => formHtml(parseDesign('object F: TForm\n  object B: TButton\n  end\nend')), /TButton/);
});
