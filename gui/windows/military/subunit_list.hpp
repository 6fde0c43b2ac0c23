// The list of a unit's regiments or ships in the unit details window, its rows, and the row elements
// that the reorganisation window's rows show too (they ask their ancestors for the subunit).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/elements/turned_bars.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

template<typename U>
class subunit_row : public listbox_row<U> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// T is the unit (army or navy), its subunits regiments or ships.
template<typename T>
struct subunit_of;
template<>
struct subunit_of<dcon::army_id> {
	using type = dcon::regiment_id;
};
template<>
struct subunit_of<dcon::navy_id> {
	using type = dcon::ship_id;
};

template<typename T>
class subunit_list : public listbox<subunit_row<typename subunit_of<T>::type>, typename subunit_of<T>::type> {
public:
	std::string_view row_definition_name() override {
		return "subunit_entry";
	}
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

// The subunits in the list's order: larger unit type ids first, untyped last, then by id.
void sort_subunits(sys::state const& state, std::vector<dcon::regiment_id>& items);
void sort_subunits(sys::state const& state, std::vector<dcon::ship_id>& items);

template<typename U>
class subunit_type_icon : public image {
public:
	void on_update(sys::state& state) override;
};
template<typename U>
class subunit_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
template<typename U>
class subunit_type_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class regiment_men_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class ship_strength_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class regiment_pop_icon : public tinted_image {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void on_update(sys::state& state) override;
};
template<typename U>
class subunit_experience_icon : public image {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void on_update(sys::state& state) override;
};
template<typename U>
class subunit_org_bar : public turned_progress_bar {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void on_update(sys::state& state) override;
};
template<typename U>
class subunit_strength_bar : public turned_progress_bar {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void on_update(sys::state& state) override;
};

// The men a regiment's army gets back a day: 0 in battle, aboard or retreating.
float regiment_reinforcement_rate(sys::state const& state, dcon::regiment_id regiment) noexcept;
// The experience icon's frame, 0 to 10.
int32_t experience_frame(float experience) noexcept;
// The colour of an organisation or strength share: green at 0.9 or more, red below 0.5, else yellow.
text::text_colour share_colour(float share) noexcept;

} // namespace ui
