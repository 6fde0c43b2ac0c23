// The army template builder: the stored templates as a list, the name entry, and the buttons that
// start a new template, save or remove the current one, and switch between land and naval units.
// The window keeps the current template and the store; the store is read from the scenario's file
// when the window is made and written after every save and removal.
#include <algorithm>
#include <limits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/edit_box.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/units/army_templates.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The text handed to the layout is only a view, so the string behind value has to live until the
// call returns, as a formatted temporary in a caller's argument does.
void value_line(sys::state& s, text::layout_base& layout, std::string_view key, std::string const& value) {
	text::add_line_with_variable(s, layout, key, text::variable::x, text::substitution{std::string_view(value)});
}
// The load goes in as a whole number instead of as formatted text.
void supply_load_line(sys::state& s, text::layout_base& layout, int64_t load) {
	text::add_line_with_variable(s, layout, "unit_supply_load", text::variable::x, text::substitution{load});
}
// An empty line of the pane's font.
void gap(sys::state& s, text::layout_base& layout) {
	auto box = text::open_layout_box(layout, 0);
	text::add_string_to_box(s, layout, box, " ", text::text_colour::black);
	layout.close_box(box);
}

} // namespace

// Works in two passes over the same list: the first sums the template's types into one set of
// totals with warnings, the second writes a block for each type. Only types of the asked kind,
// land or naval, take part; the template's counts of the other kind are left out of the text but
// stay in the template.
void army_template_details(sys::state& s, text::layout_base& layout, army_template const& t, bool is_land) {
	auto const& c = s.container;
	auto const& defs = s.military_definitions.unit_definitions;
	auto const player = s.local_player_nation;
	// An id's value is its index plus one, so a value equal to key_count is still the last valid
	// key. Without a valid player nation every figure is zero, and the text can still be written.
	auto const stats = [&](dcon::unit_type_id u) {
		auto const& column = c.nation.unit_stats;
		return player && c.nation_is_valid(player) && u.value <= column.key_count() ? column.get(player, u)
																				   : sys::unit_variable_stats{};
	};
	// False without a valid player nation, and also for a type that lies beyond the end of the
	// unlocking column.
	auto const unlocked = [&](dcon::unit_type_id u) {
		return player && c.nation_is_valid(player) && u.value <= c.nation.active_unit.key_count() &&
			c.nation.active_unit.get(player, u);
	};
	// Only the types the template can count and the scenario has: a stored file may count others.
	std::vector<std::pair<dcon::unit_type_id, int32_t>> counted;
	for(size_t i = 0; i < army_template::max_unit_types && i < defs.size(); ++i) {
		auto const u = dcon::unit_type_id::from_index(i);
		// The count is signed and tested for being above zero, so a type the template does not use
		// gets neither a share in the totals nor a block of its own.
		int32_t const n = army_template_count(s, t, u);
		if(n > 0 && defs[i].is_land == is_land)
			counted.emplace_back(u, n);
	}
	// Each warning is a flag raised by any one type, so it appears once however many types cause
	// it.
	bool warn_unlocked = false, warn_culture = false, warn_overseas = false;
	float recon = 0, siege = 0, attack = 0, defence = 0, supply = 0, support = 0;
	int64_t load = 0;
	// Stands for "no type seen yet". It is the largest float, so the first type's figure always
	// replaces it in std::min.
	constexpr float none = std::numeric_limits<float>::max();
	float speed = none, discipline = none, maneuver = none;
	// Strengths add up while speed, discipline and maneuver take the weakest type's value, since
	// the army moves as one. With 3 units of attack 2 and speed 4, and 2 units of attack 4 and
	// speed 2.5, attack is 3 * 2 + 2 * 4 = 14 and speed is 2.5.
	for(auto const& [u, n] : counted) {
		auto const& d = defs[size_t(u.index())];
		auto const st = stats(u);
		// Either the definition's own active flag or the nation's unlocking is enough to keep the
		// warning away.
		warn_unlocked = warn_unlocked || (!d.active && !unlocked(u));
		warn_culture = warn_culture || d.primary_culture;
		warn_overseas = warn_overseas || d.can_build_overseas;
		recon += float(n) * st.reconnaissance_or_fire_range;
		siege += float(n) * st.siege_or_torpedo_attack;
		attack += float(n) * st.attack_or_gun_power;
		defence += float(n) * st.defence_or_hull;
		supply += float(n) * st.supply_consumption;
		support += float(n) * st.support;
		// Widened before the multiplication, so the product and the sum are formed in 64 bits.
		load += int64_t(n) * d.supply_consumption_score;
		speed = std::min(speed, st.maximum_speed);
		discipline = std::min(discipline, st.discipline_or_evasion);
		maneuver = std::min(maneuver, d.maneuver);
	}
	// With nothing counted the three minimums still hold the starting value; an empty template
	// then shows 0 and not a number of 39 digits.
	for(float* m : {&speed, &discipline, &maneuver})
		if(*m == none)
			*m = 0.0f;
	if(warn_overseas)
		text::add_key_name_line(s, layout, "macro_warn_overseas");
	if(warn_culture)
		text::add_key_name_line(s, layout, "macro_warn_culture");
	if(warn_unlocked)
		text::add_key_name_line(s, layout, "macro_warn_unlocked");
	text::add_key_name_line(s, layout, "macro_total_desc");
	// The stat fields are shared between the two kinds: siege is read as torpedo attack for ships,
	// defence as hull, recon as fire range and discipline as evasion. The branch therefore picks
	// the labels as well as the order of the lines.
	if(is_land) {
		// Recon, siege and support lines are left out at zero, while attack, defence and the lines
		// after them are written even then.
		if(recon > 0.0f)
			value_line(s, layout, "unit_recon", text::format_float(recon, 2));
		if(siege > 0.0f)
			value_line(s, layout, "unit_siege", text::format_float(siege, 2));
		value_line(s, layout, "unit_attack", text::format_float(attack, 2));
		value_line(s, layout, "unit_defence", text::format_float(defence, 2));
		value_line(s, layout, "unit_discipline", text::format_percentage(discipline, 0));
		if(support > 0.0f)
			value_line(s, layout, "unit_support", text::format_float(text::near_whole(support), 0));
		value_line(s, layout, "unit_maneuver", text::format_float(maneuver, 0));
		value_line(s, layout, "unit_max_speed", text::format_float(speed, 2));
		value_line(s, layout, "unit_supply_consumption", text::format_percentage(supply, 0));
	} else {
		value_line(s, layout, "unit_max_speed", text::format_float(speed, 2));
		value_line(s, layout, "unit_attack", text::format_float(attack, 2));
		if(siege > 0.0f)
			value_line(s, layout, "unit_torpedo_attack", text::format_float(siege, 2));
		value_line(s, layout, "unit_hull", text::format_float(defence, 2));
		value_line(s, layout, "unit_fire_range", text::format_float(recon, 2));
		// Evasion is the lowest value among the ships, so a single type without evasion removes
		// the line from the totals.
		if(discipline > 0.0f)
			value_line(s, layout, "unit_evasion", text::format_percentage(discipline, 0));
		value_line(s, layout, "unit_supply_consumption", text::format_percentage(supply, 0));
		supply_load_line(s, layout, load);
	}
	gap(s, layout);
	// The list keeps the order of the unit definitions, so the blocks follow that order too. A
	// type's name heads its block and an empty line ends it.
	for(auto const& [u, count] : counted) {
		auto const& d = defs[size_t(u.index())];
		auto const st = stats(u);
		float const n = float(count);
		text::add_line(s, layout, d.name);
		if(is_land) {
			if(st.reconnaissance_or_fire_range > 0.0f)
				value_line(s, layout, "unit_recon", text::format_float(n * st.reconnaissance_or_fire_range, 2));
			if(st.siege_or_torpedo_attack > 0.0f)
				value_line(s, layout, "unit_siege", text::format_float(n * st.siege_or_torpedo_attack, 2));
			value_line(s, layout, "unit_attack", text::format_float(n * st.attack_or_gun_power, 2));
			value_line(s, layout, "unit_defence", text::format_float(n * st.defence_or_hull, 2));
			value_line(s, layout, "unit_discipline", text::format_percentage(n * d.discipline_or_evasion, 0));
			if(d.support > 0.0f)
				value_line(s, layout, "unit_support", text::format_float(text::near_whole(n * st.support), 0));
			value_line(s, layout, "unit_maneuver", text::format_float(text::near_whole(n * d.maneuver), 0));
			value_line(s, layout, "unit_max_speed", text::format_float(n * st.maximum_speed, 2));
			value_line(s, layout, "unit_supply_consumption", text::format_percentage(n * st.supply_consumption, 0));
		} else {
			value_line(s, layout, "unit_max_speed", text::format_float(n * st.maximum_speed, 2));
			value_line(s, layout, "unit_attack", text::format_float(n * st.attack_or_gun_power, 2));
			if(st.siege_or_torpedo_attack > 0.0f)
				value_line(s, layout, "unit_torpedo_attack", text::format_float(n * st.siege_or_torpedo_attack, 2));
			value_line(s, layout, "unit_hull", text::format_float(n * st.defence_or_hull, 2));
			value_line(s, layout, "unit_fire_range", text::format_float(n * st.reconnaissance_or_fire_range, 2));
			if(d.discipline_or_evasion > 0.0f)
				value_line(s, layout, "unit_evasion", text::format_percentage(n * d.discipline_or_evasion, 0));
			value_line(s, layout, "unit_supply_consumption", text::format_percentage(n * st.supply_consumption, 0));
			// As in the totals, the count is widened first so the product is a 64-bit number.
			supply_load_line(s, layout, int64_t(count) * d.supply_consumption_score);
		}
		gap(s, layout);
	}
}

namespace {

// Asked with query_up by the elements that depend on the mode; the window answers with its own
// is_land, so there is one mode for the whole builder.
struct macro_builder_land_query {
	bool is_land = true;
};
// Carries no data: the window flips whatever mode it has.
struct macro_builder_switch_request { };
// Sent after the current template has been overwritten. It differs from a plain refresh in that
// the window also puts the template's name into the name input.
struct macro_builder_template_selected { };
// Asks the window to update all its descendants after the store or the current template has
// changed.
struct macro_builder_refresh { };
// The window's store and current template, as its descendants reach them.
struct macro_builder_access {
	// Both pointers lead to members of the window and own nothing. They are null when a query has
	// found no answer, so users test them before following them.
	std::vector<army_template>* store = nullptr;
	army_template* current = nullptr;
};

// Callers pass their parent, because the answer comes from the window above them.
macro_builder_access access_of(sys::state& s, element* from) {
	return query_up<macro_builder_access>(s, from);
}

// The name is stored as raw bytes; the result is a copy of all of them and does not depend on the
// template afterwards.
std::string bytes_of_name(army_template const& t) {
	return std::string(reinterpret_cast<char const*>(t.name.data()), t.name.size());
}

// The window's close button, which says what it does.
class macro_builder_close_button : public generic_close_button {
public:
	// The text depends on nothing in the game state, so it need not be rebuilt while it is shown.
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(s, contents, "close");
	}
};

// The row knows only an index into the store, and the name is looked up anew on each update.
class macro_builder_template_name : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const a = access_of(s, parent);
		auto const i = query_up<uint32_t>(s, parent);
		// The store can shrink under a row that still holds its old index. With 3 templates the
		// last row has index 2; after a removal the size is 2, the test 2 < 2 fails and the name
		// is emptied.
		set_text(s, a.store && i < a.store->size() ? bytes_of_name((*a.store)[i]) : std::string{});
	}
};

class macro_builder_template_flag : public flag_button {
public:
	void on_update(sys::state& s) override {
		auto const a = access_of(s, parent);
		auto const i = query_up<uint32_t>(s, parent);
		// A template without a matching entry gives the null nation, under the same index test as
		// the name text uses.
		auto const n = a.store && i < a.store->size() ? army_template_nation(s, (*a.store)[i]) : dcon::nation_id{};
		set_current_nation(s, identity_of(s, n));
	}
};

// A stored template's row makes it the current one.
void select_template(sys::state& s, element& self) {
	// The stored template is copied, so later changes to the counts or the name stay in the
	// current template until it is saved. The copy has to be made before the message goes up,
	// because the window reads the name from the current template when it handles it.
	auto const a = access_of(s, self.parent);
	auto const i = query_up<uint32_t>(s, self.parent);
	if(!a.store || !a.current || i >= a.store->size())
		return;
	*a.current = (*a.store)[i];
	(void)send_up(self.parent, s, macro_builder_template_selected{});
}

class macro_builder_template_entry : public listbox_row<uint32_t> {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using entry = macro_builder_template_entry;
		// Ties the names in the window definition to the classes that serve them. The name text,
		// the flag and the clickable background all ask the same row for its index.
		static constexpr child_row<entry> children[] = {
			{"name", &child_of<entry, macro_builder_template_name>},
			{"shield", &child_of<entry, macro_builder_template_flag>},
			{"background", &action_child<entry, select_template>},
		};
		// A name entered twice stops the build.
		static_assert(child_names_unique(children));
		return make_child_from<entry>(children, *this, s, name, id);
	}
};

// The items are indices and not templates, so rows hold no copies that could differ from the
// store.
class macro_builder_template_listbox : public listbox<macro_builder_template_entry, uint32_t> {
public:
	std::string_view row_definition_name() override {
		return "bramo_macro_builder_template_entry";
	}
	void on_update(sys::state& s) override {
		auto const a = access_of(s, parent);
		// Filled again from nothing on each update, which is how saved and removed templates
		// appear and vanish. Without a store the loop ends at once and the list is empty.
		items.clear();
		for(uint32_t i = 0; a.store && i < a.store->size(); ++i)
			items.push_back(i);
		update_rows(s);
	}
};

class macro_builder_name_input : public edit_box {
public:
	// Typing changes the current template directly, so a save needs no separate step to fetch the
	// name from the input.
	void edit_box_update(sys::state& s, std::string_view text) override {
		if(auto const a = access_of(s, parent); a.current)
			set_army_template_name(*a.current, text);
	}
};

// The new, save and remove buttons act on the builder's store and current template.
template<void (*Act)(sys::state&, macro_builder_access const&, element&)>
void on_templates(sys::state& s, element& self) {
	// Tests both pointers once for all three buttons; the functions given as Act follow them
	// without a test of their own.
	auto const a = access_of(s, self.parent);
	if(a.store && a.current)
		Act(s, a, self);
}

// Only the current template is replaced. Stored ones are untouched, and counts that were not saved
// are gone.
void new_template(sys::state& s, macro_builder_access const& a, element& from) {
	*a.current = new_army_template();
	(void)send_up(from.parent, s, macro_builder_refresh{});
}
// The store in memory is changed first because the file is written from it, and the refresh comes
// last so the list is rebuilt from the changed store.
void save_template(sys::state& s, macro_builder_access const& a, element& from) {
	save_army_template(*a.store, *a.current, s.local_player_nation);
	(void)write_army_templates(s, *a.store);
	(void)send_up(from.parent, s, macro_builder_refresh{});
}
// What to remove is decided by the current template, not by a row of the list.
void remove_template(sys::state& s, macro_builder_access const& a, element& from) {
	remove_army_template(*a.store, *a.current);
	(void)write_army_templates(s, *a.store);
	(void)send_up(from.parent, s, macro_builder_refresh{});
}

class macro_builder_switch_type_button : public button {
public:
	void on_update(sys::state& s) override {
		// The label names the kind a press leads to, not the present one: in land mode it offers
		// naval units.
		bool const land = query_up<macro_builder_land_query>(s, parent).is_land;
		set_button_text(s, text::key_name_to_plain_string(s, land ? "macro_switch_type_naval" : "macro_switch_type_land"));
	}
	// The button does not flip anything itself. The window owns the mode and then updates the
	// label, the unit list and the details together.
	void button_action(sys::state& s) override {
		(void)send_up(parent, s, macro_builder_switch_request{});
	}
};

// The unit types the player may put into the template, for the builder's land or naval mode, each
// with its count; a press adds one, a right press takes one away.
class macro_builder_unit_name : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const a = access_of(s, parent);
		auto const u = query_up<dcon::unit_type_id>(s, parent);
		auto const& defs = s.military_definitions.unit_definitions;
		// A type without a definition leaves the old text standing, since there is no name to look
		// up.
		if(!a.current || !u || size_t(u.index()) >= defs.size())
			return;
		// A type called Infantry with a count of 3 reads "(3) Infantry".
		set_text(s, "(" + std::to_string(army_template_count(s, *a.current, u)) + ") " +
			text::key_to_plain_string(s, defs[size_t(u.index())].name));
	}
};

class macro_builder_unit_button : public button {
public:
	void button_action(sys::state& s) override {
		step(s, +1);
	}
	void button_right_action(sys::state& s) override {
		step(s, -1);
	}
	// Shift and ctrl make no difference to a right press; each of the three takes away a single
	// unit.
	void button_shift_right_action(sys::state& s) override {
		step(s, -1);
	}
	void button_ctrl_right_action(sys::state& s) override {
		step(s, -1);
	}

private:
	// Changes one count of the current template by one. The refresh is sent even when nothing
	// changed.
	void step(sys::state& s, int32_t by) {
		auto const a = access_of(s, parent);
		auto const u = query_up<dcon::unit_type_id>(s, parent);
		// A right press at zero gives 0 - 1 = -1 and is ignored. The index test keeps the write
		// inside the counts array.
		if(a.current && army_template_count(s, *a.current, u) + by >= 0 && u && size_t(u.index()) < army_template::max_unit_types) {
			auto& count = a.current->counts[size_t(u.index())];
			// The sum is formed in 32 bits and held to the range of a byte, so one more than 255
			// stays 255 instead of wrapping round to 0.
			count = uint8_t(std::clamp(int32_t(count) + by, 0, 255));
		}
		(void)send_up(parent, s, macro_builder_refresh{});
	}
};

class macro_builder_unit_entry : public listbox_row<dcon::unit_type_id> {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using entry = macro_builder_unit_entry;
		// The name and the button both ask the row for its unit type, so the count shown and the
		// count changed belong to the same type.
		static constexpr child_row<entry> children[] = {
			{"name", &child_of<entry, macro_builder_unit_name>},
			{"background", &child_of<entry, macro_builder_unit_button>},
		};
		static_assert(child_names_unique(children));
		return make_child_from<entry>(children, *this, s, name, id);
	}
};

class macro_builder_unit_listbox : public listbox<macro_builder_unit_entry, dcon::unit_type_id> {
public:
	std::string_view row_definition_name() override {
		return "bramo_macro_builder_unit_entry";
	}
	void on_update(sys::state& s) override {
		bool const land = query_up<macro_builder_land_query>(s, parent).is_land;
		auto const& defs = s.military_definitions.unit_definitions;
		items.clear();
		// The template holds counts for the first 48 unit types only.
		for(size_t i = 0; i < defs.size() && i < army_template::max_unit_types; ++i) {
			auto const u = dcon::unit_type_id::from_index(i);
			// A type is offered if it is of the builder's present kind and available to the
			// player; switching the mode gives a different list but leaves the counts alone.
			if(defs[i].is_land == land && unit_available(s, s.local_player_nation, u))
				items.push_back(u);
		}
		update_rows(s);
	}
};

// The current template's warnings and statistics, rebuilt on every update of the builder.
class macro_builder_details : public scrollable_text {
public:
	void on_create(sys::state& s) override {
		make_parts(s);
	}
	void on_update(sys::state& s) override {
		// The text area has to exist before anything is laid out into it.
		if(!text_area)
			return;
		auto const a = access_of(s, parent);
		bool const land = query_up<macro_builder_land_query>(s, parent).is_land;
		auto& l = text_area->text_layout;
		// The layout is kept between updates, so the old chunks and the line count are cleared
		// first; otherwise each update would add its text to the last one's.
		l.chunks.clear();
		l.number_of_lines = 0;
		if(a.current) {
			auto p = box_layout_parameters(s, text_area->base_data, text_area->black_text);
			text::stacked_layout writer(s, l, p);
			army_template_details(s, writer, *a.current, land);
		}
		// Comes after the writing, so the scrollbar follows the new text. It also runs without a
		// current template, when the text is empty.
		update_scrollbar(s);
	}
};

// Builds the current template around the province selected on the map; the tooltip tells which
// unit types would fall short.
bool can_apply_template(sys::state& s, element& self) {
	// Requires a selected province and at least one count above zero, of either kind. Whether the
	// province suits the template is not tested here; the tooltip reports that.
	auto const a = access_of(s, self.parent);
	bool any = false;
	if(a.current)
		for(auto const c : a.current->counts)
			any = any || c != 0;
	return any && s.map_view.selected_province;
}
void apply_template(sys::state& s, element& self) {
	auto const a = access_of(s, self.parent);
	if(!a.current)
		return;
	// Takes the same call as the tooltip but with true as the last argument, and drops the plan
	// that the tooltip reads.
	bool const land = query_up<macro_builder_land_query>(s, self.parent).is_land;
	(void)apply_army_template(s, *a.current, s.map_view.selected_province, land, true);
}
void apply_template_tooltip(sys::state& s, element& self, text::multi_column_layout& contents) {
	auto const a = access_of(s, self.parent);
	auto const selected = s.map_view.selected_province;
	// The checks run from the most basic need to the finest: a selected province, then candidates
	// for building, then enough of them for each type.
	if(!selected) {
		text::add_condition_line(s, contents, "macro_select_province", false);
		return;
	}
	if(!a.current)
		return;
	bool const land = query_up<macro_builder_land_query>(s, self.parent).is_land;
	// With false as the last argument the plan is only looked at, so showing the tooltip orders
	// nothing.
	auto const plan = apply_army_template(s, *a.current, selected, land, false);
	if(plan.candidates.empty()) {
		text::add_key_name_line(s, contents, "macro_warn_invalid_province");
		return;
	}
	auto const& defs = s.military_definitions.unit_definitions;
	for(size_t i = 0; i < plan.left.size() && i < defs.size(); ++i) {
		// What is left is the part of the count that found no place; types that were fully placed
		// get no line.
		if(plan.left[i] == 0)
			continue;
		int64_t const wanted = a.current->counts[i];
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::x, text::int_wholenum{ int32_t(wanted) });
		// The second number is how many could be placed: 5 wanted with 2 left gives 3.
		text::add_to_substitution_map(map, text::variable::y, text::int_wholenum{ int32_t(wanted - plan.left[i]) });
		text::add_to_substitution_map(map, text::variable::name, defs[i].name);
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(s, contents, box, "macro_warn_insuff", map);
		contents.close_box(box);
	}
}

// Owns the state that the other classes reach by queries, and handles the messages by which they
// ask for changes. Descendants hold no pointers of their own to it beyond a single call.
class macro_builder_window : public window {
public:
	bool is_land = true;
	// Set while the children are made and owned by the child list, not by this member. It stays
	// null if the window definition has no "input" element.
	edit_box* name_input = nullptr;
	army_template current{};
	std::vector<army_template> store;

	void on_create(sys::state& s) override {
		// The store is filled before the update is sent out, so the template list finds the loaded
		// templates the first time it counts them.
		load_army_templates(s, store);
		window::on_create(s);
		dispatch_update(s);
	}
	// The name input is kept as an edit box, so its row needs a maker of its own.
	static owned_element make_name_input(macro_builder_window& window, sys::state& s, element_definition_id id) {
		auto made = make_element<macro_builder_name_input>(s, id);
		// The plain pointer is taken before ownership passes to the caller.
		window.name_input = made.get();
		return made;
	}
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = macro_builder_window;
		static constexpr child_row<w> children[] = {
			{"background", &child_of<w, draggable_target>},
			{"close", &child_of<w, macro_builder_close_button>},
			{"input", &make_name_input},
			{"template_listbox", &child_of<w, macro_builder_template_listbox>},
			{"new_template", &action_child<w, on_templates<&new_template>>},
			{"save_template", &action_child<w, on_templates<&save_template>>},
			{"remove_template", &action_child<w, on_templates<&remove_template>>},
			{"switch_type", &child_of<w, macro_builder_switch_type_button>},
			{"unit_listbox", &child_of<w, macro_builder_unit_listbox>},
			{"apply", &action_child<w, apply_template, can_apply_template, apply_template_tooltip>},
			{"details", &child_of<w, macro_builder_details>},
		};
		static_assert(child_names_unique(children));
		return make_child_from<w>(children, *this, s, name, id);
	}
	// Every message ends here: the builder's descendants ask nothing of the windows around it.
	message_result on_message(sys::state& s, typed_payload& payload) override {
		// Each query type has its own answer; a payload that is neither of the two goes on to the
		// requests below.
		if(answer(payload, macro_builder_land_query{ is_land }) || answer(payload, macro_builder_access{ &store, &current }))
			return message_result::consumed;
		if(payload.holds<macro_builder_switch_request>()) {
			is_land = !is_land;
			dispatch_update(s);
		} else if(payload.holds<macro_builder_template_selected>()) {
			if(name_input) {
				// The cursor goes to the start first, since the new name may be shorter than the
				// position it had in the old one.
				name_input->set_cursor(s, 0);
				name_input->set_text(s, bytes_of_name(current));
			}
			dispatch_update(s);
		} else if(payload.holds<macro_builder_refresh>()) {
			dispatch_update(s);
		}
		return message_result::consumed;
	}
};

} // namespace

// The window class is local to this source file, so other code can create it only through this
// function.
owned_element make_macro_builder_window(sys::state& s, element_definition_id id) {
	return make_element<macro_builder_window>(s, id);
}

} // namespace ui
