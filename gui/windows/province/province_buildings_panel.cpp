// The province view's buildings panel: one row per building type (its level, its name, and the
// expand button or the running construction's progress), 35 pixels apart: the fort, the naval base
// and the railroad always, then the bank, university, urban centre, farmland and mine where the game
// defines them, then its special buildings. The expand buttons post constructions for the local
// player only.
#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commands/economy.hpp"
#include "commands/province_commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

// Builds the panel from one row definition, reused for each building type through templates that
// fix the type at compile time. The elements store no province: they ask their parents for it with
// query_up and read levels, constructions and modifiers from the state, so they follow the
// selection. Clicks in the rows post commands for the local player, and the expand buttons test
// can_build before each post. Which rows exist is settled once, in the window's on_create, so the
// building definitions and special modifiers must be loaded by then. The functions outside the
// unnamed namespaces also lend single pieces to other panels.
void province_building_progress_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id p,
		economy::province_building_type t) {
	// The size test guards the index into building_definitions below; with no province or no such
	// entry the tooltip gets no lines.
	if(!p || size_t(t) >= s.economy_definitions.building_definitions.size())
		return;
	auto const& c = s.container;
	for(auto const k : c.province_building_construction_of_province(p)) {
		if(c.province_building_construction.type[k] != uint8_t(t))
			continue;
		auto const& cost = s.economy_definitions.building_definitions[size_t(t)].cost;
		auto const& bought = c.province_building_construction.purchased_goods[k];
		auto const n = dcon::nation_id(c.province_building_construction.nation[k]);
		// A pop project is shown at the plain cost, anything else at 2 minus the builder's
		// administrative efficiency. With an efficiency of 0.4 the factor is 1.6, so a cost of 10
		// is shown as 16.0. A missing or invalid nation counts as efficiency 0, which doubles the
		// cost.
		float const factor = c.province_building_construction.is_pop_project.get(k) ? 1.0f
			: 2.0f - (n && c.nation_is_valid(n) ? c.nation.administrative_efficiency[n] : 0.0f);
		// Purchased amounts are read by the slot number of the cost set, not by commodity id, so
		// both sets must keep the same slot order. An empty slot is skipped and the later ones are
		// still read.
		for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
			auto const g = dcon::commodity_id(cost.commodity_type[i]);
			if(!g || size_t(g.index()) >= c.commodity_size())
				continue;
			auto box = text::open_layout_box(contents, 0);
			text::add_key_text_to_box(s, contents, box, c.commodity.name[g]);
			text::add_string_to_box(s, contents, box, ": " + text::format_float(bought.commodity_amounts[i], 1) + " / " +
				text::format_float(cost.commodity_amounts[i] * factor, 1), text::text_colour::white);
			contents.close_box(box);
		}
		// Only the first construction of this type found in the province is listed.
		return;
	}
}

namespace {

using economy::province_building_type;

// Indexed by the type's number, so the order must be that of the enumeration. The entries serve as
// text keys for the row's description.
constexpr std::array<std::string_view, economy::max_building_types> building_names = { "railroad", "fort",
	"naval_base", "bank", "university", "mine", "farmland", "urban_center" };
// The level icon of each type in the row: some types share one.
constexpr std::array<std::string_view, economy::max_building_types> level_icon_names = { "build_icon2", "build_icon0",
	"build_icon1", "build_icon3", "build_icon4", "build_icon5", "build_icon4", "build_icon3" };

// Gives 0 when there is no province or when the type's key lies beyond the keys the level array
// holds, so callers need no test of their own.
uint8_t level_of(sys::state const& s, dcon::province_id p, province_building_type t) {
	auto const& levels = s.container.province.building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(t));
	return p && key.value <= levels.key_count() ? levels.get(p, key) : uint8_t(0);
}

// The nation's ceiling for the type, with the same fallback: without a nation it is 0, and the
// tooltip's level condition then has no room to offer.
uint8_t max_level_of(sys::state const& s, dcon::nation_id n, province_building_type t) {
	auto const& levels = s.container.nation.max_building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(t));
	return n && key.value <= levels.key_count() ? levels.get(n, key) : uint8_t(0);
}

// The province value that lowers what may still be built of the type (none for the others).
sys::provincial_mod_offsets level_value_of(province_building_type t) {
	switch(t) {
	case province_building_type::railroad: return sys::provincial_mod_offsets::min_build_railroad;
	case province_building_type::fort: return sys::provincial_mod_offsets::min_build_fort;
	case province_building_type::naval_base: return sys::provincial_mod_offsets::min_build_naval_base;
	case province_building_type::bank: return sys::provincial_mod_offsets::min_build_bank;
	case province_building_type::university: return sys::provincial_mod_offsets::min_build_university;
	default: return sys::provincial_mod_offsets::none;
	}
}

// The value's whole part, toward zero; 0 for a value no level can hold.
int32_t whole_level_value(sys::state const& s, dcon::province_id p, province_building_type t) {
	// Types without such a value stop here, so mine, farmland and urban centre count as 0.
	auto const offset = level_value_of(t);
	if(offset == sys::provincial_mod_offsets::none || !p)
		return 0;
	float const v = s.container.province.modifier_values.get(p, dcon::provincial_modifier_value_key(uint8_t(offset)));
	// The range test comes before the conversion because turning a float outside int32_t's range
	// into an integer is undefined. NaN fails both comparisons and gives 0. Otherwise 2.9 becomes
	// 2 and -1.5 becomes -1.
	return v > -1.0e6f && v < 1.0e6f ? int32_t(v) : 0;
}

// Asks the command's own test on behalf of the local player, so the button's state follows the
// rule the command states. A null province is refused before the command is asked.
bool can_build(sys::state const& s, dcon::province_id p, province_building_type t) {
	return p && command::can_begin_province_building_construction(s, s.local_player_nation,
		command::province_building_data{ p, uint8_t(t) });
}

// Posts without testing; each caller checks can_build first.
void post_build(sys::state& s, dcon::province_id p, province_building_type t) {
	command::post::begin_province_building_construction(s, s.local_player_nation, p, uint8_t(t));
}

// The expand button of one building type: a click builds in its province, a shift-click in every
// province of its state its state's owner holds, a shift-right-click in every province of the
// province's owner; each only where the player may build.
template<province_building_type T>
class province_building_expand_button : public button {
public:
	// The disabled state speaks for the row's own province only; the shift actions below test each
	// province they reach.
	void on_update(sys::state& s) override {
		disabled = !can_build(s, province(s), T);
	}
	void button_action(sys::state& s) override {
		// Tested again at the click, because the state may have changed since the last update set
		// the disabled flag.
		if(auto const p = province(s); can_build(s, p, T))
			post_build(s, p, T);
	}
	void button_shift_action(sys::state& s) override {
		// For a naval base a shift-click does the same as a plain click and stays in the one
		// province.
		if constexpr(T == province_building_type::naval_base) {
			button_action(s);
		} else {
			auto const& c = s.container;
			auto const p = province(s);
			auto const si = p ? c.province.state_membership[p] : dcon::state_instance_id{};
			if(!si)
				return;
			auto const owner = c.state_ownership.nation[si];
			// The state's definition lists its provinces whoever owns them, so the owner test
			// narrows them to this instance. If the definition has five provinces and the owner
			// holds three, at most three constructions are posted.
			for(auto member : c.abstract_state_membership_of_state(c.state_instance.definition[si])) {
				auto const q = dcon::province_id(member);
				if(c.province_ownership.nation[q] == owner && can_build(s, q, T))
					post_build(s, q, T);
			}
		}
	}
	void button_shift_right_action(sys::state& s) override {
		auto const& c = s.container;
		auto const p = province(s);
		// The reach is set by the province's owner, not by the player; can_build then decides for
		// the player in each province. An unowned province does nothing.
		auto const owner = p ? c.province_ownership.nation[p] : dcon::nation_id{};
		if(!owner)
			return;
		for(auto owned : c.province_ownership_of_nation(owner)) {
			auto const q = dcon::province_id(owned);
			if(can_build(s, q, T))
				post_build(s, q, T);
		}
	}
	// The conditions depend on control, sieges and levels, which can change while the tooltip is
	// open.
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = province(s);
		if(!p)
			return;
		auto const& c = s.container;
		auto const player = s.local_player_nation;
		// The control condition appears only in a province the player owns; elsewhere the line is
		// left out rather than shown as failed.
		if(c.province_ownership.nation[p] == player)
			text::add_condition_line(s, contents, "fort_build_tt_1", c.province_control.nation[p] == player);
		text::add_condition_line(s, contents, "fort_build_tt_2", !(c.province.siege_progress[p] > 0.0f));
		if constexpr(T == province_building_type::naval_base) {
			auto const si = c.province.state_membership[p];
			// A province that already has a level may go on expanding even though its state's base
			// is marked as taken, since that base may be its own. A province without a state
			// counts as free.
			bool const free = level_of(s, p, T) != 0 || !si || !c.state_instance.naval_base_is_taken.get(si);
			text::add_condition_line(s, contents, "nb_build_tt_1", c.province.is_coast.get(p));
			text::add_condition_line(s, contents, "nb_build_tt_2", free);
		} else if constexpr(T != province_building_type::fort) {
			// One rule bit, the one the government's rules show for railways and banks, for every type here.
			bool const rule = player && (c.nation.combined_issue_rules[player] & (1u << 30)) != 0;
			text::add_condition_line(s, contents, "rr_build_tt_1", rule);
		}
		// x is the present level, n the province's value and y the nation's ceiling, and the line
		// passes while y - n - x is above 0. With y = 5 and n = 1, level 3 leaves 1 and passes,
		// and level 4 leaves 0 and fails. A negative n adds room instead.
		int32_t const x = level_of(s, p, T);
		int32_t const n = whole_level_value(s, p, T);
		int32_t const y = max_level_of(s, player, T);
		text::add_condition_line_with_x_and_n(s, contents, "fort_build_tt_3", y - n - x > 0, int64_t(x), int64_t(n),
			int64_t(y));
		modifier_description(s, contents, s.economy_definitions.building_definitions[size_t(T)].province_modifier, 0);
		text::add_key_name_line(s, contents, "bramo_province_building_build");
	}

private:
	// Starts at the parent, so the button has to sit below an element that answers for a province.
	dcon::province_id province(sys::state& s) {
		return query_up<dcon::province_id>(s, parent);
	}
};

template<province_building_type T>
class province_building_progress_bar : public progress_bar {
public:
	void on_create(sys::state& s) override {
		progress_bar::on_create(s);
		// Moves the bar up two pixels once, at creation; updates leave its position alone.
		base_data.position_y = int16_t(base_data.position_y - 2);
	}
	void on_update(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		// Without a province the bar is empty.
		progress = p ? economy::province_building_construction_progress(s, p, T).progress : 0.0f;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		province_building_progress_tooltip(s, contents, query_up<dcon::province_id>(s, parent), T);
	}
};

// The level of the row's type, as a frame of the icon's strip.
template<province_building_type T>
class province_building_level_icon : public image {
public:
	void on_update(sys::state& s) override {
		// The level is used directly as the frame number, so level 3 shows frame 3, and a missing
		// province shows frame 0.
		frame = level_of(s, query_up<dcon::province_id>(s, parent), T);
	}
};

// Looks only at the type: a construction counts whichever nation pays for it and whether or not it
// is a pop project.
template<province_building_type T>
bool has_construction_of(sys::state const& s, dcon::province_id p) {
	auto const& c = s.container;
	if(!p)
		return false;
	for(auto bc : c.province_building_construction_of_province(p))
		if(c.province_building_construction.type[bc] == uint8_t(T))
			return true;
	return false;
}

template<province_building_type T>
class province_building_row : public window {
public:
	// These pointers do not own the children. One stays null when the definition has no child of
	// that name, which show allows for.
	element* expand = nullptr;
	element* under_construction = nullptr;
	element* progress = nullptr;
	element* expand_text = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		// The row's own icon has to be tested before the prefix rule, which would otherwise hide
		// it too. In the university's row "build_icon4" becomes the level icon, while
		// "build_icon0" and the others become invisible.
		if(name == level_icon_names[size_t(T)])
			return make_element<province_building_level_icon<T>>(s, id);
		// Every other level icon of the row stays hidden.
		if(name.size() >= 10 && name.substr(0, 10) == "build_icon")
			return make_element<invisible_element>(s, id);
		using w = province_building_row;
		static constexpr child_row<w> rows[] = {
			{"underconstruction_icon", &kept_child<w, image, &w::under_construction>},
			{"building_progress", &kept_child<w, province_building_progress_bar<T>, &w::progress>},
			{"expand_text", &kept_child<w, simple_text_element, &w::expand_text>},
			{"expand", &kept_child<w, province_building_expand_button<T>, &w::expand>},
			{"description", &description},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
	void on_update(sys::state& s) override {
		// The expand button and the three construction elements exclude each other: a running
		// construction of this type hides the button and shows the icon, the bar and the text.
		bool const under = has_construction_of<T>(s, query_up<dcon::province_id>(s, parent));
		show(s, expand, !under);
		show(s, under_construction, under);
		show(s, progress, under);
		show(s, expand_text, under);
	}

private:
	// A row's maker: the text naming the building.
	static owned_element description(province_building_row&, sys::state& s, element_definition_id id) {
		// The text is set once here, since a row's type does not change.
		auto text = make_element<simple_text_element>(s, id);
		if(text)
			text->set_text(s, text::key_name_to_plain_string(s, building_names[size_t(T)]));
		return text;
	}
	// Calls set_visible only on a real change, so an update that alters nothing does not repeat
	// its work.
	static void show(sys::state& s, element* e, bool visible) {
		if(e && e->is_visible() != visible)
			e->set_visible(s, visible);
	}
};

// The selector's and the immigrator's rows: a modifier the owner switches on and off in a
// province. Kind false is the selector, true the immigrator.
template<bool Immigrator>
dcon::modifier_id special_modifier(sys::state const& s) {
	// Either id may be unset when the game does not define that modifier; special_is_on and the
	// window's on_create both test for it.
	return Immigrator ? s.economy_definitions.immigrator_modifier : s.economy_definitions.selector_modifier;
}

template<bool Immigrator>
bool special_is_on(sys::state const& s, dcon::province_id p) {
	auto const m = special_modifier<Immigrator>(s);
	if(!p || !m)
		return false;
	// The switch has no flag of its own: it is on exactly when the modifier is in the province's
	// list of current modifiers.
	for(auto const& e : s.container.province.current_modifiers.get(p))
		if(e.mod_id == m.value)
			return true;
	return false;
}

template<bool Immigrator>
void post_toggle(sys::state& s, dcon::province_id p) {
	if constexpr(Immigrator)
		command::post::toggle_province_immigrator(s, s.local_player_nation, p);
	else
		command::post::toggle_province_selector(s, s.local_player_nation, p);
}

template<bool Immigrator>
class province_special_button : public button {
public:
	void on_update(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		auto const& c = s.container;
		auto const n = s.local_player_nation;
		// Owning the province is not enough; the player must also control it, so an occupied
		// province disables the button.
		disabled = !p || !n || c.province_ownership.nation[p] != n || c.province_control.nation[p] != n;
		set_button_text(s, text::key_name_to_plain_string(s, special_is_on<Immigrator>(s, p) ? "on" : "off"));
	}
	void button_action(sys::state& s) override {
		if(auto const p = query_up<dcon::province_id>(s, parent))
			post_toggle<Immigrator>(s, p);
	}
	// Reaches the provinces of the state that the state's owner holds, filtered in the same way as
	// the expand button's shift-click. A province without a state does nothing.
	void button_shift_action(sys::state& s) override {
		auto const& c = s.container;
		auto const p = query_up<dcon::province_id>(s, parent);
		auto const si = p ? c.province.state_membership[p] : dcon::state_instance_id{};
		if(!si)
			return;
		auto const owner = c.state_ownership.nation[si];
		for(auto member : c.abstract_state_membership_of_state(c.state_instance.definition[si]))
			if(c.province_ownership.nation[dcon::province_id(member)] == owner)
				post_toggle<Immigrator>(s, dcon::province_id(member));
	}
};

template<bool Immigrator>
class province_special_icon : public image {
public:
	void on_update(sys::state& s) override {
		frame = special_is_on<Immigrator>(s, query_up<dcon::province_id>(s, parent)) ? 1 : 0;
	}
};

template<bool Immigrator>
class province_special_row : public window {
	// A row's maker: the text naming the special building.
	static owned_element description(province_special_row&, sys::state& s, element_definition_id id) {
		auto text = make_element<simple_text_element>(s, id);
		if(text)
			text->set_text(s, text::key_name_to_plain_string(s, Immigrator ? "province_immigrator" : "province_selector"));
		return text;
	}

public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_special_row;
		// A special building is switched rather than constructed, so the children that show a
		// construction are made invisible and only the button and the name remain.
		static constexpr child_row<w> rows[] = {
			{"underconstruction_icon", &child_of<w, invisible_element>},
			{"building_progress", &child_of<w, invisible_element>},
			{"expand_text", &child_of<w, invisible_element>},
			{"expand", &child_of<w, province_special_button<Immigrator>>},
			{"description", &description},
		};
		static_assert(child_names_unique(rows));
		if(auto made = make_child_from<w>(rows, *this, s, name, id))
			return made;
		if(name.starts_with("build_icon")) {
			// The special icons are numbered after the defined building types. With five types
			// defined, the selector's row shows "build_icon5" and the immigrator's "build_icon6";
			// the other level icons become invisible.
			if(special_icon_digit_matches(name, defined_building_types(s) + (Immigrator ? 1 : 0)))
				return make_element<province_special_icon<Immigrator>>(s, id);
			return make_element<invisible_element>(s, id);
		}
		return nullptr;
	}
};

} // namespace

// Counts the defined entries rather than taking the list's size, because the list also holds
// entries for types the game leaves undefined.
int32_t defined_building_types(sys::state const& s) {
	int32_t count = 0;
	for(auto const& b : s.economy_definitions.building_definitions)
		count += b.defined ? 1 : 0;
	return count;
}

// Only the eleventh character is compared, so "build_icon5" matches 5; the prefix is for the
// caller to test. A number outside 0 to 9 has no single character and never matches.
bool special_icon_digit_matches(std::string_view name, int32_t digit) {
	// The eleventh character, when the name has one: "build_icon" alone names no digit.
	return name.size() > 10 && digit >= 0 && digit <= 9 && name[10] == char('0' + digit);
}

namespace {

// Gives each row type a plain function with one common signature, which lets the table below hold
// them as pointers.
template<province_building_type T>
owned_element make_row(sys::state& s, element_definition_id id) {
	return make_element<province_building_row<T>>(s, id);
}

// One entry of the list the window walks to make its rows.
struct building_row_kind {
	province_building_type type;
	bool always; // present whatever the game defines
	owned_element (*make)(sys::state&, element_definition_id);
};
// The order here is the order on screen from top to bottom and differs from the enumeration's. A
// building type gets a row only if it is listed here.
constexpr building_row_kind row_kinds[] = {
	{province_building_type::fort, true, &make_row<province_building_type::fort>},
	{province_building_type::naval_base, true, &make_row<province_building_type::naval_base>},
	{province_building_type::railroad, true, &make_row<province_building_type::railroad>},
	{province_building_type::bank, false, &make_row<province_building_type::bank>},
	{province_building_type::university, false, &make_row<province_building_type::university>},
	{province_building_type::urban_center, false, &make_row<province_building_type::urban_center>},
	{province_building_type::farmland, false, &make_row<province_building_type::farmland>},
	{province_building_type::mine, false, &make_row<province_building_type::mine>},
};

class province_army_size_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		// The text is empty without a province, so no ratio from an earlier selection lingers.
		set_text(s, p ? text::format_ratio(military::regiments_from_province(s, p), military::regiments_max_possible_from_province(s, p))
					  : std::string{});
	}
};

// The progress of the regiments (ships) being built in the province, as a bar and as a percentage.
template<bool Naval>
class province_unit_construction_bar : public progress_bar {
public:
	void on_update(sys::state& s) override {
		// The bar and the text below call the same function, so the two show the same progress.
		progress = unit_construction_progress(s, query_up<dcon::province_id>(s, parent), Naval);
	}
};
template<bool Naval>
class province_unit_construction_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		set_text(s, text::format_percentage(unit_construction_progress(s, query_up<dcon::province_id>(s, parent), Naval), 2));
	}
};

// Some available land unit type and culture, in id order, for which the construction may start and
// a soldier pop of that culture here is large enough for a regiment, or for which it may not start
// while regiments are being raised here.
bool can_build_army(sys::state const& s, dcon::province_id p) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	// True as soon as one pop of the province has a land unit construction; it chooses between the
	// two searches below.
	bool raising = false;
	for(auto member : c.pop_location_of_province(p))
		raising = raising || !c.province_land_construction_of_pop(dcon::pop_id(member)).empty();
	// The vector is kept between calls on a thread, so its memory can be reused. It must be
	// sorted, because the binary search below relies on that.
	thread_local std::vector<dcon::culture_id> large;
	soldier_cultures_of(s, p, large); // the cultures of the soldier pops here of at least the regiment size
	auto const& defs = s.military_definitions.unit_definitions;
	for(size_t i = 0; i < defs.size(); ++i) {
		auto const u = dcon::unit_type_id::from_index(int32_t(i));
		if(!defs[i].is_land || !unit_available(s, player, u))
			continue;
		auto const allowed = [&](dcon::culture_id k) {
			return command::can_start_land_unit_construction(s, player, command::land_unit_construction_data{p, k, u});
		};
		// With nothing being raised, a culture must be both large enough and allowed, so testing
		// the large ones alone gives the full answer and avoids asking the command about the rest.
		if(!raising) {
			// Only a culture with a large enough pop can pass.
			for(auto const k : large)
				if(allowed(k))
					return true;
			continue;
		}
		// While regiments are being raised, one culture that is refused is enough for true, as is
		// one with a large enough pop. A unit type fails to give true only if every culture is
		// allowed and none is large.
		for(auto const k : c.culture_range())
			if(!allowed(k) || std::binary_search(large.begin(), large.end(), k))
				return true;
	}
	return false;
}

// The build-units buttons show the province view's build-units window and tell it its mode (an army
// or a navy id); usable while the player can build some unit of that kind here.
template<typename Mode>
bool can_build_units(sys::state& s, element& self) {
	// A free function has no element of its own, so it searches upward from the button passed to
	// it.
	auto const p = query_up<dcon::province_id>(s, self.parent);
	if(!p)
		return false;
	// The id's type alone chooses the kind: the navy id asks for buildable naval units, any other
	// mode for the army.
	if constexpr(std::is_same_v<Mode, dcon::navy_id>)
		return !province_buildable_units(s, p, true).empty();
	else
		return can_build_army(s, p);
}
template<typename Mode>
void build_units(sys::state& s, element&) {
	auto* w = window_of(s, window_id::build_unit_view);
	if(!w)
		return;
	// A window already open stays open and just receives the message. Mode{} is an empty id, so
	// its type carries the whole meaning.
	if(!w->is_visible())
		w->set_visible(s, true);
	(void)send_up(w, s, Mode{});
}

class province_buildings_window : public window {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_buildings_window;
		static constexpr child_row<w> rows[] = {
			{"build_army", &action_child<w, build_units<dcon::army_id>, can_build_units<dcon::army_id>>},
			{"build_navy", &action_child<w, build_units<dcon::navy_id>, can_build_units<dcon::navy_id>>},
			{"army_size", &child_of<w, province_army_size_text>},
			{"army_progress", &child_of<w, province_unit_construction_bar<false>>},
			{"navy_progress", &child_of<w, province_unit_construction_bar<true>>},
			{"army_text", &child_of<w, province_unit_construction_text<false>>},
			{"navy_text", &child_of<w, province_unit_construction_text<true>>},
		};
		static_assert(child_names_unique(rows));
		// Rally point children get the first claim on a name; the table sees only those the call
		// returns null for.
		if(auto made = make_rally_point_child(s, name, id))
			return made;
		return make_child_from<w>(rows, *this, s, name, id);
	}
	void on_create(sys::state& s) override {
		window::on_create(s);
		// All rows are made from this one definition. If it is missing, the panel keeps its other
		// children but has no building rows.
		auto const row = definition_or_report(s, "building");
		if(!row)
			return;
		// The fort stands at 1, the naval base at 36 and the railroad at 71; the next row that
		// exists takes 106.
		int32_t y = 1;
		for(auto const& kind : row_kinds) {
			// A type skipped here, or a row that could not be made, leaves y as it is, so the list
			// has no gaps.
			if(!kind.always && !s.economy_definitions.building_definitions[size_t(kind.type)].defined)
				continue;
			auto made = kind.make(s, row);
			if(!made)
				continue;
			made->base_data.position_y = int16_t(y);
			add_child_to_front(std::move(made));
			y += 35;
		}
		// The special buildings the game defines, below the others.
		if(s.economy_definitions.selector_modifier)
			y = add_special_row(make_element<province_special_row<false>>(s, row), y);
		if(s.economy_definitions.immigrator_modifier)
			y = add_special_row(make_element<province_special_row<true>>(s, row), y);
	}
	// Returns the y for the next row: 35 further down after a row was added, unchanged when none
	// was made. With only the three fixed rows above, the selector stands at 106 and the
	// immigrator at 141.
	int32_t add_special_row(owned_element made, int32_t y) {
		if(!made)
			return y;
		made->base_data.position_y = int16_t(y);
		add_child_to_front(std::move(made));
		return y + 35;
	}
	void on_update(sys::state& s) override {
		auto const owner = query_up<dcon::nation_id>(s, parent);
		// The panel shows only in the player's own provinces. The null test keeps an unowned
		// province from matching when there is no local player either.
		bool const mine = owner && owner == s.local_player_nation;
		if(mine != is_visible())
			set_visible(s, mine);
	}
};

// The level icon with the tooltip the foreign panel gives it: a key for the first five types, an
// empty box for the others.
template<province_building_type T>
class province_building_level_icon_with_tooltip : public province_building_level_icon<T> {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		// Indexed by the type's number, so these keys must keep the enumeration's order; the size
		// test below stops the later types from reading past the end.
		static constexpr std::string_view keys[] = { "pv_railroad", "pv_fort", "pv_navalbase", "pv_bank", "pv_university" };
		auto box = text::open_layout_box(contents, 0);
		if(size_t(T) < std::size(keys))
			text::add_key_name_text_to_box(s, contents, box, keys[size_t(T)]);
		contents.close_box(box);
	}
};

template<province_building_type T>
owned_element make_level_icon(sys::state& s, element_definition_id id) {
	return make_element<province_building_level_icon_with_tooltip<T>>(s, id);
}

// These names spell out the building, unlike the numbered icons of the rows, and each is tied to
// its type explicitly, so the order here does not matter.
constexpr std::pair<std::string_view, owned_element (*)(sys::state&, element_definition_id)> foreign_level_icons[] = {
	{"build_icon_infra", &make_level_icon<province_building_type::railroad>},
	{"build_icon_fort", &make_level_icon<province_building_type::fort>},
	{"build_icon_navalbase", &make_level_icon<province_building_type::naval_base>},
	{"build_icon_bank", &make_level_icon<province_building_type::bank>},
	{"build_icon_university", &make_level_icon<province_building_type::university>},
	{"build_icon_mine", &make_level_icon<province_building_type::mine>},
	{"build_icon_farmland", &make_level_icon<province_building_type::farmland>},
	{"build_icon_urban_center", &make_level_icon<province_building_type::urban_center>},
};

} // namespace

// Names are compared whole. An unknown one gives null, which tells the caller that the child is
// not a level icon.
owned_element make_foreign_level_icon(sys::state& s, std::string_view name, element_definition_id id) {
	for(auto const& [icon_name, make] : foreign_level_icons)
		if(name == icon_name)
			return make(s, id);
	return nullptr;
}

// Lends the expand button to a window outside this panel. That window, or one above it, must
// answer the province query, since the button stores no province.
owned_element make_railroad_expand_button(sys::state& s, element_definition_id id) {
	return make_element<province_building_expand_button<province_building_type::railroad>>(s, id);
}

owned_element make_province_buildings_panel(sys::state& s, element_definition_id id) {
	return make_element<province_buildings_window>(s, id);
}

} // namespace ui
