// The ledger window's sort record, which it answers to its rows, lists and column headers and
// receives from a header's press.
#pragma once
#include <cstdint>

namespace ui {

// The column key (all 32 bits for kind 1, the low byte for the other kinds), the key kind (1: sort
// by a column; 0, 3 and 255 are used too) and the direction: a clear `reversed` means largest first.
struct ledger_page {
	uint32_t key = 0;
	uint8_t kind = 0;
	bool reversed = false;
};

} // namespace ui
