#pragma once

// Whether this platform has a program that opens https addresses. Asked before opening, so a
// machine without a browser gets nothing done rather than a warning on standard error.
bool platformOpensWebAddresses();
