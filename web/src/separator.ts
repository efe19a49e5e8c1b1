// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The decimal separator of a language, as the window takes it from the
// regional settings.
export function decimalSeparatorOf(language: string): string {
    const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
    return part?.value ?? '.';
}
