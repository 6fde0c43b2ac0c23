// The build-new-factory window.
#include "gui/windows/production/build_factory_window.hpp"

#include <algorithm>

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "gamerules/ai/factories.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/narrowing.hpp"
#include "descriptions/descriptions.hpp"
#include "gui/elements/gui_names.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/values/factory_values.hpp"
#include "gui/values/province_values.hpp"
#include "queries/modifier_values.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Fills the window in which the player picks a factory type and orders it built in a state. The
// listbox sorts the types with factory_type_order and shows them as rows; a click on a row sends a
// factory_type_selection up, which the window stores in selected before it updates its children.
// The children keep no copy of that choice but ask their parents for the type and the state
// through query_up. The build button then posts the construction command. One shared test of
// whether a type can be built decides the list order, the green mark and the disabled buttons.
bool buildable(sys::state const& state, dcon::nation_id p, dcon::state_instance_id s, dcon::factory_type_id t) {
	return s && t && command::can_begin_factory_building_construction(state, p, command::factory_building_data{s, t, 0, 0});
}

// The question starts at the parent, so the same text functions serve two places: a child of the
// window gets the selected type, while a child of a row is answered through that row. The result
// is null while nothing is selected.
dcon::factory_type_id type_of(sys::state& state, element& self) {
	return query_up<dcon::factory_type_id>(state, self.parent);
}
// Neither on_message method here answers this id itself; they pass the question on, so the state
// has to come from elsewhere in the parent chain. Callers must expect a null id.
dcon::state_instance_id state_of(sys::state& state, element& self) {
	return query_up<dcon::state_instance_id>(state, self.parent);
}

std::string type_name(sys::state& state, element& self) {
	auto const t = type_of(state, self);
	return t ? text::key_to_plain_string(state, state.container.factory_type.name[t]) : std::string();
}
// With no type this prints a money amount of zero, where the neighbouring texts for name, time and
// workforce become empty.
std::string type_cost(sys::state& state, element& self) {
	auto const t = type_of(state, self);
	return text::format_money(t ? factory_type_build_cost(state, state.local_player_nation, t) : 0.0f);
}
std::string type_time(sys::state& state, element& self) {
	auto const t = type_of(state, self);
	return t ? text::format_large_number(state.container.factory_type.construction_time[t]) + "d" : std::string();
}
// The amount is held within the range of a signed 64-bit integer before it is formatted, because
// converting a larger value directly would be undefined.
std::string type_output_amount(sys::state& state, element& self) {
	auto const t = type_of(state, self);
	return t ? text::format_large_number(narrowing::saturate(state.container.factory_type.output_amount[t], INT64_MIN, INT64_MAX))
			 : std::string();
}
std::string type_workforce(sys::state& state, element& self) {
	auto const t = type_of(state, self);
	return t ? text::format_large_number(state.container.factory_type.base_workforce[t]) : std::string();
}
// Money is stored in the nation's stockpiles under a commodity id of its own, so the treasury is
// read like a stock of goods. Without a player nation the text shows zero.
std::string player_treasury(sys::state& state, element&) {
	auto const p = state.local_player_nation;
	return text::format_money(p ? state.container.nation.stockpiles.get(p, economy::money) : 0.0f);
}

class factory_type_description_text : public key_multiline_text {
public:
	void on_update(sys::state& state) override {
		auto const t = type_of(state, *this);
		// The key is replaced before the base update runs, so the base works with the current
		// type. A null key takes the place of the old description when no type is chosen.
		text_key = t ? state.container.factory_type.description[t] : dcon::text_key{};
		key_multiline_text::on_update(state);
	}
};

// An input good of the chosen type by its slot.
class factory_type_input_icon : public image {
public:
	uint32_t slot = 0;
	dcon::commodity_id good;
	explicit factory_type_input_icon(uint32_t s) noexcept : slot(s) { }
	void on_update(sys::state& state) override {
		auto const t = type_of(state, *this);
		auto const& c = state.container;
		// The slot indexes the type's input array directly, so it must lie inside that array;
		// make_child accepts slot numbers up to 7. An unused slot gives a null good.
		good = t ? dcon::commodity_id::from_value(c.factory_type.inputs[t].commodity_type[slot])
				 : dcon::commodity_id{};
		// Frame 0 is just a filler for a null good, since render draws nothing in that case.
		frame = good ? int32_t(c.commodity.icon[good]) : 0;
	}
	void render(sys::state& state, int32_t x, int32_t y) override {
		if(good)
			image::render(state, x, y);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return good ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		if(good)
			text::add_line(state, contents, state.container.commodity.name[good]);
	}
};
class factory_type_input_amount_text : public simple_text {
public:
	uint32_t slot = 0;
	explicit factory_type_input_amount_text(uint32_t s) noexcept : slot(s) { }
	void on_update(sys::state& state) override {
		auto const t = type_of(state, *this);
		float const amount = t ? state.container.factory_type.inputs[t].commodity_amounts[slot] : 0.0f;
		// Unused slots hold no positive amount and get an empty text instead of "0.00". The
		// comparison is also false for a NaN, which therefore stays blank too.
		set_text(state, amount > 0.0f ? text::format_float(amount, 2) : std::string());
	}
};

class factory_type_select_button : public tinted_button {
public:
	void on_create(sys::state& state) override {
		tinted_button::on_create(state);
		// The button is made larger than its definition. The sum is done in int and capped before
		// the cast back to 16 bits: a width of 100 becomes (100 + 21) * 2 = 242, while 20000 would
		// give 40042 and is cut to 32767.
		base_data.size_x = int16_t(std::min((base_data.size_x + 21) * 2, int32_t(INT16_MAX)));
		base_data.size_y = int16_t(std::min(base_data.size_y + 5, int32_t(INT16_MAX)));
	}
	void on_update(sys::state& state) override {
		disabled = !buildable(state, state.local_player_nation, state_of(state, *this), type_of(state, *this));
		// The bool asked for here is the row's answer to whether its type is recommended in this
		// state: pale green for yes, white for no.
		color = query_up<bool>(state, parent) ? 0xC4FFC4u : 0xFFFFFFu;
	}
	void button_action(sys::state& state) override {
		// The message starts at the parent and climbs to build_factory_window::on_message, which
		// stores the type and refreshes the window. The button itself changes nothing.
		if(parent)
			(void)send_up(parent, state, factory_type_selection{type_of(state, *this)});
	}
	// Shift clicks select as a plain click does, so a player who holds shift for the build button
	// can still change the type.
	void button_shift_action(sys::state& state) override {
		button_action(state);
	}
	void button_shift_right_action(sys::state& state) override {
		button_action(state);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		factory_type_tooltip(state, contents, type_of(state, *this), state_of(state, *this), query_up<bool>(state, parent));
	}
};

class build_factory_cancel_button : public generic_close_button {
public:
	void button_shift_action(sys::state& state) override {
		button_action(state);
	}
	void button_shift_right_action(sys::state& state) override {
		button_action(state);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, "production_close_tooltip");
	}
};

// Pairs the element names of a row's definition with the functions that make them. The value_text
// functions find their type through the parent chain, so no entry needs to be told which row it
// belongs to.
constexpr child_row<factory_type_row> row_children[] = {
	{"bg", &child_of<factory_type_row, factory_type_select_button>},
	{"output", &child_of<factory_type_row, commodity_icon>},
	{"name", &child_of<factory_type_row, value_text<&type_name>>},
	{"total_build_cost", &child_of<factory_type_row, value_text<&type_cost>>},
	{"buildtime", &child_of<factory_type_row, value_text<&type_time>>},
};
static_assert(child_names_unique(row_children));

// The listbox entry differs from the others in that it is also tied to the window's list member.
// The numbered input elements are missing here because make_child recognises them by pattern.
constexpr child_row<build_factory_window> window_children[] = {
	{"bg", &child_of<build_factory_window, draggable_target>},
	{"state_name", &child_of<build_factory_window, state_name_text>},
	{"factory_type", &kept_child<build_factory_window, factory_type_listbox, &build_factory_window::list>},
	{"output", &child_of<build_factory_window, commodity_icon>},
	{"building_name", &child_of<build_factory_window, value_text<&type_name>>},
	{"output_amount", &child_of<build_factory_window, value_text<&type_output_amount>>},
	{"description_text", &child_of<build_factory_window, factory_type_description_text>},
	{"needed_workers_count", &child_of<build_factory_window, value_text<&type_workforce>>},
	{"current_funds_label", &child_of<build_factory_window, value_text<&player_treasury>>},
	{"total_price", &child_of<build_factory_window, value_text<&type_cost>>},
	{"build", &child_of<build_factory_window, build_factory_button>},
	{"cancel", &child_of<build_factory_window, build_factory_cancel_button>},
};
static_assert(child_names_unique(window_children));

} // namespace

void factory_type_order(sys::state const& state, dcon::nation_id player, dcon::state_instance_id s,
		std::vector<dcon::factory_type_id> const& recommended, std::vector<dcon::factory_type_id>& out) {
	// The output is emptied first, so it must not be the same vector as recommended. Three passes
	// then fill it. A type lands in one group: the second pass skips recommended ones and the
	// third takes those failing the test of the first two.
	out.clear();
	auto const& c = state.container;
	for(auto t : recommended) {
		if(buildable(state, player, s, t))
			out.push_back(t);
	}
	// The recommended list is searched for each buildable type. A recommended type that cannot be
	// built was left out above and is not added here either; it turns up in the last pass.
	for(auto t : c.factory_type_range()) {
		if(buildable(state, player, s, t) && std::find(recommended.begin(), recommended.end(), t) == recommended.end())
			out.push_back(t);
	}
	for(auto t : c.factory_type_range()) {
		if(!buildable(state, player, s, t))
			out.push_back(t);
	}
}

float factory_type_build_cost(sys::state const& state, dcon::nation_id player, dcon::factory_type_id t) noexcept {
	auto const& c = state.container;
	if(!player || !t)
		return 0.0f;
	// Both factors apply to the whole price. With a factory cost modifier of -0.1 and an
	// administrative efficiency of 0.6 this is 0.9 * 1.4 = 1.26, so 10 units of a good priced at 5
	// add 63 to the sum.
	float const f = (1.0f + nations::national_modifier(state, player, sys::national_mod_offsets::factory_cost)) *
		(2.0f - c.nation.administrative_efficiency[player]);
	auto const& costs = c.factory_type.construction_costs[t];
	float sum = 0.0f;
	for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
		auto const g = dcon::commodity_id::from_value(costs.commodity_type[i]);
		// Empty slots have a null good. The index is also compared with the number of commodities,
		// so an id beyond them is left out instead of reading past the price array.
		if(g && uint32_t(g.index()) < c.commodity_size())
			sum += c.commodity.current_price[g] * costs.commodity_amounts[i] * f;
	}
	return sum;
}

owned_element factory_type_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<factory_type_row>(row_children, *this, state, name, id);
}
void factory_type_row::on_update(sys::state& state) {
	// A row keeps its own copy of the recommendations, because on_message needs them later to
	// answer the select button's question about colour and tooltip.
	ai::get_desired_factory_types(state, state.local_player_nation, recommended);
}
message_result factory_type_row::on_message(sys::state& state, typed_payload& payload) {
	auto const& c = state.container;
	// Recommended: listed by the computer players' choice and buildable in the state.
	auto const recommended_here = [&] {
		// Being on the list is not enough: the type must also be buildable in the state asked for
		// now, so a recommended type loses its green mark where construction is refused.
		bool const listed = std::find(recommended.begin(), recommended.end(), content) != recommended.end();
		return bool(listed && buildable(state, state.local_player_nation, query_up<dcon::state_instance_id>(state, parent), content));
	};
	// Children of the row learn two things here, the output good of its type and the recommended
	// flag. Other payloads go on to the base row.
	if(answer(payload, content ? c.factory_type.output[content] : dcon::commodity_id{}) || answer(payload, recommended_here))
		return message_result::consumed;
	return listbox_row<dcon::factory_type_id>::on_message(state, payload);
}

void factory_type_listbox::on_update(sys::state& state) {
	// The steps depend on each other: the recommendations feed the ordering, the ordering fills
	// items, and update_rows then shows items. Updating the rows earlier would show the previous
	// list.
	ai::get_desired_factory_types(state, state.local_player_nation, recommended);
	factory_type_order(state, state.local_player_nation, query_up<dcon::state_instance_id>(state, parent), recommended, items);
	update_rows(state);
}

owned_element build_factory_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<build_factory_window>(window_children, *this, state, name, id))
		return made;
	// Inputs by slot, 0 to 7; any other number makes the default element.
	if(auto const slot = number_after_prefix(name, "input_", "_amount", 7))
		return make_element<factory_type_input_amount_text>(state, id, *slot);
	// This pattern is tried after the one ending in "_amount", so "input_3_amount" becomes the
	// amount text of slot 3 and "input_3" its icon.
	if(auto const slot = number_after_prefix(name, "input_", "", 7))
		return make_element<factory_type_input_icon>(state, id, *slot);
	return nullptr;
}

void build_factory_window::on_create(sys::state& state) {
	window::on_create(state);
	// The window starts hidden and stays so until something else shows it. Hiding comes after the
	// base creation has run.
	set_visible(state, false);
}

message_result build_factory_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* sel = payload.get<factory_type_selection>()) {
		// The new type has to be stored before the update is sent out, because the children ask
		// for it again while they update.
		selected = sel->type;
		dispatch_update(state);
		return message_result::consumed;
	}
	// With nothing selected the question is still answered, with a null type and a null good, and
	// the children show their empty form.
	if(answer(payload, dcon::factory_type_id(selected))
			|| answer(payload, selected ? state.container.factory_type.output[selected] : dcon::commodity_id{}))
		return message_result::consumed;
	return message_result::unseen;
}

void build_factory_button::on_update(sys::state& state) {
	disabled = !buildable(state, state.local_player_nation, state_of(state, *this), type_of(state, *this));
}
void build_factory_button::button_shift_action(sys::state& state) {
	auto const s = state_of(state, *this);
	auto const t = type_of(state, *this);
	// Just the ids are checked here; the disabled flag holds the result of the full test from the
	// last update. The final false marks a new factory, where the upgrade controls pass true.
	if(s && t)
		command::post::begin_factory_building_construction(state, state.local_player_nation, s, t, false);
}
// A plain click orders exactly what a shift click does and then hides the window. Shift therefore
// keeps it open for further orders.
void build_factory_button::button_action(sys::state& state) {
	button_shift_action(state);
	if(parent)
		parent->set_visible(state, false);
}
void build_factory_button::button_shift_right_action(sys::state& state) {
	auto const t = type_of(state, *this);
	// The states walked are those of the nation found through the parents, while the order is
	// given in the name of the local player. The two can differ when the player builds in another
	// nation.
	auto const n = query_up<dcon::nation_id>(state, parent);
	auto const p = state.local_player_nation;
	if(!t || !n)
		return;
	for(auto ownership : state.container.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		// States are tested one by one, so those that refuse the type are passed over and the rest
		// still get their order. The window stays open.
		if(buildable(state, p, s, t))
			command::post::begin_factory_building_construction(state, p, s, t, false);
	}
}
tooltip_behavior build_factory_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void build_factory_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "shift_to_hold_open");
}

void factory_type_tooltip(sys::state& state, text::layout_base& contents, dcon::factory_type_id t, dcon::state_instance_id s,
	bool recommended) {
	auto const& c = state.container;
	if(!t || !c.factory_type_is_valid(t))
		return;
	if(recommended)
		text::add_key_name_line(state, contents, "bramo_recommended_build");
	text::add_line_with_variable(state, contents, "bramo_factory_base_workforce", text::variable::x,
		int64_t(c.factory_type.base_workforce[t]));
	text::add_key_name_line(state, contents, "bramo_factory_inputs");
	auto const& inputs = c.factory_type.inputs[t];
	for(uint32_t k = 0; k < economy::commodity_set::set_size; ++k) {
		auto const g = dcon::commodity_id::from_value(inputs.commodity_type[k]);
		float const amount = inputs.commodity_amounts[k];
		// Written as a negated comparison so that a NaN amount is skipped together with zero and
		// negative ones.
		if(!g || !(amount > 0.0f))
			continue;
		float const price = c.commodity.current_price[g];
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::name, c.commodity.name[g]);
		text::add_to_substitution_map(map, text::variable::val, text::money{price});
		text::add_to_substitution_map(map, text::variable::need, text::fp_three_places{amount});
		// The cost is the current price times the amount for this input: 4 units at 2.5 show as
		// 10. No national factors enter here, unlike in factory_type_build_cost.
		text::add_to_substitution_map(map, text::variable::cost, text::money{price * amount});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "bramo_factory_input_item", map);
		contents.close_box(box);
	}
	// A state past the states there are has no owner to test the bonuses' conditions with.
	bool const valid_state = s && c.state_instance_is_valid(s);
	auto const owner = valid_state ? c.state_ownership.nation[s] : dcon::nation_id{};
	int32_t const primary = valid_state ? int32_t(s.index()) : -1;
	// An index of -1 stands for a missing state or owner. The condition texts are still written
	// with it, but the conditions are not evaluated.
	int32_t const this_slot = owner ? int32_t(owner.index()) : -1;
	float total = 0.0f;
	auto const& conditions = c.factory_type.bonus_trigger[t];
	auto const& amounts = c.factory_type.bonus_amount[t];
	for(uint32_t k = 0; k < sys::max_factory_bonuses; ++k) {
		if(!conditions[k])
			continue;
		// The amount and the condition of a bonus are listed whether or not it is met; the total
		// below takes in the met ones alone.
		text::add_line_with_variable(state, contents, "bramo_factory_bonus", text::variable::x, text::fp_three_places{amounts[k]});
		if(primary >= 0 && this_slot >= 0 && trigger::evaluate(state, conditions[k], primary, this_slot, -1))
			total -= amounts[k];
		trigger_description(state, contents, conditions[k], primary, this_slot, -1);
	}
	text::add_line_with_variable(state, contents, "bramo_factory_total_bonus", text::variable::x, text::fp_three_places{total});
}

} // namespace ui
