// The outliner's list: rows that are never told their entry. An element in a row asks for its
// entry; the row names itself to the list on the way up, and the list answers with the entry that
// row shows at the current scroll position. The list grows rows as its height grows and never
// removes one.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/framework/container.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/framework/typed_payload.hpp"

namespace ui {

// One line of the outliner: a category header (kind 0, the category in the low byte of `id`) or an
// object's 16-bit id with its kind. The list only stores and copies it.
struct outliner_item {
	uint16_t id = 0;
	uint8_t kind = 0;
	uint8_t spare = 0;
	friend bool operator==(outliner_item const&, outliner_item const&) = default;
};
static_assert(sizeof(outliner_item) == 4);

// From the list's scrollbar when the user moved it.
struct list_scrolled_notice {
	uint8_t unused = 0;
};
// From a row, ahead of every message it passes on: which row the message comes through.
struct row_identity_notice {
	element* row = nullptr;
};

// The space the outliner leaves below its list, above the bottom of the screen.
inline constexpr int32_t outliner_reserved_height = 232;
// How much narrower the list is taken to be when its scrollbar is fitted, with the inset set.
inline constexpr int32_t outliner_scrollbar_inset = 16;

// A scrollbar that steps by whole rows and tells its list, by a notice, that the user moved it.
class notifying_scrollbar : public scrollbar {
public:
	void on_create(sys::state& state) override;
	void on_value_change(sys::state& state, int32_t value) override;
};

// A row window that names itself to its parent ahead of anything passing through it.
class pulling_row : public window {
public:
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class outliner_list : public container {
public:
	std::vector<element*> rows;
	notifying_scrollbar* scrollbar = nullptr;
	int32_t current_index = -1;
	int32_t visible_rows = 0;
	bool scrollbar_inset = true;
	std::vector<outliner_item> entries;
	element* bottom = nullptr;

	// The scrollbar, the first row, the rows the definition's height holds, then the bottom image.
	void on_create(sys::state& state) override;
	// A row from "outliner_entry"; none when the GUI files lack it.
	virtual owned_element make_row(sys::state& state);
	// Rebuilds the entries; the default keeps what the caller put there.
	virtual void fill_entries(sys::state&) { }
	// fill_entries, then the height for the entries (fit_to_entries) and the rows.
	void on_update(sys::state& state) override;

	// The row pitch: the first row's y plus its height; 0 without rows.
	int32_t row_pitch() const noexcept;
	// Rows for the height (negative counts as 0): whole pitches only, rows added and never removed.
	void resize_to_height(sys::state& state, int32_t height);
	// Shows the scrollbar when the entries overflow the visible rows, and as many rows as are used.
	void update_rows(sys::state& state);
	// The height the outliner gives the list: the entries' rows, at most what fits above the
	// reserved space at the bottom of the screen; then the rows and the bottom image.
	void fit_to_entries(sys::state& state);

	message_result on_scroll(sys::state& state, int32_t x, int32_t y, float amount, sys::key_modifiers mods) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

} // namespace ui
