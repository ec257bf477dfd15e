// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text <-> amount rules shared by the engine and the window, and the
// process-wide number settings they read: one include for callers that use
// several of them. Each part states its own contract:
//   FormatSettings.h   the separators and the process-wide settings
//   AmountTextRead.h   reading amounts, EConvertError, EOverflow
//   AmountTextWrite.h  writing amounts and counts
//   TextEncoding.h     UTF-16 to UTF-8

#include "amounts/AmountTextRead.h"
#include "amounts/AmountTextWrite.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextEncoding.h"
