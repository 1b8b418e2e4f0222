// The player's version, for the program and for its version resource alike (the resource
// compiler reads this file too, so it holds only plain definitions).
#pragma once

#define VELLUMIO_VERSION_TEXT "3.00.1112"
#define VELLUMIO_VERSION_NUMBERS 3, 0, 1112, 0
