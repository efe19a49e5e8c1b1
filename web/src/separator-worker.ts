// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The browser's decimal separator, worked out in a thread of its own: the
// first number format of a fresh page loads the language's data, 25 to
// 40 ms of processor time in Chromium's trace, which the page's own thread
// would otherwise spend while the visitor waits for the seven results.
import { decimalSeparatorOf } from './separator';

postMessage(decimalSeparatorOf(navigator.language));
