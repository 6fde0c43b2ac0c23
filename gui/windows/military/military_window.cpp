// The military window: its mobilisation controls and national military values; the leader list and
// the unit lists it holds are in their own files.
#include "gui/windows/military/military_window.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "commands/units.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/units.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

using nmod = sys::national_mod_offsets;

// Does not test n itself; the callers establish a live nation first.
float value_of(sys::state const& state, dcon::nation_id n, nmod m) noexcept {
	return nations::national_modifier(state, n, m);
}

// Null is tested first, so nation_is_valid is asked only about ids that name something.
bool live_nation(sys::state const& state, dcon::nation_id n) noexcept {
	return n && state.container.nation_is_valid(n);
}

// Float to integer towards zero, saturated; NaN gives 0.
int64_t truncated(float v) noexcept {
	// NaN is the one value that differs from itself. It has to leave here, because clamp would
	// pass it on and converting it to an integer is undefined.
	if(!(v == v))
		return 0;
	// The bounds lie just inside the 64-bit range of about 9.22e18, so the cast is defined even
	// for infinities.
	return int64_t(std::clamp(v, -9.0e18f, 9.0e18f));
}
// Goes through the 64-bit step so that large values saturate instead of wrapping: 3.0e9 gives
// INT32_MAX, and -2.7 gives -2.
int32_t truncated32(float v) noexcept {
	return int32_t(std::clamp<int64_t>(truncated(v), INT32_MIN, INT32_MAX));
}
// As above for 16 bits: 40000.0 gives 32767.
int16_t truncated16(float v) noexcept {
	return int16_t(std::clamp<int64_t>(truncated(v), INT16_MIN, INT16_MAX));
}

// A pop counts when it has a type that is neither soldiers nor slaves, its culture is primary or
// accepted, and its type has strata value 0. The type is tested for null first, because it is used
// as an index at the end.
bool mobilisable(sys::state const& state, dcon::pop_id pop) noexcept {
	auto const& c = state.container;
	auto const type = c.pop.poptype[pop];
	return type && type != state.culture_definitions.soldiers && type != state.culture_definitions.slaves
		&& c.pop.is_primary_or_accepted_culture.get(pop) && c.pop_type.strata[type] == 0;
}

// The whole regiments a mobilisable pop gives; 0 for another pop or a regiment size that is no
// positive number.
int64_t mobilisable_regiments(sys::state const& state, dcon::pop_id pop, float size_modifier) noexcept {
	float const per = state.defines.pop_size_per_regiment;
	// Written as a negated comparison so that a NaN regiment size is refused along with zero and
	// negative ones.
	if(!pop || !(per > 0.0f) || !mobilisable(state, pop))
		return 0;
	// Each pop is rounded down by itself, so remainders are not pooled between pops. A pop of
	// 50000 with a modifier of 0.2 and 3000 per regiment gives 10000 / 3000 = 3.33, hence 3; a pop
	// of 10000 gives 0.
	return truncated(state.container.pop.size[pop] * size_modifier / per);
}

// The nation the window tree answers with, or the null id when it is not live. The mobilisation
// functions accept null and return 0 for it.
dcon::nation_id window_nation(sys::state& state, element* start) {
	auto const n = query_up<dcon::nation_id>(state, start);
	return live_nation(state, n) ? n : dcon::nation_id{};
}

// Adds the description of each modifier in the order given and passes heading on to each of them.
void modifier_lines(sys::state& state, text::multi_column_layout& contents, dcon::nation_id n,
		std::initializer_list<nmod> values, bool heading) {
	for(auto m : values)
		active_modifiers_description(state, contents, n, 0, uint32_t(m), heading);
}

// ---- mobilisation

class mobilize_button : public button {
public:
	// One button serves both directions and only its label changes. That is why window_children
	// makes the separate "demobilize" element invisible. Without a live nation the label is
	// "mobilize".
	void on_update(sys::state& state) override {
		auto const n = window_nation(state, parent);
		bool const mobilised = n && state.container.nation.is_mobilized.get(n);
		set_button_text(state, text::key_name_to_plain_string(state, mobilised ? "demobilize" : "mobilize"));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const n = window_nation(state, parent);
		modifier_lines(state, contents, n, {nmod::mobilization_impact, nmod::mobilisation_size}, true);
		text::add_key_name_line(state, contents, "bramo_mob_controls");
	}
	// Posts a command and changes nothing here; the label follows in a later on_update, once the
	// nation's flag has changed.
	void button_action(sys::state& state) override {
		command::post::toggle_mobilization(state, state.local_player_nation);
	}
	// Ends a running mobilisation and starts a new one.
	void button_right_action(sys::state& state) override {
		auto const n = window_nation(state, parent);
		command::post::toggle_mobilization(state, n);
		command::post::toggle_mobilization(state, n);
	}
	// The shift and ctrl variants are forwarded, so a held modifier key does not change what a
	// right click does.
	void button_shift_right_action(sys::state& state) override {
		button_right_action(state);
	}
	void button_ctrl_right_action(sys::state& state) override {
		button_right_action(state);
	}
};

class mobilization_progress_bar : public progress_bar {
public:
	void on_update(sys::state& state) override {
		// Uses the same function as the text beside it, so bar and percentage agree. The value
		// runs from 0 to 1.
		progress = mobilisation_progress(state, window_nation(state, parent));
	}
};

class mobilization_progress_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		float const v = mobilisation_progress(state, window_nation(state, parent));
		set_text(state, text::format_percentage(v, 0));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, "mobilization_progress_not_mobilized");
	}
};

class mobilization_size_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		// Computed afresh on each update by a walk over the nation's provinces; nothing is cached
		// in the element.
		set_text(state, std::to_string(mobilisation_size(state, window_nation(state, parent))));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		modifier_lines(state, contents, window_nation(state, parent), {nmod::mobilisation_size}, false);
	}
};

class mobilization_impact_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		// Already limited to 0 to 1 by mobilisation_impact, so the text stays between 0 and 100
		// percent.
		float const v = mobilisation_impact(state, window_nation(state, parent));
		set_text(state, text::format_percentage(v, 0));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		modifier_lines(state, contents, window_nation(state, parent), {nmod::mobilization_impact}, false);
	}
};

class mobilized_ai_checkbox : public checkbox {
public:
	// The tick is read from the nation's own flag, and the click only posts a command. The box
	// therefore shows the game state and not a local guess.
	bool is_active(sys::state& state) override {
		auto const n = state.local_player_nation;
		return live_nation(state, n) && state.container.nation.mobilized_is_ai_controlled.get(n);
	}
	void button_action(sys::state& state) override {
		command::post::toggle_mobilized_ai_control(state, state.local_player_nation);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		// The tooltip is two fixed lines that no update can change, so building it once on arrival
		// is enough, unlike the rebuilt tooltips around it.
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, "bramo_mobilized_is_ai_controlled");
		text::add_key_name_line(state, contents, "bramo_ai_controlled_unit");
	}
};

// ---- the national values

std::string percent_of_one_plus(float v) {
	// These modifiers are offsets from a normal level of 1, so 0.25 is shown as 125 percent and
	// -0.1 as 90 percent.
	return text::format_percentage(v + 1.0f, 2);
}

// One line of the statistics panel: which element it fills, how its text is made and which
// modifiers its tooltip explains.
struct stat_row {
	std::string_view name;
	// Called only for a live nation; military_stat_text makes that check, and the functions
	// themselves do not.
	std::string (*value)(sys::state const& state, dcon::nation_id n);
	// An initializer_list does not own its values. The rows of the static table keep theirs for
	// the whole run, but a row assigned from a temporary list would be left dangling.
	std::initializer_list<nmod> tooltip;
	bool heading;
};

// Current value and maximum, so 2.5 of 100 is shown as 2.50/100.00.
std::string war_exhaustion_text(sys::state const& s, dcon::nation_id n) {
	return text::format_float(s.container.nation.war_exhaustion[n], 2) + "/"
		+ text::format_float(value_of(s, n, nmod::max_war_exhaustion), 2);
}
std::string supply_text(sys::state const& s, dcon::nation_id n) {
	return percent_of_one_plus(value_of(s, n, nmod::supply_consumption));
}
std::string org_regain_text(sys::state const& s, dcon::nation_id n) {
	return percent_of_one_plus(value_of(s, n, nmod::org_regain));
}
std::string army_org_text(sys::state const& s, dcon::nation_id n) {
	return percent_of_one_plus(value_of(s, n, nmod::land_organisation));
}
std::string navy_org_text(sys::state const& s, dcon::nation_id n) {
	return percent_of_one_plus(value_of(s, n, nmod::naval_organisation));
}
// Land first, then naval, with the regular level added to both. A regular level of 5 with land 10
// and naval 0 gives 15.00/5.00.
std::string experience_text(sys::state const& s, dcon::nation_id n) {
	float const regular = value_of(s, n, nmod::regular_experience_level);
	return text::format_float(value_of(s, n, nmod::land_unit_start_experience) + regular, 2) + "/"
		+ text::format_float(value_of(s, n, nmod::naval_unit_start_experience) + regular, 2);
}
std::string recruit_time_text(sys::state const& s, dcon::nation_id n) {
	return percent_of_one_plus(value_of(s, n, nmod::reinforce_speed));
}
std::string combat_width_text(sys::state const& s, dcon::nation_id n) {
	// Both parts lose their fraction before they are added, so 1.6 and 29.7 give 1 + 29 = 30, not
	// 31. The sum is made in 32 bits, where two 16-bit values cannot overflow, and is then
	// limited: 30000 + 10000 ends as 32767.
	int32_t const sum = int32_t(truncated16(value_of(s, n, nmod::combat_width))) + int32_t(truncated16(s.defines.base_combat_width));
	return std::to_string(int16_t(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX)));
}
std::string dig_in_text(sys::state const& s, dcon::nation_id n) {
	return std::to_string(truncated16(value_of(s, n, nmod::dig_in_cap)));
}
std::string tactics_text(sys::state const& s, dcon::nation_id n) {
	// The defined base takes the place of the fixed 1 used by percent_of_one_plus.
	return text::format_percentage(value_of(s, n, nmod::military_tactics) + s.defines.base_military_tactics, 2);
}

// The names must match the element names in the window definition, because make_child finds a row
// by comparing them. Rows that explain several modifiers ask for headings and rows with a single
// one do not. A tooltip may cover more than the text: the supply row shows consumption but also
// explains limit and range.
stat_row const stat_rows[] = {
	{"war_exhaustion", &war_exhaustion_text, {nmod::war_exhaustion, nmod::max_war_exhaustion}, true},
	{"supply_consumption", &supply_text, {nmod::supply_consumption, nmod::supply_limit, nmod::supply_range}, true},
	{"org_regain", &org_regain_text, {nmod::org_regain}, false},
	{"army_org", &army_org_text, {nmod::land_organisation}, false},
	{"navy_org", &navy_org_text, {nmod::naval_organisation}, false},
	{"unit_experience", &experience_text,
		{nmod::regular_experience_level, nmod::land_unit_start_experience, nmod::naval_unit_start_experience}, true},
	{"recruit_time", &recruit_time_text, {nmod::reinforce_speed}, false},
	{"combat_width", &combat_width_text, {nmod::combat_width}, false},
	{"digin_cap", &dig_in_text, {nmod::dig_in_cap}, false},
	{"tactics_level", &tactics_text, {nmod::military_tactics}, false},
};

class military_stat_text : public simple_text {
public:
	// Points into stat_rows and is not owned. The constructor requires a row, and both methods
	// below use it without a null test.
	stat_row const* row = nullptr;
	explicit military_stat_text(stat_row const* r) : row(r) { }
	void on_update(sys::state& state) override {
		auto const n = state.local_player_nation;
		// Without a live nation the text is emptied, so no value of an earlier nation stays on
		// screen.
		set_text(state, live_nation(state, n) ? row->value(state, n) : std::string());
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		modifier_lines(state, contents, state.local_player_nation, row->tooltip, row->heading);
	}
};

class military_stats_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		// The loop variable must stay a reference: its address is kept by the element, and the
		// address of a copy would be dead once the loop moves on.
		for(auto const& r : stat_rows)
			if(r.name == name)
				return make_element<military_stat_text>(state, id, &r);
		// The suffix tests come after the table, so an exact row name wins over a suffix. Names
		// that match neither give null.
		if(name.ends_with("_icon"))
			return make_element<image>(state, id);
		if(name.ends_with("_desc"))
			return make_element<simple_text>(state, id);
		return nullptr;
	}
};

// Moves the element to where the definition of that name sits.
void place_at(sys::state& state, element& made, std::string_view position) {
	// Copies only the position, not the size. When the definition is missing, the element stays
	// where its own definition put it.
	if(auto const at = definition_or_report(state, position)) {
		auto const* d = definition_of(state, at);
		made.base_data.position_x = d->position_x;
		made.base_data.position_y = d->position_y;
	}
}

// Makes a top-level definition's element, placed at another definition's position when one is named.
template<typename T>
owned_element make_placed(sys::state& state, std::string_view name, std::string_view position = {}) {
	// A missing definition gives null, which callers test before adding the child. With no
	// position named, the element keeps the place from its own definition.
	auto const id = definition_or_report(state, name);
	if(!id)
		return nullptr;
	auto made = make_element<T>(state, id);
	if(made && !position.empty())
		place_at(state, *made, position);
	return made;
}

} // namespace

// The share of the mobilisable regiments already raised, from 0 to 1. With 6 raised and 18 still
// pending it is 6 / 24 = 0.25. A nation that is not live or not mobilised has 0.
float mobilisation_progress(sys::state const& state, dcon::nation_id n) noexcept {
	auto const& c = state.container;
	if(!live_nation(state, n) || !c.nation.is_mobilized.get(n))
		return 0.0f;
	float const size = value_of(state, n, nmod::mobilisation_size);
	int64_t raised = 0;
	// Goes from each controlled army to its regiments and to the pop behind each one. Regiments
	// whose pop is not mobilisable, such as soldiers, add 0. The lower limit of 0 keeps a negative
	// size modifier from reducing the sum.
	for(auto a : c.army_control_of_controller(n))
		for(auto r : c.army_membership_of_army(dcon::army_id(a)))
			raised += std::max<int64_t>(mobilisable_regiments(state, c.regiment_get_pop(dcon::regiment_id(r)), size), 0);
	int64_t pending = 0;
	// The schedule's provinces are the ones counted as still to come.
	for(auto const& order : c.nation.mobilization_schedule.get(n)) {
		auto const p = dcon::province_id(order.where);
		// A null or out-of-range province is skipped, because it is about to be used as an index.
		if(!p || size_t(p.index()) >= c.province_size())
			continue;
		for(auto pop : c.pop_location_of_province(p))
			pending += std::max<int64_t>(mobilisable_regiments(state, dcon::pop_id(pop), size), 0);
	}
	// With nothing raised and nothing pending the mobilisation counts as complete, which also
	// avoids dividing 0 by 0.
	if(raised + pending == 0)
		return 1.0f;
	return float(raised) / float(raised + pending);
}

// The smaller of two numbers: what the owned, non-colonial provinces can supply, and a cap drawn
// from the nation's recruitable regiments.
int32_t mobilisation_size(sys::state const& state, dcon::nation_id n) noexcept {
	auto const& c = state.container;
	if(!live_nation(state, n))
		return 0;
	int64_t sum = 0;
	for(auto p : c.province_ownership_of_nation(n))
		if(!c.province.is_colonial.get(dcon::province_id(p)))
			sum += military::mobilized_regiments_possible_from_province(state, dcon::province_id(p));
	// The defined minimum keeps the cap from falling too low for small nations. With 1 recruitable
	// regiment, a minimum of 3 and an impact of 0.5, the cap is 3 * 0.5 = 1.5, cut to 1.
	int32_t const base = std::max(int32_t(c.nation.recruitable_regiments[n]), truncated32(state.defines.min_mobilize_limit));
	int64_t const cap = truncated(float(base) * value_of(state, n, nmod::mobilization_impact));
	// Sum and cap stay in 64 bits until here, so they are compared before anything is narrowed.
	return int32_t(std::clamp<int64_t>(std::min(sum, cap), INT32_MIN, INT32_MAX));
}

float mobilisation_impact(sys::state const& state, dcon::nation_id n) noexcept {
	if(!live_nation(state, n))
		return 0.0f;
	// x is the share left untouched, and the result is its complement. An impact of 0.5 with a
	// size of 0.2 gives x = 0.9 and a result of 0.1.
	float const x = 1.0f - value_of(state, n, nmod::mobilization_impact) * value_of(state, n, nmod::mobilisation_size);
	// Only negative infinity counts as full impact; positive infinity and NaN give 0. Without this
	// branch a NaN would pass through the clamp and reach the text.
	if(!std::isfinite(x))
		return x < 0.0f ? 1.0f : 0.0f;
	return 1.0f - std::clamp(x, 0.0f, 1.0f);
}

// The base call comes first, because the search for the title row below needs the window's
// ordinary children to be there. The elements added here go in front of them.
void military_window::on_create(sys::state& state) {
	window::on_create(state);
	// Both lists use the same "unit_window" definition and differ in their window id and position.
	// Each tuple carries the address of a member pointer, so the loop can fill army_list and
	// navy_list in turn.
	for(auto const& [list, id, position] : {std::tuple{&army_list, window_id::army_unit_list, "army_pos"},
			 std::tuple{&navy_list, window_id::navy_unit_list, "navy_pos"}}) {
		if(auto made = make_window_from(state, id, definition_or_report(state, "unit_window"))) {
			place_at(state, *made, position);
			*list = made.get();
			// The move comes last: it empties made, so the position and the plain pointer have to
			// be taken before it. The tree owns the list from here on.
			add_child_to_front(std::move(made));
		}
	}
	if(auto made = make_placed<mobilized_ai_checkbox>(state, "bramo_military_mobilized_is_ai_controlled"))
		add_child_to_front(std::move(made));
	// The large unit-building window, which the lists' build buttons open. It covers the whole window
	// below the title row, its panel grown to match: laid over a part of it, it would hide the
	// window's lines only in part and stand its rows beside what shows of them.
	if(auto made = make_window_from(state, window_id::build_unit_view_large, definition_or_report(state, "build_unit_view_large"))) {
		int32_t top = 0;
		// Finds the lowest edge of the title row. Elements ending below the top quarter of the
		// window are ignored, so a definition that places one further down cannot squeeze the
		// building window. In a window 600 high the limit is 150; edges at 50 and 42 give top =
		// 50. If neither qualifies, top stays 0.
		for(auto const* name : {"headline_military", "close_button"})
			if(auto const* e = find_child_by_name(state, name); e && e->base_data.position_y + e->base_data.size_y <= base_data.size_y / 4)
				top = std::max(top, e->base_data.position_y + e->base_data.size_y);
		made->base_data.position_x = 0;
		made->base_data.position_y = int16_t(top);
		// The sizes only grow: a definition larger than the space available keeps its own size.
		made->base_data.size_x = std::max(made->base_data.size_x, base_data.size_x);
		made->base_data.size_y = std::max(made->base_data.size_y, int16_t(base_data.size_y - top));
		// Copies the final size, so it has to follow the two lines above. A definition without
		// this panel is accepted.
		if(auto* panel = made->find_child_by_name(state, "military_recruit_bg")) {
			panel->base_data.size_x = made->base_data.size_x;
			panel->base_data.size_y = made->base_data.size_y;
		}
		// Made along with the window but kept hidden until a build_new button opens it.
		made->set_visible(state, false);
		add_child_to_front(std::move(made));
	}
	// The military window itself also starts hidden; creating it does not show it.
	set_visible(state, false);
}

// Returns the list as a plain owned_element, so a caller need not know the concrete window type.
owned_element make_army_unit_list(sys::state& state, element_definition_id definition) {
	return make_element<military_army_list_window>(state, definition);
}
owned_element make_navy_unit_list(sys::state& state, element_definition_id definition) {
	return make_element<military_navy_list_window>(state, definition);
}

namespace {

using window_row = child_row<military_window>;
// Ties each element name of the definition to the type that is made for it. The leaders and stats
// rows are windows that make their own children; the army and navy lists are absent because
// on_create adds them.
constexpr window_row window_children[] = {
	{"main_bg", &child_of<military_window, image>},
	{"bg_military", &child_of<military_window, image>},
	{"icon_army", &child_of<military_window, image>},
	{"icon_navy", &child_of<military_window, image>},
	{"mobilize_progress_frame", &child_of<military_window, image>},
	{"headline_military", &child_of<military_window, simple_text>},
	{"mob_size_label", &child_of<military_window, simple_text>},
	{"mob_impact_label", &child_of<military_window, simple_text>},
	{"close_button", &child_of<military_window, generic_close_button>},
	{"mobilize", &child_of<military_window, mobilize_button>},
	{"demobilize", &child_of<military_window, invisible_element>},
	{"mobilize_progress", &child_of<military_window, mobilization_progress_bar>},
	{"mobilize_progress_text", &child_of<military_window, mobilization_progress_text>},
	{"mob_size", &child_of<military_window, mobilization_size_text>},
	{"mob_impact", &child_of<military_window, mobilization_impact_text>},
	{"leaders", &child_of<military_window, military_leaders_window>},
	{"stats", &child_of<military_window, military_stats_window>},
};
static_assert(child_names_unique(window_children));

} // namespace

// Unlike the unit lists, this window has no names that need extra arguments, so the table alone
// decides.
owned_element military_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<military_window>(window_children, *this, state, name, id);
}

// Answers requests for a nation with the local player's. The upward queries of the mobilisation
// controls and of both unit lists end here, so this one line decides whose values they show. Other
// payloads are reported as unseen.
message_result military_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation))
		return message_result::consumed;
	return message_result::unseen;
}

// The entry point for creating the window from its definition; the caller receives ownership.
owned_element make_military_window(sys::state& state, element_definition_id definition) {
	return make_element<military_window>(state, definition);
}

} // namespace ui
