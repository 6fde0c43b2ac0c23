// The ledger window's sort record, which it answers to its rows, lists and column headers and
// receives from a header's press.
#pragma once
#include <cstdint>

namespace ui {

// What a sort record's key names: nothing yet, a column of the page, an issue (pages 4 and 5) or a pop
// type (pages 6 and 8). A key of no kind (`keyless`) is never compared: a press only flips it.
enum class ledger_sort_kind : uint8_t { none = 0, column = 1, issue = 2, pop_type = 3, keyless = 255 };

// The key (all 32 bits for a column, the low byte for the other kinds), its kind and the direction:
// a clear `reversed` means largest first.
struct ledger_page {
	uint32_t key = 0;
	ledger_sort_kind kind = ledger_sort_kind::none;
	bool reversed = false;
};

} // namespace ui
