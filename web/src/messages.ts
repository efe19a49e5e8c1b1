// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Messages that quote what the reader typed or what a link carried. The
// quoted text is isolated (<bdi>), so a right-to-left mark or override in it
// cannot reorder the words around it, as the window isolates it; it may
// break anywhere (style.css), so a long value wraps instead of widening the
// page.

// A message as parts: plain words, and quoted texts that came from outside.
export type MessagePart = string | { quoted: string };

export function messageNodes(parts: MessagePart[]): Node[] {
    return parts.map((part) => {
        if (typeof part === 'string') return document.createTextNode(part);
        const quoted = document.createElement('bdi');
        quoted.className = 'quoted';
        quoted.textContent = part.quoted;
        return quoted;
    });
}

// A message of the core's, whose quoted part (between its first and its last
// quote mark) is what the reader typed: the window's rule.
export function coreMessageParts(message: string): MessagePart[] {
    const open = message.indexOf("'");
    const close = message.lastIndexOf("'");
    if (open < 0 || close <= open) return [message];
    return [message.slice(0, open + 1), { quoted: message.slice(open + 1, close) }, message.slice(close)];
}

// Left as it is when it already says the same: a knob step rewrites no
// message, so the page's style and layout stay valid.
export function showMessage(target: HTMLElement, parts: MessagePart[]): void {
    const text = parts.map((part) => (typeof part === 'string' ? part : part.quoted)).join('');
    if (target.textContent === text && (text === '' || target.dataset.shown === JSON.stringify(parts))) return;
    target.replaceChildren(...messageNodes(parts));
    target.dataset.shown = JSON.stringify(parts);
}

// Marks a field as holding a value or not, writing only a change.
export function markInvalid(field: HTMLElement, invalid: boolean): void {
    if (field.getAttribute('aria-invalid') !== String(invalid)) field.setAttribute('aria-invalid', String(invalid));
}
