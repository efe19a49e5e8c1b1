// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The calculator, as the window's Calculate! does it: the text is read with
// the reader's separator; an invalid or overflowing input shows the error
// box's text in a dialog, an input out of range the red warning and empty
// results, a valid one the seven results with the window's places.
import type { Calculation, Engine } from './wasm';
import { coreMessageParts, showMessage } from './messages';

export interface DesignFacts {
    title: string;
    inputCaption: string;
    resultCaptions: string[];
    resultLabels: string[];
    warning: string;
    calculate: { caption: string; accelerator: { key: string } };
    about: { caption: string; lines: string[]; accelerator: { key: string } };
}

function element<T extends HTMLElement>(id: string): T {
    const found = document.getElementById(id);
    if (!found) throw new Error(`the page has no #${id}`);
    return found as T;
}

export class Calculator {
    private readonly edit = element<HTMLInputElement>('Edit1');
    private readonly warning = element<HTMLElement>('Label16');
    private readonly results: HTMLElement[];
    private readonly dialog = element<HTMLDialogElement>('error-box');
    private readonly announce = element<HTMLElement>('announce');

    constructor(private readonly engine: Engine, private readonly separator: string,
        private readonly facts: DesignFacts, private readonly onCalculated: (calculated: boolean) => void) {
        this.results = facts.resultLabels.map((id) => element<HTMLElement>(id));
        this.label();
        element<HTMLButtonElement>('N1').addEventListener('click', () => this.calculate());
        this.edit.addEventListener('keydown', (event) => {
            if (event.key === 'Enter') {
                event.preventDefault();
                this.calculate();
            }
        });
        document.addEventListener('keydown', (event) => {
            if (!event.altKey || event.ctrlKey || event.metaKey) return;
            // By the key's place, so that Alt+C works on every keyboard layout.
            if (event.code === `Key${facts.calculate.accelerator.key}`) {
                event.preventDefault();
                this.calculate();
            } else if (event.code === `Key${facts.about.accelerator.key}`) {
                event.preventDefault();
                element<HTMLButtonElement>('N3').click();
            }
        });
        this.edit.addEventListener('input', () => this.onCalculated(false));
        this.setupAbout();
    }

    // Names for assistive technology: the field by its caption, each result
    // by its caption and its value, the warning as an alert.
    private label(): void {
        this.edit.setAttribute('aria-labelledby', 'Label1');
        this.results.forEach((result, i) => {
            result.setAttribute('role', 'status');
            result.setAttribute('aria-labelledby', `Label${i + 2} ${result.id}`);
        });
        this.warning.setAttribute('role', 'alert');
        element<HTMLElement>('Image1').setAttribute('role', 'img');
    }

    text(): string {
        return this.edit.value;
    }

    setText(text: string): void {
        this.edit.value = text;
    }

    // The answer, also when quiet: a link's text that cannot be calculated is
    // explained by the page, not in the error box.
    calculate(options: { quiet?: boolean } = {}): Calculation {
        const answer = this.engine.calculate(this.edit.value, this.separator);
        if (answer.outcome === 'invalid' || answer.outcome === 'overflow') {
            // As in the window: the results stay as they were; the warning
            // goes once the text has been read as a number.
            if (answer.outcome === 'overflow') this.warning.hidden = true;
            this.onCalculated(false);
            if (!options.quiet) this.showError(answer.message);
            return answer;
        }
        const inRange = answer.outcome === 'calculated';
        this.warning.hidden = inRange;
        const texts = inRange ? answer.results : this.results.map(() => '');
        this.results.forEach((result, i) => {
            result.textContent = texts[i];
        });
        this.announce.textContent = inRange
            ? this.facts.resultCaptions.map((caption, i) => `${caption}: ${texts[i]}`).join('; ')
            : this.facts.warning;
        this.onCalculated(inRange);
        return answer;
    }

    private showError(message: string): void {
        showMessage(element<HTMLElement>('error-text'), coreMessageParts(message));
        const focused = document.activeElement as HTMLElement | null;
        this.dialog.addEventListener('close', () => focused?.focus(), { once: true });
        this.dialog.showModal();
        element<HTMLButtonElement>('error-ok').focus();
    }

    private setupAbout(): void {
        const button = element<HTMLButtonElement>('N3');
        const popup = element<HTMLElement>('about-lines');
        const items = Array.from(popup.querySelectorAll<HTMLElement>('li'));
        const open = (value: boolean) => {
            popup.hidden = !value;
            button.setAttribute('aria-expanded', String(value));
            if (value) items[0]?.focus();
        };
        button.addEventListener('click', () => open(popup.hidden));
        popup.addEventListener('keydown', (event) => {
            const index = items.indexOf(document.activeElement as HTMLElement);
            if (event.key === 'Escape' || event.key === 'Tab') {
                open(false);
                button.focus();
                event.preventDefault();
            } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
                items[(index + step) % items.length]?.focus();
                event.preventDefault();
            }
        });
        document.addEventListener('click', (event) => {
            if (!popup.hidden && !button.contains(event.target as Node) && !popup.contains(event.target as Node)) {
                open(false);
            }
        });
    }
}
