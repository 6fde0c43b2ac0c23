// The outliner's list: the row identity protocol, scrolling, showing rows and the resize.
#include "gui/templates/outliner_list.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

namespace {

// Clamps before narrowing, so 40000 becomes 32767 instead of wrapping to a negative position.
int16_t to_i16(int64_t v) noexcept {
	return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

void notifying_scrollbar::on_create(sys::state& state) {
	// Its value is a row index, so it steps by whole rows whatever the definition says.
	base_data.data.scrollbar.scrollbar_flags = uint8_t(base_data.data.scrollbar.scrollbar_flags & ~step_size_mask);
	scrollbar::on_create(state);
}

// Starts at the parent, so the list receives the notice and refreshes itself; the new value is not
// sent, as the list reads raw_value.
void notifying_scrollbar::on_value_change(sys::state& state, int32_t) {
	if(parent)
		(void)send_up(parent, state, list_scrolled_notice{});
}

// Whatever message reaches the row, it first tells the list which row is asking, then leaves the
// message unseen so that it can travel on to the list. The list answers an outliner_item query
// from the index this notice set, so the notice has to go first.
message_result pulling_row::on_message(sys::state& state, typed_payload&) {
	if(parent)
		(void)send_up(parent, state, row_identity_notice{this});
	return message_result::unseen;
}

owned_element outliner_list::make_row(sys::state& state) {
	auto const id = definition_or_report(state, "outliner_entry");
	if(!id)
		return nullptr;
	return make_element<pulling_row>(state, id);
}

void outliner_list::on_create(sys::state& state) {
	if(auto const id = definition_or_report(state, "standardlistbox_slider")) {
		if(auto made = make_element<notifying_scrollbar>(state, id)) {
			scrollbar = made.get();
			made->parent = this;
			add_child_to_back(std::move(made));
		}
	}
	// One row has to exist before resize_to_height, because the pitch is measured on the first
	// row; without it the list would stay at height 0.
	if(auto row = make_row(state)) {
		rows.push_back(row.get());
		row->parent = this;
		add_child_to_back(std::move(row));
	}
	resize_to_height(state, base_data.size_y);
	if(auto const id = definition_or_report(state, "outliner_bottom")) {
		if(auto made = make_element<image>(state, id)) {
			bottom = made.get();
			made->parent = this;
			made->set_visible(state, true);
			add_child_to_back(std::move(made));
		}
	}
}

// The entries are filled first, since both the height and the number of shown rows follow from
// their count.
void outliner_list::on_update(sys::state& state) {
	fill_entries(state);
	fit_to_entries(state);
}

// The first row keeps its defined position, so its top offset counts toward the spacing: offset 3
// and height 20 give a pitch of 23.
int32_t outliner_list::row_pitch() const noexcept {
	if(rows.empty())
		return 0;
	return int32_t(rows.front()->base_data.position_y) + int32_t(rows.front()->base_data.size_y);
}

void outliner_list::resize_to_height(sys::state& state, int32_t height) {
	int32_t const pitch = row_pitch();
	height = std::max(height, 0);
	if(pitch <= 0) {
		// A row that takes no room can neither be stacked nor counted.
		visible_rows = 0;
		base_data.size_y = 0;
		return;
	}
	int64_t covered = int64_t(pitch) * int64_t(rows.size());
	// Negative when the list shrinks, so nothing is made and the surplus rows are kept for later.
	// With pitch 20, 2 rows and height 105, covered is 40 and extra is 3: 5 rows, and a list
	// height of 100.
	int64_t const extra = (int64_t(height) - covered) / pitch;
	for(int64_t n = 0; n < extra; ++n) {
		auto row = make_row(state);
		if(!row)
			break;
		row->base_data.position_y = to_i16(int64_t(row->base_data.position_y) + covered);
		rows.push_back(row.get());
		row->parent = this;
		add_child_to_back(std::move(row));
		covered += pitch;
	}
	visible_rows = height / pitch;
	base_data.size_y = to_i16(int64_t(visible_rows) * pitch);
	if(visible_rows != 0 && scrollbar) {
		// The width is narrowed only while the scrollbar fits itself to its parent, then restored,
		// so the inset shifts the bar and not the list.
		int16_t const width = base_data.size_x;
		if(scrollbar_inset)
			base_data.size_x = to_i16(int32_t(width) - outliner_scrollbar_inset);
		scrollbar->fit_to_parent();
		base_data.size_x = width;
	}
}

void outliner_list::update_rows(sys::state& state) {
	// Also the last scroll offset: 30 entries in 12 visible rows give 18, where the rows show
	// entries 18 to 29.
	int32_t const surplus = int32_t(entries.size()) - visible_rows;
	int32_t shown = 0;
	if(surplus > 0) {
		if(scrollbar) {
			scrollbar->change_settings(state, scrollbar_settings{0, surplus, 0, 0, false});
			scrollbar->set_visible(state, true);
		}
		shown = visible_rows;
	} else {
		if(scrollbar) {
			scrollbar->set_visible(state, false);
			// Without this, an offset left from a longer list would still be added to the row
			// index and the first entries would be skipped.
			scrollbar->update_raw_value(state, 0);
		}
		shown = int32_t(entries.size());
	}
	// Runs over all rows, as there can be more of them than visible_rows after the list has
	// shrunk.
	for(size_t i = 0; i < rows.size(); ++i)
		rows[i]->set_visible(state, int64_t(i) < int64_t(shown));
}

void outliner_list::fit_to_entries(sys::state& state) {
	int32_t const pitch = row_pitch();
	if(pitch <= 0) {
		resize_to_height(state, 0);
	} else {
		int32_t const root_height = state.ui_data.root ? state.ui_data.root->base_data.size_y : 0;
		int32_t const available =
				std::max(root_height - int32_t(absolute_position(state, *this).y) - outliner_reserved_height, 0);
		int64_t const wanted = int64_t(pitch) * int64_t(entries.size());
		// Takes the height of the entries if they fit, else as many whole rows as there is room
		// for. With pitch 20 and 250 available, 10 entries get 200, while 15 would want 300 and
		// get 12 rows, 240.
		if(wanted < available) {
			if(int64_t(entries.size()) != visible_rows)
				resize_to_height(state, int32_t(wanted));
		} else if(visible_rows != available / pitch) {
			resize_to_height(state, pitch * (available / pitch));
		}
	}
	update_rows(state);
	// Placed last, because the resize above may have changed the height it hangs from.
	if(bottom)
		bottom->base_data.position_y = base_data.size_y;
}

message_result outliner_list::on_scroll(sys::state& state, int32_t, int32_t, float amount, sys::key_modifiers) {
	if(int64_t(entries.size()) <= int64_t(visible_rows))
		return message_result::unseen;
	// A negative amount moves one entry toward the end, any other amount one toward the start.
	if(scrollbar)
		scrollbar->update_raw_value(state, scrollbar->raw_value + (amount < 0.0f ? 1 : -1));
	dispatch_update(state);
	return message_result::consumed;
}

message_result outliner_list::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<list_scrolled_notice>()) {
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto const* notice = payload.get<row_identity_notice>()) {
		auto const found = std::find(rows.begin(), rows.end(), notice->row);
		// An entry index, not a row index: offset 5 and the third row give 7. A row that is not in
		// the list gives -1, which the query below leaves unanswered.
		current_index = found == rows.end() ? -1 : (scrollbar ? scrollbar->raw_value : 0) + int32_t(found - rows.begin());
		return message_result::consumed;
	}
	if(payload.holds<outliner_item>()) {
		if(current_index >= 0 && size_t(current_index) < entries.size())
			payload.assign<outliner_item>(outliner_item(entries[size_t(current_index)]));
		// Consumed even without a matching entry; the payload then keeps the item it came with,
		// and the query goes no further up.
		return message_result::consumed;
	}
	return message_result::unseen;
}

message_result outliner_list::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	// Claims the wheel under the same condition as on_scroll, so a list that shows all its entries
	// leaves it to others.
	return probe == mouse_probe::scroll && int64_t(entries.size()) > int64_t(visible_rows) ? message_result::consumed
																																												 : message_result::unseen;
}

void outliner_list::render(sys::state& state, int32_t x, int32_t y) {
	render_listbox_background(state, *this, x, y);
}

} // namespace ui
