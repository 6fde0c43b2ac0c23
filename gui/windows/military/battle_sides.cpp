// The battle windows' side panels, their combat modifiers and the land battle's line grid.
#include "gui/windows/military/battle_sides.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "descriptions/explanations/leader_texts.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "gui/windows/military/unit_map_icons.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Fills the side panels of the land and naval battle windows, with one set of templates for both
// kinds of battle and both sides. The elements ask up the tree for the battle, or for their
// modifier, when they update, so an ended battle reaches them as a null id. side_regiments and
// side_ships sort the participants into sides and feed the averages and the class rows. The
// modifier functions unpack the battle's bytes into a list that the modifier box hands to its
// subelements one by one. The line grid stands apart: each icon reads the regiment at a fixed line
// and slot.
template<typename Battle>
constexpr bool is_land = std::is_same_v<Battle, dcon::land_battle_id>;

// Tests null, then the range, then whether the row is alive. The order matters, because the last
// test looks the battle up by its index.
bool valid(sys::state const& state, dcon::land_battle_id b) noexcept {
	return b && size_t(b.index()) < state.container.land_battle_size() && state.container.land_battle_is_valid(b);
}
bool valid(sys::state const& state, dcon::naval_battle_id b) noexcept {
	return b && size_t(b.index()) < state.container.naval_battle_size() && state.container.naval_battle_is_valid(b);
}

// Callers pass their parent as `start`. An id whose battle has ended becomes null here, so callers
// need to test only for null.
template<typename Battle>
Battle battle_of(sys::state& state, element* start) {
	auto const b = query_up<Battle>(state, start);
	return valid(state, b) ? b : Battle{};
}

// Null for a null type and for an index past the definitions, so the result must be tested before
// use. It points into the loaded definitions and is not owned by the caller.
military::unit_definition const* definition_of_type(sys::state const& state, dcon::unit_type_id t) noexcept {
	auto const& defs = state.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? &defs[size_t(t.index())] : nullptr;
}

bool live_leader(sys::state const& state, dcon::leader_id l) {
	return l && size_t(l.index()) < state.container.leader_size() && state.container.leader_is_valid(l);
}

// The battle may still name a leader who no longer exists. Such an id comes back as null, so the
// portrait and the name treat the side as having no leader.
template<typename Battle>
dcon::leader_id side_leader(sys::state const& state, Battle b, bool attacker) {
	auto const& c = state.container;
	dcon::leader_id l;
	// The branch not taken is discarded at compile time, so a land battle id is never compiled
	// against the naval tables.
	if constexpr(is_land<Battle>)
		l = attacker ? c.attacking_general.general[b] : c.defending_general.general[b];
	else
		l = attacker ? c.attacking_admiral.admiral[b] : c.defending_admiral.admiral[b];
	return live_leader(state, l) ? l : dcon::leader_id{};
}

template<typename Battle>
dcon::nation_id side_nation(sys::state const& state, Battle b, bool attacker) {
	if constexpr(is_land<Battle>)
		return attacker ? military::get_land_battle_lead_attacker(state, b) : military::get_land_battle_lead_defender(state, b);
	else
		return attacker ? military::get_naval_battle_lead_attacker(state, b) : military::get_naval_battle_lead_defender(state, b);
}

// The side's members' organisation or strength.
template<typename Battle>
std::vector<std::pair<float, float>> side_values(sys::state const& state, Battle b, bool attacker) {
	// Each pair holds organisation first and strength second, the order in which side_mean unpacks
	// it.
	std::vector<std::pair<float, float>> out;
	auto const& c = state.container;
	if constexpr(is_land<Battle>) {
		for(auto r : side_regiments(state, b, attacker))
			out.emplace_back(c.regiment.org[r], c.regiment.strength[r]);
	} else {
		for(auto s : side_ships(state, b, attacker))
			out.emplace_back(c.ship.org[s], c.ship.strength[s]);
	}
	return out;
}

template<typename Battle, bool Attacker>
class side_flag : public nation_flag_button {
public:
	void on_create(sys::state& state) override {
		// The shift and the swap change the element's own data, so they must run once: a second
		// run would move the flag four further and swap the sides back.
		base_data.position_x = int16_t(base_data.position_x + 4);
		std::swap(base_data.size_x, base_data.size_y);
		on_reset_text(state);
	}
	dcon::national_identity_id get_current_nation(sys::state& state) override {
		return identity_of(state, side_nation(state, battle_of<Battle>(state, parent), Attacker));
	}
};

template<typename Battle, bool Attacker>
class side_leader_portrait : public image {
public:
	// The sprite the element had before its first portrait, with 0 meaning not yet saved.
	// on_update must save it before it overwrites the sprite, or a side that loses its leader
	// could not return to the empty frame.
	uint16_t saved_sprite = 0;
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		leader_description(state, side_leader(state, battle_of<Battle>(state, parent), Attacker), contents, 0);
	}
	void on_update(sys::state& state) override {
		if(saved_sprite == 0)
			saved_sprite = base_data.data.image.sprite;
		auto const l = side_leader(state, battle_of<Battle>(state, parent), Attacker);
		if(!l) {
			base_data.data.image.sprite = saved_sprite;
			return;
		}
		auto const picture = leader_portrait_of_own_culture(state, l, !is_land<Battle>);
		if(picture.shown == leader_picture::kind::sprite)
			base_data.data.image.sprite = picture.sprite;
	}
};

template<typename Battle, bool Attacker>
class side_leader_name : public simple_text_element {
public:
	void on_update(sys::state& state) override {
		auto const l = side_leader(state, battle_of<Battle>(state, parent), Attacker);
		set_text(state, l ? state.to_string_view(state.container.leader.name[l]) : std::string_view());
	}
};

// A plain mean in which every regiment or ship weighs the same: strengths of 1.0, 0.5 and 0.3 give
// 0.6. A null battle or a side without members gives 0, which also keeps the division from being
// by zero.
template<typename Battle>
float side_mean(sys::state& state, element* start, bool attacker, bool strength) {
	auto const b = battle_of<Battle>(state, start);
	if(!b)
		return 0.0f;
	auto const values = side_values(state, b, attacker);
	if(values.empty())
		return 0.0f;
	float sum = 0.0f;
	for(auto const& [org, str] : values)
		sum += strength ? str : org;
	return sum / float(values.size());
}

template<typename Battle, bool Attacker, bool Strength>
class side_average_bar : public progress_bar {
public:
	void on_update(sys::state& state) override {
		progress = side_mean<Battle>(state, parent, Attacker, Strength);
	}
};

template<typename Battle, bool Attacker, bool Strength>
class side_average_text : public simple_text_element {
public:
	void on_update(sys::state& state) override {
		set_text(state, text::format_percentage(side_mean<Battle>(state, parent, Attacker, Strength), 1));
	}
};

// Class rows: 0 infantry, 1 cavalry, 2 support and special (land); 0 big, 1 light, 2 transports.
bool in_row(military::unit_type t, int32_t row, bool land) {
	using military::unit_type;
	// Any row other than 0 and 1 is taken as the last one. make_child passes only 0 to 2.
	if(land)
		return row == 0 ? t == unit_type::infantry : row == 1 ? t == unit_type::cavalry : (t == unit_type::support || t == unit_type::special);
	return row == 0 ? t == unit_type::big_ship : row == 1 ? t == unit_type::light_ship : t == unit_type::transport;
}

template<bool Attacker>
class side_soldiers_text : public single_color_text {
public:
	// The position of the element's name in make_child's list: "unit_type_2_value" gives 1, the
	// cavalry row.
	int32_t row = 0;
	explicit side_soldiers_text(int32_t r) : row(r) { }
	void on_update(sys::state& state) override {
		auto const b = battle_of<dcon::land_battle_id>(state, parent);
		auto const& c = state.container;
		int32_t n = 0;
		float s = 0.0f;
		if(b) {
			for(auto r : side_regiments(state, b, Attacker)) {
				auto const* d = definition_of_type(state, c.regiment.type[r]);
				// A regiment whose type has no definition is counted in no row.
				if(d && in_row(d->type, row, true)) {
					++n;
					s += c.regiment.strength[r];
				}
			}
		}
		// Strength is a share of a full regiment. If the define were 1000, strengths of 1.0 and
		// 0.5 would give 1500 men.
		float const men = s * state.defines.pop_size_per_regiment;
		// Converting a float that is not finite or lies outside the integer's range is undefined,
		// so the first shows as 0 and the second is clamped. The limit of 9.0e18 lies just below
		// the int64 maximum of about 9.22e18.
		set_text(state, text::format_large_number(std::isfinite(men) ? int64_t(std::clamp(men, -9.0e18f, 9.0e18f)) : 0));
		// Tested first, so that the mean below never divides by zero.
		if(n == 0 || s == 0.0f) {
			color = text::text_colour::dark_red;
		} else {
			float const m = s / float(n);
			// The mean strength of the row picks the colour, and both limits are inclusive: 1.0
			// and 0.6 average 0.8 and show dark green, 0.5 shows black, and 0.25 shows dark red.
			color = m >= 0.75f ? text::text_colour::dark_green : m <= 0.25f ? text::text_colour::dark_red : text::text_colour::black;
		}
	}
};

template<bool Attacker>
class side_ship_count_text : public simple_text_element {
public:
	int32_t row = 0;
	explicit side_ship_count_text(int32_t r) : row(r) { }
	void on_update(sys::state& state) override {
		auto const b = battle_of<dcon::naval_battle_id>(state, parent);
		// Counts hulls and not strength, so a damaged ship counts as much as a whole one.
		int64_t n = 0;
		if(b)
			for(auto s : side_ships(state, b, Attacker))
				if(auto const* d = definition_of_type(state, state.container.ship.type[s]); d && in_row(d->type, row, false))
					++n;
		set_text(state, text::format_large_number(n));
	}
};

// Indexed by the modifier's kind, as are the keys below: kind 0 shows frame 3 with
// "combat_terrain", and kind 2 shows frame 0 with "combat_dice". A new kind needs an entry in both
// tables and a wider range test in modifier_icon.
constexpr int32_t modifier_frames[] = {3, 2, 0, 1, 4, 5};
constexpr std::string_view modifier_keys[] = {"combat_terrain", "combat_crossing", "combat_dice", "combat_digin",
	"combat_leader_mod", "combat_gas"};

class modifier_icon : public image {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const m = query_up<combat_modifier>(state, parent);
		if(m.kind >= 0 && m.kind <= 5)
			text::add_key_name_line(state, contents, modifier_keys[m.kind]);
	}
	void on_update(sys::state& state) override {
		auto const m = query_up<combat_modifier>(state, parent);
		// A kind outside the table leaves the frame as it was.
		if(m.kind >= 0 && m.kind <= 5)
			frame = modifier_frames[m.kind];
	}
};

class modifier_value_text : public simple_text_element {
public:
	void on_update(sys::state& state) override {
		set_text(state, std::to_string(query_up<combat_modifier>(state, parent).value));
	}
};

// Drops the fraction towards zero: 2.9 gives 2 and -0.7 gives 0. The clamp keeps the value inside
// the int32 range, where the conversion is defined, and a value that is not finite gives 0.
int32_t truncated(float v) noexcept {
	return std::isfinite(v) ? int32_t(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
}

// The leader's trait bonus, a missing trait (or leader) taken as the "no" trait of its kind.
void add_leader(sys::state const& state, std::vector<combat_modifier>& out, dcon::leader_id l, bool attack) {
	auto const& c = state.container;
	auto background = l ? c.leader.background[l] : dcon::leader_trait_id{};
	auto personality = l ? c.leader.personality[l] : dcon::leader_trait_id{};
	if(!background)
		background = state.military_definitions.no_background;
	if(!personality)
		personality = state.military_definitions.no_personality;
	auto value = [&](dcon::leader_trait_id t) {
		// The trait can still be null here if the definitions have no "no" trait of that kind. It
		// then adds nothing.
		if(!t || size_t(t.index()) >= c.leader_trait_size())
			return 0.0f;
		return attack ? c.leader_trait.attack[t] : c.leader_trait.defense[t];
	};
	// The two values are added before the fraction is dropped, so 1.5 and 1.5 give 3 and not 2. A
	// sum that truncates to 0, such as 0.6, adds no entry.
	int32_t const v = truncated(value(background) + value(personality));
	if(v != 0)
		out.push_back({int32_t(combat_modifier_kind::leader), v});
}

// Called once for each side with the nations swapped. A null `other` has no defence, so gas still
// counts against it, while a null `side` never gets the modifier.
void add_gas(sys::state const& state, std::vector<combat_modifier>& out, dcon::nation_id side, dcon::nation_id other) {
	auto const& c = state.container;
	bool const attack = side && c.nation.has_gas_attack.get(side);
	bool const defence = other && c.nation.has_gas_defense.get(other);
	if(attack && !defence)
		out.push_back({int32_t(combat_modifier_kind::gas), truncated(state.defines.gas_attack_modifier)});
}

} // namespace

// Walks the battle's armies and takes all regiments of those on the wanted side, judged by each
// army's controller. A battle that is not valid gives an empty list, so a null id may be passed.
std::vector<dcon::regiment_id> side_regiments(sys::state const& state, dcon::land_battle_id b, bool attacker) {
	std::vector<dcon::regiment_id> out;
	if(!valid(state, b))
		return out;
	auto const& c = state.container;
	auto const war = c.land_battle_get_war(b);
	bool const flag = c.land_battle.war_attacker_is_attacker.get(b);
	for(auto p : c.army_battle_participation_of_battle(b)) {
		auto const a = dcon::army_id(p);
		auto const side = side_in_battle(state, war, flag, c.army_control.controller[a], true);
		// Whatever is not attacking counts as defending, so an army is listed for one of the two
		// sides and never for both or neither.
		if((side == battle_side::attacking) != attacker)
			continue;
		for(auto r : c.army_membership_of_army(a))
			out.push_back(dcon::regiment_id(r));
	}
	return out;
}

// The same walk as side_regiments, over navies and their ships, with the same empty result for a
// null or ended battle.
std::vector<dcon::ship_id> side_ships(sys::state const& state, dcon::naval_battle_id b, bool attacker) {
	std::vector<dcon::ship_id> out;
	if(!valid(state, b))
		return out;
	auto const& c = state.container;
	auto const war = c.naval_battle_get_war(b);
	bool const flag = c.naval_battle.war_attacker_is_attacker.get(b);
	for(auto p : c.navy_battle_participation_of_battle(b)) {
		auto const v = dcon::navy_id(p);
		// Naval sides always take the war's test: without a war nobody attacks.
		auto const side = war ? side_in_battle(state, war, flag, c.navy_control.controller[v], true) : battle_side::defending;
		if((side == battle_side::attacking) != attacker)
			continue;
		for(auto s : c.navy_membership_of_navy(v))
			out.push_back(dcon::ship_id(s));
	}
	return out;
}

// The roll comes first and is listed even at 0, while the other entries appear only when they
// apply. The values are whole numbers, as modifier_value_text prints them.
std::vector<combat_modifier> land_combat_modifiers(sys::state const& state, dcon::land_battle_id b, bool attacker) {
	std::vector<combat_modifier> out;
	if(!valid(state, b))
		return out;
	auto const& c = state.container;
	// One byte holds both rolls, the attacker's in the low four bits and the defender's in the
	// high four: 0x73 is 3 for the attacker and 7 for the defender.
	uint8_t const dice = c.land_battle.dice_rolls[b];
	// Bits 7 and 6 mark the crossing, which counts against the attacker, and the low six bits hold
	// the defender's digging in. 0x83 gives the attacker -2 and the defender 3.
	uint8_t const bonus = c.land_battle.defender_bonus[b];
	auto const lead_attacker = military::get_land_battle_lead_attacker(state, b);
	auto const lead_defender = military::get_land_battle_lead_defender(state, b);
	if(attacker) {
		out.push_back({int32_t(combat_modifier_kind::dice), dice & 0x0F});
		// Bit 7 is tested first, so when both bits are set only the -2 is listed.
		if(bonus & 0x80)
			out.push_back({int32_t(combat_modifier_kind::crossing), -2});
		else if(bonus & 0x40)
			out.push_back({int32_t(combat_modifier_kind::crossing), -1});
		add_leader(state, out, c.attacking_general.general[b], true);
		add_gas(state, out, lead_attacker, lead_defender);
	} else {
		out.push_back({int32_t(combat_modifier_kind::dice), (dice >> 4) & 0x0F});
		// The mask keeps the crossing bits out of the value: 0x43 gives 3, where the whole byte
		// would read as 67.
		if(int32_t const dig = bonus & 0x3F; dig != 0)
			out.push_back({int32_t(combat_modifier_kind::dig_in), dig});
		float const terrain = provinces::provincial_modifier(state, c.land_battle_get_location(b), sys::provincial_mod_offsets::defence);
		if(terrain != 0.0f)
			out.push_back({int32_t(combat_modifier_kind::terrain), truncated(terrain)});
		add_leader(state, out, c.defending_general.general[b], false);
		add_gas(state, out, lead_defender, lead_attacker);
	}
	return out;
}

std::vector<combat_modifier> naval_combat_modifiers(sys::state const& state, dcon::naval_battle_id b, bool attacker) {
	std::vector<combat_modifier> out;
	if(!valid(state, b))
		return out;
	auto const& c = state.container;
	uint8_t const dice = c.naval_battle.dice_rolls[b];
	// The roll is packed as in a land battle. At sea it is joined only by the admiral's bonus, for
	// which `attacker` picks both the admiral and the attack or defence values of the traits.
	out.push_back({int32_t(combat_modifier_kind::dice), attacker ? (dice & 0x0F) : ((dice >> 4) & 0x0F)});
	add_leader(state, out, attacker ? c.attacking_admiral.admiral[b] : c.defending_admiral.admiral[b], attacker);
	return out;
}

message_result combat_modifier_window::on_message(sys::state&, typed_payload& payload) {
	// Answers the query of the icon and the value text, which hold no modifier of their own.
	if(answer(payload, modifier))
		return message_result::consumed;
	return message_result::unseen;
}

namespace {

using modifier_row = child_row<combat_modifier_window>;
constexpr modifier_row modifier_children[] = {
	{"modifier_icon", &child_of<combat_modifier_window, modifier_icon>},
	{"modifier_value", &child_of<combat_modifier_window, modifier_value_text>},
};
static_assert(child_names_unique(modifier_children));

} // namespace

owned_element combat_modifier_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<combat_modifier_window>(modifier_children, *this, state, name, id);
}

template<typename Battle, bool Attacker>
void combat_modifier_box<Battle, Attacker>::update_subelement(sys::state& state, combat_modifier_window& sub, combat_modifier const& item) {
	// Must be stored before the update is dispatched, because the children ask for it while they
	// update. In the other order they would show the previous item.
	sub.modifier = item;
	sub.dispatch_update(state);
}

template<typename Battle, bool Attacker>
void combat_modifier_box<Battle, Attacker>::on_update(sys::state& state) {
	auto const b = battle_of<Battle>(state, parent);
	// A null battle yields an empty list, so the entries of an ended battle do not stay in
	// `contents`. The list must be filled before the subelements are updated.
	if constexpr(is_land<Battle>)
		contents = land_combat_modifiers(state, b, Attacker);
	else
		contents = naval_combat_modifiers(state, b, Attacker);
	update_subelements(state);
}

template<typename Battle, bool Attacker>
owned_element combat_side_window<Battle, Attacker>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using side = combat_side_window<Battle, Attacker>;
	// Holds the children that need nothing but their definition. Those that take a row number or a
	// shifted position are built by hand below.
	static constexpr child_row<side> children[] = {
		{"shield", &child_of<side, side_flag<Battle, Attacker>>},
		{"leader_icon", &child_of<side, side_leader_portrait<Battle, Attacker>>},
		{"leader_name", &child_of<side, side_leader_name<Battle, Attacker>>},
		{"morale_text", &child_of<side, side_average_text<Battle, Attacker, false>>},
		{"strength_text", &child_of<side, side_average_text<Battle, Attacker, true>>},
		{"modifiers", &child_of<side, combat_modifier_box<Battle, Attacker>>},
	};
	static_assert(child_names_unique(children));
	if(auto made = make_child_from<side>(children, *this, state, name, id))
		return made;
	if(name == "morale" || name == "strength") {
		// The two bars are different types, so each arm is converted to owned_element to give the
		// conditional a common type.
		owned_element made = name == "morale" ? owned_element(make_element<side_average_bar<Battle, Attacker, false>>(state, id))
											  : owned_element(make_element<side_average_bar<Battle, Attacker, true>>(state, id));
		if(made && is_land<Battle>)
			made->base_data.position_y = int16_t(made->base_data.position_y - 1);
		return made;
	}
	constexpr std::string_view land_icons[] = {"unit_type_1", "unit_type_2", "unit_type_3"};
	constexpr std::string_view land_values[] = {"unit_type_1_value", "unit_type_2_value", "unit_type_3_value"};
	constexpr std::string_view naval_icons[] = {"big_ship_icon", "small_ship_icon", "trade_ship_icon"};
	constexpr std::string_view naval_values[] = {"big_ship_value", "small_ship_value", "trade_ship_value"};
	for(int32_t i = 0; i < 3; ++i) {
		// The index of the matching name becomes the row for in_row: "small_ship_value" matches at
		// 1, the light ships. The names must therefore stay in row order.
		if(name == (is_land<Battle> ? land_icons : naval_icons)[i])
			return make_element<combat_end_unit_type_icon>(state, id, i);
		if(name == (is_land<Battle> ? land_values : naval_values)[i]) {
			if constexpr(is_land<Battle>)
				return make_element<side_soldiers_text<Attacker>>(state, id, i);
			else
				return make_element<side_ship_count_text<Attacker>>(state, id, i);
		}
	}
	return nullptr;
}

// These templates are defined here, so other files link against the instantiations below. Another
// kind of battle would need its own lines, or its windows would fail to link.
template class combat_modifier_box<dcon::land_battle_id, true>;
template class combat_modifier_box<dcon::land_battle_id, false>;
template class combat_modifier_box<dcon::naval_battle_id, true>;
template class combat_modifier_box<dcon::naval_battle_id, false>;
template class combat_side_window<dcon::land_battle_id, true>;
template class combat_side_window<dcon::land_battle_id, false>;
template class combat_side_window<dcon::naval_battle_id, true>;
template class combat_side_window<dcon::naval_battle_id, false>;

// ---- the line grid

uint32_t combat_line_tint(uint32_t colour, float strength) noexcept {
	uint32_t out = 0;
	// Takes the three low bytes one at a time and scales each by the strength: 0xFF at 0.5 becomes
	// 127, with the fraction dropped. A strength above 1 cannot push a channel past 255 into its
	// neighbour, a negative one gives 0, and the top byte of the result stays 0.
	for(int32_t shift = 0; shift < 24; shift += 8) {
		float const k = float((colour >> shift) & 0xFF);
		float const v = k / 255.0f * strength * 255.0f;
		uint32_t const channel = std::isfinite(v) ? uint32_t(std::clamp(v, 0.0f, 255.0f)) : 0u;
		out |= channel << shift;
	}
	return out;
}

namespace {

dcon::regiment_id regiment_at(sys::state const& state, dcon::land_battle_id b, int32_t line, int32_t slot) {
	// Refuses a null or ended battle and any slot outside 0 to 29 before the arrays are read, so
	// callers need only test the regiment they get.
	if(!valid(state, b) || slot < 0 || slot >= 30)
		return {};
	auto const& lb = state.container.land_battle;
	switch(line) {
	case 0: return lb.attacker_front_line[b][size_t(slot)];
	case 1: return lb.attacker_back_line[b][size_t(slot)];
	case 2: return lb.defender_front_line[b][size_t(slot)];
	case 3: return lb.defender_back_line[b][size_t(slot)];
	default: return {};
	}
}

} // namespace

tooltip_behavior combat_line_slot_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void combat_line_slot_icon::on_update(sys::state& state) {
	auto const r = regiment_at(state, battle_of<dcon::land_battle_id>(state, parent), line, slot);
	auto const& c = state.container;
	// Kept for render, which draws nothing while it is false. The frame and colour of the last
	// regiment may then stay behind unseen.
	has_regiment = r && c.regiment_is_valid(r);
	if(!has_regiment)
		return;
	if(auto const* d = definition_of_type(state, c.regiment.type[r])) {
		using military::unit_type;
		switch(d->type) {
		case unit_type::infantry: frame = 0; break;
		case unit_type::cavalry: frame = 1; break;
		case unit_type::special: frame = 2; break;
		case unit_type::support: frame = 3; break;
		default: break;
		}
	}
	auto const a = c.regiment_get_army(r);
	auto const n = a ? c.army_control.controller[a] : dcon::nation_id{};
	// An army without a controlling nation, such as a rebel one, is tinted from a neutral grey.
	uint32_t const colour = n ? c.nation.color[n] : 0x808080u;
	uint32_t const tint = combat_line_tint(colour, c.regiment.strength[r]);
	// Red sits in the lowest byte of the tint, so 0x0000FF is pure red.
	red = uint8_t(tint & 0xFF);
	green = uint8_t((tint >> 8) & 0xFF);
	blue = uint8_t((tint >> 16) & 0xFF);
}

void combat_line_slot_icon::render(sys::state& state, int32_t x, int32_t y) {
	if(has_regiment)
		tinted_image::render(state, x, y);
}

void combat_line_slot_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// Looks the regiment up again, because has_regiment is only as recent as the last update.
	auto const r = regiment_at(state, battle_of<dcon::land_battle_id>(state, parent), line, slot);
	auto const& c = state.container;
	if(!r || !c.regiment_is_valid(r))
		return;
	auto const type = c.regiment.type[r];
	auto const* d = definition_of_type(state, type);
	if(!d)
		return;
	auto const a = c.regiment_get_army(r);
	auto const n = a ? c.army_control.controller[a] : dcon::nation_id{};
	auto box = text::open_layout_box(contents, 0);
	if(n) {
		text::add_flag_icon_to_box(state, contents, box, dcon::national_identity_id(c.identity_holder_of_nation(n).value));
	} else {
		text::add_flag_icon_to_box(state, contents, box, dcon::national_identity_id{});
		if(auto const faction = a ? c.army_rebel_control.controller[a] : dcon::rebel_faction_id{})
			text::add_string_to_box(state, contents, box, rebel::rebel_name(state, faction), text::text_colour::white);
	}
	text::substitution_map map;
	// The substitution is given a view, so the text sits in a local that outlives the use of the
	// map.
	std::string const name(c.regiment.name[r] ? state.to_string_view(c.regiment.name[r]) : std::string_view());
	map.add(text::variable::name, text::substitution{std::string_view(name)});
	map.add(text::variable::type, text::substitution{d->name});
	map.add(text::variable::organisation, text::substitution{text::fp_two_places{c.regiment.org[r]}});
	map.add(text::variable::strength, text::substitution{text::fp_two_places{c.regiment.strength[r]}});
	text::add_key_name_text_to_box(state, contents, box, "bramo_regiment_battle_info", map);
	contents.close_box(box);
	sys::unit_variable_stats s{};
	// Without a controlling nation `s` keeps its initial values, while discipline and maneuver are
	// read from the unit definition either way.
	if(n && type.value <= c.nation.unit_stats.key_count())
		s = c.nation.unit_stats.get(n, type);
	auto line_of = [&](std::string_view key, std::string value) {
		text::add_line_with_variable(state, contents, key, text::variable::x, text::substitution{std::string_view(value)});
	};
	if(s.reconnaissance_or_fire_range > 0.0f)
		line_of("unit_recon", text::format_float(s.reconnaissance_or_fire_range, 2));
	if(s.siege_or_torpedo_attack > 0.0f)
		line_of("unit_siege", text::format_float(s.siege_or_torpedo_attack, 2));
	line_of("unit_attack", text::format_float(s.attack_or_gun_power, 2));
	line_of("unit_defence", text::format_float(s.defence_or_hull, 2));
	line_of("unit_discipline", text::format_percentage(d->discipline_or_evasion, 0));
	// The definition decides whether the line appears, and the nation's stats supply the figure on
	// it.
	if(d->support > 0.0f)
		line_of("unit_support", text::format_float(s.support, 0));
	line_of("unit_maneuver", text::format_float(d->maneuver, 0));
	line_of("unit_max_speed", text::format_float(s.maximum_speed, 2));
	line_of("unit_supply_consumption", text::format_percentage(s.supply_consumption, 0));
}

void make_combat_line_grid(sys::state& state, window& w) {
	// Without this definition the window is left with no grid.
	auto const id = find_definition_by_name(state, "counter");
	if(!id)
		return;
	// From top to bottom: the attacker's back line and front line, then the defender's front line
	// and back line, so the two front lines face each other across the gap from 243 to 321.
	constexpr struct {
		int32_t line;
		int16_t y;
	} rows[] = {{1, 231}, {0, 243}, {2, 321}, {3, 333}};
	for(int32_t i = 0; i < 30; ++i) {
		// Puts slot 0 next to the middle and runs outwards, even slots to the left and odd ones to
		// the right. Columns 0, 14, 15 and 29 get slots 28, 0, 1 and 29, and each slot from 0 to
		// 29 comes up once.
		int32_t const slot = i < 15 ? 28 - 2 * i : 2 * i - 29;
		for(auto const& r : rows) {
			auto made = make_element<combat_line_slot_icon>(state, id);
			// Ends the whole grid at the first icon that cannot be made. Those already added stay
			// in the window.
			if(!made)
				return;
			// Line, slot and position must be set before the icon is moved into the window, since
			// `made` is empty afterwards.
			made->line = r.line;
			made->slot = slot;
			made->base_data.position_x = int16_t(21 + 12 * i);
			made->base_data.position_y = r.y;
			w.add_child_to_front(std::move(made));
		}
	}
}

} // namespace ui
