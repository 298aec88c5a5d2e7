#pragma once
// The stock movement: receipts and withdrawals, price and storage-place corrections.

#include "app/screen_loop.h"

Screen bookStockMovement(Program& program);
