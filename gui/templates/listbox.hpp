// The list template: a fixed set of row elements, made once from a named GUI definition as many as
// the list's height holds, showing a window onto a vector of items; a slider picks the first item
// shown, and each row is told its item by a typed message only when the item it holds differs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/framework/typed_payload.hpp"

namespace ui {

// Draws a list's background sprite over its box; nothing for a definition that is no list, names
// no sprite or names one past the sprites, or whose texture is not there.
void render_listbox_background(sys::state& state, element const& list, int32_t x, int32_t y);

// Carries one item from a list to a row: distinct from a query of the item itself.
template<typename Item>
struct new_row_content {
	Item item{};
};

// Hands an item to an element as its new content: offered to the element, then up from its
// parent unless the element consumes it (nobody has to). The lists send their rows new items
// through it, and the boxes that hand their items over by message through the helper below.
template<typename Item>
message_result send_row_content(sys::state& state, element* row, Item const& item) {
	if(!row)
		return message_result::unseen;
	return send_up(row, state, new_row_content<Item>{item});
}

// A box's sub-element given its item by message: the content, then the sub-element's update
// (a row that takes the message has refreshed itself once already). For the update_subelement of
// the overlapping boxes whose sub-elements are windows holding their item.
template<typename Item>
void update_subelement_by_content(sys::state& state, element& sub, Item const& item) {
	(void)send_row_content(state, &sub, item);
	sub.dispatch_update(state);
}

// When a row's item needs new content. Plain values compare by value (a float NaN never equals);
// records define their own equality next to them.
template<typename Item>
bool row_items_equal(Item const& a, Item const& b) {
	return a == b;
}
// A chat line: sender, target and text.
inline bool row_items_equal(chat_message const& a, chat_message const& b) {
	return a.source == b.source && a.target == b.target && a.body == b.body;
}

// A 16-bit id with the kind of object it names; kind 255 is the empty entry and carries no id.
inline constexpr uint8_t no_alternative = 255;
struct alternative_entry {
	uint16_t id = 0;
	uint8_t alternative = 0;
	friend bool operator==(alternative_entry const& a, alternative_entry const& b) noexcept {
		return a.alternative == b.alternative && (a.alternative == no_alternative || a.id == b.id);
	}
};
// The military window's lists: an army or navy (alternative 0), a regiment (1) or ship (2) in the making.
struct army_list_entry : alternative_entry { };
struct navy_list_entry : alternative_entry { };

// A legend line: the key and its share; a NaN share always counts as changed.
template<typename Key>
struct legend_entry {
	Key key{};
	float share = 0.0f;
	friend bool operator==(legend_entry const& a, legend_entry const& b) noexcept {
		return a.key == b.key && a.share == b.share;
	}
};

// The usual row: a window holding its item, which answers its children's queries of the item.
template<typename Item>
class listbox_row : public window {
public:
	Item content{};

	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(answer(payload, Item(content)))
			return message_result::consumed;
		if(auto* fresh = payload.get<new_row_content<Item>>()) {
			content = fresh->item;
			dispatch_update(state);
			return message_result::consumed;
		}
		return message_result::unseen;
	}
};

// A button used as a row; new content calls on_content_changed instead of an update.
template<typename Item>
class listbox_button_row : public button {
public:
	Item content{};

	virtual void on_content_changed(sys::state&) { }

	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(answer(payload, Item(content)))
			return message_result::consumed;
		if(auto* fresh = payload.get<new_row_content<Item>>()) {
			content = fresh->item;
			on_content_changed(state);
			return message_result::consumed;
		}
		return message_result::unseen;
	}
};

template<typename Row, typename Item>
class listbox;

// The list's slider: steps by 1 whatever its definition says; a change refreshes the list's rows.
template<typename Row, typename Item>
class listbox_slider : public scrollbar {
public:
	void on_create(sys::state& state) override {
		base_data.data.scrollbar.scrollbar_flags = uint8_t(base_data.data.scrollbar.scrollbar_flags & ~step_size_mask);
		scrollbar::on_create(state);
	}
	void on_value_change(sys::state& state, int32_t) override {
		if(auto* list = dynamic_cast<listbox<Row, Item>*>(parent))
			list->update_rows(state);
	}
};

template<typename Row, typename Item>
class listbox : public container {
public:
	std::vector<Row*> rows;
	listbox_slider<Row, Item>* slider = nullptr;
	std::vector<Item> items;

	// The GUI name of the definition every row is made from.
	virtual std::string_view row_definition_name() = 0;

	// Rows while another fits (at least one; none for a negative height or a missing row
	// definition), then the slider along the right edge, then the rows are matched to the items.
	void on_create(sys::state& state) override {
		int32_t const height = base_data.size_y;
		if(height >= 0) {
			auto const row_id = definition_or_report(state, row_definition_name());
			int32_t sum = 0;
			while(row_id) {
				auto row = make_element<Row>(state, row_id);
				if(!row)
					break;
				fit_stand_in_sizes_to_row(state, *row);
				int32_t const y0 = row->base_data.position_y;
				int32_t const h = row->base_data.size_y;
				row->base_data.position_y = int16_t(std::clamp(y0 + sum, int32_t(INT16_MIN), int32_t(INT16_MAX)));
				row->parent = this;
				rows.push_back(row.get());
				add_child_to_front(std::move(row));
				// A row that takes no room would be made forever: one is all such a list gets.
				if(y0 + h <= 0)
					break;
				sum += y0 + h;
				if(!(sum + h <= height))
					break;
			}
		}
		if(auto const slider_id = definition_or_report(state, "standardlistbox_slider")) {
			if(auto made = make_element<listbox_slider<Row, Item>>(state, slider_id)) {
				slider = made.get();
				made->parent = this;
				add_child_to_front(std::move(made));
				slider->fit_to_parent();
			}
		}
		update_rows(state);
	}

	// Row k shows item first + k; a row is sent its item only when it holds another.
	void update_rows(sys::state& state) {
		int32_t const overflow = int32_t(items.size()) - int32_t(rows.size());
		int32_t const offset = slider ? slider->raw_value : 0;
		int32_t first = 0;
		if(overflow > 0) {
			if(slider) {
				slider->change_settings(state, scrollbar_settings{0, overflow, 0, 0, false});
				slider->set_visible(state, true);
				first = std::clamp(offset, 0, overflow);
			}
		} else if(slider) {
			slider->set_visible(state, false);
		}
		for(size_t k = 0; k < rows.size(); ++k) {
			Row* row = rows[k];
			size_t const i = size_t(first) + k;
			if(i >= items.size()) {
				row->set_visible(state, false);
				continue;
			}
			typed_payload query(Item{});
			(void)send_up(row, state, query);
			Item const* held = query.get<Item>();
			if(held && row_items_equal(*held, items[i])) {
				row->set_visible(state, true);
				continue;
			}
			(void)send_row_content(state, row, items[i]);
			if(row->is_visible())
				row->dispatch_update(state);
			else
				row->set_visible(state, true);
		}
		place_rows(state);
	}
	// After the rows took their items: a list whose rows change height with them places them again.
	virtual void place_rows(sys::state&) { }

	// One item per wheel event, toward the start for a positive or zero amount.
	message_result on_scroll(sys::state& state, int32_t, int32_t, float amount, sys::key_modifiers) override {
		if(!can_scroll())
			return message_result::unseen;
		slider->update_raw_value(state, slider->raw_value + (amount < 0.0f ? 1 : -1));
		state.ui_data.last_tooltip_element = nullptr;
		update_rows(state);
		return message_result::consumed;
	}

	// The wheel when there is something to scroll; a click on a shown row that none of the row's
	// elements takes is the list's, so that it never reaches the map beneath.
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe == mouse_probe::scroll)
			return can_scroll() ? message_result::consumed : message_result::unseen;
		return probe == mouse_probe::click && on_shown_row(state, x, y) ? message_result::consumed
																			: message_result::unseen;
	}

	void render(sys::state& state, int32_t x, int32_t y) override {
		render_listbox_background(state, *this, x, y);
	}

private:
	bool can_scroll() const noexcept {
		return slider && items.size() > rows.size();
	}
	bool on_shown_row(sys::state& state, int32_t x, int32_t y) {
		for(Row* row : rows) {
			if(!row->is_visible())
				continue;
			auto const at = child_position(state, *this, *row);
			if(x >= at.x && y >= at.y && x < at.x + row->base_data.size_x && y < at.y + row->base_data.size_y)
				return true;
		}
		return false;
	}
};

// The ring's filled slots from the next one to be written (the oldest) round to the newest, the
// newest `keep` of them.
void fill_chat_items(sys::state const& state, std::vector<chat_message>& out, size_t keep);

} // namespace ui
