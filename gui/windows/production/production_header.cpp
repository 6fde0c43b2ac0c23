// The production window's header: the goods filter, the bulk subsidy buttons, the show-empty switch
// and the state list's sort buttons, with the column buttons of the factory pop types.
#include "gui/windows/production/production_header.hpp"

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "gui/elements/bool_setting.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/values/factory_values.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// A mask for one bit of the nation's combined_issue_rules, tested in may_subsidise.
constexpr uint32_t can_subsidise_rule = 0x20;
constexpr int32_t entries_per_row = 24;
constexpr int32_t entry_step_x = 31;
constexpr int32_t entry_step_y = 30;

// Asks the elements above whether a good is shown, by sending a query that starts as not shown and
// reading the same payload back. If nothing answers, the good therefore counts as hidden. The good
// travels as a raw id value in eight bits, as it does in commodity_filter_toggle.
bool good_shown(sys::state& state, element& self, dcon::commodity_id c) {
	typed_payload q(commodity_filter_query{uint8_t(c.value), false});
	(void)send_up(&self, state, q);
	auto const* a = q.get<commodity_filter_query>();
	return a && a->shown;
}

bool may_subsidise(sys::state const& state) {
	auto const n = state.local_player_nation;
	return n && (state.container.nation.combined_issue_rules[n] & can_subsidise_rule) != 0;
}

// White leaves the button's own colours untouched. Only the red-green blind modes and
// achromatopsia get a tint, with a different one for each of the two buttons so that they can be
// told apart.
uint32_t subsidy_tint(sys::state const& state, bool subsidise) {
	auto const mode = state.user_settings.color_blind_mode;
	if(sys::red_green_blind(mode))
		return subsidise ? 0x4D9672u : 0xFF64FFu;
	if(mode == sys::colour_blind_mode::achromatopsia)
		return subsidise ? 0x808080u : 0xC4C4C4u;
	return 0xFFFFFFu;
}

} // namespace

// Posts one command for each of the player's factories whose subsidy differs from the wanted
// setting and whose output good passes the filter. The asker matters because good_shown sends its
// query upwards from that element, so it must sit below the element that holds the filter.
void post_subsidies(sys::state& state, element& asker, bool subsidise) {
	auto const& c = state.container;
	auto const n = state.local_player_nation;
	if(!n)
		return;
	for(auto po : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(po);
		for(auto fl : c.factory_location_of_province(p)) {
			auto const f = dcon::factory_id(fl);
			// Factories already in the wanted state need no command, and this cheap test also
			// spares them the filter query.
			if(c.factory.subsidized.get(f) == subsidise)
				continue;
			if(!good_shown(state, asker, c.factory_type.output[c.factory.building_type[f]]))
				continue;
			// The command sets priority and subsidy together, so the present priority is packed
			// and sent back to keep it: high gives 2, low gives 1, neither gives 0.
			uint8_t const priority = uint8_t((c.factory.priority_high.get(f) ? 2 : 0) + (c.factory.priority_low.get(f) ? 1 : 0));
			command::post::change_factory_settings(state, n, f, priority, subsidise);
		}
	}
}

void subsidy_all_button::on_update(sys::state& state) {
	// The rule is read again on every update, so a change in the nation's rules enables or
	// disables the button without rebuilding the window.
	disabled = !may_subsidise(state);
	color = subsidy_tint(state, subsidise);
}
void subsidy_all_button::button_action(sys::state& state) {
	post_subsidies(state, *this, subsidise);
}
tooltip_behavior subsidy_all_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void subsidy_all_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, subsidise ? "subsidize_all_tooltip" : "unsubsidize_all_tooltip");
	// The reasons are added only while subsidies are not allowed. The unsubsidise button gets one
	// more line than the subsidise button, placed before the shared explanation.
	if(!may_subsidise(state)) {
		if(!subsidise)
			text::add_condition_line(state, contents, "production_not_allowed_to_subsidise_tooltip", false);
		text::add_condition_line(state, contents, "cant_subsidize_explanation", false);
	}
}

// One message for every good: a toggle per good refreshed the whole window once per good.
void goods_selection_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, commodity_filter_set_all{show});
}
tooltip_behavior goods_selection_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void goods_selection_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, show ? "production_select_all_tooltip" : "production_deselect_all_tooltip");
}

void show_empty_states_button::on_update(sys::state& state) {
	// The button keeps no copy of the setting but asks for it from above, so its text follows the
	// setting even when something else changes it. The text names what a press will do: it offers
	// to hide while empty states are shown.
	bool const shown = query_up<bool>(state, parent);
	set_button_text(state,
		text::key_name_to_plain_string(state, shown ? "production_hide_empty_states" : "production_show_empty_states"));
}
void show_empty_states_button::button_action(sys::state& state) {
	// The current value is queried again at the press, and its opposite is sent up as the new
	// setting.
	bool const shown = query_up<bool>(state, parent);
	if(parent)
		(void)send_up(parent, state, bool_setting{!shown});
}
tooltip_behavior show_empty_states_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void show_empty_states_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "production_show_empty_tooltip");
}

// The button does no sorting itself; it sends its order upwards and leaves the handling to an
// element above.
void production_sort_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, production_sort_order{order});
}
tooltip_behavior production_sort_button::tooltip_kind(sys::state&) {
	// An empty tooltip key means no tooltip at all, so fill_tooltip is meant to run only with a
	// key to look up.
	return tooltip.empty() ? tooltip_behavior::no_tooltip : tooltip_behavior::rebuilt_after_updates;
}
void production_sort_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, tooltip);
}

// ---- the goods filter ----

namespace {

// The filter button shows or hides its entry's good.
void toggle_goods_filter(sys::state& state, element& self) {
	// The good comes from the goods_filter_entry around the button, which answers the query in
	// on_message. The toggle then starts at that entry, which does not handle it and returns
	// unseen.
	auto const c = query_up<dcon::commodity_id>(state, self.parent);
	if(c && self.parent)
		(void)send_up(self.parent, state, commodity_filter_toggle{uint8_t(c.value)});
}
void goods_filter_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	auto const c = query_up<dcon::commodity_id>(state, self.parent);
	if(!c)
		return;
	// The goods variable in the text is filled with the commodity's name key, so the box is opened
	// only after the null check above.
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_with_variable_to_box(state, contents, box, "production_toggle_filter_tooltip",
		text::variable::goods, state.container.commodity.name[c]);
	contents.close_box(box);
}

class goods_filter_state_image : public image {
public:
	void on_update(sys::state& state) override {
		auto const c = query_up<dcon::commodity_id>(state, parent);
		// Frame 1 marks a good that is shown and frame 0 one that is hidden; a null good is never
		// queried and gets frame 0.
		frame = c && good_shown(state, *this, c) ? 1 : 0;
	}
};

constexpr child_row<goods_filter_entry> entry_children[] = {
	{"filter_button", &action_child<goods_filter_entry, toggle_goods_filter, nullptr, goods_filter_tooltip>},
	{"filter_enabled", &child_of<goods_filter_entry, goods_filter_state_image>},
	{"goods_type", &child_of<goods_filter_entry, commodity_icon>},
};
static_assert(child_names_unique(entry_children));

} // namespace

owned_element goods_filter_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<goods_filter_entry>(entry_children, *this, state, name, id);
}
// Answers only the question of which good this is. Filter queries and toggles come back unseen, so
// they are left for the elements that hold the filter.
message_result goods_filter_entry::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, dcon::commodity_id(commodity)))
		return message_result::consumed;
	return message_result::unseen;
}

// Builds the entries once, at creation, in commodity order and only for goods that some factory
// type produces. Without the template definition the grid stays empty.
void goods_filter_grid::on_create(sys::state& state) {
	window::on_create(state);
	auto const id = definition_or_report(state, "goods_filter_template");
	if(!id)
		return;
	auto const& c = state.container;
	int32_t n = 0;
	for(uint32_t i = 0; i < c.commodity_size(); ++i) {
		auto const good = dcon::commodity_id::from_index(i);
		bool made_by_a_factory = false;
		// The scan ends at the first factory type with this output, so a good made by several
		// types still gets a single entry.
		for(uint32_t t = 0; t < c.factory_type_size() && !made_by_a_factory; ++t)
			made_by_a_factory = c.factory_type.output[dcon::factory_type_id::from_index(t)] == good;
		if(!made_by_a_factory)
			continue;
		auto entry = make_element<goods_filter_entry>(state, id);
		if(!entry)
			break;
		entry->commodity = good;
		// Position follows n, the count of entries placed, rather than the commodity index, so
		// skipped goods leave no holes. For n = 25 the column is 1 and the row is 1, giving x 31
		// and y 30. The y value is capped so that the narrowing to 16 bits cannot wrap.
		entry->base_data.position_x = int16_t((n % entries_per_row) * entry_step_x);
		entry->base_data.position_y = int16_t(std::min((n / entries_per_row) * entry_step_y, int32_t(INT16_MAX)));
		entry->parent = this;
		// The plain pointer is recorded before the move, since entry is empty once ownership has
		// passed to the child list.
		entries.push_back(entry.get());
		add_child_to_back(std::move(entry));
		++n;
	}
}

// ---- the header windows ----

namespace {

template<bool Subsidise>
owned_element subsidy_child(factory_buttons_window&, sys::state& state, element_definition_id id) {
	return make_element<subsidy_all_button>(state, id, Subsidise);
}
template<bool Show>
owned_element selection_child(factory_buttons_window&, sys::state& state, element_definition_id id) {
	return make_element<goods_selection_button>(state, id, Show);
}
template<production_order Order>
owned_element sort_child(factory_buttons_window&, sys::state& state, element_definition_id id) {
	// Indexed by the numeric value of Order, so the entries must keep the order of the
	// production_order enumerators. An empty string gives a button without a tooltip.
	static constexpr std::string_view tooltips[] = {"sort_by_name", "sort_by_factories", "", "", "", "sort_by_infrastructure",
		"sort_by_focus"};
	return make_element<production_sort_button>(state, id, Order, tooltips[size_t(Order)]);
}

constexpr child_row<factory_buttons_window> header_children[] = {
	{"prod_subsidize_all", &subsidy_child<true>},
	{"prod_unsubsidize_all", &subsidy_child<false>},
	{"prod_open_all_factories", &child_of<factory_buttons_window, invisible_element>},
	{"prod_close_all_factories", &child_of<factory_buttons_window, invisible_element>},
	{"select_all", &selection_child<true>},
	{"deselect_all", &selection_child<false>},
	{"show_empty_states", &child_of<factory_buttons_window, show_empty_states_button>},
	{"sort_by_name", &sort_child<production_order::name>},
	{"sort_by_factories", &sort_child<production_order::factories>},
	{"sort_by_infra", &sort_child<production_order::railroads>},
	{"sort_by_focus", &sort_child<production_order::focus>},
	{"filter_bounds", &kept_child<factory_buttons_window, goods_filter_grid, &factory_buttons_window::grid>},
};
static_assert(child_names_unique(header_children));

} // namespace

owned_element factory_buttons_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<factory_buttons_window>(header_children, *this, state, name, id);
}

// Creates one sort button for each factory pop type and leaves the window hidden until something
// else shows it. The buttons differ in order, tooltip and label but share one template.
void pop_sort_buttons_window::on_create(sys::state& state) {
	window::on_create(state);
	auto const* offset = definition_of(state, definition_or_report(state, "sort_by_pop_template_offset"));
	auto const id = definition_or_report(state, "sort_by_pop_template");
	// Only the position of the offset definition is used: x is the step between columns and y is
	// common to all. If it is absent, both are 0 and the buttons lie on top of one another.
	int32_t const x = offset ? offset->position_x : 0;
	int16_t const y = offset ? offset->position_y : 0;
	auto const& cd = state.culture_definitions;
	struct column {
		dcon::pop_type_id type;
		std::string_view tooltip;
		production_order order;
	};
	column const columns[] = {{cd.primary_factory_worker, "sort_by_unemployed_workers", production_order::primary_workers},
		{cd.secondary_factory_worker, "sort_by_unemployed_workers", production_order::secondary_workers},
		{cd.capitalists, "sort_by_capitalists", production_order::capitalists}};
	// A missing template gives no buttons, and a failed creation ends the loop while keeping those
	// already made.
	for(int32_t k = 0; id && k < 3; ++k) {
		auto made = make_element<production_sort_button>(state, id, columns[k].order, columns[k].tooltip);
		if(!made)
			break;
		// The first button sits at 0, the second at x and the third at twice x. The product is
		// computed in 32 bits and clamped before narrowing: a step of 20000 would put the third at
		// 40000, which becomes 32767.
		made->base_data.position_x = int16_t(std::clamp(k * x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->base_data.position_y = y;
		// A null pop type has no name to read, so its button keeps its place and order but gets no
		// label.
		if(columns[k].type)
			made->set_button_text(state, text::key_to_plain_string(state, state.container.pop_type.name[columns[k].type]));
		made->parent = this;
		buttons.push_back(made.get());
		add_child_to_back(std::move(made));
	}
	set_visible(state, false);
}

} // namespace ui
