#pragma once
// The stock movement: receipts and withdrawals, price and storage-place
// corrections, from the first article that matches a typed text on through
// the file.

#include "app/screen_loop.h"

Screen bookStockMovement(Program& program);
