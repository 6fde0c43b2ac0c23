// The province view's header: the province's and its state's names, the terrain picture, the siege
// under way, the administrative efficiency, the colony upgrade, and the button that moves the
// player's capital here with every condition of the move in its tooltip.
#include <algorithm>
#include <string_view>

#include "commands/province_commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/province_header_values.hpp"
#include "gui/values/province_values.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/production_tooltips.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "commands/economy.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gui/templates/condition_walks.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Only the text is supplied here; the base class finds the province and calls value_text with it.
// The id may be null, which gives an empty string.
class province_name_text : public province_value_text {
public:
	std::string value_text(sys::state& s, dcon::province_id p) override {
		return p ? text::key_to_plain_string(s, s.container.province.name[p]) : std::string{};
	}
};

} // namespace

// The conditions of moving nation n's capital to p, in the order the tooltip lists them.
std::array<bool, move_capital_condition_count> move_capital_conditions(sys::state const& s, dcon::nation_id n,
		dcon::province_id p) {
	// The braces start every entry at false, so the early return for a missing nation or province
	// reports every condition as unmet.
	std::array<bool, move_capital_condition_count> met{};
	if(!n || !p)
		return met;
	auto const& c = s.container;
	auto const capital = c.nation.capital[n];
	// Each index is tied to the key at the same place in move_capital_tooltip: met[0] is shown
	// with bramo_mvcap_2 and met[10] with bramo_mvcap_12. A condition added or moved here needs
	// the same change in that key list and in move_capital_condition_count.
	met[0] = s.crisis_state.type == 0;
	met[1] = !c.nation.is_at_war.get(n);
	met[2] = p != capital;
	met[3] = !c.province.is_colonial.get(p);
	// Without a capital the tests against it have nothing to fail on.
	met[4] = !capital || c.province.continent[p] == c.province.continent[capital];
	met[5] = nations::nation_accepts_culture(s, n, c.province.dominant_culture[p]);
	met[6] = !(c.province.siege_progress[p] > 0.0f);
	met[7] = !capital || !(c.province.siege_progress[capital] > 0.0f);
	// The old capital must be free of a siege as well as the new one; a nation without a capital
	// passes.
	met[8] = c.province_ownership.nation[p] == n;
	// Ownership and control are separate conditions, so a province the nation owns but has lost to
	// an occupier meets this one and fails the next.
	met[9] = c.province_control.nation[p] == n;
	met[10] = c.province.is_owner_core.get(p);
	return met;
}

namespace {

// The move-capital button: usable while the player may move the capital to the province.
bool can_move_capital_here(sys::state& s, element& self) {
	// Usability comes from the command's own test, not from the array of conditions that the
	// tooltip shows.
	return command::can_move_capital(s, s.local_player_nation,
		command::province_data{ query_up<dcon::province_id>(s, self.parent) });
}
void move_capital_here(sys::state& s, element& self) {
	command::post::move_capital(s, s.local_player_nation, query_up<dcon::province_id>(s, self.parent));
}
void move_capital_tooltip(sys::state& s, element& self, text::multi_column_layout& contents) {
	static constexpr std::string_view keys[] = { "bramo_mvcap_2", "bramo_mvcap_3", "bramo_mvcap_4", "bramo_mvcap_5",
		"bramo_mvcap_6", "bramo_mvcap_7", "bramo_mvcap_8", "bramo_mvcap_9", "bramo_mvcap_10", "bramo_mvcap_11",
		"bramo_mvcap_12" };
	// The conditions are worked out afresh each time the tooltip is built. The loop below runs
	// over met and reads keys at the same index unchecked, so keys must hold at least as many
	// entries as met; both have eleven.
	auto const met = move_capital_conditions(s, s.local_player_nation, query_up<dcon::province_id>(s, self.parent));
	text::add_key_name_line(s, contents, "bramo_mvcap_1");
	for(size_t i = 0; i < met.size(); ++i)
		text::add_condition_line(s, contents, keys[i], met[i]);
}

// The province's timed and permanent modifiers as a row of icons, each explaining its modifier.
class province_modifier_icon : public image {
public:
	void on_update(sys::state& s) override {
		auto const row = query_up<sys::dated_modifier>(s, parent);
		auto const m = dcon::modifier_id(row.mod_id);
		// The id is checked against the number of modifiers before it is used as an index. A null
		// or out-of-range id leaves the frame as it was. For a valid one, icon numbers count from
		// one and frames from zero: icon 4 shows frame 3, and icon 0 is held at frame 0.
		if(m && size_t(m.index()) < s.container.modifier_size())
			frame = std::max(int32_t(s.container.modifier.icon[m]) - 1, 0);
	}
	message_result test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) override {
		// Only the tooltip probe is taken. Other probes are left unseen, so the icon explains
		// itself on hover without claiming presses.
		return probe == mouse_probe::tooltip ? message_result::consumed : message_result::unseen;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		// Two different ancestors answer these lookups: the entry around the icon holds the dated
		// modifier, while the province has to come from further up, because the entry answers for
		// nothing but its row.
		auto const row = query_up<sys::dated_modifier>(s, parent);
		auto const p = query_up<dcon::province_id>(s, parent);
		auto const& c = s.container;
		auto const m = dcon::modifier_id(row.mod_id);
		if(m && size_t(m.index()) < c.modifier_size()) {
			auto box = text::open_layout_box(contents, 0);
			text::add_substitution_to_box(s, contents, box, text::substitution(c.modifier.name[m]), text::text_colour::yellow);
			text::add_line_break_to_box(s, contents, box);
			// The description is written only when its key has text in the loaded localisation,
			// which keeps a bare key out of the tooltip.
			if(auto const desc = c.modifier.desc[m]; desc && s.localised_text_index.contains(desc)) {
				auto const owner = p ? c.province_ownership.nation[p] : dcon::nation_id{};
				// The chain goes from province to owner to capital, and a missing link makes the
				// rest null. An unowned province therefore gives a null owner, a null capital and
				// an empty continent name.
				auto const capital = owner ? c.nation.capital[owner] : dcon::province_id{};
				text::substitution_map map;
				text::add_to_substitution_map(map, text::variable::country, owner);
				text::add_to_substitution_map(map, text::variable::country_adj, text::get_adjective(s, owner));
				text::add_to_substitution_map(map, text::variable::capital, capital);
				// Continents are themselves stored as modifiers, so the continent's name is read
				// from the modifier table.
				text::add_to_substitution_map(map, text::variable::continentname,
					capital ? c.modifier.name[c.province.continent[capital]] : dcon::text_key{});
				text::add_to_substitution_map(map, text::variable::provincename, p);
				text::add_key_text_to_box(s, contents, box, desc, map);
			}
			// The box holding the name and description is closed before the modifier's effects and
			// the expiry date are added as lines of their own.
			contents.close_box(box);
			modifier_description(s, contents, m, 15);
		}
		// A permanent modifier has no expiration date and gets no such line.
		if(row.expiration)
			text::add_line_with_variable(s, contents, "expires_on", text::variable::date, row.expiration);
	}
};

class province_modifier_entry : public window {
public:
	// This is the entry's copy of its item, empty until the strip sends the first content message.
	sys::dated_modifier row;
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		static constexpr child_row<province_modifier_entry> rows[] = {
			{"modifier", &child_of<province_modifier_entry, province_modifier_icon>},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<province_modifier_entry>(rows, *this, s, name, id);
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		// The entry plays two parts: it takes in new content from the strip, and it answers the
		// icon's query for the modifier it holds.
		if(auto const* fresh = payload.get<new_row_content<sys::dated_modifier>>()) {
			row = fresh->item;
			return message_result::consumed;
		}
		if(answer(payload, sys::dated_modifier(row)))
			return message_result::consumed;
		(void)s;
		// Anything else is reported unseen, so a query such as the icon's for the province can
		// carry on to the elements above.
		return message_result::unseen;
	}
};

class province_modifier_strip : public overlapping_box<sys::dated_modifier, province_modifier_entry> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "prov_state_modifier";
	}
	void update_subelement(sys::state& s, province_modifier_entry& sub, sys::dated_modifier const& item) override {
		update_subelement_by_content(s, sub, item);
	}
	void on_update(sys::state& s) override {
		// The list is rebuilt from the province's current modifiers on each update, so expired
		// ones drop out and a missing province empties the strip.
		contents.clear();
		if(auto const p = query_up<dcon::province_id>(s, parent))
			for(auto const& e : s.container.province.current_modifiers.get(p))
				contents.push_back(e);
		update_subelements(s);
	}
};

// The focus on the province's state: a press shows or hides the view's focus chooser, a right press
// takes the focus off.
class province_national_focus_button : public button {
public:
	void on_update(sys::state& s) override {
		auto const st = query_up<dcon::state_instance_id>(s, parent);
		auto const& c = s.container;
		auto const player = s.local_player_nation;
		// The player is checked for null first, since a state without a flashpoint focus would
		// otherwise compare equal to a null player.
		bool const flashpoint = st && player && dcon::nation_id(c.flashpoint_focus_of_state(st)) == player;
		bool any = flashpoint;
		// One allowed focus is enough to keep the button usable, so the search stops there. It is
		// skipped when the player already has a flashpoint focus on the state: the button then
		// stays usable even if no focus could be set.
		for(uint32_t i = 0; st && !any && i < c.national_focus_size(); ++i)
			any = nations::can_set_national_focus(s, player, st, dcon::national_focus_id::from_index(int32_t(i)));
		disabled = !any;
		auto const icon = [&](dcon::national_focus_id f) {
			return f && uint32_t(f.index()) < c.national_focus_size() ? std::max(int32_t(c.national_focus.icon[f]) - 1, 0) : 0;
		};
		auto const owner_focus = st ? dcon::national_focus_id(c.state_instance.owner_focus[st]) : dcon::national_focus_id{};
		// The player's own flashpoint focus takes precedence over the focus of the state's owner.
		// Both go through the icon helper above, which turns icon 3 into frame 2 and gives frame 0
		// for a missing or out-of-range focus.
		frame = flashpoint ? icon(s.national_definitions.flashpoint_focus) : icon(owner_focus);
	}
	void button_action(sys::state& s) override {
		(void)open_window(s, window_id::province_focus); // its row toggles
	}
	void button_right_action(sys::state& s) override {
		// The plain, shift and control right presses are separate handlers, and all lead to the
		// same clearing, so a held key makes no difference.
		clear_focus(s);
	}
	void button_shift_right_action(sys::state& s) override {
		clear_focus(s);
	}
	void button_ctrl_right_action(sys::state& s) override {
		clear_focus(s);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		state_focus_tooltip(s, contents, query_up<dcon::state_instance_id>(s, parent), &production_focus_over_limit);
		// This relies on the disabled flag left by the last on_update, so the line agrees with the
		// button as drawn.
		if(disabled)
			text::add_condition_line(s, contents, "bramo_focus_any_allowed", false);
	}

private:
	void clear_focus(sys::state& s) {
		// Clearing is the ordinary focus command sent with a null focus. Without a state nothing
		// is posted.
		if(auto const st = query_up<dcon::state_instance_id>(s, parent))
			command::post::set_national_focus(s, s.local_player_nation, st, dcon::national_focus_id{});
	}
};

// A pop type's picture, fixed when made; its name as the tooltip.
class header_pop_type_icon : public button {
public:
	dcon::pop_type_id type;
	tooltip_behavior tooltip_kind(sys::state&) override {
		// The type is fixed once the icon is made, so the text can be built when the mouse arrives
		// and needs no rebuilding after updates. An icon without a type has no tooltip at all.
		return type ? tooltip_behavior::built_on_arrival : tooltip_behavior::no_tooltip;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		if(type)
			text::add_line(s, contents, s.container.pop_type.name[type]);
	}
};
owned_element make_pop_type_icon(sys::state& s, element_definition_id id, dcon::pop_type_id type) {
	auto made = make_element<header_pop_type_icon>(s, id);
	// A null or out-of-range type still yields an icon, but one with its default frame and no
	// type, and so no tooltip. Sprites count from one: sprite 6 shows frame 5.
	if(made && type && uint32_t(type.index()) < s.container.pop_type_size()) {
		made->type = type;
		made->frame = std::max(int32_t(s.container.pop_type.sprite[type]) - 1, 0);
	}
	return made;
}

// Drawn only for a flashpoint state, with its tension as the tooltip.
class province_flashpoint_indicator : public image {
public:
	void render(sys::state& s, int32_t x, int32_t y) override {
		if(tension_state(s))
			image::render(s, x, y);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		// The tooltip uses the same test as the drawing, so an indicator that is not drawn has
		// nothing to say either.
		if(auto const st = tension_state(s)) {
			text::add_line_with_variable(s, contents, "flashpoint_tension", text::variable::value,
				text::substitution{text::fp_two_places{s.container.state_instance.flashpoint_tension[st]}});
		}
	}

private:
	dcon::state_instance_id tension_state(sys::state& s) {
		auto const st = query_up<dcon::state_instance_id>(s, parent);
		// A state counts as a flashpoint when its flashpoint tag is set, whatever its tension: a
		// tagged state at 0 tension still shows the indicator.
		return st && s.container.state_instance.flashpoint_tag[st] ? st : dcon::state_instance_id{};
	}
};


// The flag of who controls the province: a nation, or rebels (their flag), drawn only when anyone does.
class province_controller_flag : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		return p ? identity_of(s, s.container.province_control.nation[p]) : dcon::national_identity_id{};
	}
	void on_update(sys::state& s) override {
		set_current_nation(s, get_current_nation(s));
	}
	void render(sys::state& s, int32_t x, int32_t y) override {
		if(controlled(s))
			flag_button::render(s, x, y);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		// This check also covers a null province, so the control records below are read only for a
		// real one.
		if(!controlled(s))
			return;
		auto const& c = s.container;
		auto const n = dcon::nation_id(c.province_control.nation[p]);
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(s, contents, box, "pv_controller");
		// A controlling nation is named first. The rebel faction is looked up only when there is
		// none, and controlled() has then already established that a faction holds the province.
		auto const who = n ? text::key_to_plain_string(s, text::get_name(s, n))
						   : rebel::rebel_name(s, dcon::rebel_faction_id(c.province_rebel_control.rebel_faction[p]));
		text::add_string_to_box(s, contents, box, " " + who, text::text_colour::white);
		contents.close_box(box);
	}

private:
	bool controlled(sys::state& s) {
		auto const p = query_up<dcon::province_id>(s, parent);
		auto const& c = s.container;
		return p && (c.province_control.nation[p] || c.province_rebel_control.rebel_faction[p]);
	}
};

bool under_siege(sys::state& s, element* from) {
	auto const p = query_up<dcon::province_id>(s, from);
	// The marker and the besieger's flag both ask this, so they appear and disappear together.
	// Progress of exactly 0 counts as no siege.
	return p && s.container.province.siege_progress[p] > 0.0f;
}

// A marker drawn only during a siege; it never takes the mouse.
class province_occupation_icon : public image {
public:
	void dispatch_render(sys::state& s, int32_t x, int32_t y) override {
		if(under_siege(s, parent))
			image::dispatch_render(s, x, y);
	}
	message_result test_mouse(sys::state&, int32_t, int32_t, mouse_probe) override {
		return message_result::unseen;
	}
};

// The besieger's flag during a siege: the first army there, not fighting, flying no black flag, not
// carried and not moving, that is at war with the controller (a rebel army when a nation controls).
class province_occupation_flag : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		if(!p)
			return s.national_definitions.rebel_id;
		auto const& c = s.container;
		// A null controller here means that no nation holds the province, as when rebels do; the
		// test in the loop reads it that way.
		auto const k = dcon::nation_id(c.province_control.nation[p]);
		for(auto const member : c.army_location_of_location(p)) {
			auto const a = dcon::army_id(member);
			// Any one of these rules an army out: being in a battle, flying the black flag, being
			// aboard a navy, or having an arrival time set, which means it is on the move.
			if(c.army_battle_participation.battle[a] || c.army.black_flag.get(a) || c.army_transport.navy[a] ||
					c.army.arrival_time[a])
				continue;
			auto const n = dcon::nation_id(c.army_control.controller[a]);
			// A rebel army, with no controlling nation, counts only against a province that a
			// nation holds. A nation's army counts against any province no nation holds, or when
			// it is at war with the holder. With A in control, B's army is passed over while B is
			// at peace with A, and a rebel army behind it in the list is taken instead.
			if(!n ? bool(k) : (!k || military::are_at_war(s, k, n)))
				return n ? identity_of(s, n) : s.national_definitions.rebel_id;
		}
		// When no army qualifies, the rebel flag stands in, so the result is not left empty.
		return s.national_definitions.rebel_id;
	}
	void on_update(sys::state& s) override {
		set_current_nation(s, get_current_nation(s));
	}
	void dispatch_render(sys::state& s, int32_t x, int32_t y) override {
		if(under_siege(s, parent))
			flag_button::dispatch_render(s, x, y);
	}
	message_result test_mouse(sys::state& s, int32_t x, int32_t y, mouse_probe probe) override {
		// The flag takes the mouse under the same condition as it is drawn, so it cannot catch
		// presses or show a tooltip while invisible.
		return under_siege(s, parent) ? flag_button::test_mouse(s, x, y, probe) : message_result::unseen;
	}
};

} // namespace

void province_liferating_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id p) {
	if(!p)
		return;
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	text::add_line_with_variable(s, contents, "provinceview_liferating", text::variable::value,
		text::substitution{int64_t(c.province.life_rating[p])});
	{
		// A line holding a single space makes the gap between the rating and the list of
		// inventions.
		auto box = text::open_layout_box(contents, 0);
		text::add_string_to_box(s, contents, box, " ", text::text_colour::white);
		contents.close_box(box);
	}
	text::add_key_name_line(s, contents, "col_liferate_techs");
	constexpr auto life_rating = uint8_t(sys::national_mod_offsets::colonial_life_rating);
	auto const colour = [](bool met) { return met ? text::text_colour::green : text::text_colour::red; };
	for(uint32_t i = 0; i < c.invention_size(); ++i) {
		auto const inv = dcon::invention_id::from_index(int32_t(i));
		auto const m = dcon::modifier_id(c.invention.modifier[inv]);
		// Inventions without a modifier cannot affect the rating and are passed over before their
		// values are read.
		if(!m)
			continue;
		auto const& values = c.modifier.national_values[m];
		bool raises = false;
		// A modifier stores its effects as a list of offsets naming the values they change. The
		// scan looks for the colonial life rating among them and stops at the first match; the
		// amount of the change is not read.
		for(uint32_t k = 0; k < sys::modifier_definition_size && !raises; ++k)
			raises = values.offsets[k] == life_rating;
		if(!raises)
			continue;
		// Without a player nation the invention and its technology both count as not had and are
		// shown in red.
		bool const has = player && c.nation.active_inventions.get(player, inv);
		auto box = text::open_layout_box(contents, 0);
		text::add_string_to_box(s, contents, box, text::key_to_plain_string(s, c.invention.name[inv]), colour(has));
		dcon::technology_id tech;
		// The condition tree is walked for a technology, which is written into tech through the
		// slot. If the invention has no condition, or the walk finds no technology, tech stays
		// null and the invention's name stands without brackets.
		if(auto const limit = c.invention.limit[inv])
			(void)last_technology_in_trigger(trigger::condition_node(s, limit), last_technology_slot{&tech});
		if(tech) {
			// The two colours are independent: a green technology beside a red invention means the
			// technology is known but the invention has not been made.
			bool const known = player && c.nation.active_technologies.get(player, tech);
			text::add_string_to_box(s, contents, box, " (", text::text_colour::white);
			text::add_string_to_box(s, contents, box, text::key_to_plain_string(s, c.technology.name[tech]), colour(known));
			text::add_string_to_box(s, contents, box, ")", text::text_colour::white);
		}
		contents.close_box(box);
	}
}

namespace {

// The life rating as a bar; its tooltip lists the inventions that raise colonial life rating, each
// with the technology its condition tests, green when the player has it.
class province_liferating_bar : public progress_bar {
public:
	void on_update(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		// Life rating is treated as a share of 100, so a rating of 35 fills 0.35 of the bar.
		progress = p ? float(s.container.province.life_rating[p]) / 100.0f : 0.0f;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		province_liferating_tooltip(s, contents, query_up<dcon::province_id>(s, parent));
	}
};

class province_view_header : public window {
public:
	// These two point at children the window owns; they are not owners themselves. They are set
	// while the children are made and stay null if the layout has no such child, so on_update
	// tests them before use.
	element* colony_button = nullptr;
	element* slave_state_icon = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_view_header;
		static constexpr child_row<w> rows[] = {
			{"state_name", &child_of<w, province_state_text>},
			{"province_name", &child_of<w, province_name_text>},
			{"prov_terrain", &child_of<w, province_terrain_image>},
			{"occupation_progress", &child_of<w, province_occupation_progress_bar>},
			{"admin_efficiency", &child_of<w, state_admin_efficiency_text>},
			{"bramo_move_capital", &action_child<w, move_capital_here, can_move_capital_here, move_capital_tooltip>},
			{"province_modifiers", &child_of<w, province_modifier_strip>},
			{"colony_button", &colony},
			{"national_focus", &child_of<w, province_national_focus_button>},
			{"liferating", &child_of<w, province_liferating_bar>},
			{"controller_flag", &child_of<w, province_controller_flag>},
			{"occupation_icon", &child_of<w, province_occupation_icon>},
			{"occupation_flag", &child_of<w, province_occupation_flag>},
			{"owner_presence", &child_of<w, state_rgo_owner_share_text>},
			{"flashpoint_indicator", &child_of<w, province_flashpoint_indicator>},
			{"admin_icon", &admin_icon},
			{"owner_icon", &owner_icon},
			{"slave_state_icon", &slave_icon},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
	void on_update(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		bool const colonial = p && s.container.province.is_colonial.get(p);
		// Visibility is changed only when it differs from what is wanted, so an ordinary update
		// makes no needless set_visible call. Without a province both flags are false and both
		// elements are hidden.
		if(colony_button && colony_button->is_visible() != colonial)
			colony_button->set_visible(s, colonial);
		bool const slave = p && s.container.province.is_slave.get(p);
		if(slave_state_icon && slave_state_icon->is_visible() != slave)
			slave_state_icon->set_visible(s, slave);
	}

private:
	// Rows' makers: the kept colony button and slave icon; the icons of the state's pop types.
	static owned_element colony(province_view_header& window, sys::state& s, element_definition_id id) {
		auto made = make_element<colony_upgrade_button>(s, id);
		// The pointer is taken before the owning handle is returned, because ownership leaves this
		// function with the return. A failed creation stores null.
		window.colony_button = made.get();
		return made;
	}
	static owned_element admin_icon(province_view_header&, sys::state& s, element_definition_id id) {
		// The pop type is read once, when the icon is made, so the culture definitions must
		// already be filled in by then.
		return make_pop_type_icon(s, id, s.culture_definitions.bureaucrats);
	}
	static owned_element owner_icon(province_view_header&, sys::state& s, element_definition_id id) {
		return make_pop_type_icon(s, id, s.culture_definitions.rgo_owner);
	}
	static owned_element slave_icon(province_view_header& window, sys::state& s, element_definition_id id) {
		auto made = make_pop_type_icon(s, id, s.culture_definitions.slaves);
		// The same icon maker serves here, but the pointer is kept because this icon is hidden
		// outside slave provinces, while the other two stay as they are.
		window.slave_state_icon = made.get();
		return made;
	}
};

} // namespace

owned_element make_province_view_header(sys::state& s, element_definition_id id) {
	return make_element<province_view_header>(s, id);
}

} // namespace ui
