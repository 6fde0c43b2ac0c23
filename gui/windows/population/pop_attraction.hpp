// The legend titles of the pop details panel's ideology and issue charts: the name, and a tooltip
// on how strongly the panel's pop is drawn to that ideology or issue option.
#pragma once

#include "core/data_container_ids.hpp"
#include "gui/templates/legend.hpp"

namespace ui {

// The attraction lines for the pop; nothing without a pop or a key.
void ideology_attraction_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::pop_id p, dcon::ideology_id i);
void issue_attraction_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::pop_id p, dcon::issue_option_id o);
// Whether the option can draw the pop's nation's pops at all (the tooltip's own test).
[[nodiscard]] bool issue_option_open_to_pops(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o);

template<typename Key>
class pop_attraction_title : public legend_title<Key> {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override {
		return query_up<dcon::pop_id>(state, this->parent) ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = query_up<dcon::pop_id>(state, this->parent);
		auto const k = query_up<Key>(state, this->parent);
		if constexpr(std::is_same_v<Key, dcon::ideology_id>)
			ideology_attraction_tooltip(state, contents, p, k);
		else
			issue_attraction_tooltip(state, contents, p, k);
	}
};

// A legend row whose title explains the attraction (ideologies and issue options); any other key's
// row is the plain one.
template<typename Key>
class pop_detail_legend_item : public pop_legend_item<Key> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if constexpr(std::is_same_v<Key, dcon::ideology_id> || std::is_same_v<Key, dcon::issue_option_id>) {
			if(name == "legend_title")
				return make_element<pop_attraction_title<Key>>(state, id);
		}
		return pop_legend_item<Key>::make_child(state, name, id);
	}
};

} // namespace ui
