#pragma once
// The value of the stock on row 12 of the article menu: quantity times the
// first supplier's price, summed in single precision over every record of
// the article file, whatever its tag, with the record number counting up
// as the file is read.

#include "app/program.h"

// Reads the whole article file (created empty when missing); afterwards the
// record buffer holds the last record, as after reading them one by one.
void showStockValue(Program& program);
